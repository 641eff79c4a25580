// Draws the house adverts the local advertising backend puts on screen: banner strips at the
// top and top right, and full-screen adverts (interstitial, rewarded with its countdown, the
// app-open card) with their close button. Each advert announces one of the game's own cars or
// places.
#pragma once

#include "platform/scene.hpp"
#include "platform/sdk/house_ad_board.hpp"

class Button;
class Image;
class RawImage;
class ScreenKit;
class Text;

class HouseAdOverlay : public ComponentOf<HouseAdOverlay> {
public:
    struct Strip {
        GameObject* root = nullptr;
        Image* swatch = nullptr;
        // The tall strip's picture over its swatch: the car's photograph or the place's card.
        RawImage* photo = nullptr;
        Text* headline = nullptr;
        Text* line = nullptr;
    };
    Strip m_Banner, m_BannerQuit;
    GameObject* m_FullScreen = nullptr;
    Image* m_Swatch = nullptr;
    // The announced car's photograph from the garage, over the swatch; the play mark shows
    // where there is none.
    RawImage* m_Photo = nullptr;
    Image* m_Play = nullptr;
    Text* m_Kicker = nullptr;
    Text* m_Headline = nullptr;
    Text* m_Line = nullptr;
    Text* m_Countdown = nullptr;
    Button* m_BtnClose = nullptr;

    void Update() override;

    // What advert number `creative` announces; `car` is the index of the car it shows and
    // `place` that of the environment record, or -1.
    struct Announcement {
        std::string kicker, headline, line;
        Color color;
        int car = -1;
        int place = -1;
    };
    static Announcement Announce(int creative);
    // The app-open card: the player's selected car, waiting in the garage.
    static Announcement WelcomeBack();

private:
    void ShowStrip(Strip& strip, const HouseAdBoard::Advert* advert);
    void ShowFullScreen(const HouseAdBoard::Advert* advert);
};

// The overlay over everything else on the canvas.
HouseAdOverlay* BuildHouseAdOverlay(ScreenKit& kit, Transform* canvas);
