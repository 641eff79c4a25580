// Seeded random numbers with the engine's range rules.
#pragma once

#include <cstdint>

class Random {
public:
    static void InitState(uint32_t seed);
    // Integers in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Floats in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();

private:
    static uint32_t Next();
};
