#include "support/game_state.hpp"

#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"

void ResetGameState() {
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::Close();
    Screen::Reset();
    RenderSettings::Reset();
}

std::string GameStateText() {
    std::string out;
    for (const GlobalInfo::Field& field : GlobalInfo::Fields())
        out += std::string(out.empty() ? "" : " ") + field.name + " " + field.text();
    return out;
}
