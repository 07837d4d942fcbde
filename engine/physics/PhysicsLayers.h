// Layer masks of the physics queries: one bit per GameObject layer (0..31).
#pragma once

#include <cstdint>

namespace wg {

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Layer 2 is "Ignore Raycast": objects on it are skipped by queries that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kDefaultLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr std::uint32_t layerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

}  // namespace wg
