// The settings panel: music and sound switches with their volumes, the two control modes and
// the traffic density. It opens over the start menu or over a paused run.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/format.hpp"
#include "platform/scene.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "player_car/car_manager.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

namespace {
using namespace Kit;

// Rows are 120 high and placed 135 apart, which leaves a 15 unit gap. On the 1300 x 720 card
// centred at y -20, the five rows from 250 down to -290 keep 70 units clear at the sides and 30 at
// top and bottom.
constexpr float kRowW = 1160, kRowH = kTouch;
// The density slider's range; the stored density is its value truncated.
constexpr float kDensityMin = 2, kDensityMax = 16;

// A switch row with its volume slider in its second child.
GameObject* SoundRow(ScreenKit& kit, Transform* parent, const char* name, const char* caption,
                     std::shared_ptr<Texture> icon, float y, int which, bool music) {
    Button* row =
        kit.Toggle(name, parent, caption, std::move(icon), kCentre, {0, y}, {kRowW, kRowH});
    // Captures only the flag, by value, because the kit and the local names are gone by the time
    // of a press. The controller is looked up at each press and the press is ignored if there is
    // none.
    row->onClick.AddListener([music] {
        if (MenuManager* m = MenuManager::Instance())
            music ? m->OnBtnMusicClick(true) : m->OnBtnSoundClick(true);
    });
    // Index 1 is the space Toggle reserves for extras. The slider takes its width from that
    // holder, so it follows a change of the row's layout.
    GameObject* holder = Ui::ChildAt(row->gameObject(), {1});
    const float width = static_cast<RectTransform*>(holder->transform())->sizeDelta().x;
    Slider* volume =
        kit.MakeSlider("SldrVolume", holder->transform(), kCentre, {0, 0}, width, 0, 1, false);
    // The new value is dropped; the controller is told only which slider moved, 0 for music and 1
    // for sound.
    volume->onValueChanged.AddListener([which](float) {
        if (MenuManager* m = MenuManager::Instance()) m->OnslidrChangeMusicSoundVolume(which);
    });
    return row->gameObject();
}

// A caption on the left and a button on the right whose first child shows the mode.
GameObject* ModeRow(ScreenKit& kit, Transform* parent, const char* name, const char* caption,
                    float y, void (CarManager::*cycle)(int)) {
    // Label and button split the row at the centre: with 1160 units the label spans -580 to 0 and
    // the button 0 to 580.
    kit.Label(std::string("Txt") + name, parent, caption, kButtonSize, kCentre, {-kRowW / 4, y},
              {kRowW / 2, kRowH}, TextAnchor::MiddleLeft);
    Button* b =
        kit.TextButton(name, parent, "", kCentre, {kRowW / 4, y}, {kRowW / 2, kRowH}, kSecondary);
    // The member pointer lets one builder serve both steering and pedals.
    b->onClick.AddListener([cycle] {
        if (CarManager* c = CarManager::Instance()) (c->*cycle)(2);
    });
    return b->gameObject();
}
} // namespace

void BuildSettingsScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.BackdropScreen("Settings", canvas);
    menu.m_PnlSettings = screen;
    Transform* t = screen->transform();
    kit.Card("Card", t, kCentre, {0, -20}, {1300, 720});
    kit.Header(t, "SETTINGS", true);

    menu.m_BtnSettingMusic =
        SoundRow(kit, t, "BtnSettingMusic", "MUSIC", kit.icons.music, 250, 0, true);
    menu.m_BtnSettingSound =
        SoundRow(kit, t, "BtnSettingSound", "SOUND", kit.icons.speaker, 115, 1, false);
    menu.m_BtnSettingTilt =
        ModeRow(kit, t, "BtnSettingTilt", "STEERING", -20, &CarManager::SwitchSteeringControls);
    menu.m_BtnSettingAcceleration = ModeRow(kit, t, "BtnSettingAcceleration", "PEDALS", -155,
                                            &CarManager::SwitchAccelerationControls);

    kit.Label("TxtTrafficDensity", t, "TRAFFIC", kButtonSize, kCentre, {-kRowW / 2 + 150, -290},
              {300, kRowH}, TextAnchor::MiddleLeft);
    // Left to right, the caption ends at -280, the track runs from -280 to 400 and the value
    // starts at 420. The slider isn't held to whole numbers, so the handle moves smoothly between
    // densities.
    Slider* density = kit.MakeSlider("SldrTrafficDensity", t, kCentre, {60, -290}, 680, kDensityMin,
                                     kDensityMax, false);
    Text* value = kit.Label("TxtTrafficDensityValue", t, "", kButtonSize, kCentre,
                            {kRowW / 2 - 80, -290}, {160, kRowH}, TextAnchor::MiddleRight, kGold);
    // The cast drops the fraction, so 7.9 reads as 7 and 16 appears only at the very end of the
    // track. The text is empty until the first change. Its captured pointer relies on the label
    // living as long as the slider, and both belong to this screen.
    density->onValueChanged.AddListener([value](float v) {
        value->text = Format::Int(static_cast<long long>(v));
        if (MenuManager* m = MenuManager::Instance()) m->OnSliderChangeTrafficDensity();
    });
    menu.m_sldrTrafficDensity = density;
    screen->SetActive(false);
}
