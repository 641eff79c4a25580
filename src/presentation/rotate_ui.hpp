// Spins an interface element (a loading ring, a glow behind a reward) about its own z axis.
#pragma once

#include "platform/scene.hpp"

class RotateUi : public ComponentOf<RotateUi> {
public:
    float m_RotateSpeed = 10; // degrees per second

    void Update() override;
};
