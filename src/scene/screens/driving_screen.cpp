// The driving screen, laid out on the 1920 x 1080 reference canvas, which scales by height: every
// element hangs from the corner or edge it belongs to, so wider and narrower windows only move
// the corner groups apart or together. The narrowest layout that must hold is 4:3 (1440 wide).
#include "scene/screens/driving_screen.hpp"
#include "scene/assets/pixel_image.hpp"

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "player_car/car_manager.hpp"
#include "scene/assets/broken_glass.hpp"
#include "scene/screens/screen_kit.hpp"
#include "scene/text_shadow.hpp"

#include <string>

namespace {
using namespace Kit;

// Colours of the driving controls.
constexpr Color kButton{0.2f, 0.23f, 0.3f, 0.85f};
constexpr Color kBrake{0.92f, 0.3f, 0.24f, 1.0f};
constexpr Color kThrottle{0.35f, 0.85f, 0.42f, 1.0f};
constexpr Color kGear{1.0f, 0.82f, 0.3f, 1.0f};

// Hints sit above their button as its first child, hidden until the tutorial shows them: a dark
// strip with yellow words, which read over sky and road alike. `shift` moves a wide one inward.
void Hint(ScreenKit& kit, Button* button, const std::string& text, float width, float shift = 0) {
    Image* hint = kit.Picture("Hint", button->transform(), kTopCentre, {shift, 40}, {width, 56},
                              nullptr, kGlass, 18);
    Text* words = kit.Caption(hint->gameObject(), text, 30);
    words->color = kHint;
    hint->gameObject()->SetActive(false);
    hint->transform()->SetAsFirstSibling();
}

CarManager* Cars() {
    return CarManager::Instance();
}

// Top right: the rev counter, with the gear in its lower half, and beside it the speed and the
// distance on a dark plate.
void BuildGauges(ScreenKit& kit, Transform* screen, MenuManager& menu, CarManager& cars) {
    constexpr float kDial = 300;
    Image* face = kit.Picture("Rpm", screen, kTopRight, {-30 - kDial / 2, -26 - kDial / 2},
                              {kDial, kDial}, kit.ui.revDial, Color::white());
    Transform* dial = face->transform();

    // Pivot at the needle's foot, in the dial's centre: the rotation sweeps it across the face.
    Image* needle = kit.Picture("ImgRpmNeedle", dial, kCentre, {0, 0}, {18, 124}, kit.ui.revNeedle,
                                Color::white());
    RectTransform* needleRect = needle->rectTransform();
    needleRect->setPivot({0.5f, 0.0f});
    needleRect->setAnchoredPosition({0, 0});
    needleRect->setLocalEulerAngles({0, 0, Assets::kDialAngleAtZero});
    menu.m_ImgRpmNeedle = needleRect;

    kit.Label("TxtGearCaption", dial, "GEAR", 22, kCentre, {0, -46}, {120, 30},
              TextAnchor::MiddleCenter, kTextDim);
    menu.m_TxtGear = kit.Label("TxtGear", dial, "1", 64, kCentre, {0, -90}, {120, 70},
                               TextAnchor::MiddleCenter, kGear);

    constexpr Vector2 kPlate{420, 176};
    Image* plate = kit.Picture("Speedometer", screen, kTopRight,
                               {-30 - kDial - 16 - kPlate.x / 2, -40 - kPlate.y / 2}, kPlate,
                               nullptr, kGlass, 28);
    Transform* p = plate->transform();
    cars.m_TxtSpeed = kit.Label("TxtSpeed", p, "0Km/h", 72, kCentre, {0, 30}, {380, 100},
                                TextAnchor::MiddleRight);
    kit.Label("TxtDistanceCaption", p, "DIST", 28, kCentre, {-140, -50}, {100, 60},
              TextAnchor::MiddleLeft, kTextDim);
    cars.m_TxtDistance = kit.Label("TxtDistance", p, "0.0", 50, kCentre, {0, -50}, {240, 60},
                                   TextAnchor::MiddleRight);
    kit.Label("TxtDistanceUnit", p, "km", 32, kCentre, {162, -50}, {64, 60}, TextAnchor::MiddleLeft,
              kTextDim);
}

// A live read-out under the pause button: its first child is the value the run loop writes.
GameObject* LivePanel(ScreenKit& kit, const std::string& name, Transform* screen, float y,
                      const std::string& caption) {
    constexpr Vector2 kSize{480, 84};
    Image* bg =
        kit.Picture(name, screen, kTopLeft, {30 + kSize.x / 2, y}, kSize, nullptr, kGlass, 24);
    Transform* panel = bg->transform();
    kit.Label("TxtValue", panel, "0.0", 50, {1, 0.5f}, {-100, 0}, {120, 70},
              TextAnchor::MiddleRight);
    kit.Label("TxtUnit", panel, "s", 32, {1, 0.5f}, {-22, 0}, {36, 70}, TextAnchor::MiddleLeft,
              kTextDim);
    kit.Label("TxtCaption", panel, caption, 28, {0, 0.5f}, {170, 0}, {290, 70},
              TextAnchor::MiddleLeft, kTextDim);
    bg->gameObject()->SetActive(false);
    return bg->gameObject();
}

// A control held down that calls the car controller.
void HoldCar(Button* button, void (CarManager::*down)(int), int downArg,
             void (CarManager::*up)(int), int upArg) {
    ScreenKit::Hold(
        button,
        [down, downArg] {
            if (CarManager* c = Cars()) (c->*down)(downArg);
        },
        [up, upArg] {
            if (CarManager* c = Cars()) (c->*up)(upArg);
        });
}

// Bottom left: the steering buttons; bottom right: the pedals with the horn above them; the
// pause button top left. The brake's x is the controller's: -250 alone, -685 beside the
// accelerator in manual mode.
void BuildControls(ScreenKit& kit, Transform* screen, MenuManager& menu) {
    Button* pause =
        kit.IconButton("BtnPause", screen, kit.ui.pause, kTopLeft, {100, -100}, 130, kButton);
    ScreenKit::OnClick(pause, &MenuManager::OnBtnPauseClick);

    GameObject* steering = kit.Screen("ButtonsSteering", screen);
    menu.m_ButtonsSteering = steering;
    Button* left = kit.IconButton("BtnLeft", steering->transform(), kit.ui.arrowLeft, kBottomLeft,
                                  {180, 180}, 250, kButton);
    HoldCar(left, &CarManager::OnBtnSteeringControls, 2, &CarManager::OnBtnSteeringControls, 0);
    Button* right = kit.IconButton("BtnRight", steering->transform(), kit.ui.arrowRight,
                                   kBottomLeft, {470, 180}, 250, kButton);
    HoldCar(right, &CarManager::OnBtnSteeringControls, 1, &CarManager::OnBtnSteeringControls, 0);

    // Manual mode only: the accelerator takes the brake's place and the brake moves inward.
    // Low enough that the brake's hint stays under the car when manual mode moves it inward.
    constexpr Vector2 kPedal{174, 232};
    constexpr float kPedalY = 40 + kPedal.y / 2;
    GameObject* acceleration = kit.Screen("ButtonsAcceleration", screen);
    menu.m_ButtonsAcceleration = acceleration;
    Button* throttle = kit.MakeButton("BtnAccelerate", acceleration->transform(), kBottomRight,
                                      {-250, kPedalY}, kPedal, kThrottle, kit.ui.acceleratorPedal);
    HoldCar(throttle, &CarManager::OnBtnAccelerationControls, 1,
            &CarManager::OnBtnAccelerationControls, 0);
    acceleration->SetActive(false);

    Button* brake = kit.MakeButton("BtnBrake", screen, kBottomRight, {-250, kPedalY}, kPedal,
                                   kBrake, kit.ui.brakePedal);
    Hint(kit, brake, "Hold to brake", 250);
    HoldCar(brake, &CarManager::OnBtnAccelerationControls, 2,
            &CarManager::OnBtnAccelerationControls, 0);
    menu.m_BtnBrake = brake->gameObject();
    menu.m_BrakeButtonGameplay = brake->rectTransform();

    // Above the pedal column, so its hint reaches inward no further than the car's side.
    Button* horn = kit.MakeButton("BtnHorn", screen, kBottomRight, {-250, 500}, {170, 170}, kButton,
                                  kit.ui.roundButton);
    Hint(kit, horn, "Horn: cars make way", 420, -40);
    kit.Icon(horn->gameObject(), kit.ui.horn, 0.55f);
    ScreenKit::Hold(
        horn,
        [] {
            if (CarManager* c = Cars()) c->OnBtnHornDown();
        },
        [] {
            if (CarManager* c = Cars()) c->OnBtnHornUp();
        });
    menu.m_BtnHorn = horn->gameObject();
}

void BuildGameplay(ScreenKit& kit, Transform* canvas, MenuManager& menu, CarManager& cars) {
    GameObject* gameplay = kit.Screen("Gameplay", canvas);
    menu.m_MenuGameplay = gameplay;
    Transform* screen = gameplay->transform();

    BuildGauges(kit, screen, menu, cars);
    menu.m_PnlTimeAbove100Gameplay =
        LivePanel(kit, "PnlTimeAbove100", screen, -250, "Above 100 km/h");
    menu.m_PnlTimeInOppositeLaneGameplay =
        LivePanel(kit, "PnlTimeInOppositeLane", screen, -346, "Oncoming lane");

    // Above the car, over the far road: outlined, as the fog behind it is nearly white.
    menu.m_Txt321Go = kit.Label("Txt321Go", screen, "", 200, kCentre, {0, 190}, {700, 240});
    AddTextShadows(kit.scene, menu.m_Txt321Go, 4, 5);
    // Shown by a close call at the car's place on screen, then fades as it rises.
    Text* closeCall = kit.Label("TxtCloseCall", screen, "", 80, {0.5f, 0.55f}, {0, 0}, {300, 100},
                                TextAnchor::MiddleCenter, Color(1.0f, 0.85f, 0.2f, 0.0f));
    menu.m_TxtCloseCallGameplay = closeCall;
    AddTextShadows(kit.scene, closeCall, 4, 3);

    BuildControls(kit, screen, menu);
    gameplay->SetActive(false);
}

// A card in the middle of the dimmed screen; the countdown takes over after Resume.
void BuildPause(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* pause = kit.Screen("Pause", canvas, &kScrim);
    menu.m_MenuPause = pause;
    Transform* t = pause->transform();
    kit.Card("Card", t, kCentre, {0, 0}, {760, 640});
    kit.Label("TxtTitle", t, "PAUSED", 110, kCentre, {0, 200}, {700, 150});
    Button* resume =
        kit.TextButton("BtnResume", t, "RESUME", kCentre, {0, 20}, {480, 150}, kGo, 60);
    ScreenKit::OnClick(resume, &MenuManager::OnBtnResumeClick);
    Button* settings =
        kit.TextButton("BtnSettings", t, "SETTINGS", kCentre, {0, -170}, {480, 130}, kNeutral);
    ScreenKit::OnClick(settings, &MenuManager::OnBtnSettings);
    pause->SetActive(false);
}

// The cracked windscreen of a crash, over the whole screen; presses go through it.
void BuildAccident(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    Image* glass =
        kit.Picture("ImgBrokenGlass", canvas, kCentre, {0, 0}, {0, 0},
                    Assets::PixelImage::Later("BrokenGlass", 640, 360, TextureWrapMode::Clamp,
                                              false, Assets::MakeBrokenGlassTexture),
                    Color::white());
    ScreenKit::Fill(glass->gameObject());
    menu.m_ImgBrokenGlass = glass->gameObject();
    glass->gameObject()->SetActive(false);
}

void BuildInsufficientBalance(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* panel = kit.Screen("PnlInsufficientBalance", canvas, &kScrim);
    menu.m_PnlInsufficientBalance = panel;
    Transform* t = panel->transform();
    kit.Card("Card", t, kCentre, {0, 0}, {900, 520});
    kit.Picture("Coin", t, kCentre, {0, 150}, {120, 120}, kit.icons.coin, kGold);
    kit.Label("TxtMessage", t, "Not enough cash", 72, kCentre, {0, 30}, {840, 100});
    kit.Label("TxtAdvice", t, "Drive more runs to earn it", kBodySize, kCentre, {0, -50}, {840, 60},
              TextAnchor::MiddleCenter, kTextDim);
    Button* close = kit.TextButton("BtnClose", t, "OK", kCentre, {0, -160}, {360, 130}, kPrimary);
    ScreenKit::OnClick(close, &MenuManager::HideInsufficientBalancePnl);
    panel->SetActive(false);
}
} // namespace

void BuildDrivingScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu, CarManager& cars) {
    BuildGameplay(kit, canvas, menu, cars);
    BuildAccident(kit, canvas, menu);
    BuildPause(kit, canvas, menu);
}

void BuildInsufficientBalancePanel(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    BuildInsufficientBalance(kit, canvas, menu);
}
