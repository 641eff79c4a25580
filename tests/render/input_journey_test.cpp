// A new player's way from the start menu to a drive and back to the garage, with one kind of
// input alone: the mouse, the keyboard or a gamepad. Every press goes through SDL's events and
// the game's own input backend, as in the window, into the whole game scene.
#include "game_flow/game_manager.hpp"
#include "menus/menu_focus.hpp"
#include "player_car/car_manager.hpp"
#include "render/sdl_game_fixture.hpp"

#include <cmath>
#include <functional>
#include <string>

namespace {

enum class Device { Mouse, Keyboard, Gamepad };

const char* DeviceName(Device d) {
    return d == Device::Mouse ? "mouse" : d == Device::Keyboard ? "keyboard" : "gamepad";
}

class InputJourneyTest : public SdlGameTest, public ::testing::WithParamInterface<Device> {
protected:
    // A key or a gamepad button pressed and let go, a frame each.
    void Tap(SDL_Scancode key, SDL_GameControllerButton pad) {
        SDL_Event e{};
        if (GetParam() == Device::Gamepad) {
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = static_cast<Uint8>(pad);
        } else {
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = key;
        }
        Send(e);
        Frame();
        e.type = GetParam() == Device::Gamepad ? SDL_CONTROLLERBUTTONUP : SDL_KEYUP;
        Send(e);
        Frame();
    }
    void Arrow(Vector2 d) {
        if (d.y > 0) Tap(SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_DPAD_UP);
        if (d.y < 0) Tap(SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        if (d.x < 0) Tap(SDL_SCANCODE_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        if (d.x > 0) Tap(SDL_SCANCODE_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    void Back() { Tap(SDL_SCANCODE_ESCAPE, SDL_CONTROLLER_BUTTON_B); }

    // The arrows toward the control, as a player looking at the frame would, then Enter or A.
    void FocusAndPress(GameObject* target) {
        MenuFocus& focus = *MenuFocus::Instance();
        Vector2 lastStep{0, 0};
        Selectable* before = nullptr;
        for (int i = 0; i < 30; ++i) {
            Selectable* at = focus.focused();
            if (!at) {
                Arrow({0, -1}); // the first key shows where the frame is
                continue;
            }
            if (at->gameObject() == target) {
                Tap(SDL_SCANCODE_RETURN, SDL_CONTROLLER_BUTTON_A);
                return;
            }
            const Vector2 d =
                static_cast<RectTransform*>(target->transform())->ScreenRect().center() -
                at->rectTransform()->ScreenRect().center();
            const bool across = std::fabs(d.x) >= std::fabs(d.y);
            Vector2 step = across ? Vector2(d.x > 0 ? 1 : -1, 0) : Vector2(0, d.y > 0 ? 1 : -1);
            // A step that led nowhere: try the other way round.
            if (at == before && step == lastStep)
                step = across ? Vector2(0, d.y > 0 ? 1 : -1) : Vector2(d.x > 0 ? 1 : -1, 0);
            before = at;
            lastStep = step;
            Arrow(step);
        }
        ADD_FAILURE() << "the focus never reached " << target->name();
    }
    // What a player of this device does to press the button at `path`.
    void Press(const std::string& path) {
        GameObject* target = h->FindPath(path);
        ASSERT_TRUE(target && target->activeInHierarchy()) << path << " is not on screen";
        if (GetParam() == Device::Mouse)
            Click(target);
        else
            FocusAndPress(target);
    }
};

TEST_P(InputJourneyTest, ANewPlayerDrivesAndComesBackToTheGarage) {
    ASSERT_TRUE(StepUntil(EnumMenus::Start, 10)) << "never left loading";
    Press("Canvas/Start/BtnPlay");
    ASSERT_EQ(Current(), EnumMenus::CarSelection);

    // The next car and back to the first, a look at the customisation and back.
    CarManager& cars = *CarManager::Instance();
    Press("Canvas/CarSelection/BtnNextCar");
    EXPECT_EQ(cars.m_selectedCar->m_CarID, 1);
    Press("Canvas/CarSelection/BtnPrevCar");
    ASSERT_EQ(cars.m_selectedCar->m_CarID, 0);
    Press("Canvas/CarSelection/SelectedCarOptions/BtnCustomize");
    ASSERT_EQ(Current(), EnumMenus::CUSTOMIZE);
    if (GetParam() == Device::Mouse)
        Press("Canvas/Customize/Top/BtnBack");
    else
        Back();
    ASSERT_EQ(Current(), EnumMenus::CarSelection);

    Press("Canvas/CarSelection/SelectedCarOptions/BtnCarSelect");
    ASSERT_EQ(Current(), EnumMenus::TrafficSelection);
    Press("Canvas/TrafficSelection/BtnTwoWay");
    ASSERT_EQ(Current(), EnumMenus::EnvironmentSelection);
    // The first place whose lock is off: the one a new player can drive in.
    Transform* places = h->FindPath("Canvas/EnvironmentSelection/Environments")->transform();
    std::string open;
    for (int i = 0; i < places->childCount() && open.empty(); ++i)
        if (!places->GetChild(i)->GetChild(0)->gameObject()->activeSelf())
            open = places->GetChild(i)->gameObject()->name();
    ASSERT_FALSE(open.empty()) << "no environment open";
    Press("Canvas/EnvironmentSelection/Environments/" + open);
    ASSERT_EQ(Current(), EnumMenus::Playing);

    // A pause on the way, and on again.
    Frame(60);
    if (GetParam() == Device::Mouse) {
        Press("Canvas/Gameplay/BtnPause");
        ASSERT_EQ(Current(), EnumMenus::Paused);
        Press("Canvas/Pause/BtnResume");
        EXPECT_TRUE(StepUntil(EnumMenus::Playing, 4)) << "the countdown never ended";
    } else {
        Back();
        ASSERT_EQ(Current(), EnumMenus::Paused);
        Back();
    }
    ASSERT_EQ(Current(), EnumMenus::Playing);

    // Nobody steers: the traffic ends the run sooner or later, and game over follows.
    ASSERT_TRUE(StepUntil(EnumMenus::Gameover, 240)) << "the run never ended";
    Press("Canvas/GameOver/BtnMenu");
    ASSERT_EQ(Current(), EnumMenus::Start);
    Press("Canvas/Start/BtnPlay");
    EXPECT_EQ(Current(), EnumMenus::CarSelection);
    EXPECT_TRUE(Menu().m_MenuCarSelection->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(EachDeviceAlone, InputJourneyTest,
                         ::testing::Values(Device::Mouse, Device::Keyboard, Device::Gamepad),
                         [](const ::testing::TestParamInfo<Device>& info) {
                             return std::string(DeviceName(info.param));
                         });

} // namespace
