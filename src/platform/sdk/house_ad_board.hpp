// The house adverts on screen: what the local advertising backend is showing, for the game's
// overlay to draw, and the close button's press back to the backend. Main thread only.
#pragma once

#include "platform/sdk/ads_sdk.hpp"

#include <functional>
#include <optional>
#include <vector>

class HouseAdBoard {
public:
    enum class Format { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen };
    struct Advert {
        int id = 0;
        Format format = Format::Banner;
        AdPosition position = AdPosition::Top;
        // Which of the game's own cars or places the advert announces; the overlay picks.
        int creative = 0;
        // Full-screen: seconds until the close button (or, rewarded, the reward) arrives.
        float secondsLeft = 0;
        bool closable = false;
        bool rewardEarned = false;
    };

    static HouseAdBoard& Get();

    std::vector<Advert> banners;      // the banners showing now
    std::optional<Advert> fullScreen; // the full-screen advert showing now, if any

    // The close button: true when the advert closed.
    bool PressClose() { return m_onClose && m_onClose(); }
    void SetCloseHandler(std::function<bool()> onClose) { m_onClose = std::move(onClose); }
    void Clear() {
        banners.clear();
        fullScreen.reset();
        m_onClose = nullptr;
    }

private:
    std::function<bool()> m_onClose;
};
