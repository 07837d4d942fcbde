/*
 * Derives six planes from a view-projection matrix and tests bounding spheres against them; a mesh
 * is first reduced to such a sphere by unitMeshRadius.
 */
#include "engine/render/Frustum.h"

#include <algorithm>
#include <cmath>

namespace wg {

Frustum Frustum::fromViewProjection(const Mat4& viewProj) {
    const Mat4 t = glm::transpose(viewProj);
    Frustum f;
    // After the transpose t[i] is a matrix row. GL keeps -w <= x <= w, so w + x >= 0 and w - x >=
    // 0 give the left and right planes; y and z follow suit.
    f.planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : f.planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::intersectsSphere(const Vec3& center, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(),
                       [&](const Vec4& p) { return glm::dot(Vec3(p), center) + p.w >= -radius; });
}

float Frustum::unitMeshRadius(const Mat4& model) {
    // Half the diagonal of the unit box, stretched by the longest axis: a loose but safe bound.
    const float stretch =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    // Just above sqrt(3) / 2 = 0.86603, so rounding cannot shrink the bound.
    return 0.8661f * stretch;
}

bool Frustum::intersectsUnitMesh(const Mat4& model) const {
    return intersectsSphere(Vec3(model[3]), unitMeshRadius(model));
}

}  // namespace wg
