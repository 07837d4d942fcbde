// MeshData: triangles on the CPU (positions, normals, indices), built by MeshBuilder and uploaded
// once per kind by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace wg {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace wg
