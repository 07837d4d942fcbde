/*
 * Converts between Euler angles and quaternions, builds facing rotations, and eases values, angles
 * and vectors. The functions keep no state of their own; smoothDamp() updates the caller's
 * velocity, which must be passed back on the next call.
 */
#include "engine/core/Math.h"

#include <algorithm>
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
        // With pitch at 90 or -90, yaw and roll turn about the same axis and only their
        // combination survives, so roll is set to 0 and yaw takes it all. Angles (90, 50, 20) come
        // back as about (90, 30, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which this turns into 0.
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

float deltaAngle(float current, float target) {
    // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays below 1 for positive x, so a long step still damps the
    // motion.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = (result - originalTarget) / deltaTime;
    }
    return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // The target is restated near `current`, 370 rather than 10 when coming from 350, so the
    // result is not wrapped and may pass 360.
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

Vec3 slerpVector(const Vec3& from, const Vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return from + (to - from) * t;
    const Vec3 a = from / lf, b = to / lt;
    const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    Vec3 dir;
    if (angle < 1e-4f) {
        dir = glm::normalize(a + (b - a) * t);
    } else {
        Vec3 axis = glm::cross(a, b);
        // Opposite vectors share no single plane to turn in, so a perpendicular axis is picked:
        // (1, 0, 0) to (-1, 0, 0) turns about +Z and passes (0, 1, 0) halfway.
        if (glm::length(axis) < 1e-6f) axis = std::fabs(a.x) < 0.9f ? glm::cross(a, Vec3(1, 0, 0)) : glm::cross(a, Vec3(0, 1, 0));
        dir = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
    }
    return dir * (lf + (lt - lf) * t);
}

}  // namespace wg
