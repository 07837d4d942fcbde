#include <gtest/gtest.h>

#include "engine/render/Sky.h"
#include "engine/scene/Scene.h"
#include "game/presentation/SkyBoxShow.h"

namespace {

TEST(SkyBoxShow, ExposureSwingsBetweenZeroAndTwoEveryThreePointSixSeconds) {
    const struct {
        double t;
        float exposure;
    } marks[] = {{0, 1}, {0.9, 2}, {1.8, 1}, {2.7, 0}, {3.6, 1}, {4.5, 2}};
    for (const auto& m : marks) EXPECT_NEAR(SkyBoxShow::exposureAt(m.t), m.exposure, 1e-5f) << m.t;
    // Hours into a level the swing is as exact as in its first second.
    for (double t : {0.3, 1.1, 2.9})
        EXPECT_NEAR(SkyBoxShow::exposureAt(t + 3.6 * 10000), SkyBoxShow::exposureAt(t), 1e-4f);
}

TEST(SkyBoxShow, DrivesTheScenesSkyWithGameTime) {
    wg::Scene scene;
    auto* sky = scene.createObject("Sky")->addComponent<wg::Sky>();
    scene.createObject("Pulse")->addComponent<SkyBoxShow>();
    for (int i = 0; i < 54; ++i) scene.frame(1.0f / 60.0f);  // 0.9 s: the top of the swing
    EXPECT_NEAR(sky->exposure, 2, 1e-4f);
    scene.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) scene.frame(1.0f / 60.0f);
    EXPECT_NEAR(sky->exposure, 2, 1e-4f);
}

}  // namespace
