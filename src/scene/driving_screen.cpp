// The driving screen, laid out on the 1920 x 1080 reference canvas, which scales by height: every
// element hangs from the corner or edge it belongs to, so wider and narrower windows only move
// the corner groups apart or together. The narrowest layout that must hold is 4:3 (1440 wide).
#include "scene/driving_screen.hpp"

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "player_car/car_manager.hpp"
#include "scene/assets/broken_glass.hpp"
#include "scene/assets/ui_textures.hpp"
#include "scene/text_shadow.hpp"

#include <functional>
#include <memory>
#include <string>

namespace {
// Interface colours.
constexpr Color kPanel{0.04f, 0.05f, 0.08f, 0.62f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kCard{0.08f, 0.09f, 0.13f, 0.92f};
constexpr Color kButton{0.2f, 0.23f, 0.3f, 0.85f};
constexpr Color kBrake{0.92f, 0.3f, 0.24f, 1.0f};
constexpr Color kThrottle{0.35f, 0.85f, 0.42f, 1.0f};
constexpr Color kGo{0.2f, 0.62f, 0.3f, 0.95f};
constexpr Color kHint{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kCaption{0.72f, 0.76f, 0.82f, 1.0f};
constexpr Color kGear{1.0f, 0.82f, 0.3f, 1.0f};
// A held control darkens to this share of its colour.
constexpr float kHeldShade = 0.7f;

const Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kTopCentre{0.5f, 1}, kCentre{0.5f, 0.5f};

RectTransform* Place(GameObject* obj, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}

// Stretches a rect over its parent.
void Fill(GameObject* obj) {
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
}

// A full-screen container; with a colour it also blocks presses to what lies beneath.
GameObject* Panel(Scene& scene, const std::string& name, Transform* parent, const Color* tint) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Fill(obj);
    if (tint) obj->AddComponent<Image>()->color = *tint;
    return obj;
}

// A picture or plain shape that takes no presses.
Image* Picture(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
               Vector2 position, Vector2 size, std::shared_ptr<Texture> sprite, Color color,
               float cornerRadius = 0) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* image = obj->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->raycastTarget = false;
    return image;
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, const std::string& text,
            int fontSize, Vector2 anchor, Vector2 position, Vector2 size,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* label = obj->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->bold = true;
    label->raycastTarget = false;
    return label;
}

// Fills a rect with its parent's size: a button's caption.
Text* Caption(Scene& scene, GameObject* parent, const std::string& text, int fontSize) {
    Text* t = Label(scene, "Label", parent->transform(), text, fontSize, kCentre, {0, 0}, {0, 0});
    Fill(t->gameObject());
    return t;
}

// A button drawn by `sprite` (a plain rounded shape without one).
Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                   Vector2 position, Vector2 size, Color color,
                   std::shared_ptr<Texture> sprite = nullptr) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->cornerRadius = image->sprite ? 0.0f : size.y * 0.2f;
    return obj->AddComponent<Button>();
}

// A white icon in the middle of its button, `share` of the button's height.
void Icon(Scene& scene, Button* button, std::shared_ptr<Texture> icon, float share) {
    const Vector2 size = button->rectTransform()->sizeDelta();
    Picture(scene, "Icon", button->transform(), kCentre, {0, 0}, {size.y * share, size.y * share},
            std::move(icon), Color::white());
}

// A control held down: `down` on press, `up` on release wherever the finger lifts. The button
// darkens while held, so a finger that covers it still feels the press in the picture.
void Hold(Button* button, std::function<void()> down, std::function<void()> up) {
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

// Hints sit above their button as its first child, hidden until the tutorial shows them: a dark
// strip with yellow words, which read over sky and road alike. `shift` moves a wide one inward.
void Hint(Scene& scene, Button* button, const std::string& text, float width, float shift = 0) {
    GameObject* hint = CreateUIObject(scene, "Hint", button->transform());
    Place(hint, kTopCentre, {shift, 40}, {width, 56});
    auto* bg = hint->AddComponent<Image>();
    bg->color = kPanel;
    bg->cornerRadius = 18;
    bg->raycastTarget = false;
    Text* words = Caption(scene, hint, text, 30);
    words->color = kHint;
    hint->SetActive(false);
    hint->transform()->SetAsFirstSibling();
}

CarManager* Cars() {
    return CarManager::Instance();
}
MenuManager* Menu() {
    return MenuManager::Instance();
}

// Top right: the rev counter, with the gear in its lower half, and beside it the speed and the
// distance on a dark plate.
void BuildGauges(Scene& scene, Transform* screen, MenuManager& menu, CarManager& cars,
                 const Assets::UiTextures& ui) {
    constexpr float kDial = 300;
    Image* face = Picture(scene, "Rpm", screen, kTopRight, {-30 - kDial / 2, -26 - kDial / 2},
                          {kDial, kDial}, ui.revDial, Color::white());
    Transform* dial = face->transform();

    // Pivot at the needle's foot, in the dial's centre: the rotation sweeps it across the face.
    Image* needle = Picture(scene, "ImgRpmNeedle", dial, kCentre, {0, 0}, {18, 124}, ui.revNeedle,
                            Color::white());
    RectTransform* needleRect = needle->rectTransform();
    needleRect->setPivot({0.5f, 0.0f});
    needleRect->setAnchoredPosition({0, 0});
    needleRect->setLocalEulerAngles({0, 0, Assets::kDialAngleAtZero});
    menu.m_ImgRpmNeedle = needleRect;

    Label(scene, "TxtGearCaption", dial, "GEAR", 22, kCentre, {0, -46}, {120, 30})->color =
        kCaption;
    menu.m_TxtGear = Label(scene, "TxtGear", dial, "1", 64, kCentre, {0, -90}, {120, 70});
    menu.m_TxtGear->color = kGear;

    constexpr Vector2 kPlate{420, 176};
    Image* plate =
        Picture(scene, "Speedometer", screen, kTopRight,
                {-30 - kDial - 16 - kPlate.x / 2, -40 - kPlate.y / 2}, kPlate, nullptr, kPanel, 28);
    Transform* p = plate->transform();
    cars.m_TxtSpeed = Label(scene, "TxtSpeed", p, "0Km/h", 72, kCentre, {0, 30}, {380, 100},
                            TextAnchor::MiddleRight);
    Label(scene, "TxtDistanceCaption", p, "DIST", 28, kCentre, {-140, -50}, {100, 60},
          TextAnchor::MiddleLeft)
        ->color = kCaption;
    cars.m_TxtDistance = Label(scene, "TxtDistance", p, "0.0", 50, kCentre, {0, -50}, {240, 60},
                               TextAnchor::MiddleRight);
    Label(scene, "TxtDistanceUnit", p, "km", 32, kCentre, {162, -50}, {64, 60},
          TextAnchor::MiddleLeft)
        ->color = kCaption;
}

// A live read-out under the pause button: its first child is the value the run loop writes.
GameObject* LivePanel(Scene& scene, const std::string& name, Transform* screen, float y,
                      const std::string& caption) {
    constexpr Vector2 kSize{480, 84};
    GameObject* panel = CreateUIObject(scene, name, screen);
    Place(panel, kTopLeft, {30 + kSize.x / 2, y}, kSize);
    auto* bg = panel->AddComponent<Image>();
    bg->color = kPanel;
    bg->cornerRadius = 24;
    bg->raycastTarget = false;
    Label(scene, "TxtValue", panel->transform(), "0.0", 50, {1, 0.5f}, {-100, 0}, {120, 70},
          TextAnchor::MiddleRight);
    Label(scene, "TxtUnit", panel->transform(), "s", 32, {1, 0.5f}, {-22, 0}, {36, 70},
          TextAnchor::MiddleLeft)
        ->color = kCaption;
    Label(scene, "TxtCaption", panel->transform(), caption, 28, {0, 0.5f}, {170, 0}, {290, 70},
          TextAnchor::MiddleLeft)
        ->color = kCaption;
    panel->SetActive(false);
    return panel;
}

// Bottom left: the steering buttons; bottom right: the pedals with the horn above them; the
// pause button top left. The brake's x is the controller's: -250 alone, -685 beside the
// accelerator in manual mode.
void BuildControls(Scene& scene, Transform* screen, MenuManager& menu,
                   const Assets::UiTextures& ui) {
    Button* pause = MakeButton(scene, "BtnPause", screen, kTopLeft, {100, -100}, {130, 130},
                               kButton, ui.roundButton);
    Icon(scene, pause, ui.pause, 0.5f);
    pause->onClick.AddListener([] {
        if (MenuManager* m = Menu()) m->OnBtnPauseClick();
    });

    GameObject* steering = Panel(scene, "ButtonsSteering", screen, nullptr);
    menu.m_ButtonsSteering = steering;
    Button* left = MakeButton(scene, "BtnLeft", steering->transform(), kBottomLeft, {180, 180},
                              {250, 250}, kButton, ui.roundButton);
    Icon(scene, left, ui.arrowLeft, 0.5f);
    Hold(
        left,
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(2);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(0);
        });
    Button* right = MakeButton(scene, "BtnRight", steering->transform(), kBottomLeft, {470, 180},
                               {250, 250}, kButton, ui.roundButton);
    Icon(scene, right, ui.arrowRight, 0.5f);
    Hold(
        right,
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(1);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(0);
        });

    // Manual mode only: the accelerator takes the brake's place and the brake moves inward.
    // Low enough that the brake's hint stays under the car when manual mode moves it inward.
    constexpr Vector2 kPedal{174, 232};
    constexpr float kPedalY = 40 + kPedal.y / 2;
    GameObject* acceleration = Panel(scene, "ButtonsAcceleration", screen, nullptr);
    menu.m_ButtonsAcceleration = acceleration;
    Button* throttle = MakeButton(scene, "BtnAccelerate", acceleration->transform(), kBottomRight,
                                  {-250, kPedalY}, kPedal, kThrottle, ui.acceleratorPedal);
    Hold(
        throttle,
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(1);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(0);
        });
    acceleration->SetActive(false);

    Button* brake = MakeButton(scene, "BtnBrake", screen, kBottomRight, {-250, kPedalY}, kPedal,
                               kBrake, ui.brakePedal);
    Hint(scene, brake, "Hold to brake", 250);
    Hold(
        brake,
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(2);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(0);
        });
    menu.m_BtnBrake = brake->gameObject();
    menu.m_BrakeButtonGameplay = brake->rectTransform();

    // Above the pedal column, so its hint reaches inward no further than the car's side.
    Button* horn = MakeButton(scene, "BtnHorn", screen, kBottomRight, {-250, 500}, {170, 170},
                              kButton, ui.roundButton);
    Hint(scene, horn, "Horn: cars make way", 420, -40);
    Icon(scene, horn, ui.horn, 0.55f);
    Hold(
        horn,
        [] {
            if (CarManager* c = Cars()) c->OnBtnHornDown();
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnHornUp();
        });
    menu.m_BtnHorn = horn->gameObject();
}

void BuildGameplay(Scene& scene, Transform* canvas, MenuManager& menu, CarManager& cars,
                   const Assets::UiTextures& ui) {
    GameObject* gameplay = Panel(scene, "Gameplay", canvas, nullptr);
    menu.m_MenuGameplay = gameplay;
    Transform* screen = gameplay->transform();

    BuildGauges(scene, screen, menu, cars, ui);
    menu.m_PnlTimeAbove100Gameplay =
        LivePanel(scene, "PnlTimeAbove100", screen, -250, "Above 100 km/h");
    menu.m_PnlTimeInOppositeLaneGameplay =
        LivePanel(scene, "PnlTimeInOppositeLane", screen, -346, "Oncoming lane");

    // Above the car, over the far road: outlined, as the fog behind it is nearly white.
    menu.m_Txt321Go = Label(scene, "Txt321Go", screen, "", 200, kCentre, {0, 190}, {700, 240});
    AddTextShadows(scene, menu.m_Txt321Go, 4, 5);
    // Shown by a close call at the car's place on screen, then fades as it rises.
    Text* closeCall =
        Label(scene, "TxtCloseCall", screen, "", 80, {0.5f, 0.55f}, {0, 0}, {300, 100});
    closeCall->color = Color(1.0f, 0.85f, 0.2f, 0.0f);
    menu.m_TxtCloseCallGameplay = closeCall;
    AddTextShadows(scene, closeCall, 4, 3);

    BuildControls(scene, screen, menu, ui);
    gameplay->SetActive(false);
}

// A card in the middle of the dimmed screen; the countdown takes over after Resume.
void BuildPause(Scene& scene, Transform* canvas, MenuManager& menu) {
    GameObject* pause = Panel(scene, "Pause", canvas, &kDim);
    menu.m_MenuPause = pause;
    Picture(scene, "Card", pause->transform(), kCentre, {0, 30}, {760, 520}, nullptr, kCard, 40);
    Label(scene, "TxtTitle", pause->transform(), "PAUSED", 110, kCentre, {0, 170}, {700, 150});
    Button* resume =
        MakeButton(scene, "BtnResume", pause->transform(), kCentre, {0, -60}, {440, 140}, kGo);
    Caption(scene, resume->gameObject(), "RESUME", 60);
    resume->onClick.AddListener([] {
        if (MenuManager* m = Menu()) m->OnBtnResumeClick();
    });
    pause->SetActive(false);
}

// The settings panel's two control-mode buttons; the rest of the panel comes with the menus.
void BuildModeButtons(Scene& scene, Transform* canvas, MenuManager& menu) {
    GameObject* settings = Panel(scene, "Settings", canvas, &kDim);
    menu.m_PnlSettings = settings;
    Button* tilt = MakeButton(scene, "BtnSettingTilt", settings->transform(), kCentre, {-260, 0},
                              {420, 120}, kButton);
    Caption(scene, tilt->gameObject(), "Tilt", 50);
    tilt->onClick.AddListener([] {
        if (CarManager* c = Cars()) c->SwitchSteeringControls(2);
    });
    menu.m_BtnSettingTilt = tilt->gameObject();
    Button* accel = MakeButton(scene, "BtnSettingAcceleration", settings->transform(), kCentre,
                               {260, 0}, {420, 120}, kButton);
    Caption(scene, accel->gameObject(), "Auto", 50);
    accel->onClick.AddListener([] {
        if (CarManager* c = Cars()) c->SwitchAccelerationControls(2);
    });
    menu.m_BtnSettingAcceleration = accel->gameObject();
    settings->SetActive(false);
}

void BuildInsufficientBalance(Scene& scene, Transform* canvas, MenuManager& menu) {
    GameObject* panel = Panel(scene, "PnlInsufficientBalance", canvas, &kDim);
    menu.m_PnlInsufficientBalance = panel;
    Label(scene, "TxtMessage", panel->transform(), "Not enough cash", 80, kCentre, {0, 120},
          {1000, 120});
    Button* close =
        MakeButton(scene, "BtnClose", panel->transform(), kCentre, {0, -60}, {360, 120}, kButton);
    Caption(scene, close->gameObject(), "OK", 56);
    close->onClick.AddListener([] {
        if (MenuManager* m = Menu()) m->HideInsufficientBalancePnl();
    });
    panel->SetActive(false);
}
} // namespace

// The cracked windscreen of a crash, over the whole screen; presses go through it.
void BuildBrokenGlass(Scene& scene, Transform* canvas, MenuManager& menu) {
    GameObject* glass = Panel(scene, "ImgBrokenGlass", canvas, nullptr);
    auto* image = glass->AddComponent<Image>();
    image->sprite = Assets::MakeBrokenGlassTexture();
    image->raycastTarget = false;
    glass->SetActive(false);
    menu.m_ImgBrokenGlass = glass;
}

GameObject* BuildDrivingScreen(Scene& scene, MenuManager& menu, CarManager& cars) {
    const Assets::UiTextures ui = Assets::MakeUiTextures();
    GameObject* canvas = CreateCanvas(scene, "Canvas");
    BuildGameplay(scene, canvas->transform(), menu, cars, ui);
    BuildPause(scene, canvas->transform(), menu);
    BuildModeButtons(scene, canvas->transform(), menu);
    BuildBrokenGlass(scene, canvas->transform(), menu);
    // Last, so it draws over everything and takes presses first.
    BuildInsufficientBalance(scene, canvas->transform(), menu);
    return canvas;
}
