// The whole game scene as the game builds it from the shipped content, headless, with the
// process-wide state cleared around each test.
#pragma once

#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"
#include "world/environment_manager.hpp"

#include <gtest/gtest.h>

#include <memory>

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        h = std::make_unique<Harness>([this](Scene& scene) { BuildGameScene(scene, content); });
        h->Step(); // every component has started
        // The menus keep the road world hidden until a run starts: show it as a run does, and
        // let its strips lay out their rows.
        EnvironmentManager::Instance()->m_EnvironmentParent->SetActive(true);
        h->Step();
    }
    void TearDown() override {
        h.reset();
        ResetGameState();
    }
    Scene& scene() { return h->scene(); }

    // The screen rectangle (pixels, origin bottom left) holding every active renderer under
    // `root`, and whether all of it lies in front of the camera.
    static Rect ScreenBox(const Camera& camera, const GameObject* root, bool* inFront = nullptr) {
        Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        bool front = true;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            const Bounds b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                     i & 4 ? b.max().z : b.min().z);
                const Vector3 s = camera.WorldToScreenPoint(corner);
                front = front && s.z > camera.nearClipPlane;
                lo = glm::min(lo, Vector2(s));
                hi = glm::max(hi, Vector2(s));
            }
        }
        if (inFront) *inFront = front;
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }

    GameContent content;
    std::unique_ptr<Harness> h;
};
