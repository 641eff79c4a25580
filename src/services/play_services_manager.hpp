// The game-services controller: signs the player in when the scene starts, posts a new high
// score to the game's leaderboard while signed in, and opens the leaderboard screen (or, signed
// out, starts a sign-in instead). It lives for the whole process and sets the SDK up once.
#pragma once

#include "platform/scene.hpp"
#include "platform/sdk/game_services_sdk.hpp"

#include <string>

class PlayServicesManager : public ComponentOf<PlayServicesManager> {
public:
    static PlayServicesManager* Instance() { return FindInstance<PlayServicesManager>(); }

    // The high-score leaderboard's identifier (a setting; the scene fills it).
    std::string m_LeaderBoardId;
    GameServicesPlatform* m_platForm = nullptr;

    void Start() override;

    void SignInGameServices();
    void SetHighScoreToLeaderBoard(int HighScore);
    void ShowLeaderBoard();
};
