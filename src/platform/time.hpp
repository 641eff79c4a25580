// Frame time and scaled game time. Fixed headless, measured on the desktop; always clamped.
#pragma once

class Time {
public:
    // Scaled by timeScale: what gameplay uses.
    static float deltaTime() { return s_deltaTime; }
    static float time() { return s_time; }
    // Unscaled.
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float unscaledTime() { return s_unscaledTime; }
    static float realtimeSinceStartup() { return s_unscaledTime; }
    static int frameCount() { return s_frameCount; }

    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float s) { s_timeScale = s < 0.0f ? 0.0f : s; }
    // The longest step a single frame may take, however long it really lasted.
    static float maximumDeltaTime() { return s_maximumDeltaTime; }
    static void setMaximumDeltaTime(float s) { s_maximumDeltaTime = s; }

    // Engine side: start a frame that lasted `rawSeconds`.
    static void BeginFrame(float rawSeconds);
    // Back to the start of time (tests, a new run of the headless runner).
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_time = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_unscaledTime = 0.0f;
    static inline float s_timeScale = 1.0f;
    static inline float s_maximumDeltaTime = 0.1f;
    static inline int s_frameCount = 0;
};
