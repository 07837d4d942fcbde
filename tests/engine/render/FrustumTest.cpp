#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

TEST(FrustumTest, SpheresTouchingTheViewAreKeptAndOthersCulled) {
    Scene scene;
    GameObject* o = scene.createObject("Camera");
    o->transform().setPosition({0, 0, -5});
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = 90;  // at 10 m ahead the view is 20 m wide (square aspect)
    cam->farClipPlane = 50;
    const Frustum f = Frustum::fromViewProjection(cam->viewProjection(100, 100));
    struct Case {
        Vec3 center;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 0, 5}, 0.1f, true},    // straight ahead
        {{0, 0, -8}, 1, false},     // behind the camera
        {{0, 0, -5.5f}, 1, true},   // round the camera itself: reaches past the near plane
        {{0, 0, 60}, 1, false},     // beyond the far plane
        {{0, 0, 45.5f}, 1, true},   // straddling the far plane
        {{12, 0, 5}, 1, false},     // off to the right
        {{10.5f, 0, 5}, 1, true},   // its edge pokes into view
        {{-10.5f, 0, 5}, 1, true},  // the same on the left
        {{0, 12, 5}, 1, false},     // above
        {{0, -12, 5}, 1, false},    // below
        {{0, -12, 5}, 1.5f, true},  // a bigger one below reaches in
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersectsSphere(c.center, c.radius), c.seen)
            << c.center.x << " " << c.center.y << " " << c.center.z;
}

TEST(FrustumTest, UnitMeshBoundGrowsWithTheLongestAxisAndIgnoresMirroring) {
    Scene scene;
    GameObject* o = scene.createObject("Camera");
    o->transform().setPosition({0, 0, -5});
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = 90;
    const Frustum f = Frustum::fromViewProjection(cam->viewProjection(100, 100));
    // Centred 13 m to the right at 10 m ahead: 3 m outside the view.
    const Mat4 at = glm::translate(Mat4(1), Vec3(13, 0, 5));
    EXPECT_FALSE(f.intersectsUnitMesh(at));
    EXPECT_TRUE(f.intersectsUnitMesh(glm::scale(at, Vec3(0.2f, 0.2f, 8))));  // long along z only
    EXPECT_TRUE(f.intersectsUnitMesh(glm::scale(at, Vec3(-8, 1, 1))));       // mirrored and wide
    EXPECT_FALSE(f.intersectsUnitMesh(glm::scale(at, Vec3(-1, 1, 1))));
}

}  // namespace
}  // namespace wg
