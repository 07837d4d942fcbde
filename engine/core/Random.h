// The game's seeded random source: one seed gives one run, on every platform (our own generator,
// not the standard library's distributions, whose results differ between implementations).
#pragma once

#include <cstdint>

namespace wg {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Uniform in [lo, hiExclusive); returns lo when the range is empty.
    int range(int lo, int hiExclusive);
    // Uniform in [lo, hi].
    float range(float lo, float hi);
    // Uniform in [0, 1].
    float value();

    std::uint64_t nextU64();

private:
    std::uint64_t s_[2]{};
};

}  // namespace wg
