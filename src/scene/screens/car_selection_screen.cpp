// The garage's car-selection screen. The car stands on the stage in the upper middle; the
// strip of car photographs runs across the screen below it, and the car's name with what the
// player can do with it (customise and drive an owned car, buy a locked one) sits under that.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

#include <string>

using namespace Kit;

namespace {
// The strip's own numbers, which the scrolling relies on: inside a band scaled by kStripScale,
// the buttons stand kPitch apart and the strip sits at kCarZeroX while car 0 is selected, so
// the selected car's button comes to the band's middle.
constexpr float kStripScale = 1.77f;
constexpr float kPitch = 211.0f / kStripScale;
constexpr float kCarZeroX = 1193.0f;
// A button in the band's units: the photographs' shape, a little narrower than the pitch.
constexpr Vector2 kCarButton{kPitch - 10, (kPitch - 10) * 160.0f / 256.0f};

// Rows from the bottom of the screen, canvas units.
constexpr float kActionH = 150;
constexpr float kActionY = kEdge + kActionH / 2;
constexpr float kBandH = kCarButton.y * kStripScale + 28;
constexpr float kBandY = kEdge + kActionH + 24 + kBandH / 2;
// The car's name between the two action buttons, which leave 480 units at 4:3.
constexpr float kNameW = 440;
// The stage above the band, below the header: where a drag turns the camera.
constexpr float kStageBottom = kBandY + kBandH / 2 + 10;
constexpr float kStageTop = 200;

// A car's button: its photograph, pressed to show that car. First child: the lock, a veil
// over the photograph with a lock badge in its corner.
void CarButton(ScreenKit& kit, Transform* strip, int index) {
    GameObject* obj = CreateUIObject(kit.scene, "Car" + std::to_string(index), strip);
    ScreenKit::Place(obj, kCentre, {-kCarZeroX + kPitch * static_cast<float>(index), 0},
                     kCarButton);
    auto* photo = obj->AddComponent<RawImage>();
    photo->color = Color::white();
    auto* button = obj->AddComponent<Button>();
    button->onClick.AddListener([index] {
        if (MenuManager* m = MenuManager::Instance()) m->OnButtonCarSelect(index);
    });

    Image* veil = kit.Picture("Lock", obj->transform(), kCentre, {0, 0}, kCarButton, nullptr,
                              Color(0.02f, 0.03f, 0.06f, 0.45f));
    constexpr float kBadge = 26;
    Image* badge =
        kit.Picture("Badge", veil->transform(), kTopRight, {-kBadge / 2 - 4, -kBadge / 2 - 4},
                    {kBadge, kBadge}, kit.ui.roundButton, Color(0.02f, 0.03f, 0.06f, 0.85f));
    kit.Icon(badge->gameObject(), kit.icons.lock, 0.6f);
}

// The band the strip scrolls in: a glass card that clips the buttons at its ends.
GameObject* BuildCarStrip(ScreenKit& kit, Transform* screen, int cars) {
    Image* band =
        kit.Card("CarStripBand", screen, kBottomCentre, {0, kBandY}, {0, kBandH}, kGlass, 24);
    auto* rect = band->rectTransform();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 0});
    rect->setSizeDelta({-2 * kEdge, kBandH});
    band->gameObject()->AddComponent<RectMask2D>();

    GameObject* scaler = CreateUIObject(kit.scene, "StripScale", band->transform());
    ScreenKit::Place(scaler, kCentre, {0, 0}, {0, 0});
    scaler->transform()->setLocalScale(Vector3(kStripScale, kStripScale, 1));

    GameObject* strip = CreateUIObject(kit.scene, "CarsButtonsParent", scaler->transform());
    ScreenKit::Place(strip, kCentre, {kCarZeroX, 0}, {0, 0});
    for (int i = 0; i < cars; ++i)
        CarButton(kit, strip->transform(), i);
    return strip;
}

// The area over the stage that turns the garage camera. It belongs to both garage screens
// (the customisation screen drags and pinches there too), so it hangs from the canvas, behind
// every screen; it draws nothing and takes no presses.
GameObject* BuildStageTouchArea(ScreenKit& kit, Transform* canvas) {
    GameObject* area = CreateUIObject(kit.scene, "TouchAreaForCarSelection", canvas);
    auto* rect = static_cast<RectTransform*>(area->transform());
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setOffsetMin({0, kStageBottom});
    rect->setOffsetMax({0, -kStageTop});
    return area;
}
} // namespace

void BuildCarSelectionScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu, int cars) {
    menu.m_TouchAreaForCarSelection = BuildStageTouchArea(kit, canvas);

    GameObject* screen = kit.Screen("CarSelection", canvas);
    menu.m_MenuCarSelection = screen;
    Transform* t = screen->transform();
    // The title keeps beside Back, as the wallet takes the right and the car the middle; small
    // enough to stay clear of the top advert strip on a 4:3 screen.
    Text* title = kit.Header(t, "GARAGE", true);
    title->fontSize = kHeadingSize - 6;
    ScreenKit::Place(title->gameObject(), kTopLeft, {kEdge + 160 + 130, -110}, {260, 130});
    title->alignment = TextAnchor::MiddleLeft;

    // Next and previous, either side of the stage.
    const float arrowY = (kStageBottom + 1080 - kStageTop) / 2 - 540;
    Button* prev =
        kit.IconButton("BtnPrevCar", t, kit.ui.arrowLeft, kLeftMiddle, {kEdge + 80, arrowY}, 160);
    ScreenKit::OnClick(prev, &MenuManager::OnBtnCarSelectionPrevCar);
    Button* next = kit.IconButton("BtnNextCar", t, kit.ui.arrowRight, kRightMiddle,
                                  {-kEdge - 80, arrowY}, 160);
    ScreenKit::OnClick(next, &MenuManager::OnBtnCarSelectionNextCar);

    menu.m_CarsButtonsParent = BuildCarStrip(kit, t, cars);

    // The selected car: its name, and that it is owned or what it costs.
    menu.m_TxtCarName = kit.Label("TxtCarName", t, "", kHeadingSize, kBottomCentre,
                                  {0, kActionY + 28}, {kNameW, 80});
    menu.m_TxtCarStatus =
        kit.Label("TxtCarStatus", t, "", kSmallSize, kBottomCentre, {0, kActionY - 40},
                  {kNameW, 50}, TextAnchor::MiddleCenter, kTextDim);

    // An owned car's options.
    GameObject* options = kit.Screen("SelectedCarOptions", t);
    menu.m_SelectedCarOptions = options;
    Button* customise =
        kit.TextButton("BtnCustomize", options->transform(), "CUSTOMISE", kBottomLeft,
                       {kEdge + 220, kActionY}, {440, kActionH}, kSecondary);
    ScreenKit::OnClick(customise, &MenuManager::OnBtnCustomizeClick);
    Button* drive = kit.TextButton("BtnCarSelect", options->transform(), "DRIVE", kBottomRight,
                                   {-kEdge - 220, kActionY}, {440, kActionH}, kPrimary, 72);
    ScreenKit::OnClick(drive, &MenuManager::OnBtnCarSelectionSelect);

    // A locked car's buy button, where DRIVE stands for an owned one; first child its price.
    Button* buy = kit.MakeButton("BtnCarBuy", t, kBottomRight, {-kEdge - 220, kActionY},
                                 {440, kActionH}, kGo);
    // The price leads; "BUY" keeps to the left, small enough to leave six digits their room.
    kit.Label("TxtPrice", buy->transform(), "", kButtonSize, kRightMiddle, {-28 - 135, 0},
              {270, kActionH}, TextAnchor::MiddleRight);
    kit.Label("Caption", buy->transform(), "BUY", kSmallSize + 8, kLeftMiddle, {28 + 55, 0},
              {110, kActionH}, TextAnchor::MiddleLeft, kText);
    ScreenKit::OnClick(buy, &MenuManager::OnBtnBuyCarClick);
    menu.m_BtnCarBuy = buy->gameObject();
    buy->gameObject()->SetActive(false);

    screen->SetActive(false);
}
