/*
 * Turns the player car's contacts into changes of the run. Entering a contact either crashes the
 * car or scrapes the fence, while leaving a close-call zone may count a pass. A crash moves the
 * game to ACCIDENT at once and schedules GameOver, which later moves it to GAMEOVER and resets
 * traffic and car. The game state is the shared guard: while it is ACCIDENT, neither a further
 * crash nor a close call has any effect. Managers are looked up at each event, and most steps are
 * skipped when theirs is absent.
 */
#include "game_flow/collision_script.hpp"

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <string>

namespace {
// The fence takes a tenth of the speed per scrape, only well above the car's slowest.
constexpr float kFenceSpeedShare = -10.0f;
constexpr float kFenceSpeedFloorMargin = 1.0f;

// Takes a null text, so callers can pass the menu's field unchecked. Only the alpha changes; the
// colour itself stays.
void SetAlpha(Text* text, float alpha) {
    if (!text) return;
    Color c = text->color;
    c.a = alpha;
    text->color = c;
}
} // namespace

void CollisionScript::OnCollisionEnter(const Collision& other) {
    if (!other.gameObject) return;
    if (other.gameObject->CompareTag("Traffic") || other.gameObject->CompareTag("OppositeTraffic"))
        Crash(*other.gameObject);
    else if (other.gameObject->CompareTag("Fence"))
        ScrapeFence();
}

// Notes the speed of the car that was hit, then schedules the end of the run and shows the
// accident screen. Without traffic or car managers the speed is left out, but the run still ends.
void CollisionScript::Crash(const GameObject& other) {
    GameManager* game = GameManager::Instance();
    // One crash ends the run once: a second car touched while crashed changes nothing.
    if (!game || game->m_GameState == EnumGameState::ACCIDENT) return;
    CarManager* cars = CarManager::Instance();
    if (TrafficManager* traffic = TrafficManager::Instance(); traffic && cars) {
        // Cars going the same way are looked up by object, oncoming ones by name. A same-way car
        // at 12 is stored as 12, an oncoming one as -12; if neither list has it, the earlier value
        // stays.
        int same = traffic->FindSceneObjectIndexInTraffic(&other);
        if (same != -1) {
            cars->m_CollidedCarSpeed =
                traffic->m_TrafficCarsListLeftGenerated[static_cast<size_t>(same)]
                    ->m_Controls.m_TurnSpeed;
        } else {
            int opposite = traffic->FindSceneObjectIndexInOppositeTraffic(other.name());
            // Coming the other way: the speeds add up as the player's car falls back.
            if (opposite != -1)
                cars->m_CollidedCarSpeed =
                    -traffic->m_TrafficCarsListRightGenerated[static_cast<size_t>(opposite)]
                         ->m_Controls.m_TurnSpeed;
        }
    }
    // Found by the name given to DefineMethod in the constructor, so the two strings must match.
    Invoke("GameOver", kGameOverDelay);
    game->m_GameState = EnumGameState::ACCIDENT;
    if (MenuManager* menu = MenuManager::Instance()) menu->SelectMenu(EnumMenus::Accident);
}

// The sound comes before the checks, so a scrape is heard even when the car is too slow to lose
// speed.
void CollisionScript::ScrapeFence() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::COLLISION_WITH_SIDE, sounds->m_SoundSourceForHornFencecrash);
    GameManager* game = GameManager::Instance();
    CarManager* cars = CarManager::Instance();
    if (!game || !cars || !cars->m_selectedCar) return;
    // The share is negative, so adding the quotient slows the car: 30 becomes 27. With a minimum
    // speed of 10, a car at 11 or less loses nothing.
    if (game->m_GameSpeed > cars->m_selectedCar->m_Controls.m_CarMinSpeed + kFenceSpeedFloorMargin)
        game->m_GameSpeed += game->m_GameSpeed / kFenceSpeedShare;
}

// A pass counts on leaving the zone, not on entering it, and only while playing and strictly above
// kCloseCallSpeed.
void CollisionScript::OnCollisionExit(const Collision& other) {
    GameManager* game = GameManager::Instance();
    if (!game || game->m_GameState != EnumGameState::PLAYING ||
        game->m_GameSpeed <= kCloseCallSpeed || !other.gameObject ||
        !other.gameObject->CompareTag("CloseCall"))
        return;
    // A zone that ends because its car left the road was not passed.
    if (other.gameObject->isDestroyed() || !other.gameObject->activeInHierarchy()) return;
    CloseCall();
    // One pass a car: a player riding beside it, in and out of its zone, passes it once.
    if (other.collider) other.collider->setEnabled(false);
}

// Uses the game manager unchecked: OnCollisionExit, its one caller, has already made sure of it.
void CollisionScript::CloseCall() {
    GameManager* game = GameManager::Instance();
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::CLOSE_CALL, sounds->m_SoundSourceForHornFencecrash);
    game->m_CloseCalls += 1;

    MenuManager* menu = MenuManager::Instance();
    CarManager* cars = CarManager::Instance();
    Car* car = cars ? cars->m_selectedCar.get() : nullptr;
    if (Text* text = menu ? menu->m_TxtCloseCallGameplay : nullptr) {
        // Shows the run's total so far, not the step: the third pass reads +3.
        text->text = "+" + std::to_string(game->m_CloseCalls);
        SetAlpha(text, 1.0f);
        // Over the car across the screen, at the anchor's height; it then rises and fades.
        CamerasManager* cameras = CamerasManager::Instance();
        Camera* camera = cameras ? cameras->m_GamePlayCamera : nullptr;
        if (camera && car && car->m_CarFull) {
            RectTransform* rect = text->rectTransform();
            // The position must be set first: it gives the text the car's x, and the next line
            // keeps that x while putting the height back to the anchor's.
            rect->setPosition(camera->WorldToScreenPoint(car->m_CarFull->transform()->position()));
            rect->setAnchoredPosition(Vector2(rect->anchoredPosition().x, 0));
        }
    }
    // The car keeps its best count: with a best of 5, a sixth pass raises it to 6, while a run of
    // 4 leaves it alone.
    if (car && car->m_CloseCalls < game->m_CloseCalls) car->m_CloseCalls = game->m_CloseCalls;
}

// Hides the close-call text at once rather than leaving it to fade. Each manager is checked on its
// own, so a missing one skips only its own part of the ending.
void CollisionScript::GameOver() {
    MenuManager* menu = MenuManager::Instance();
    if (menu) SetAlpha(menu->m_TxtCloseCallGameplay, 0.0f);
    if (GameManager* game = GameManager::Instance()) game->m_GameState = EnumGameState::GAMEOVER;
    if (menu) menu->SelectMenu(EnumMenus::Gameover);
    if (SoundsManager* sounds = SoundsManager::Instance()) {
        sounds->PlayMusic(EnumMusic::MENU);
        sounds->PlaySound(EnumSounds::NONE, sounds->m_SoundSource);
    }
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTraffic();
    if (CarManager* cars = CarManager::Instance()) cars->ResetCarVitals();
}
