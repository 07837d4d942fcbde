// Frustum: the six clip planes of a view-projection matrix, for skipping what the camera cannot see.
// A sphere touching the view volume counts as seen, so culling never removes a visible pixel.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace wg {

class Frustum {
public:
    static Frustum fromViewProjection(const Mat4& viewProj);

    bool intersectsSphere(const Vec3& center, float radius) const;
    // A unit mesh (every shape fits a box 1×1×1 around its origin) placed by `model`.
    bool intersectsUnitMesh(const Mat4& model) const;
    // The radius of a sphere round the origin of `model` that holds any unit mesh it places.
    static float unitMeshRadius(const Mat4& model);

private:
    std::array<Vec4, 6> planes_{};  // xyz inward normal, w offset; normalised so distances are metres
};

}  // namespace wg
