// On the player's car: turns contacts into game events. Hitting traffic crashes the car and
// ends the run two seconds later, scraping the fence costs speed, and leaving a traffic car's
// close-call zone at speed counts a close call.
#pragma once

#include "platform/scene.hpp"

class CollisionScript : public ComponentOf<CollisionScript> {
public:
    // Below this the game speed is too low for a pass to count as a close call (about 60 km/h).
    static constexpr float kCloseCallSpeed = 16.6f;
    static constexpr float kGameOverDelay = 2.0f;

    CollisionScript() { DefineMethod("GameOver", &CollisionScript::GameOver); }

    void OnCollisionEnter(const Collision& other) override;
    void OnCollisionExit(const Collision& other) override;

    // The end of the run, two seconds after the crash.
    void GameOver();

private:
    void Crash(const GameObject& other);
    void ScrapeFence();
    void CloseCall();
};
