/*
 * Turns a seed into a repeatable sequence: reseed() spreads it over two state words, and nextU64()
 * advances them once per draw. The number and order of draws therefore decide later results; an
 * empty int range draws nothing.
 */
#include "engine/core/Random.h"

namespace wg {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    s_[0] = splitmix(seed);
    // splitmix() advances `seed` by reference, so the two words differ and cannot both be zero, a
    // state xorshift would never leave.
    s_[1] = splitmix(seed);
}

std::uint64_t Random::nextU64() {
    // xorshift128+
    std::uint64_t s1 = s_[0];
    const std::uint64_t s0 = s_[1];
    s_[0] = s0;
    s1 ^= s1 << 23;
    s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return s_[1] + s0;
}

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Widened first, since the span can exceed an int: from -2147483648 to 2147483647 it is
    // 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(nextU64() % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive so that 1.0 can come out, as the range promises.
    const std::uint64_t bits = nextU64() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace wg
