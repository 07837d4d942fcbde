#include "engine/core/Math.h"

#include <cmath>

namespace wg {

Quat quatFromEulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 eulerDegreesFromQuat(const Quat& qIn) {
    // Inverse of the Y * X * Z composition above.
    const Quat q = glm::normalize(qIn);
    const Mat4 m = glm::mat4_cast(q);
    // m[col][row]; for R = Ry*Rx*Rz: m21 (row2,col1) = -sin(x)... use the standard extraction.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::length(forwardIn) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 up = upIn;
    if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(up, f));
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace wg
