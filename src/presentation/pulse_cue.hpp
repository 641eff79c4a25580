// A short pulse on an interface element that says "not yet" to a press: it swells twice and
// takes a warning colour, then settles back to the size and colour it had at rest.
#pragma once

#include "platform/math.hpp"
#include "platform/scene.hpp"

class Graphic;

class PulseCue : public ComponentOf<PulseCue> {
public:
    float m_Seconds = 0.6f; // the whole cue
    float m_Swell = 0.25f;  // growth at the height of each swell, a share of the size
    Color m_Color{1.0f, 0.82f, 0.26f, 1.0f};

    // Starts the cue again from the beginning; a cue under way restarts.
    void Play();
    bool playing() const { return m_left > 0; }

    void Update() override;

private:
    void Settle();

    float m_left = 0;
    bool m_rested = false; // the rest state below has been taken
    Vector3 m_restScale{1, 1, 1};
    Color m_restColor = Color::white();
};
