// The run controller: game state, the game speed, the live counters of a run, the 3-2-1-Go!
// countdown, the fading close-call text and the pause on losing focus.
#pragma once

#include "platform/scene.hpp"

enum class EnumGameState : int {
    STARTING = 0,
    PLAYING = 1,
    PAUSED = 2,
    ACCIDENT = 3,
    GAMEOVER = 4
};

enum class EnumTrafficMode : int { ONE_WAY = 0, TWO_WAY = 1 };

class GameManager : public ComponentOf<GameManager> {
public:
    static GameManager* Instance() { return FindInstance<GameManager>(); }

    // 100 km/h in m/s; the speed must be strictly above it to count.
    static constexpr float kHundredKmh = 27.7778f;
    static constexpr float kOppositeLaneSpeedFloor = 17.0f;
    static constexpr float kOppositeLaneMargin = 0.5f;

    float m_GameSpeed = 1.0f;          // m/s
    float m_DistanceCovered = 0.0f;    // km
    float m_TimeAboveHundred = 0.0f;   // s
    float m_TimeInOppositeLane = 0.0f; // s
    int m_CloseCalls = 0;
    int m_Score = 0;
    bool m_CanGetDailyReaward = false;
    int m_timerForPlayStart = -1; // countdown number; -1 when none runs
    EnumGameState m_GameState = EnumGameState::STARTING;
    EnumTrafficMode m_TrafficMode = EnumTrafficMode::ONE_WAY;

    float timeAbovehudnredRestVal = 0.0f;
    float timeinOppLAneRestVal = 0.0f;
    float timerforOneSec = 0.0f;
    float timergameplay = 0.0f;
    bool m_gamePausedFromFocusChange = false;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Parses the saved daily-reward text into the process-wide record.
    void SetLastRewardDateTimeStatus();
    // Starts a new daily-reward streak from now.
    void ResetDailyRewardtoStart();

    // The pieces of the frame step, in the order it runs them.
    void UpdateRunCounters();
    void UpdateTimeForDailyReward();
    void UpdateCountdown();
    void UpdateCloseCallText();
};
