/*
 * Steps the run controller once a frame. In PLAYING and ACCIDENT the run's counters grow while the
 * speed is above zero; in the other states the daily reward is refreshed instead, and the
 * countdown and the close-call text are stepped either way. The countdown ends by selecting the
 * Playing menu. Losing focus during play selects the Paused menu and marks the pause, so that
 * regaining focus can start the countdown again.
 */
#include "game_flow/game_manager.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/application.hpp"
#include "platform/format.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <string>

namespace {
// A live panel shows the current stretch in the text of its first child.
void ShowLivePanel(GameObject* panel, float seconds) {
    Ui::Show(panel, true);
    Ui::SetChildText(panel, {0}, Format::F1(seconds));
}

void HideLivePanel(GameObject* panel) {
    Ui::Show(panel, false);
}

void PlayCountdownBeep() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::Three21Go, sounds->m_SoundSourceForHornFencecrash);
}
} // namespace

void GameManager::Start() {
    Application::SetScreenNeverSleep(true);
}

void GameManager::Update() {
    // Time and distance go on counting through an accident as long as there is speed. At zero
    // speed these two states update neither the counters nor the daily reward.
    if (m_GameState == EnumGameState::PLAYING || m_GameState == EnumGameState::ACCIDENT) {
        if (m_GameSpeed > 0.0f) UpdateRunCounters();
    } else {
        UpdateTimeForDailyReward();
    }
    UpdateCountdown();
    UpdateCloseCallText();
}

void GameManager::UpdateRunCounters() {
    const float dt = Time::deltaTime();
    MenuManager* menu = MenuManager::Instance();
    CarManager* cars = CarManager::Instance();
    std::shared_ptr<Car> car = cars ? cars->m_selectedCar : nullptr;

    // Time above 100 km/h: the panel shows the current unbroken stretch, the total keeps growing.
    if (m_GameSpeed > kHundredKmh) {
        // The rest value holds the total as it stood on the last frame at or below the limit, so
        // the difference is the current stretch: 12 s in all with 9 s at that frame shows 3.0.
        m_TimeAboveHundred += dt;
        if (menu)
            ShowLivePanel(menu->m_PnlTimeAbove100Gameplay,
                          m_TimeAboveHundred - timeAbovehudnredRestVal);
    } else {
        timeAbovehudnredRestVal = m_TimeAboveHundred;
        if (menu) HideLivePanel(menu->m_PnlTimeAbove100Gameplay);
    }

    // Time in the oncoming lanes: from half a unit short of the centre of the third lane.
    bool inOppositeLane = false;
    // A missing car, car body or TrafficManager leaves the flag false, which ends the stretch just
    // as leaving the lanes does.
    if (m_TrafficMode == EnumTrafficMode::TWO_WAY && m_GameSpeed > kOppositeLaneSpeedFloor && car &&
        car->m_CarFull) {
        if (TrafficManager* traffic = TrafficManager::Instance()) {
            float edge =
                traffic->m_RoadLane[static_cast<int>(EnumRoadLane::Third)].x - kOppositeLaneMargin;
            inOppositeLane = car->m_CarFull->transform()->position().x >= edge;
        }
    }
    if (inOppositeLane) {
        m_TimeInOppositeLane += dt;
        if (menu)
            ShowLivePanel(menu->m_PnlTimeInOppositeLaneGameplay,
                          m_TimeInOppositeLane - timeinOppLAneRestVal);
    } else {
        timeinOppLAneRestVal = m_TimeInOppositeLane;
        if (menu) HideLivePanel(menu->m_PnlTimeInOppositeLaneGameplay);
    }

    // The car's lifetime top speed, in km/h.
    if (car && car->m_TopSpeedDriven < m_GameSpeed * 3.6f)
        car->m_TopSpeedDriven = m_GameSpeed * 3.6f;

    // Metres per second times seconds are metres, and 0.001 makes them kilometres: 25 m/s for 4 s
    // adds 0.1.
    m_DistanceCovered += m_GameSpeed * dt * 0.001f;
}

void GameManager::UpdateTimeForDailyReward() {
    DailyReward::Refresh(*this);
}

void GameManager::SetLastRewardDateTimeStatus() {
    // Overwrites the record's fields from the text, so the saved text must already be in
    // g_DailyRewardDateTime.
    DailyReward::Parse(GlobalInfo::g_DailyRewardDateTime, GlobalInfo::g_LastRewardDateTime);
}

void GameManager::UpdateCountdown() {
    if (m_timerForPlayStart == -1) return;
    timergameplay += Time::deltaTime();
    if (timergameplay <= 1.0f) return;

    MenuManager* menu = MenuManager::Instance();
    Text* text = menu ? menu->m_Txt321Go : nullptr;
    // From 3 the steps give 2, 1, 0 and -1: two numbers, then Go! with the Playing menu, then an
    // empty text, after which the check at the top stops the countdown. The starting number is not
    // written here, so whoever starts a countdown sets that text too.
    m_timerForPlayStart -= 1;
    const int n = m_timerForPlayStart;
    if (n >= 1) {
        if (text) text->text = std::to_string(n);
        PlayCountdownBeep();
    } else if (n == 0) {
        if (text) text->text = "Go!";
        if (menu) menu->SelectMenu(EnumMenus::Playing);
        PlayCountdownBeep();
    } else {
        if (text) text->text = "";
    }
    // Set to zero instead of lowered by one second, so a long frame takes a single step and no
    // number is skipped.
    timergameplay = 0.0f;
}

void GameManager::UpdateCloseCallText() {
    MenuManager* menu = MenuManager::Instance();
    Text* text = menu ? menu->m_TxtCloseCallGameplay : nullptr;
    if (!text) return;
    Color color = text->color;
    // A positive alpha is what sets the effect going; nothing else marks it as running. From alpha
    // 1 the text fades for 2 s and rises 140 units meanwhile. Outside PLAYING it freezes where it
    // is.
    if (!(color.a > 0.0f) || m_GameState != EnumGameState::PLAYING) return;
    const float dt = Time::deltaTime();
    color.a -= 0.5f * dt;
    text->color = color;
    RectTransform* rect = text->rectTransform();
    Vector2 pos = rect->anchoredPosition();
    rect->setAnchoredPosition({pos.x, pos.y + 70.0f * dt});
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    MenuManager* menu = MenuManager::Instance();
    if (!hasFocus && m_GameState == EnumGameState::PLAYING) {
        // Drops a countdown still running, such as the second in which Go! is shown, so that it
        // cannot step on under the pause panel.
        m_timerForPlayStart = -1;
        // Silencing the main source ends the engine sound.
        if (SoundsManager* sounds = SoundsManager::Instance())
            sounds->PlaySound(EnumSounds::NONE, sounds->m_SoundSource);
        if (menu) menu->SelectMenu(EnumMenus::Paused);
        m_gamePausedFromFocusChange = true;
    } else if (hasFocus && m_GameState == EnumGameState::PAUSED && m_gamePausedFromFocusChange) {
        // Back after a focus pause: count down again. A pause the player chose stays.
        if (menu) {
            // The panels are swapped directly because SelectMenu would set the game state to
            // PLAYING at once. That call is left to UpdateCountdown, when the count reaches 0.
            if (menu->m_MenuPause) menu->m_MenuPause->SetActive(false);
            if (menu->m_MenuGameplay) menu->m_MenuGameplay->SetActive(true);
            if (menu->m_Txt321Go) menu->m_Txt321Go->text = "3";
        }
        m_timerForPlayStart = 3;
        m_gamePausedFromFocusChange = false;
    }
}
