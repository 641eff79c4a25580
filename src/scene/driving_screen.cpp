#include "scene/driving_screen.hpp"

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "player_car/car_manager.hpp"

#include <functional>
#include <string>

namespace {
// Interface colours.
constexpr Color kPanel{0.05f, 0.06f, 0.09f, 0.55f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kButton{0.15f, 0.17f, 0.22f, 0.75f};
constexpr Color kBrake{0.75f, 0.12f, 0.10f, 0.8f};
constexpr Color kThrottle{0.15f, 0.6f, 0.25f, 0.8f};
constexpr Color kHint{1.0f, 0.85f, 0.2f, 1.0f};

const Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kTopCentre{0.5f, 1}, kBottomCentre{0.5f, 0}, kCentre{0.5f, 0.5f};

RectTransform* Place(GameObject* obj, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(position);
    return rect;
}

// A full-screen container; with a colour it also blocks presses to what lies beneath.
GameObject* Panel(Scene& scene, const std::string& name, Transform* parent, const Color* tint) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setSizeDelta({0, 0});
    rect->setAnchoredPosition({0, 0});
    if (tint) obj->AddComponent<Image>()->color = *tint;
    return obj;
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
    auto* rect = t->rectTransform();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    return t;
}

Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor,
                   Vector2 position, Vector2 size, Color color) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    Place(obj, anchor, position, size);
    auto* image = obj->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = size.y * 0.2f;
    return obj->AddComponent<Button>();
}

// A control held down: `down` on press, `up` on release wherever the finger lifts.
void Hold(Button* button, std::function<void()> down, std::function<void()> up) {
    button->onPointerDown.AddListener(std::move(down));
    button->onPointerUp.AddListener(std::move(up));
}

// Hints sit above their button as its first child, hidden until the tutorial shows them.
void Hint(Scene& scene, Button* button, const std::string& text) {
    Text* hint =
        Label(scene, "Hint", button->transform(), text, 34, kTopCentre, {0, 50}, {420, 60});
    hint->color = kHint;
    hint->gameObject()->SetActive(false);
    hint->transform()->SetAsFirstSibling();
}

CarManager* Cars() {
    return CarManager::Instance();
}
MenuManager* Menu() {
    return MenuManager::Instance();
}

void BuildGauges(Scene& scene, Transform* screen, MenuManager& menu, CarManager& cars) {
    cars.m_TxtSpeed = Label(scene, "TxtSpeed", screen, "0Km/h", 72, kTopRight, {-230, -70},
                            {420, 100}, TextAnchor::MiddleRight);
    cars.m_TxtDistance = Label(scene, "TxtDistance", screen, "0.0", 44, kTopRight, {-230, -150},
                               {420, 60}, TextAnchor::MiddleRight);

    GameObject* dial = CreateUIObject(scene, "Rpm", screen);
    Place(dial, kBottomCentre, {0, 170}, {280, 280});
    auto* face = dial->AddComponent<Image>();
    face->color = kPanel;
    face->cornerRadius = 140;
    face->raycastTarget = false;

    // Pivot at the needle's foot, in the dial's centre: the rotation sweeps it across the face.
    GameObject* needle = CreateUIObject(scene, "ImgRpmNeedle", dial->transform());
    RectTransform* needleRect = Place(needle, kCentre, {0, 0}, {10, 120});
    needleRect->setPivot({0.5f, 0.0f});
    needleRect->setAnchoredPosition({0, 0});
    needle->transform()->setLocalEulerAngles({0, 0, 76});
    auto* needleImage = needle->AddComponent<Image>();
    needleImage->color = Color(0.95f, 0.25f, 0.15f, 1);
    needleImage->raycastTarget = false;
    menu.m_ImgRpmNeedle = needle->transform();

    menu.m_TxtGear =
        Label(scene, "TxtGear", dial->transform(), "1", 64, kCentre, {0, -70}, {120, 80});
}

GameObject* LivePanel(Scene& scene, const std::string& name, Transform* screen, float y,
                      const std::string& caption) {
    GameObject* panel = CreateUIObject(scene, name, screen);
    Place(panel, kTopCentre, {0, y}, {460, 80});
    auto* bg = panel->AddComponent<Image>();
    bg->color = kPanel;
    bg->cornerRadius = 16;
    bg->raycastTarget = false;
    // First child: the live value.
    Label(scene, "TxtValue", panel->transform(), "0.0", 48, {1, 0.5f}, {-70, 0}, {140, 70},
          TextAnchor::MiddleRight);
    Label(scene, "TxtCaption", panel->transform(), caption, 30, {0, 0.5f}, {160, 0}, {300, 70},
          TextAnchor::MiddleLeft);
    panel->SetActive(false);
    return panel;
}

void BuildControls(Scene& scene, Transform* screen, MenuManager& menu) {
    Button* pause = MakeButton(scene, "BtnPause", screen, kTopLeft, {90, -90}, {120, 120}, kButton);
    Caption(scene, pause->gameObject(), "II", 56);
    pause->onClick.AddListener([] {
        if (MenuManager* m = Menu()) m->OnBtnPauseClick();
    });

    GameObject* steering = Panel(scene, "ButtonsSteering", screen, nullptr);
    menu.m_ButtonsSteering = steering;
    Button* left = MakeButton(scene, "BtnLeft", steering->transform(), kBottomLeft, {180, 180},
                              {260, 260}, kButton);
    Caption(scene, left->gameObject(), "<", 110);
    Hold(
        left,
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(2);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(0);
        });
    Button* right = MakeButton(scene, "BtnRight", steering->transform(), kBottomLeft, {480, 180},
                               {260, 260}, kButton);
    Caption(scene, right->gameObject(), ">", 110);
    Hold(
        right,
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(1);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnSteeringControls(0);
        });

    // Manual mode only: the throttle takes the brake's place and the brake moves inward.
    GameObject* acceleration = Panel(scene, "ButtonsAcceleration", screen, nullptr);
    menu.m_ButtonsAcceleration = acceleration;
    Button* throttle = MakeButton(scene, "BtnAccelerate", acceleration->transform(), kBottomRight,
                                  {-250, 180}, {260, 260}, kThrottle);
    Caption(scene, throttle->gameObject(), "GAS", 56);
    Hold(
        throttle,
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(1);
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnAccelerationControls(0);
        });
    acceleration->SetActive(false);

    Button* brake =
        MakeButton(scene, "BtnBrake", screen, kBottomRight, {-250, 180}, {260, 260}, kBrake);
    Caption(scene, brake->gameObject(), "BRAKE", 50);
    Hint(scene, brake, "Hold to brake");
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

    Button* horn =
        MakeButton(scene, "BtnHorn", screen, kBottomRight, {-470, 470}, {170, 170}, kButton);
    Caption(scene, horn->gameObject(), "HORN", 40);
    Hint(scene, horn, "Horn: cars ahead make way");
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

void BuildGameplay(Scene& scene, Transform* canvas, MenuManager& menu, CarManager& cars) {
    GameObject* gameplay = Panel(scene, "Gameplay", canvas, nullptr);
    menu.m_MenuGameplay = gameplay;
    Transform* screen = gameplay->transform();

    BuildGauges(scene, screen, menu, cars);
    menu.m_PnlTimeAbove100Gameplay =
        LivePanel(scene, "PnlTimeAbove100", screen, -80, "Above 100 km/h");
    menu.m_PnlTimeInOppositeLaneGameplay =
        LivePanel(scene, "PnlTimeInOppositeLane", screen, -175, "Oncoming lane");

    menu.m_Txt321Go = Label(scene, "Txt321Go", screen, "", 220, kCentre, {0, 60}, {600, 260});
    // Shown by a close call at the car's place on screen, then fades as it rises.
    Text* closeCall =
        Label(scene, "TxtCloseCall", screen, "", 80, {0.5f, 0.55f}, {0, 0}, {300, 100});
    closeCall->color = Color(1.0f, 0.85f, 0.2f, 0.0f);
    menu.m_TxtCloseCallGameplay = closeCall;

    BuildControls(scene, screen, menu);
    gameplay->SetActive(false);
}

void BuildPause(Scene& scene, Transform* canvas, MenuManager& menu) {
    GameObject* pause = Panel(scene, "Pause", canvas, &kDim);
    menu.m_MenuPause = pause;
    Label(scene, "TxtTitle", pause->transform(), "PAUSED", 110, kCentre, {0, 200}, {800, 150});
    Button* resume = MakeButton(scene, "BtnResume", pause->transform(), kCentre, {0, -20},
                                {420, 130}, kThrottle);
    Caption(scene, resume->gameObject(), "RESUME", 56);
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

GameObject* BuildDrivingScreen(Scene& scene, MenuManager& menu, CarManager& cars) {
    GameObject* canvas = CreateCanvas(scene, "Canvas");
    BuildGameplay(scene, canvas->transform(), menu, cars);
    BuildPause(scene, canvas->transform(), menu);
    BuildModeButtons(scene, canvas->transform(), menu);
    // Last, so it draws over everything and takes presses first.
    BuildInsufficientBalance(scene, canvas->transform(), menu);
    return canvas;
}
