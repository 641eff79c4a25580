// The services this game ships with, all local: house adverts (LANERUSH_ADS picks how they
// fill), a driver profile with the leaderboard in the preferences' file, and the start-up check
// of what the game needs. Installed for one session and taken down with it.
#pragma once

#include "platform/backends/local/local_ads_sdk.hpp"
#include "platform/backends/local/local_app_services.hpp"
#include "platform/backends/local/local_game_services.hpp"

#include <cstdint>
#include <memory>

// LANERUSH_ADS when it names a mode, else `fallback`. A value that is not a mode says so once
// on stderr and leaves the adverts off.
AdsMode AdsModeFromEnvironment(AdsMode fallback);

struct LocalServicesOptions {
    AdsMode ads = AdsMode::Off;
    uint32_t seed = 1;
    // A window session checks the interface font too; without a window no text is drawn.
    bool window = false;
    // The first sign-in may ask for a driver name; a picture run never asks.
    bool askDriverName = true;
};

class LocalServices {
public:
    explicit LocalServices(const LocalServicesOptions& options);
    // The session ends: adverts on screen are left without reward, then everything comes down.
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

private:
    std::unique_ptr<LocalAdsSdk> m_ads;
    std::unique_ptr<LocalGameServices> m_gameServices;
    std::unique_ptr<LocalAppServices> m_appServices;
};
