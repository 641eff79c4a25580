/*
 * Advances a scaled and an unscaled clock by one clamped step per frame.
 */
#include "platform/time.hpp"

void Time::BeginFrame(float rawSeconds) {
    float dt = rawSeconds < 0.0f ? 0.0f : rawSeconds;
    // With the default limit, a 0.25 second frame counts as 0.1, or 0.05 scaled at timeScale 0.5.
    if (dt > s_maximumDeltaTime) dt = s_maximumDeltaTime;
    s_unscaledDeltaTime = dt;
    s_unscaledTime += dt;
    s_deltaTime = dt * s_timeScale;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = s_time = s_unscaledDeltaTime = s_unscaledTime = 0.0f;
    s_timeScale = 1.0f;
    s_maximumDeltaTime = 0.1f;
    s_frameCount = 0;
}
