// An RGBA colour with components in 0..1; a type of its own so reflection can tell it from a vector.
#pragma once

namespace wg {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace wg
