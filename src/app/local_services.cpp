/*
 * Creates the local services, registers them with Sdks for one session and takes them out again.
 * LocalServices owns the objects while Sdks holds plain pointers, so the destructor shuts the SDKs
 * down and clears those pointers before anything is freed. Code that reaches a service through
 * Sdks must therefore be done by then.
 */
#include "app/local_services.hpp"

#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "scene/content.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// A content folder that cannot be opened gives an empty list instead of an exception. Sorting is
// needed because directory order is not fixed.
LocalAppServices::Needs WhatTheGameNeeds(bool window) {
    LocalAppServices::Needs needs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir(), ec))
        if (entry.path().extension() == ".toml") needs.files.push_back(entry.path());
    std::sort(needs.files.begin(), needs.files.end());
    if (window) needs.fontFile = "DejaVuSans.ttf";
    needs.dataDir = Paths::DataDir();
    return needs;
}
} // namespace

AdsMode AdsModeFromEnvironment(AdsMode fallback) {
    const char* value = std::getenv("LANERUSH_ADS");
    if (!value) return fallback;
    if (auto mode = ParseAdsMode(value)) return *mode;
    std::fprintf(
        stderr, "lanerush: LANERUSH_ADS=%s is not one of off, fill, fail, flaky; adverts are off\n",
        value);
    return AdsMode::Off;
}

// The preferences' path is passed as a function, so it is looked up when asked for and follows the
// store open at that time.
LocalServices::LocalServices(const LocalServicesOptions& options)
    : m_ads(std::make_unique<LocalAdsSdk>(options.ads, options.seed)),
      m_gameServices(std::make_unique<LocalGameServices>(
          [] { return PlayerPrefs::isOpen() ? PlayerPrefs::path() : Paths::PrefsFile(); },
          options.askDriverName)),
      m_appServices(std::make_unique<LocalAppServices>(WhatTheGameNeeds(options.window))) {
    Sdks::SetAds(m_ads.get());
    Sdks::SetGameServices(m_gameServices.get());
    Sdks::SetAppServices(m_appServices.get());
}

LocalServices::~LocalServices() {
    Sdks::Shutdown();
    Sdks::SetAds(nullptr);
    Sdks::SetGameServices(nullptr);
    Sdks::SetAppServices(nullptr);
    m_appServices.reset(); // waits for a check under way
    MainThreadQueue::Get().Clear();
}
