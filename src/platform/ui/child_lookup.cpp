/*
 * Walks from a parent object down a list of child indices, then reads or changes what it lands on.
 * The lookups answer a failed walk with a quiet null, so callers must check it. The setters turn
 * that null into a wiring fault and return without changing anything.
 */
#include "platform/ui/child_lookup.hpp"

#include "platform/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "platform/ui/graphic.hpp"

namespace {
// A scene built in part (a test's) lacks screens by design; only in the whole game scene is a
// missing element a fault.
void Fault(const std::string& what) {
    // With no active scene the fault is dropped as well.
    if (const Scene* scene = Scene::Active(); scene && scene->isComplete())
        Debug::WiringFault(what);
}

// `out` is empty only before the first index, so commas fall between entries: 2 then 0 gives
// "{2,0}", and an empty path gives "{}".
std::string PathText(std::initializer_list<int> path) {
    std::string out;
    for (int index : path)
        out += (out.empty() ? "" : ",") + std::to_string(index);
    return "{" + out + "}";
}

// What the setter was asked to reach, for the wiring fault.
void Missing(const char* setter, GameObject* parent, std::initializer_list<int> path,
             const char* what) {
    Fault(std::string("Ui::") + setter + " found no " + what + " at " + PathText(path) + " under " +
          (parent ? "\"" + parent->name() + "\"" : std::string("a missing object")));
}
} // namespace

namespace Ui {

// Each index is checked before GetChild uses it. The path {2, 0} means the third child, then its
// first; an empty path returns `parent` itself, even when null.
GameObject* ChildAt(GameObject* parent, std::initializer_list<int> path) {
    GameObject* at = parent;
    for (int index : path) {
        if (!at || index < 0 || index >= at->transform()->childCount()) return nullptr;
        at = at->transform()->GetChild(index)->gameObject();
    }
    return at;
}

Text* TextOf(GameObject* obj) {
    return obj ? obj->GetComponent<Text>() : nullptr;
}

Text* ChildText(GameObject* parent, std::initializer_list<int> path) {
    return TextOf(ChildAt(parent, path));
}

void SetText(Text* text, const std::string& value) {
    if (!text) return Fault("Ui::SetText on a missing text");
    text->text = value;
}

void SetChildText(GameObject* parent, std::initializer_list<int> path, const std::string& value) {
    GameObject* child = ChildAt(parent, path);
    // Checked apart from the text below, so the fault tells a broken path from an object without a
    // Text.
    if (!child) return Missing("SetChildText", parent, path, "child");
    Text* text = TextOf(child);
    if (!text) return Missing("SetChildText", parent, path, "text");
    text->text = value;
}

void Show(GameObject* obj, bool shown) {
    if (!obj) return Fault("Ui::Show on a missing object");
    obj->SetActive(shown);
}

void ShowChild(GameObject* parent, std::initializer_list<int> path, bool shown) {
    GameObject* child = ChildAt(parent, path);
    if (!child) return Missing("ShowChild", parent, path, "child");
    child->SetActive(shown);
}

void HideChildren(GameObject* parent) {
    if (!parent) return Fault("Ui::HideChildren on a missing object");
    Transform* t = parent->transform();
    // The count is read afresh each pass, keeping `i` in range if SetActive changes the children.
    for (int i = 0; i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(false);
}

} // namespace Ui
