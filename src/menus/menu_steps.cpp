#include "menus/menu_steps.hpp"

namespace MenuSteps {

int CurrentEnvironment() {
    return 0;
}

bool GameOverInterstitialReady() {
    return false;
}

bool ShowGameOverInterstitial() {
    return false;
}

} // namespace MenuSteps
