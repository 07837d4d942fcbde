/*
 * Checks the camera's two screen mappings against each other and against fixed directions. A
 * tilted, offset camera turns pixels into rays and projects points on those rays back, which shows
 * the two agree. An untouched camera then pins which way the axes run, since a flip made in both
 * mappings would survive the round trip.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace wg {
namespace {

TEST(CameraTest, ScreenPointToRayAndWorldToScreenPointInvertEachOther) {
    Scene scene;
    GameObject* o = scene.createObject("Camera");
    o->transform().setPosition({3, 8, -6});
    o->transform().setEulerAngles({40, 15, 0});
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = 55;
    const int w = 1280, h = 720;
    const Vec2 points[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 650}, {1200, 40}};
    for (Vec2 p : points) {
        const Ray ray = cam->screenPointToRay(p, w, h);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // A pixel fixes a direction but no depth, so points at several distances along one ray
        // must all land on the same pixel.
        for (float d : {1.0f, 12.5f, 80.0f}) {
            const Vec3 s = cam->worldToScreenPoint(ray.point(d), w, h);
            EXPECT_NEAR(s.x, p.x, 0.05f) << d;
            EXPECT_NEAR(s.y, p.y, 0.05f) << d;
        }
    }
    // The screen centre looks straight ahead; z is the distance in front of the camera.
    const Ray centre = cam->screenPointToRay({640, 360}, w, h);
    EXPECT_NEAR(glm::dot(centre.direction, o->transform().forward()), 1, 1e-4f);
    const Vec3 ahead = cam->worldToScreenPoint(o->transform().position() + o->transform().forward() * 7.0f, w, h);
    EXPECT_NEAR(ahead.z, 7, 1e-3f);
    // Up on screen is smaller y.
    const Vec3 above = cam->worldToScreenPoint(o->transform().position() + o->transform().forward() * 7.0f +
                                                   o->transform().up(), w, h);
    EXPECT_LT(above.y, ahead.y);
}

TEST(CameraTest, WorldRightIsScreenRightAndWorldUpIsScreenUp) {
    Scene scene;
    auto* cam = scene.createObject("Camera")->addComponent<Camera>();
    // With the default pose the view centre is (100, 50), half of 200 by 100; a point off to the
    // right moves x only.
    const Vec3 right = cam->worldToScreenPoint({1, 0, 5}, 200, 100);
    const Vec3 up = cam->worldToScreenPoint({0, 1, 5}, 200, 100);
    EXPECT_GT(right.x, 100);
    EXPECT_NEAR(right.y, 50, 1e-3f);
    EXPECT_LT(up.y, 50);
    EXPECT_NEAR(cam->worldToScreenPoint({0, 0, -5}, 200, 100).z, -5, 1e-4f) << "behind the camera";
}

}  // namespace
}  // namespace wg
