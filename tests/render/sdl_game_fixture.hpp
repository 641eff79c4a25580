// The whole game scene driven as a player at a window drives it: every key, button and click
// goes through SDL's events and the game's own input backend (an offscreen SDL window, 1280x720,
// with the desktop game's keys on the driving screen).
#pragma once

#include "menus/menu_manager.hpp"
#include "platform/backends/sdl/sdl_input.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/ui.hpp"
#include "presentation/desktop_controls.hpp"
#include "scene/game_scene_fixture.hpp"
#include "support/scoped_env.hpp"

#include <SDL.h>

#include <memory>
#include <string>

class SdlGameTest : public GameSceneTest {
protected:
    ScopedEnv m_offscreen{"SDL_VIDEODRIVER", "offscreen"};
    void SetUp() override {
        GameSceneTest::SetUp();
        std::string error;
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        window = SdlWindow::Open(o, error);
        ASSERT_TRUE(window) << error;
        input = std::make_unique<SdlInput>(*window);
        Screen::SetSize(window->pixelWidth(), window->pixelHeight());
        scene().CreateGameObject("Desktop")->AddComponent<DesktopControls>();
    }
    void TearDown() override {
        input.reset();
        window.reset();
        GameSceneTest::TearDown();
    }

    MenuManager& Menu() { return *MenuManager::Instance(); }
    EnumMenus Current() { return Menu().m_SelectedMenu; }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            input->Step(Harness::kFrameTime);
            h->Step();
        }
    }
    bool StepUntil(EnumMenus menu, float seconds) {
        for (float t = 0; Current() != menu && t < seconds; t += Harness::kFrameTime)
            Frame();
        return Current() == menu;
    }
    void Send(SDL_Event e) {
        SdlInput::Requests r;
        input->Handle(e, r);
    }
    void Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = key;
        Send(e);
    }
    // A left click where the control is, in window coordinates (y down).
    void Click(GameObject* target) {
        const Vector2 c = static_cast<RectTransform*>(target->transform())->ScreenRect().center();
        ClickAt(c);
    }
    // A left click at a screen point (pixels, origin bottom left), a frame down and a frame up.
    void ClickAt(Vector2 c) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(c.x);
        e.button.y = static_cast<int>(static_cast<float>(window->pixelHeight()) - c.y);
        Send(e);
        Frame();
        e.type = SDL_MOUSEBUTTONUP;
        Send(e);
        Frame();
    }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
};
