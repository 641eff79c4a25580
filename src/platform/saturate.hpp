// Whole-number arithmetic that stops at int's limits instead of wrapping: balances and payouts
// held at the limit stay right, where a wrapped one would be saved negative.
#pragma once

#include <algorithm>
#include <limits>

namespace Saturate {
inline int Clamp(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int Add(int a, int b) {
    return Clamp(static_cast<long long>(a) + b);
}
inline int Multiply(int a, int b) {
    return Clamp(static_cast<long long>(a) * b);
}
// Toward zero, held inside int's range; NaN gives 0.
inline int Truncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
} // namespace Saturate
