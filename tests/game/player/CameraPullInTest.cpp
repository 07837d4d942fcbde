// The follow camera comes in front of a wall that would hide the hero, and goes back out once the
// wall is gone; enemies passing between never push it about.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

TEST(CameraPullIn, InFrontOfAWallAndBackOutWhenItGoes) {
    LevelFixture level;  // camera goal: 3 up and 5 behind the hero at the origin
    level.frames(90);
    const float free = level.camera->transform().position().z;
    ASSERT_NEAR(free, -5, 0.2f);

    // A wall 2.5 behind the hero, taller than the camera.
    wg::GameObject* wall = level.scene.createObject("Wall");
    wall->transform().setPosition({0, 3, -2.5f});
    wall->addComponent<wg::BoxCollider>()->size = {10, 6, 0.4f};
    level.frames(10);
    EXPECT_GT(level.camera->transform().position().z, -2.5f + 0.2f) << "on the hero's side of the wall";

    // An enemy (layer 7) in the view does not move the camera.
    level.scene.destroy(wall);
    level.frames(180);
    EXPECT_NEAR(level.camera->transform().position().z, free, 0.2f) << "back out";
    wgtest::TestEnemy enemy = wgtest::makeEnemy(level, {0, 0, -2.5f}, {}, 100);
    enemy.agent->setEnabled(false);
    level.frames(10);
    EXPECT_NEAR(level.camera->transform().position().z, free, 0.2f) << "enemies do not block the view";
}

}  // namespace
