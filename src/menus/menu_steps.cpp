/*
 * Gives the menus one-call access to the 3D sets, the current environment and the ads. Each
 * function looks up its manager afresh and, when there is none, does nothing or returns 0 or
 * false, so callers need no checks of their own.
 */
#include "menus/menu_steps.hpp"

#include "platform/ui/child_lookup.hpp"
#include "services/my_ads_manager.hpp"
#include "world/environment_manager.hpp"

namespace MenuSteps {

void ShowStartMenuSet(bool shown) {
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        Ui::Show(env->m_StartingMEnuEnvir, shown);
}

void ShowGarage(bool shown) {
    if (EnvironmentManager* env = EnvironmentManager::Instance()) Ui::Show(env->m_Garage, shown);
}

void ShowRoadWorld(bool shown) {
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        Ui::Show(env->m_EnvironmentParent, shown);
}

int CurrentEnvironment() {
    EnvironmentManager* env = EnvironmentManager::Instance();
    // 0 is also a real environment value, so callers cannot tell "none selected" from the first
    // one.
    if (!env || !env->m_SelectedEnvironment) return 0;
    return static_cast<int>(env->m_SelectedEnvironment->environmentType);
}

bool GameOverInterstitialReady() {
    MyAdsManager* ads = MyAdsManager::Instance();
    return ads && ads->ShowInterstitialGameover(true);
}

bool ShowGameOverInterstitial() {
    MyAdsManager* ads = MyAdsManager::Instance();
    return ads && ads->ShowInterstitialGameover(false);
}

void ShowBanners(bool banner, bool quitBanner) {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads) return;
    // Both banners are set on each call: true, false shows the top banner and hides the quit
    // banner.
    banner ? ads->ShowBanner() : ads->HideBanner();
    quitBanner ? ads->ShowBannerQuit() : ads->HideBannerQuit();
}

} // namespace MenuSteps
