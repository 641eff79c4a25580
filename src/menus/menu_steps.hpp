// Small steps the menu units share.
#pragma once

#include "game_flow/game_manager.hpp"
#include "presentation/sounds_manager.hpp"

namespace MenuSteps {

inline void SetGameState(EnumGameState state) {
    if (GameManager* gm = GameManager::Instance()) gm->m_GameState = state;
}

// The click of every button, on the effects source.
inline void PlayButtonSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
}

// The three 3D sets the menus switch: the start menu's, the garage and the road world.
void ShowStartMenuSet(bool shown);
void ShowGarage(bool shown);
void ShowRoadWorld(bool shown);

// The EnumEnvironment value of the environment the run is in (the first one before any).
int CurrentEnvironment();

// A game-over interstitial is loaded and can show now.
bool GameOverInterstitialReady();
// Asks it to show: false when it cannot.
bool ShowGameOverInterstitial();
// The top banner and the quit banner, shown or hidden.
void ShowBanners(bool banner, bool quitBanner);

} // namespace MenuSteps
