// What a run earns at game over, from its counters and the cash rates of GlobalInfo. Every
// float product or sum becomes a whole number by truncation toward zero.
#pragma once

struct RunCounters {
    float distance = 0; // km
    int closeCalls = 0;
    float timeAboveHundred = 0;   // s
    float timeInOppositeLane = 0; // s
};

struct RowCash {
    int distance = 0;
    int closeCalls = 0;
    int aboveHundred = 0;
    int oppositeLane = 0;
    // Stops at int's maximum rather than wrapping.
    int Total() const;
};

RowCash RowCashOf(const RunCounters& run);
// Distance, close calls and time above 100 km/h, summed as floats; the oncoming lanes earn
// cash but no score.
int ScoreOf(const RunCounters& run);
// Whether a run of `gained` km from a lifetime total of `total` km takes it from at most one of
// the unlock distances to past it; one notice at most, however many it crosses.
bool UnlockThresholdCrossed(float total, float gained);
