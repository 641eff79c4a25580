// Reads content/animations.toml and attaches its animations to the built scene.
#include "scene/animation_content.hpp"

#include "platform/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "presentation/animation_manager.hpp"
#include "presentation/ui_animation_manager.hpp"
#include "scene/content_value.hpp"
#include "scene/toml_source.hpp"

#include <functional>
#include <map>
#include <set>

namespace {
using TomlSource::LineOf;
using Reader = ContentValue;

// Room for any movement a screen needs, small enough that a typo cannot fling an element
// off into float overflow. Positions are canvas units or metres.
const ContentRange kOffset = ContentRange::Between(-5000.0, 5000.0);
// These are added to the angles the object was built with, so negative values turn it the other
// way.
const ContentRange kAngle = ContentRange::Between(-3600.0, 3600.0);
// Factors multiply the built scale: 1 keeps the size and 0 collapses it. Negative factors fall
// outside the range, so an animation cannot mirror an object.
const ContentRange kFactor = ContentRange::Between(0.0, 50.0);
constexpr std::size_t kMaxPoints = 256;

// Turns a string value into the one listed under that name, matching case exactly. On a miss the
// message lists the accepted names in sorted order, such as (menus, scene, tutorial) for a list.
// There is no return after Fail, so the function relies on Fail throwing.
template <class Value>
Value Named(const Reader& r, const std::map<std::string, Value>& names, const std::string& what) {
    const std::string name = r.String();
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    std::string known;
    for (const auto& [n, v] : names)
        known += (known.empty() ? "" : ", ") + n;
    r.Fail("unknown " + what + " \"" + name + "\" (" + known + ")");
}

// The only menu names a content file can use. A menu added to EnumMenus stays unknown to the
// reader until it has an entry here.
const std::map<std::string, EnumMenus>& MenuNames() {
    static const std::map<std::string, EnumMenus> kNames = {
        {"Start", EnumMenus::Start},
        {"Playing", EnumMenus::Playing},
        {"Paused", EnumMenus::Paused},
        {"Gameover", EnumMenus::Gameover},
        {"TrafficSelection", EnumMenus::TrafficSelection},
        {"EnvironmentSelection", EnumMenus::EnvironmentSelection},
        {"CarSelection", EnumMenus::CarSelection},
        {"NONE", EnumMenus::NONE},
        {"CUSTOMIZE", EnumMenus::CUSTOMIZE},
        {"EXIT", EnumMenus::EXIT},
        {"Settings", EnumMenus::Settings},
        {"DailyReward", EnumMenus::DailyReward},
        {"Loading", EnumMenus::Loading},
        {"Accident", EnumMenus::Accident},
    };
    return kNames;
}

// The fixed indexing relies on getting three numbers, which is why the least and greatest counts
// passed to Floats are both 3.
Vector3 Triple(const Reader& r, ContentRange range) {
    std::vector<float> v = r.Floats(3, 3, range);
    return {v[0], v[1], v[2]};
}

// Reads one keyframe. A key that is left out keeps the value a fresh CustomTransform starts with,
// and a misspelt key fails instead of being passed over.
CustomTransform ReadPoint(const std::string& file, const toml::table& table) {
    CustomTransform point;
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        const Reader r{file, node, name};
        if (name == "pos")
            point.Pos = Triple(r, kOffset);
        else if (name == "rot")
            point.Rot = Triple(r, kAngle);
        else if (name == "scale")
            point.Scale = Triple(r, kFactor);
        else
            r.Fail("unknown key (a keyframe has pos, rot and scale)");
    }
    return point;
}

// Switches on the properties the animation may write. Naming one twice changes nothing, but an
// empty list is refused because such an animation would move nothing.
void ReadDrive(const Reader& r, AnimationContent& a) {
    const toml::array* list = r.node.as_array();
    if (!list || list->empty()) r.Fail("expected a list of \"position\", \"rotation\", \"scale\"");
    for (const toml::node& element : *list) {
        // The element is read under the key of its list, so a failure names "drive" while the
        // reader holds the element's own node.
        const Reader e{r.file, element, r.key};
        const std::string what = e.String();
        if (what == "position")
            a.position = true;
        else if (what == "rotation")
            a.rotation = true;
        else if (what == "scale")
            a.scale = true;
        else
            e.Fail("unknown property \"" + what + "\" (position, rotation, scale)");
    }
}

void ReadPoints(const Reader& r, AnimationContent& a) {
    const toml::array* list = r.node.as_array();
    // This check has to come before the loop, which dereferences as_table() on each element
    // without testing it.
    if (!list || !list->is_array_of_tables())
        r.Fail("expected [[animation.points]] tables or a list of { pos, rot, scale }");
    // A blend needs a keyframe on either side, hence at least two. A list of 256 is accepted and
    // one of 257 is refused.
    if (list->size() < 2 || list->size() > kMaxPoints)
        r.Fail("needs 2 to " + std::to_string(kMaxPoints) + " keyframes");
    for (const toml::node& node : *list)
        a.points.push_back(ReadPoint(r.file, *node.as_table()));
}

// How one key of an [[animation]] table is handled: whether it must be there, and the function
// that checks its value and stores it.
struct Field {
    bool required;
    std::function<void(const Reader&, AnimationContent&)> read;
};

// ReadAnimation uses this table both to dispatch the keys it meets and to find those that are
// missing, so a new key needs only an entry here and a member to hold its value.
const std::map<std::string, Field>& Fields() {
    static const std::map<std::string, Field> kFields = {
        {"list",
         {true,
          [](const Reader& r, AnimationContent& a) {
              // The value type is spelled out because a braced list gives the compiler nothing to
              // deduce it from.
              a.list = Named<AnimationList>(r,
                                            {{"menus", AnimationList::Menus},
                                             {"tutorial", AnimationList::Tutorial},
                                             {"scene", AnimationList::Scene}},
                                            "list");
          }}},
        {"object",
         {true,
          [](const Reader& r, AnimationContent& a) {
              a.object = r.String();
              // Kept because the path can only be looked up once the scene is built.
              // AttachAnimations then reports a missing object at this line.
              a.objectLine = r.Line();
              if (a.object.empty()) r.Fail("must not be empty");
          }}},
        {"menu",
         {true,
          [](const Reader& r, AnimationContent& a) { a.menu = Named(r, MenuNames(), "menu"); }}},
        {"speed",
         {false, [](const Reader& r,
                    AnimationContent& a) { a.speed = r.Float(ContentRange::Positive(100.0)); }}},
        {"type",
         {false,
          [](const Reader& r, AnimationContent& a) {
              // Stored as a plain number since the two runners have separate enums. Fill casts it
              // to the one that applies.
              a.type = Named<int>(r, {{"None", 0}, {"Transformation", 1}, {"Alpha", 2}}, "type");
          }}},
        {"repeatable",
         {false, [](const Reader& r, AnimationContent& a) { a.repeatable = r.Boolean(); }}},
        {"repeat_delay",
         {false,
          [](const Reader& r, AnimationContent& a) {
              a.repeatDelay = r.Float(ContentRange::Between(0.0, 3600.0));
          }}},
        {"progress",
         {false,
          [](const Reader& r, AnimationContent& a) {
              a.progress = r.Float(ContentRange::Between(0.0, 2.0));
          }}},
        {"drive", {true, ReadDrive}},
        {"play_on",
         {false,
          [](const Reader& r, AnimationContent& a) {
              // An empty list is accepted here, unlike in drive, and hooks no buttons. The line
              // kept is that of the list, so a button missing from the scene is reported there and
              // not at its own element.
              const toml::array* list = r.node.as_array();
              if (!list) r.Fail("expected a list of button paths");
              a.playOnLine = r.Line();
              for (const toml::node& element : *list) {
                  a.playOn.push_back(Reader{r.file, element, r.key}.String());
                  if (a.playOn.back().empty()) r.Fail("a button path must not be empty");
              }
          }}},
        {"points", {true, ReadPoints}},
    };
    return kFields;
}

// Works in two passes: it reads the keys that are present, then looks for required ones that are
// absent. Optional keys left out keep the defaults of AnimationContent.
AnimationContent ReadAnimation(const std::string& file, const toml::table& table) {
    AnimationContent a;
    a.line = LineOf(table.source());
    std::set<std::string> seen;
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        auto it = Fields().find(name);
        if (it == Fields().end())
            throw ContentError(file, LineOf(key.source()), name, "unknown key");
        it->second.read(Reader{file, node, name}, a);
        seen.insert(name);
    }
    // The table is sorted by name, so with several keys missing the first in that order is
    // reported: drive before list, list before menu.
    for (const auto& [name, field] : Fields())
        if (field.required && !seen.count(name))
            throw ContentError(file, a.line, name, "missing required key");
    return a;
}

// The animation's settings and state, shared by both runners' records.
template <class Anim, class AnimType> void Fill(Anim& anim, const AnimationContent& c) {
    anim.Speed = c.speed;
    anim.m_AnimType = static_cast<AnimType>(c.type);
    anim.IsRepeatable = c.repeatable;
    anim.RepeatDelay = c.repeatDelay;
    anim.progress = c.progress;
    anim.IsUpdatepos = c.position;
    anim.IsUpdateRot = c.rotation;
    anim.IsUpdateScale = c.scale;
    anim.MenuState = c.menu;
}

// Keyframes from offsets to the object's pose as built.
template <class Keyframe>
std::vector<Keyframe> Absolute(const std::vector<CustomTransform>& points, Vector3 pos, Vector3 rot,
                               Vector3 scale) {
    // Scale multiplies component by component. An object built at (10, 20, 0) with scale 2 and a
    // keyframe of pos (0, 5, 0) and scale 1.5 gets the position (10, 25, 0) and scale 3.
    std::vector<Keyframe> out;
    for (const CustomTransform& p : points)
        out.push_back({pos + p.Pos, rot + p.Rot, scale * p.Scale});
    return out;
}

} // namespace

AnimationsContent ParseAnimationsContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    AnimationsContent content;
    content.file = sourceName;
    // Root keys are checked before the animations are read, so a misspelt table name is an error
    // and not a file that seems to hold no animations.
    for (const auto& [key, node] : root)
        if (key.str() != "animation")
            throw ContentError(sourceName, LineOf(key.source()), std::string(key.str()),
                               "unknown key (animations are [[animation]] tables)");
    const toml::node* list = root.get("animation");
    // A file without animations is valid and gives an empty list.
    if (!list) return content;
    const toml::array* tables = list->as_array();
    if (!tables || !tables->is_array_of_tables())
        throw ContentError(sourceName, LineOf(list->source()), "animation",
                           "expected [[animation]] tables");
    for (const toml::node& node : *tables)
        content.animations.push_back(ReadAnimation(sourceName, *node.as_table()));
    return content;
}

AnimationsContent LoadAnimationsContent(const std::filesystem::path& file) {
    return ParseAnimationsContent(TomlSource::ReadFile(file), file.string());
}

namespace {
// Resolves every path or throws, keeping the order of the list. A path written twice yields the
// button twice, and so two listeners.
std::vector<Button*> PlayOnButtons(const Scene& scene, const std::string& file,
                                   const AnimationContent& c) {
    std::vector<Button*> buttons;
    for (const std::string& path : c.playOn) {
        GameObject* obj = scene.FindPath(path);
        // A missing object and an object without a Button component both end as null and share one
        // error.
        Button* button = obj ? obj->GetComponent<Button>() : nullptr;
        if (!button)
            throw ContentError(file, c.playOnLine, "play_on",
                               "the scene has no button \"" + path + "\"");
        buttons.push_back(button);
    }
    return buttons;
}

// Each click plays the animation at `index` of the runner's list (by position: the list may
// grow, and a runner that is gone plays nothing).
template <class Runner, class Anim>
void HookPlayOn(const std::vector<Button*>& buttons, Runner& runner,
                std::vector<Anim> Runner::*list) {
    // Must run right after the animation was appended: the last element is taken to be the new
    // one, and on an empty list the subtraction would wrap around.
    const std::size_t index = (runner.*list).size() - 1;
    const ObjectRef<Runner> ref(&runner);
    for (Button* button : buttons)
        button->onClick.AddListener([ref, list, index] {
            Runner* r = ref.get();
            if (r && index < (r->*list).size()) ((r->*list)[index]).PlayAnim();
        });
}
} // namespace

// For each animation the object and its buttons are resolved before anything is appended, so a
// failing entry leaves nothing of itself behind. Entries ahead of it in the file stay attached.
void AttachAnimations(Scene& scene, const AnimationsContent& content, UIAnimationManager& ui,
                      AnimationManager& anims) {
    for (const AnimationContent& c : content.animations) {
        GameObject* obj = scene.FindPath(c.object);
        if (!obj)
            throw ContentError(content.file, c.objectLine, "object",
                               "the scene has no object \"" + c.object + "\"");
        const std::vector<Button*> playOn = PlayOnButtons(scene, content.file, c);
        Transform* t = obj->transform();
        if (c.list == AnimationList::Scene) {
            Animation anim;
            Fill<Animation, enumAnimationsType>(anim, c);
            anim.m_Object = obj;
            // The pose is read at the moment of attaching, so anything that places the object has
            // to run before this.
            anim.Points = Absolute<CustomTransformation>(c.points, t->localPosition(),
                                                         t->eulerAngles(), t->localScale());
            anims.m_Anims.push_back(std::move(anim));
            HookPlayOn(playOn, anims, &AnimationManager::m_Anims);
            continue;
        }
        if (!t->isRect())
            throw ContentError(content.file, c.objectLine, "object",
                               "\"" + c.object +
                                   "\" is not an interface element (list \"scene\" "
                                   "moves scene objects)");
        // The anchored position has two components. The base z is set to 0, and Play ignores z
        // when it writes the position back.
        const Vector2 at = static_cast<RectTransform*>(t)->anchoredPosition();
        UIAnimation anim;
        Fill<UIAnimation, enumUiAnimationsType>(anim, c);
        anim.m_UIObject = obj;
        // The base uses the same properties that Play writes: anchored position, eulerAngles and
        // local scale. A keyframe with zero offsets and factor 1 therefore returns the element to
        // its built pose.
        anim.Points =
            Absolute<CustomTransform>(c.points, {at.x, at.y, 0}, t->eulerAngles(), t->localScale());
        // Scene entries have already left the loop through continue, so whatever is not Menus here
        // is Tutorial.
        auto list = c.list == AnimationList::Menus ? &UIAnimationManager::m_StartMenuAnims
                                                   : &UIAnimationManager::m_GameplayTutorialAnims;
        (ui.*list).push_back(std::move(anim));
        HookPlayOn(playOn, ui, list);
    }
}
