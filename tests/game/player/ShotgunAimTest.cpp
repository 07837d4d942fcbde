// The shotgun's shells go where the other guns' shots go: at the target's body, and without a
// target along the muzzle's own direction, whatever an earlier shot aimed at.
#include <gtest/gtest.h>

#include "game/enemies/EnemyHp.h"
#include "tests/game/support/WaveFixture.h"

namespace {

using wgtest::LevelFixture;

wg::Vec3 shellDirection(LevelFixture& level) {
    level.pm->ShotGunShoot();
    const auto shells = level.scene.findAllWithTag("Shell");
    EXPECT_FALSE(shells.empty());
    if (shells.empty()) return {0, 0, 0};
    wg::GameObject* shell = shells.back();
    const wg::Vec3 forward = shell->transform().forward();
    level.scene.destroy(shell);
    level.frames(1);
    return forward;
}

TEST(ShotgunAim, ShellsGoAtTheTargetAndStraightWithoutOne) {
    auto shell = std::make_shared<wg::Template>();
    shell->root.name = "Shell";
    shell->root.tag = "Shell";
    LevelFixture level([&](LevelFixture& l) {
        for (int i = 0; i < 6; ++i)
            l.pm->bulletInstPoint.emplace_back(l.scene.createObject("Point" + std::to_string(i), l.hero));
        l.pm->bulletsPref.resize(3);
        l.pm->bulletsPref[2] = wg::TemplateRef{shell};
    });
    wgtest::buildNavMesh(level);
    level.frames(2);
    const wg::Vec3 muzzle = level.pm->bulletInstPoint[3]->transform().position();
    const wg::Vec3 rest = level.pm->bulletInstPoint[3]->transform().forward();

    // An enemy off to the side while the hero still faces ahead (as while turning).
    wgtest::TestEnemy enemy = wgtest::makeEnemy(level, {4, 0, 4}, {}, 100);
    enemy.zm->notAgressiveEver = true;
    level.frames(1);
    level.pm->followGO = enemy.object;
    const wg::Vec3 toHead = glm::normalize(enemy.head->transform().position() - muzzle);
    EXPECT_GT(glm::dot(shellDirection(level), toHead), 0.999f) << "aimed at the target's body";

    level.pm->followGO = {};
    EXPECT_GT(glm::dot(shellDirection(level), rest), 0.999f) << "no target: the muzzle's own direction";
}

}  // namespace
