// EndStateHash: a fingerprint of where a level run ended — the hub's numbers (coins, portal life,
// enemy counters, resources, ammunition, score), the hero's vitals, level and position, and every
// living enemy's position. A replay that ends on the same hash as its recording played the same run.
#pragma once

#include <cstdint>
#include <string>

namespace wg {
class Scene;
}

class EndStateHash {
public:
    // Sixteen hex digits. A scene without the hub or the hero still hashes (the enemies, the frame).
    static std::string of(const wg::Scene& scene);
    static std::uint64_t value(const wg::Scene& scene);
};
