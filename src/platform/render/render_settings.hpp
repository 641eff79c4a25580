// Scene-wide fog and ambient light, read by the GPU backend.
#pragma once

#include "platform/math.hpp"

class RenderSettings {
public:
    // Linear fog between the two distances from the camera.
    static inline bool fog = false;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);

    // Back to the values above (tests, scene reload).
    static void Reset() {
        fog = false;
        fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
        fogStartDistance = 0.0f;
        fogEndDistance = 300.0f;
        ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
    }
};
