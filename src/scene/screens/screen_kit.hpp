// The widget kit every screen is built from: one palette, one type scale and one set of
// builders, so the nine screens read as one game. Sizes are canvas units of the 1920 x 1080
// reference canvas, which scales by height: everything hangs from the corner, edge or centre
// it belongs to, so 4:3 and 21:9 windows only move the groups together or apart.
#pragma once

#include "platform/math.hpp"
#include "platform/ui/graphic.hpp"
#include "scene/assets/menu_icons.hpp"
#include "scene/assets/ui_textures.hpp"

#include <functional>
#include <memory>
#include <string>

class Button;
class GameObject;
class MenuManager;
class RectTransform;
class Scene;
class Slider;
class Texture;
class Transform;

namespace Kit {

// The palette. Dark glass cards over the 3D sets; one warm colour for the action a screen
// leads to, one cool colour for the other choices.
inline constexpr Color kScrim{0.02f, 0.03f, 0.06f, 0.68f};
// Behind the screens that stand on no 3D set: opaque, so nothing of a hidden set shows through.
inline constexpr Color kBackdrop{0.13f, 0.17f, 0.27f, 1.0f};
inline constexpr Color kGlass{0.04f, 0.05f, 0.08f, 0.62f};
inline constexpr Color kCard{0.09f, 0.11f, 0.17f, 0.94f};
inline constexpr Color kCardRaised{0.15f, 0.18f, 0.26f, 1.0f};
inline constexpr Color kPrimary{1.0f, 0.62f, 0.12f, 1.0f};
inline constexpr Color kSecondary{0.22f, 0.47f, 0.86f, 1.0f};
inline constexpr Color kNeutral{0.27f, 0.31f, 0.40f, 1.0f};
inline constexpr Color kGo{0.2f, 0.68f, 0.34f, 1.0f};
inline constexpr Color kDanger{0.86f, 0.27f, 0.24f, 1.0f};
inline constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTextDim{0.70f, 0.75f, 0.83f, 1.0f};
inline constexpr Color kGold{1.0f, 0.82f, 0.26f, 1.0f};
inline constexpr Color kCash{0.45f, 0.92f, 0.50f, 1.0f};
inline constexpr Color kHint{1.0f, 0.85f, 0.2f, 1.0f};
// Tints of a switch's own image: on, and off.
inline constexpr Color kOn{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kOff{0.5f, 0.5f, 0.5f, 1.0f};

// The type scale.
inline constexpr int kTitleSize = 92;
inline constexpr int kHeadingSize = 60;
inline constexpr int kButtonSize = 54;
inline constexpr int kBodySize = 42;
inline constexpr int kSmallSize = 32;

// The smallest side of anything a finger presses.
inline constexpr float kTouch = 120;
// Margin from the screen's edges.
inline constexpr float kEdge = 40;

inline const Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kTopCentre{0.5f, 1}, kBottomCentre{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeftMiddle{0, 0.5f},
    kRightMiddle{1, 0.5f};

} // namespace Kit

class ScreenKit {
public:
    explicit ScreenKit(Scene& scene);

    Scene& scene;
    Assets::UiTextures ui;
    Assets::MenuIcons icons;

    // Layout.
    static RectTransform* Place(GameObject* obj, Vector2 anchor, Vector2 position, Vector2 size);
    // Stretches a rect over its parent.
    static void Fill(GameObject* obj);
    // Spreads the direct children of `row` evenly along its width, centred, `gap` apart.
    static void LayOutRow(GameObject* row, float gap);

    // A full-screen container; with a colour it also blocks presses to what lies beneath.
    GameObject* Screen(const std::string& name, Transform* parent, const Color* tint = nullptr);
    // A full-screen container on the opaque backdrop, lighter at the top.
    GameObject* BackdropScreen(const std::string& name, Transform* parent);
    // A rounded, softly shaded card; takes no presses.
    Image* Card(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                Vector2 size, Color color = Kit::kCard, float radius = 36);
    // A picture or plain shape that takes no presses.
    Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, std::shared_ptr<Texture> sprite, Color color,
                   float cornerRadius = 0);
    Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                Vector2 anchor, Vector2 position, Vector2 size,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Kit::kText);
    // A text filling its parent: a button's caption.
    Text* Caption(GameObject* parent, const std::string& text, int fontSize,
                  TextAnchor alignment = TextAnchor::MiddleCenter);
    // A strip across a panel's top: the screen's title, with a Back button on its left when
    // `back` is set (it calls MenuManager::OnBtnBackClick).
    Text* Header(Transform* parent, const std::string& title, bool back);

    // A bare button drawn by `sprite` (a shaded rounded shape without one).
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color color, std::shared_ptr<Texture> sprite = nullptr);
    // A button whose first child is its caption.
    Button* TextButton(const std::string& name, Transform* parent, const std::string& text,
                       Vector2 anchor, Vector2 position, Vector2 size, Color color,
                       int fontSize = Kit::kButtonSize);
    // A round button with an icon in the middle.
    Button* IconButton(const std::string& name, Transform* parent, std::shared_ptr<Texture> icon,
                       Vector2 anchor, Vector2 position, float diameter,
                       Color color = Kit::kNeutral);
    // A white icon in the middle of `parent`, `share` of its height; takes no presses.
    Image* Icon(GameObject* parent, std::shared_ptr<Texture> icon, float share,
                Vector2 offset = {0, 0});
    // A switch row: a button whose own image the game tints on or off, an icon and a caption
    // on its left half; its second child is `extra` space for whatever the row carries (a
    // volume slider), so the positions the game relies on stay fixed.
    Button* Toggle(const std::string& name, Transform* parent, const std::string& caption,
                   std::shared_ptr<Texture> icon, Vector2 anchor, Vector2 position, Vector2 size);
    // A horizontal slider with a track, a fill and a round handle, tall enough for a finger.
    Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                       float width, float minValue, float maxValue, bool wholeNumbers);
    // A row container of `size`; fill it, then LayOutRow.
    GameObject* Strip(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                      Vector2 size);

    // Handlers.
    static void OnClick(Button* button, std::function<void()> action);
    // Calls a MenuManager operation on the scene's current menu controller.
    static void OnClick(Button* button, void (MenuManager::*operation)());
    // Greys the button and what it carries while it cannot be pressed (an advert not loaded).
    static void DimWhileDisabled(Button* button);
    // A control held down: `down` on press, `up` on release wherever the finger lifts. It
    // darkens while held, so a finger that covers it still feels the press in the picture.
    static void Hold(Button* button, std::function<void()> down, std::function<void()> up);

private:
    std::shared_ptr<Texture> m_backdrop;
};
