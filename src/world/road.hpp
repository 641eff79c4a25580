// The road surface: it never moves; its texture slides toward the player with the game speed.
#pragma once

#include "platform/scene.hpp"

class Road : public ComponentOf<Road> {
public:
    // World units over which the texture shifts by one whole repeat.
    float scaleFactor = 10;
    // The texture offset along the road, within one repeat [0, 1).
    float offset = 0;

    void Update() override;
};
