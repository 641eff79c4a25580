// The services' build settings: the ad-unit identifiers of the advertising network and the
// leaderboard's identifier. The shipped values are the local house network's test units.
#pragma once

#include <string>

struct ServiceSettings {
    // The two banners share one unit, the two interstitials one, the two rewarded slots one.
    std::string adUnitIdBanner = "lanerush-house/test/banner";
    std::string adUnitIdInterstitial = "lanerush-house/test/interstitial";
    std::string adUnitIdRewarded = "lanerush-house/test/rewarded";
    std::string adUnitIdAppOpen = "lanerush-house/test/app-open";
    std::string leaderboardId = "lanerush.best-runs";
};
