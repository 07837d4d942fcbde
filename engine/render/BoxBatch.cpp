/*
 * Builds lit, world-space box triangles into one vertex list and one index list. setBox comes
 * first: it caches the corners and, per octant, the face data that add reads for the boxes it
 * appends. clear empties the two lists but leaves that cache, so one setBox serves many frames.
 */
#include "engine/render/BoxBatch.h"

#include <algorithm>
#include <cmath>

namespace wg {

void BoxBatch::setBox(const MeshData& box, std::size_t ownIndices) {
    for (int k = 0; k < kCorners && k < static_cast<int>(box.positions.size()); ++k) corners_[k] = box.positions[k];
    for (int octant = 0; octant < 8; ++octant) {
        // With ownIndices at 36, octant 5 starts at 36 + 5 * 18 = 126.
        const std::size_t first = ownIndices + static_cast<std::size_t>(octant) * kFacingIndices;
        if (first + kFacingIndices > box.indices.size()) break;
        for (int i = 0; i < kFacingIndices; ++i) facing_[octant][i] = box.indices[first + i];
        for (int f = 0; f < kFaces; ++f) {
            const std::uint32_t corner = facing_[octant][f * 6 + 2];
            const Vec3 n = box.normals[corner];
            const int axis = std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2;
            faces_[octant][f] = {corner, axis, n[axis] > 0 ? 1.0f : -1.0f};
        }
    }
}

void BoxBatch::clear() {
    vertices_.clear();
    indices_.clear();
}

std::uint32_t BoxBatch::pack(const Vec4& c) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void BoxBatch::add(const Mat4& model, const Vec4& color, int octant, const Lighting& lighting) {
    // Taken before the corners go in, so that the cached corner numbers shift to this box: the
    // third box starts at 16.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const Vec4 c0 = model[0], c1 = model[1], c2 = model[2], c3 = model[3];
    // The same sum, term by term, as the shaders' `model * vec4(aPos, 1.0)`.
    for (const Vec3& p : corners_) vertices_.push_back({Vec3(c0 * p.x + c1 * p.y + c2 * p.z + c3), 0});
    const Vec3 rgb(color);
    for (const Face& f : faces_[octant]) {
        Vec3 lit = rgb;
        if (!lighting.unlit) {
            // A matrix column is where that local axis points in the world, so it serves as the
            // normal under rotation and per-axis scale; normalize removes the length.
            const Vec3 n = glm::normalize(Vec3(model[f.axis]) * f.sign);
            const float diffuse = std::max(glm::dot(n, lighting.towardLight), 0.0f);
            lit = rgb * (lighting.ambient + lighting.lightColor * diffuse);
        }
        // Corners that carry no face colour for this octant keep 0.
        vertices_[base + f.corner].color = pack(Vec4(lit, color.a));
    }
    const std::uint32_t* facing = facing_[octant];
    for (int i = 0; i < kFacingIndices; ++i) indices_.push_back(base + facing[i]);
}

}  // namespace wg
