// The game's own screens for the local game services: the sign-in panel that asks for a driver
// name, and the leaderboard listing the best runs. They show what the GameServicesBoard asks for.
//
// The name field offers a suggested name; typing replaces it (the keyboard's text while the panel
// is up), Backspace takes back a character and Enter signs in, unless the keys' focus frame is on
// another control of the panel. SHUFFLE offers the next suggestion.
#pragma once

#include "platform/scene.hpp"

#include <array>
#include <string>

class Button;
class ScreenKit;
class Text;

class GameServicesScreens : public ComponentOf<GameServicesScreens> {
public:
    static constexpr int kRows = 10;
    // Characters a driver name may have: it must fit the name field and the leaderboard.
    static constexpr int kMaxNameLength = 16;
    GameObject* m_PnlSignIn = nullptr;
    Text* m_TxtName = nullptr;
    Button* m_BtnSignIn = nullptr;
    GameObject* m_PnlLeaderboard = nullptr;
    Text* m_TxtEmpty = nullptr;
    // Rank, score, driver, car, place and date of each row.
    std::array<std::array<Text*, 6>, kRows> m_Rows{};
    // The suggested driver name; Shuffle moves to the next one.
    int m_NameIndex = 0;

    void Update() override;
    // Enter is read after the menus' own keys have had their turn (MenuFocus leaves it here).
    void LateUpdate() override;
    void OnDisable() override;
    void Shuffle();
    std::string SuggestedName() const;
    // What the field holds, and what signing in would send (trimmed; empty signs nobody in).
    const std::string& typedName() const { return m_Name; }
    std::string NameToSend() const;
    void SignIn();

private:
    void FillLeaderboard();
    void OpenNameField();
    void CloseNameField();
    void Type(const std::string& typed);
    void ShowName();
    bool m_ShownLeaderboard = false;
    bool m_Asking = false;
    std::string m_Name;
    // The field holds an untouched suggestion: the first character typed replaces it.
    bool m_Suggested = true;
    float m_CaretClock = 0;
};

GameServicesScreens* BuildGameServicesScreens(ScreenKit& kit, Transform* canvas);
