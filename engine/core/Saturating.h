// Saturating arithmetic for the game's counters (coins, portal life, ammunition, money,
// experience): a sum past the limits of the type stops at the limit instead of wrapping (undefined
// for a signed int) or turning into infinity, so a hostile save or console value cannot flip a
// purse negative or poison every later comparison.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

namespace wg {

inline int saturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int saturatingSub(int a, int b) {
    int difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? INT_MAX : INT_MIN;
}

inline int saturatingMul(int a, int b) {
    int product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
}

// A float sum that stays finite; a step that is not a number leaves the value as it was.
inline float saturatingAdd(float a, float b) {
    if (std::isnan(b)) return a;
    const float sum = a + b;
    if (std::isfinite(sum)) return sum;
    return sum > 0 ? FLT_MAX : -FLT_MAX;
}

// The int nearest to `d` (NaN: 0): a float-to-int conversion past the int range is undefined.
inline int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace wg
