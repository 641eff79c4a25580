// Render tests of the whole game scene: the shipped content, a GL context of the test's size, and
// the process-wide state (run state, render settings, game state, saved preferences) cleared
// around each test.
#pragma once

#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "render/gl_fixture.hpp"
#include "scene/content.hpp"
#include "support/game_state.hpp"

namespace render_test {

class GameRenderTest : public GlFixture {
protected:
    void OpenGame(int width, int height) {
        Engine::ResetRunState();
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        OpenContext(width, height);
    }
    void TearDown() override {
        GlFixture::TearDown();
        ResetGameState();
    }
    GameContent content;
};

} // namespace render_test
