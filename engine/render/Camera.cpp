/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps points
 * between world and screen through them. Both directions share viewProjection, so a pixel and its
 * ray agree as long as the same width and height are passed. The overloads without a size use the
 * current Screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

namespace wg {

WG_REGISTER(Camera) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
}

Mat4 Camera::viewMatrix() const {
    // Our world is left-handed (+X right, +Y up, +Z forward, as level designers lay scenes out);
    // GL's view space looks down -Z. Flipping Z after the inverse camera pose keeps +X on the right.
    const Transform& t = transform();
    // The object's scale is left out, so scaling a camera does not distort its view.
    const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // A point 5 units ahead is at z = 5 after the inverse pose and at -5 after the flip, which is
    // in front for GL.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // The clamps keep the matrix finite: near stays above zero and far beyond near, so near 0.1
    // with far 0.05 gives far 0.1001.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), n, f);
}

Mat4 Camera::viewProjection(int width, int height) const {
    return projectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) * viewMatrix();
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return worldToScreenPoint(world, Screen::width(), Screen::height());
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int width, int height) const {
    const Vec4 clip = viewProjection(width, height) * Vec4(world, 1);
    // Avoids dividing by zero for points level with the camera. Points behind it keep a negative
    // w, so their x and y come out mirrored; the sign of the returned depth tells them apart.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec3 ndc = Vec3(clip) / w;
    const float depth = glm::dot(world - transform().position(), transform().forward());
    return Vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (0.5f - ndc.y * 0.5f) * static_cast<float>(height),
                depth);
}

Ray Camera::screenPointToRay(Vec2 screen) const { return screenPointToRay(screen, Screen::width(), Screen::height()); }

Ray Camera::screenPointToRay(Vec2 screen, int width, int height) const {
    const Mat4 inv = glm::inverse(viewProjection(width, height));
    // Undoes the pixel mapping of worldToScreenPoint: in a width of 800, pixel 200 becomes -0.5. Y
    // is flipped because pixels count downwards.
    const float x = screen.x / static_cast<float>(width) * 2 - 1;
    const float y = 1 - screen.y / static_cast<float>(height) * 2;
    // GL's clip depth runs from -1 to 1, so these are the pixel's points on the near and far
    // planes; the ray starts on the near plane, not at the camera.
    const Vec4 nearH = inv * Vec4(x, y, -1, 1);
    const Vec4 farH = inv * Vec4(x, y, 1, 1);
    const Vec3 nearP = Vec3(nearH) / nearH.w;
    const Vec3 farP = Vec3(farH) / farH.w;
    return Ray{nearP, glm::normalize(farP - nearP)};
}

// An inactive tagged camera is passed over, and the second loop then accepts any active one; null
// means there is none.
Camera* Camera::main(const Scene& scene) {
    for (GameObject* o : scene.findAllWithTag("MainCamera"))
        if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace wg
