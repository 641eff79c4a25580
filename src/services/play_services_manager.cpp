/*
 * Signs the player in to the game services and passes scores and leaderboard requests to the
 * activated platform. Start has to run first, since the other methods return at once without
 * m_platForm. The sign-in answer sets a global flag that decides whether a score is sent and
 * whether the board opens.
 */
#include "services/play_services_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "player_car/car_manager.hpp"
#include "world/environment_manager.hpp"

namespace {
// The run the score came from, for the leaderboard's columns.
ScoreDetails CurrentRun() {
    // A missing manager or selection leaves its field at the default, so the score can still be
    // sent.
    ScoreDetails details;
    if (CarManager* cars = CarManager::Instance())
        if (cars->m_selectedCar && cars->m_selectedCar->m_CarFull)
            details.car = cars->m_selectedCar->m_CarFull->name();
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        if (env->m_SelectedEnvironment)
            details.environment = EnvironmentName(env->m_SelectedEnvironment->environmentType);
    return details;
}
} // namespace

void PlayServicesManager::Start() {
    DontDestroyOnLoad(gameObject());
    // A repeated Start neither activates the platform nor signs in again.
    if (m_platForm) return;
    GameServicesSdk& sdk = Sdks::GameServices();
    sdk.InitializeInstance(GameServicesConfig{});
    sdk.SetDebugLogEnabled(enabled());
    m_platForm = sdk.Activate();
    SignInGameServices();
}

void PlayServicesManager::SignInGameServices() {
    if (!m_platForm) return;
    // The answer only sets the flag, on the main thread.
    m_platForm->Authenticate(SignInInteractivity::CanPromptOnce, [](SignInStatus status) {
        MainThreadQueue::Get().Post(
            [status] { GlobalInfo::g_IsGameServicesSignedIn = status == SignInStatus::Success; });
    });
}

void PlayServicesManager::SetHighScoreToLeaderBoard(int HighScore) {
    // Signed out, the score is not kept for later.
    if (!GlobalInfo::g_IsGameServicesSignedIn || !m_platForm) return;
    m_platForm->ReportScore(static_cast<int64_t>(HighScore), m_LeaderBoardId, CurrentRun(),
                            [](bool) {});
}

void PlayServicesManager::ShowLeaderBoard() {
    if (!m_platForm) return;
    // Signed out, this call only starts a sign-in; opening the board afterwards takes another
    // call.
    if (GlobalInfo::g_IsGameServicesSignedIn)
        m_platForm->ShowLeaderboardUI(m_LeaderBoardId);
    else
        SignInGameServices();
}
