#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/menu_steps.hpp"
#include "platform/format.hpp"
#include "platform/ui/child_lookup.hpp"
#include "presentation/pulse_cue.hpp"
#include "world/environment_manager.hpp"

#include <algorithm>

// Mode 1 is two-way traffic; every other number gives one-way.
void MenuManager::TrafficModeSelection(int mode) {
    if (GameManager* game = GameManager::Instance())
        game->m_TrafficMode = mode == 1 ? EnumTrafficMode::TWO_WAY : EnumTrafficMode::ONE_WAY;
    SelectMenu(EnumMenus::EnvironmentSelection);
    MenuSteps::PlayButtonSound();
}

void MenuManager::EnvironmentSelection(int Env) {
    EnvironmentManager* env = EnvironmentManager::Instance();
    if (!env) return;
    const auto type = static_cast<EnumEnvironment>(Env);
    if (!env->IsAvailable(type)) {
        // A locked environment changes nothing, but the press is answered: a click, and its
        // overlay's lock and distance pulse, so the player sees why.
        MenuSteps::PlayButtonSound();
        const auto& records = env->m_Environments;
        const auto shown =
            std::find_if(records.begin(), records.end(),
                         [type](const environment& e) { return e.environmentType == type; });
        if (shown == records.end()) return;
        GameObject* overlay = Ui::ChildAt(m_MenuEnvironmentSelection,
                                          {2, static_cast<int>(shown - records.begin()), 0});
        for (int part : {0, 1})
            if (GameObject* piece = Ui::ChildAt(overlay, {part}))
                if (auto* cue = piece->GetComponent<PulseCue>()) cue->Play();
        return;
    }
    // A drive from this screen is a new run, whatever the last one left behind; only the
    // countdown is left out, the drive starts at once.
    ResetRun();
    env->SetEnvironment(type);
}

void MenuManager::SetEnvironmentLockStatus() {
    EnvironmentManager* env = EnvironmentManager::Instance();
    if (!env) return;
    GameObject* buttons = Ui::ChildAt(m_MenuEnvironmentSelection, {2});
    for (size_t i = 0; i < env->m_Environments.size(); ++i) {
        environment& record = env->m_Environments[i];
        // A non-zero m_Locked means the environment is open. The total must exceed the threshold:
        // at 50 needed, 50.0 changes nothing and 50.1 opens it.
        if (GlobalInfo::g_TotalDistanceCovered > record.m_DistanceToUnlock) record.m_Locked = 1;
        GameObject* overlay = Ui::ChildAt(buttons, {static_cast<int>(i), 0});
        if (record.m_Locked != 0) {
            Ui::Show(overlay, false);
        } else {
            Ui::Show(overlay, true);
            Ui::SetChildText(overlay, {0},
                             "Distance to Unlock = " + Format::Shortest(record.m_DistanceToUnlock) +
                                 "KMs");
        }
    }
}
