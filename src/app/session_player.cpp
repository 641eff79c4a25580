#include "app/session_player.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "world/environment_manager.hpp"

#include <array>

namespace {
// The active object named `name` at or below `root`, depth first.
GameObject* FindActive(GameObject* root, const std::string& name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name() == name) return root;
    for (Transform* child : root->transform()->children())
        if (GameObject* found = FindActive(child->gameObject(), name)) return found;
    return nullptr;
}

bool Shown(const GameObject* obj) {
    return obj && obj->activeInHierarchy();
}

bool Click(GameObject* obj) {
    Button* b = obj && obj->activeInHierarchy() ? obj->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable() && b->Click();
}

std::string EnvironmentShown() {
    EnvironmentManager* env = EnvironmentManager::Instance();
    if (!env || !env->m_SelectedEnvironment) return "";
    return EnvironmentName(env->m_SelectedEnvironment->environmentType);
}

std::string CarDriven() {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar || !cars->m_selectedCar->m_CarFull) return "";
    return cars->m_selectedCar->m_CarFull->name();
}
} // namespace

void SessionPlayer::Update() {
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    Watch(*menu);
    m_untilAct -= Time::deltaTime();
    if (m_untilAct > 0) return;
    // Pressed: give the screen time to answer (a countdown runs for three seconds) before
    // pressing again; nothing to press: look again shortly.
    m_untilAct = Act(*menu) ? Uniform(3.5f, 4.5f) : 0.5f;
}

void SessionPlayer::Watch(MenuManager& menu) {
    GameManager* game = GameManager::Instance();
    const EnumMenus now = menu.m_SelectedMenu;
    if (!m_watching) {
        m_watching = true;
        m_lastMenu = now;
        m_lastMoney = GlobalInfo::g_Money;
    }
    const bool playing = game && game->m_GameState == EnumGameState::PLAYING;
    if (m_wasPlaying && game && game->m_GameState == EnumGameState::ACCIDENT) ++m_tally.crashes;
    m_wasPlaying = playing;

    if (now != m_lastMenu) {
        ++m_tally.screens;
        if (now == EnumMenus::Playing && m_lastMenu == EnumMenus::EnvironmentSelection)
            ++m_tally.runs;
        if (now == EnumMenus::Playing && m_lastMenu == EnumMenus::Gameover)
            ++(m_continued ? m_tally.continues : m_tally.runs);
        if (now == EnumMenus::Gameover && game) {
            // The game-over screen pays the run as it opens.
            m_tally.rows.push_back({EnvironmentShown(), CarDriven(), game->m_DistanceCovered,
                                    game->m_CloseCalls, GlobalInfo::g_Money - m_lastMoney,
                                    GlobalInfo::g_Money});
        }
        m_lastMenu = now;
        m_settingsChanges = 0;
        // A moment to read the new screen.
        m_untilAct = Uniform(0.5f, 1.5f);
    }
    m_lastMoney = GlobalInfo::g_Money;
}

bool SessionPlayer::Press(GameObject* root, const std::string& name) {
    return Click(FindActive(root, name));
}

bool SessionPlayer::Act(MenuManager& menu) {
    // Notices over the screen first: they take the presses.
    if (Shown(menu.m_PnlInsufficientBalance))
        return Press(menu.m_PnlInsufficientBalance, "BtnClose");
    if (Shown(menu.m_PnlItemRecived)) return Press(menu.m_PnlItemRecived, "BtnClose");

    switch (menu.m_SelectedMenu) {
    case EnumMenus::Start:
        return ActOnStart(menu);
    case EnumMenus::DailyReward:
        return ActOnDailyReward(menu);
    case EnumMenus::Settings:
        return ActOnSettings(menu);
    case EnumMenus::CarSelection:
        return ActOnGarage(menu);
    case EnumMenus::CUSTOMIZE:
        return Press(menu.m_PnlCustomize, "BtnBack");
    case EnumMenus::TrafficSelection:
        // Two-way pays more, so a player picks it more often.
        return Press(menu.m_MenuTrafficSelection, Chance(0.6f) ? "BtnTwoWay" : "BtnOneWay");
    case EnumMenus::EnvironmentSelection:
        return ActOnEnvironments(menu);
    case EnumMenus::Paused:
        return Press(menu.m_MenuPause, "BtnResume");
    case EnumMenus::Gameover:
        return ActOnGameOver(menu);
    case EnumMenus::EXIT:
        return Press(menu.m_PnlExit, "BtnNo");
    case EnumMenus::Playing: // the autopilot drives
    case EnumMenus::Accident:
    case EnumMenus::Loading:
    case EnumMenus::NONE:
        break;
    }
    return false;
}

bool SessionPlayer::ActOnStart(MenuManager& menu) {
    if (Chance(0.1f) && Press(menu.m_MenuStart, "BtnSettings")) return true;
    return Press(menu.m_MenuStart, "BtnPlay");
}

bool SessionPlayer::ActOnDailyReward(MenuManager& menu) {
    // The tile that says its reward can be got now; every tile takes a press, but the others
    // do nothing, so once it is taken (or when none is ready) the player leaves.
    if (Shown(menu.m_PnlDailyReward))
        for (Transform* tile : menu.m_PnlDailyReward->transform()->children()) {
            if (tile->gameObject()->name().rfind("Day", 0) != 0 || tile->childCount() == 0)
                continue;
            const Text* text = tile->GetChild(0)->gameObject()->GetComponent<Text>();
            if (text && text->text == DailyReward::kReadyText && Click(tile->gameObject()))
                return true;
        }
    return Press(menu.m_PnlDailyReward, "BtnBack");
}

bool SessionPlayer::ActOnSettings(MenuManager& menu) {
    static const std::array<const char*, 4> kSwitches = {
        "BtnSettingMusic", "BtnSettingSound", "BtnSettingTilt", "BtnSettingAcceleration"};
    if (m_settingsChanges == 0) {
        ++m_settingsChanges;
        const auto pick =
            std::uniform_int_distribution<std::size_t>(0, kSwitches.size() - 1)(m_random);
        if (Press(menu.m_PnlSettings, kSwitches[pick])) {
            m_untilAct = Uniform(0.5f, 1.0f);
            return false; // look at the screen again soon, then leave
        }
    }
    return Press(menu.m_PnlSettings, "BtnBack");
}

bool SessionPlayer::ActOnGarage(MenuManager& menu) {
    return Press(menu.m_MenuCarSelection, "BtnCarSelect");
}

bool SessionPlayer::ActOnEnvironments(MenuManager& menu) {
    GameObject* panel = menu.m_MenuEnvironmentSelection;
    if (!Shown(panel) || panel->transform()->childCount() < 3) return false;
    // One button per environment, easiest first; a locked one wears its overlay (first child).
    // The last one open is the best.
    Transform* buttons = panel->transform()->GetChild(2);
    for (int i = buttons->childCount() - 1; i >= 0; --i) {
        GameObject* button = buttons->GetChild(i)->gameObject();
        const bool locked = button->transform()->childCount() > 0 &&
                            button->transform()->GetChild(0)->gameObject()->activeSelf();
        if (!locked && Click(button)) return true;
    }
    return false;
}

bool SessionPlayer::ActOnGameOver(MenuManager& menu) {
    m_continued = false;
    if (GlobalInfo::g_Money >= GlobalInfo::g_ContinueUsingCashPrice && Chance(0.3f) &&
        Press(menu.m_MenuGameOver, "BtnContinue")) {
        m_continued = true;
        return true;
    }
    // Now and then the whole game again from its loading screen, which also shows the
    // environments the distance driven has opened since.
    if (Chance(0.15f) && Press(menu.m_MenuGameOver, "BtnRePlay")) return true;
    if (Chance(0.7f) && Press(menu.m_MenuGameOver, "BtnPlayAgain")) return true;
    return Press(menu.m_MenuGameOver, "BtnMenu");
}
