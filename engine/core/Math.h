// Vector and rotation types used throughout; glm with the experimental quaternion helpers.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace wg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles in degrees, applied Z, then X, then Y (yaw last), as level designers expect.
Quat quatFromEulerDegrees(const Vec3& degrees);
Vec3 eulerDegreesFromQuat(const Quat& q);

// Rotation whose forward (+Z) points along `forward` with the given up vector.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Critically damped approach of `target`: `velocity` carries the state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// smoothDamp for angles in degrees, going the shortest way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);
// Interpolates direction by angle and length linearly; t is clamped to [0, 1].
Vec3 slerpVector(const Vec3& from, const Vec3& to, float t);

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};

}  // namespace wg
