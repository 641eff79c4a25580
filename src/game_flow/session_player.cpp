#include "game_flow/session_player.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "world/environment_manager.hpp"

#include <algorithm>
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

// Child `index` of `obj`, or null.
GameObject* ChildOf(GameObject* obj, int index) {
    if (!obj || index < 0 || index >= obj->transform()->childCount()) return nullptr;
    return obj->transform()->GetChild(index)->gameObject();
}

// Dearer is better: the dearest car the player owns, or -1.
int BestOwned(const CarManager& cars) {
    int best = -1;
    const auto& list = cars.m_CarsList;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (!list[i]->m_CarLocked && (best < 0 || list[i]->m_CarPrice > list[best]->m_CarPrice))
            best = i;
    return best;
}

// The car the player is saving for: the cheapest one dearer than every car it owns, or -1
// when it owns the dearest.
int NextCar(const CarManager& cars) {
    const int best = BestOwned(cars);
    int next = -1;
    const auto& list = cars.m_CarsList;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (list[i]->m_CarLocked && (best < 0 || list[i]->m_CarPrice > list[best]->m_CarPrice) &&
            (next < 0 || list[i]->m_CarPrice < list[next]->m_CarPrice))
            next = i;
    return next;
}

// Cash a purchase for the car may leave: half of what the next car costs stays saved.
bool Spare(int price) {
    CarManager* cars = CarManager::Instance();
    const int next = cars ? NextCar(*cars) : -1;
    const int keep = next >= 0 ? cars->m_CarsList[next]->m_CarPrice / 2 : 0;
    return GlobalInfo::g_Money - price >= keep;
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
        // Each garage visit from the road or the start menu, a player with cash to spare may
        // look at what its car could have.
        if (now == EnumMenus::CarSelection && m_lastMenu != EnumMenus::CUSTOMIZE)
            m_shopping =
                Spare(std::min({GlobalInfo::g_SpeedUpgradePrice, GlobalInfo::g_HandlingUpgradePrice,
                                GlobalInfo::g_BreaksUpgradePrice})) &&
                Chance(0.4f);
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
        return ActOnCustomize(menu);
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
    CarManager* cars = CarManager::Instance();
    GameObject* strip = menu.m_CarsButtonsParent;
    if (cars && cars->m_selectedCar && Shown(strip)) {
        const auto& list = cars->m_CarsList;
        // The dearest car better than its own that it holds strictly more cash than, else the
        // best it owns.
        const int best = BestOwned(*cars);
        int want = -1;
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i]->m_CarLocked && GlobalInfo::g_Money > list[i]->m_CarPrice &&
                (best < 0 || list[i]->m_CarPrice > list[best]->m_CarPrice) &&
                (want < 0 || list[i]->m_CarPrice > list[want]->m_CarPrice))
                want = i;
        const int shown = cars->m_selectedCar->m_CarID;
        const int target = want >= 0 ? want : best;
        // One button per car on the strip, in garage order.
        if (target >= 0 && shown != target) return Click(ChildOf(strip, target));
        if (want >= 0 && Click(menu.m_BtnCarBuy)) {
            m_shopping = false; // a new car is enough for one visit
            return true;
        }
        if (m_shopping && Press(menu.m_MenuCarSelection, "BtnCustomize")) return true;
    }
    return Press(menu.m_MenuCarSelection, "BtnCarSelect");
}

bool SessionPlayer::ActOnCustomize(MenuManager& menu) {
    CarManager* cars = CarManager::Instance();
    Car* car = cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
    if (m_shopping && car) {
        // The upgrades open first; now and then the player looks at the tyres instead.
        if (Shown(menu.m_PnlUpgradeSpecs) && !Chance(0.25f)) {
            m_shopping = false;
            // An upgrade that can still be bought wears its badge (second child).
            const std::array<int, 3> prices = {GlobalInfo::g_SpeedUpgradePrice,
                                               GlobalInfo::g_HandlingUpgradePrice,
                                               GlobalInfo::g_BreaksUpgradePrice};
            std::array<int, 3> order = {0, 1, 2};
            std::shuffle(order.begin(), order.end(), m_random);
            for (int i : order) {
                GameObject* button = ChildOf(menu.m_PnlUpgradeSpecs, i);
                if (Shown(ChildOf(button, 1)) && Spare(prices[i]) && Click(button)) return true;
            }
        } else if (Shown(menu.m_TyresMenu)) {
            m_shopping = false;
            // A tyre it lacks wears its lock (first child); pressing it shows the buy button.
            for (int i = 0; i < menu.m_TyresMenu->transform()->childCount(); ++i) {
                GameObject* tyre = ChildOf(menu.m_TyresMenu, i);
                if (Shown(tyre) && Shown(ChildOf(tyre, 0)) &&
                    GlobalInfo::g_Money > car->m_tyresPrice && Spare(car->m_tyresPrice) &&
                    Click(tyre)) {
                    m_buyingTyre = true;
                    return true;
                }
            }
        } else if (Click(ChildOf(ChildOf(menu.m_PnlCustomize, 1), 1))) { // the tyre tab
            return true;
        } else {
            m_shopping = false;
        }
    }
    if (m_buyingTyre) {
        m_buyingTyre = false;
        if (Click(menu.m_BtnTyreBuy)) return true;
    }
    return Press(menu.m_PnlCustomize, "BtnBack");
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
