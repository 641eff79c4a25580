// The game's own screens for the local game services: the sign-in panel that asks for a driver
// name, and the leaderboard listing the best runs. They show what the GameServicesBoard asks for.
#pragma once

#include "platform/scene.hpp"

#include <array>
#include <string>

class ScreenKit;
class Text;

class GameServicesScreens : public ComponentOf<GameServicesScreens> {
public:
    static constexpr int kRows = 10;
    GameObject* m_PnlSignIn = nullptr;
    Text* m_TxtName = nullptr;
    GameObject* m_PnlLeaderboard = nullptr;
    Text* m_TxtEmpty = nullptr;
    // Rank, score, driver, car, place and date of each row.
    std::array<std::array<Text*, 6>, kRows> m_Rows{};
    // The suggested driver name; Shuffle moves to the next one.
    int m_NameIndex = 0;

    void Update() override;
    void Shuffle();
    std::string SuggestedName() const;

private:
    void FillLeaderboard();
    bool m_ShownLeaderboard = false;
};

GameServicesScreens* BuildGameServicesScreens(ScreenKit& kit, Transform* canvas);
