// The SDK backends in use. app/ and tests choose them; with none chosen each kind is a backend
// that never answers, which is how the game runs with the services off.
#pragma once

#include "platform/sdk/ads_sdk.hpp"
#include "platform/sdk/app_services_sdk.hpp"
#include "platform/sdk/game_services_sdk.hpp"

class Sdks {
public:
    static AdsSdk& Ads();
    static GameServicesSdk& GameServices();
    static AppServicesSdk& AppServices();

    // Not owned; null goes back to the silent backend.
    static void SetAds(AdsSdk* sdk);
    static void SetGameServices(GameServicesSdk* sdk);
    static void SetAppServices(AppServicesSdk* sdk);
    static bool anyInstalled();

    // Between frames, on the main thread: backends advance their timers with the real time that
    // passed, then the callbacks waiting on the main-thread queue run.
    static void Pump(float seconds);
    // The app is quitting: adverts on screen are dropped without reward, and what the backends
    // already reported still reaches the game.
    static void Shutdown();
};
