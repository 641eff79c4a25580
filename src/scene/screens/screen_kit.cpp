/*
 * Makes the building blocks that the screens are assembled from: placed or stretched rectangles,
 * pictures, labels, buttons, toggles and sliders. The larger pieces are layered on the smaller
 * ones, with Place and Fill setting the rectangles, Picture and Label drawing, and MakeButton
 * adding the press. Textures are made once in the constructor, or on first use for the backdrop,
 * and shared by whatever is built. The helpers at the end attach behaviour to a finished button,
 * and some of them record its colours at that moment, so they come last.
 */
#include "scene/screens/screen_kit.hpp"

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"

#include <utility>
#include <vector>

namespace {
// A held control darkens to this share of its colour.
constexpr float kHeldShade = 0.7f;

// Keeps a button's look in step with whether it can be pressed: the colours it was built
// with while it can, a grey, half-clear version while it cannot.
class DisabledLook : public ComponentOf<DisabledLook> {
public:
    // Records the colours as they are now, so it must run while the button has its normal look;
    // run on a greyed button, it would take the grey for normal. Graphics added later are not in
    // the list and do not dim.
    void Remember() {
        m_graphics.clear();
        for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true))
            m_graphics.push_back({g, g->color});
    }
    // Works from the remembered colours and not the current ones, so repeated passes do not darken
    // further. Colours given to these graphics elsewhere are overwritten here. An object without a
    // Button counts as disabled.
    void LateUpdate() override {
        auto* button = gameObject()->GetComponent<Button>();
        const bool on = button && button->interactable();
        for (auto& [graphic, normal] : m_graphics) {
            if (!graphic) continue;
            // The average of the channels, darkened: an opaque (1, 0.5, 0) averages 0.5 and
            // becomes grey 0.35 at alpha 0.55.
            const float grey = (normal.r + normal.g + normal.b) / 3.0f * 0.7f;
            graphic->color = on ? normal : Color(grey, grey, grey, normal.a * 0.55f);
        }
    }
    // Points the list at the clone's own graphics; otherwise the clone would recolour those of the
    // button it was copied from.
    void OnCloned(const CloneMap& map) override {
        for (auto& entry : m_graphics)
            entry.first = map.Remap(entry.first.get());
    }

private:
    std::vector<std::pair<ObjectRef<Graphic>, Color>> m_graphics;
};
} // namespace

ScreenKit::ScreenKit(Scene& s)
    : scene(s), ui(Assets::MakeUiTextures()), icons(Assets::MakeMenuIcons()) {}

// Both anchors sit on one point, so the size delta is the real size, and the middle pivot makes
// `position` the centre of the object. To put an edge at a margin, callers add half the size. The
// cast is unchecked, so the object must have a RectTransform.
RectTransform* ScreenKit::Place(GameObject* obj, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}

// Stretches the object over its parent. The size delta is then 0 and no longer tells the size, so
// code that reads it, such as Icon and LayOutRow, needs objects sized with Place.
void ScreenKit::Fill(GameObject* obj) {
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
}

// Centres the children as a group, left to right in child order, keeping their heights. Widths 100
// and 200 with a gap of 20 make 320, so x starts at -160 and the centres land at -110 and 60.
// Hidden children take up room too, and a child added later needs another call.
void ScreenKit::LayOutRow(GameObject* row, float gap) {
    Transform* t = row->transform();
    float total = 0;
    for (int i = 0; i < t->childCount(); ++i)
        total += static_cast<RectTransform*>(t->GetChild(i))->sizeDelta().x + (i ? gap : 0);
    float x = -total * 0.5f;
    for (int i = 0; i < t->childCount(); ++i) {
        auto* child = static_cast<RectTransform*>(t->GetChild(i));
        const float w = child->sizeDelta().x;
        child->setAnchorMin(Kit::kCentre);
        child->setAnchorMax(Kit::kCentre);
        child->setAnchoredPosition({x + w * 0.5f, child->anchoredPosition().y});
        x += w + gap;
    }
}

// Without a tint the screen gets no Image at all; BackdropScreen passes one because it needs that
// Image for its gradient.
GameObject* ScreenKit::Screen(const std::string& name, Transform* parent, const Color* tint) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Fill(obj);
    if (tint) obj->AddComponent<Image>()->color = *tint;
    return obj;
}

GameObject* ScreenKit::BackdropScreen(const std::string& name, Transform* parent) {
    // A smooth fall from a lighter top to a darker foot; tinted by the backdrop colour.
    if (!m_backdrop) {
        constexpr int kRows = 64;
        auto gradient = std::make_shared<Texture2D>(1, kRows, TextureFormat::RGBA32, false);
        for (int y = 0; y < kRows; ++y) {
            // Row 0 is the foot at 0.62 and row 63 the top at exactly 1, since the division is by
            // kRows - 1.
            const float v = 0.62f + 0.38f * static_cast<float>(y) / (kRows - 1);
            gradient->SetPixel(0, y, Color(v, v, v, 1));
        }
        // Clamping keeps filtering at the edges from blending the top row with the bottom one.
        gradient->setWrapMode(TextureWrapMode::Clamp);
        gradient->Apply();
        m_backdrop = gradient;
    }
    GameObject* obj = Screen(name, parent, &Kit::kBackdrop);
    obj->GetComponent<Image>()->sprite = m_backdrop;
    return obj;
}

Image* ScreenKit::Card(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color color, float radius) {
    return Picture(name, parent, anchor, position, size, icons.shade, color, radius);
}

Image* ScreenKit::Picture(const std::string& name, Transform* parent, Vector2 anchor,
                          Vector2 position, Vector2 size, std::shared_ptr<Texture> sprite,
                          Color color, float cornerRadius) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* image = obj->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->cornerRadius = cornerRadius;
    // Pictures let presses through to what lies beneath, so an icon does not take them from its
    // button. A caller that wants to block presses turns this back on.
    image->raycastTarget = false;
    return image;
}

Text* ScreenKit::Label(const std::string& name, Transform* parent, const std::string& text,
                       int fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                       TextAnchor alignment, Color color) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* label = obj->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->bold = true;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

Text* ScreenKit::Caption(GameObject* parent, const std::string& text, int fontSize,
                         TextAnchor alignment) {
    // The zero size is only a placeholder: Fill then stretches the label over the parent, so the
    // text follows its size.
    Text* t = Label("Label", parent->transform(), text, fontSize, Kit::kCentre, {0, 0}, {0, 0},
                    alignment);
    Fill(t->gameObject());
    return t;
}

Text* ScreenKit::Header(Transform* parent, const std::string& title, bool back) {
    if (back) {
        // The offset of 70 is half the 140 diameter, which leaves the button's edge kEdge away
        // from both sides of the corner.
        Button* b = IconButton("BtnBack", parent, ui.arrowLeft, Kit::kTopLeft,
                               {Kit::kEdge + 70, -Kit::kEdge - 70}, 140, Kit::kNeutral);
        OnClick(b, &MenuManager::OnBtnBackClick);
    }
    // Centred under the top advert strip, which keeps the top centre of every menu.
    Text* t =
        Label("TxtTitle", parent, title, Kit::kTitleSize, Kit::kTopCentre, {0, -160}, {1000, 120});
    return t;
}

Button* ScreenKit::MakeButton(const std::string& name, Transform* parent, Vector2 anchor,
                              Vector2 position, Vector2 size, Color color,
                              std::shared_ptr<Texture> sprite) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    // Noted before the move below, which leaves `sprite` empty and would make a later test come
    // out wrong.
    const bool shaped = sprite != nullptr;
    image->sprite = shaped ? std::move(sprite) : icons.shade;
    // A sprite brings its own outline; the plain shade is rounded by 0.22 of the shorter side, so
    // 380 x 130 gets a radius of 28.6.
    image->cornerRadius = shaped ? 0.0f : std::min(size.x, size.y) * 0.22f;
    return obj->AddComponent<Button>();
}

Button* ScreenKit::TextButton(const std::string& name, Transform* parent, const std::string& text,
                              Vector2 anchor, Vector2 position, Vector2 size, Color color,
                              int fontSize) {
    Button* b = MakeButton(name, parent, anchor, position, size, color);
    Caption(b->gameObject(), text, fontSize);
    return b;
}

Button* ScreenKit::IconButton(const std::string& name, Transform* parent,
                              std::shared_ptr<Texture> icon, Vector2 anchor, Vector2 position,
                              float diameter, Color color) {
    Button* b =
        MakeButton(name, parent, anchor, position, {diameter, diameter}, color, ui.roundButton);
    Icon(b->gameObject(), std::move(icon), 0.5f);
    return b;
}

// Sizes a square icon as a share of the parent's height, read from its size delta. A parent
// stretched with Fill would give an icon of size 0.
Image* ScreenKit::Icon(GameObject* parent, std::shared_ptr<Texture> icon, float share,
                       Vector2 offset) {
    const float h = static_cast<RectTransform*>(parent->transform())->sizeDelta().y * share;
    return Picture("Icon", parent->transform(), Kit::kCentre, offset, {h, h}, std::move(icon),
                   Color::white());
}

Button* ScreenKit::Toggle(const std::string& name, Transform* parent, const std::string& caption,
                          std::shared_ptr<Texture> icon, Vector2 anchor, Vector2 position,
                          Vector2 size) {
    Button* b = MakeButton(name, parent, anchor, position, size, Kit::kOn);
    // Set after MakeButton, not passed to it, so the button keeps the rounded corners that a
    // sprite argument would have turned off.
    b->gameObject()->GetComponent<Image>()->sprite = icons.switchShade;
    GameObject* label = CreateUIObject(scene, "Label", b->transform());
    // The icon and caption share a group that starts at the left edge and is size.y + 300 wide.
    Place(label, Kit::kLeftMiddle, {size.y * 0.5f + 150, 0}, {size.y + 300, size.y});
    Picture("Icon", label->transform(), Kit::kLeftMiddle, {size.y * 0.5f, 0},
            {size.y * 0.6f, size.y * 0.6f}, std::move(icon), Color::white());
    Label("Caption", label->transform(), caption, Kit::kButtonSize, Kit::kLeftMiddle,
          {size.y + 150, 0}, {300, size.y}, TextAnchor::MiddleLeft);
    GameObject* extra = CreateUIObject(scene, "Extra", b->transform());
    // An empty area for the caller in what the label leaves, with 20 spare at either end. At 900 x
    // 120 the label ends at 420 and this runs from 440 to 880. The toggle must be wider than its
    // height plus 340, or nothing is left.
    Place(extra, Kit::kRightMiddle, {-(size.x - size.y - 300) * 0.5f, 0},
          {size.x - size.y - 340, size.y});
    return b;
}

Slider* ScreenKit::MakeSlider(const std::string& name, Transform* parent, Vector2 anchor,
                              Vector2 position, float width, float minValue, float maxValue,
                              bool wholeNumbers) {
    constexpr float kHeight = Kit::kTouch, kTrack = 22, kHandle = 72;
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, {width, kHeight});
    // The whole height takes presses, so a finger need not find the thin track.
    auto* hit = obj->AddComponent<Image>();
    // Fully clear, there only to receive the press; the track, fill and handle are pictures and
    // let presses through.
    hit->color = Color(0, 0, 0, 0);
    Picture("Track", obj->transform(), Kit::kCentre, {0, 0}, {width, kTrack}, nullptr,
            Color(0, 0, 0, 0.45f), kTrack * 0.5f);
    GameObject* fillArea = CreateUIObject(scene, "FillArea", obj->transform());
    Place(fillArea, Kit::kCentre, {0, 0}, {width, kTrack});
    Image* fill = Picture("Fill", fillArea->transform(), Kit::kCentre, {0, 0}, {0, 0}, nullptr,
                          Kit::kPrimary, kTrack * 0.5f);
    GameObject* handleArea = CreateUIObject(scene, "HandleArea", obj->transform());
    // Narrower than the track by one handle, so the handle's edge, not its centre, meets the
    // track's end. At width 600 the centre moves between -264 and 264.
    Place(handleArea, Kit::kCentre, {0, 0}, {width - kHandle, kHeight});
    Image* handle = Picture("Handle", handleArea->transform(), Kit::kCentre, {0, 0},
                            {kHandle, kHandle}, ui.roundButton, Color::white());
    auto* slider = obj->AddComponent<Slider>();
    slider->setMinValue(minValue);
    slider->setMaxValue(maxValue);
    slider->setWholeNumbers(wholeNumbers);
    slider->setFillRect(fill->rectTransform());
    slider->setHandleRect(handle->rectTransform());
    return slider;
}

GameObject* ScreenKit::Strip(const std::string& name, Transform* parent, Vector2 anchor,
                             Vector2 position, Vector2 size) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    return obj;
}

void ScreenKit::OnClick(Button* button, std::function<void()> action) {
    button->onClick.AddListener(std::move(action));
}

void ScreenKit::OnClick(Button* button, void (MenuManager::*operation)()) {
    button->onClick.AddListener([operation] {
        // The menu is looked up at the press and not when the screen is built, so a button can be
        // wired before a menu exists; with none, the press does nothing.
        if (MenuManager* m = MenuManager::Instance()) (m->*operation)();
    });
}

// Call it once the caption and icons are on the button, since Remember takes only the graphics
// present now.
void ScreenKit::DimWhileDisabled(Button* button) {
    auto* look = button->gameObject()->AddComponent<DisabledLook>();
    look->Remember();
    look->LateUpdate(); // right from the first frame
}

// Darkens the button's own image while it is held and runs the two actions. The normal colour is
// taken here, so a colour given to the button later is lost at the first release. The button must
// have an Image, as those from MakeButton do.
void ScreenKit::Hold(Button* button, std::function<void()> down, std::function<void()> up) {
    auto* image = button->gameObject()->GetComponent<Image>();
    const Color normal = image->color;
    const Color held(normal.r * kHeldShade, normal.g * kHeldShade, normal.b * kHeldShade, normal.a);
    button->onPointerDown.AddListener([image, held, down = std::move(down)] {
        image->color = held;
        down();
    });
    button->onPointerUp.AddListener([image, normal, up = std::move(up)] {
        image->color = normal;
        up();
    });
}
