// The test scene with the advertising controller on a scripted SDK.
#pragma once

#include "services/my_ads_manager.hpp"
#include "services/scripted_ads_sdk.hpp"
#include "support/test_scene.hpp"

class AdsTest : public TestSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Reports the SDK ready and runs the frame that hands the answer to the game.
    void Initialise();
    // The newest ad of a slot, by its unit.
    ScriptedAdsSdk::Ad& AdOf(const std::string& unit);
    // Answers an ad as the SDK would, then one frame for the game to see it.
    template <class F> void Answer(F&& f) {
        f();
        Step();
    }

    ScriptedAdsSdk sdk;
    MyAdsManager* ads = nullptr;
};
