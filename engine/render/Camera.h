// Camera: a perspective view from its object's transform, looking along its forward (+Z). The one
// tagged "MainCamera" (else the first found) is what the renderer draws. Screen points are pixels
// of the current Screen, origin top left; a world-to-screen point's z is the distance in front.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace wg {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    Color backgroundColor{0.35f, 0.55f, 0.8f, 1};

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection(int width, int height) const;

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world, int width, int height) const;
    Ray screenPointToRay(Vec2 screen) const;
    Ray screenPointToRay(Vec2 screen, int width, int height) const;

    static Camera* main(const Scene& scene);
};

}  // namespace wg
