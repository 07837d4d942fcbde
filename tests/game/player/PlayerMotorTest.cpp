/*
 * Runs the hero's movement, jump, camera, avatar and shadow in a whole level, frame by frame.
 * Input goes in through axis overrides, a held joystick or the mouse position, and takes effect
 * only as frames run; the results are read from the hero, the camera and the fields of pm. Many
 * tests first run a few frames so that the hero has started and settled on the ground. Stored
 * preferences and input are global, so a test that depends on a preference sets it before building
 * its level.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ObjectBuilder.h"
#include "game/player/PlayerAvatarhelper.h"
#include "tests/game/support/LevelFixture.h"

namespace {

using wgtest::LevelFixture;

// Advances the level by one frame as a side effect and returns the distance covered on the ground
// plane. Height is left out, so falling or settling doesn't count as a step.
float horizontalStep(LevelFixture& level) {
    const wg::Vec3 before = level.hero->transform().position();
    level.frames(1);
    const wg::Vec3 d = level.hero->transform().position() - before;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

TEST(PlayerMotor, StandsOnTheGroundAndJumpsAtTheTakeOffSpeed) {
    LevelFixture level;
    level.frames(30);
    EXPECT_TRUE(level.pm->isGrounded);
    EXPECT_NEAR(level.hero->transform().position().y, 0, 0.05f);
    level.pm->Jump();
    // The take-off speed, about 9.49, is set within the call itself; no frame has run yet. The
    // step offset drops to 0 at the same moment.
    EXPECT_NEAR(level.pm->velocity.y, std::sqrt(90.0f), 1e-4f);
    EXPECT_EQ(level.mover->stepOffset, 0);
    level.frames(20);
    EXPECT_GT(level.hero->transform().position().y, 1.5f);
    level.frames(60);
    EXPECT_NEAR(level.hero->transform().position().y, 0, 0.05f);
}

TEST(PlayerMotor, JumpNeedsGroundAndNoActionOrChest) {
    LevelFixture level;
    level.frames(10);
    level.pm->actionAttack = true;
    level.pm->Jump();
    // A refused jump leaves the small downward speed that a standing hero keeps, so a negative
    // value means that nothing happened.
    EXPECT_LT(level.pm->velocity.y, 0);
    // The flag is cleared first, so the second refusal can come only from the open chest.
    level.pm->actionAttack = false;
    level.pm->openChest = true;
    level.pm->Jump();
    EXPECT_LT(level.pm->velocity.y, 0);
}

TEST(PlayerMotor, AnyInputRunsAtFullSpeedAndTinyInputStands) {
    struct Case {
        float keyboard;
        bool joystick;
        float expectedStep;
    };
    const float full = 6 * LevelFixture::kDt;
    // Input is a switch, not a scale: 0.3 gives the same six units a second as 1, and keyboard and
    // joystick together don't add up. An axis of 0.000005 counts as no input at all.
    const Case cases[] = {{1, false, full}, {1, true, full}, {0.3f, false, full}, {0.000005f, false, 0}};
    for (const auto& c : cases) {
        LevelFixture level;
        level.frames(5);
        wg::Input::setAxisOverride("Horizontal", c.keyboard);
        if (c.joystick) level.holdJoystick({80, 0});
        horizontalStep(level);  // the axis is published at the next frame
        EXPECT_NEAR(horizontalStep(level), c.expectedStep, 1e-3f) << c.keyboard << " " << c.joystick;
    }
}

TEST(PlayerMotor, ActionBlocksMovementButNotTheUpdate) {
    LevelFixture level;
    level.frames(5);
    level.pm->actionAttack = true;
    wg::Input::setAxisOverride("Horizontal", 1);
    // The override needs a frame to be published. Without these two, the hero would stand still
    // for lack of input and the check would prove nothing.
    level.frames(2);
    EXPECT_NEAR(horizontalStep(level), 0, 1e-5f);
    EXPECT_TRUE(level.pm->isGrounded);
}

TEST(PlayerMotor, CameraHeightStaysWithinOneToSeven) {
    LevelFixture level;
    level.frames(2);
    level.field->Pressed = true;
    level.field->PointerId = -1;  // follow the mouse
    wg::Vec2 mouse{600, 300};
    // Thirty drags of 400 go far beyond the range, so the height has to rest exactly on the limit.
    // The check inside the loop also catches a value that overshoots for a single frame.
    for (int i = 0; i < 30; ++i) {
        mouse.y += 400;  // dragging down raises the camera
        wg::Input::setMousePosition(mouse);
        level.frames(1);
        EXPECT_LE(level.pm->z, 7);
    }
    EXPECT_EQ(level.pm->z, 7);
    for (int i = 0; i < 30; ++i) {
        mouse.y -= 400;
        wg::Input::setMousePosition(mouse);
        level.frames(1);
        EXPECT_GE(level.pm->z, 1);
    }
    EXPECT_EQ(level.pm->z, 1);
}

TEST(PlayerMotor, WhileAChestOpensTheHeroStandsButTheCameraStillOrbits) {
    LevelFixture level;
    level.frames(5);
    level.pm->openChest = true;
    level.hero->transform().setPosition({0, 3, 0});  // in the air: it would fall
    wg::Input::setAxisOverride("Horizontal", 1);
    level.field->Pressed = true;
    level.field->PointerId = -1;
    const float zBefore = level.pm->z;
    wg::Vec2 mouse{600, 300};
    for (int i = 0; i < 10; ++i) {
        // The mouse moves along both axes, yet only the sideways part may have an effect: the
        // angle grows while the height stays as it was.
        mouse += wg::Vec2(20, 50);
        wg::Input::setMousePosition(mouse);
        level.frames(1);
    }
    // Exact equality is intended: neither gravity nor the held axis may move the hero at all.
    EXPECT_EQ(level.hero->transform().position(), wg::Vec3(0, 3, 0));
    EXPECT_EQ(level.pm->z, zBefore);
    EXPECT_GT(level.pm->CameraAngle, 0);
}

TEST(PlayerMotor, CameraFollowsBehindTheHero) {
    LevelFixture level;
    // The camera needs time to come to rest behind the hero, so the position is read only after
    // 300 frames.
    level.frames(300);
    const wg::Vec3 cam = level.camera->transform().position();
    EXPECT_NEAR(cam.x, 0, 0.05f);
    EXPECT_NEAR(cam.y, level.hero->transform().position().y + level.pm->z, 0.05f);
    EXPECT_NEAR(cam.z, -5, 0.05f);
    // Looking at a point two units above the hero.
    const wg::Vec3 toTarget = glm::normalize(level.hero->transform().position() + wg::Vec3(0, 2, 0) - cam);
    EXPECT_GT(glm::dot(level.camera->transform().forward(), toTarget), 0.999f);
}

// The body's name is derived from the avatar's, for instance "ProBody", so the test can tell which
// template was used after its parts have moved to the hero.
std::shared_ptr<wg::Template> avatarTemplate(const char* name) {
    auto tpl = std::make_shared<wg::Template>();
    tpl->name = name;
    tpl->root.name = name;
    wg::ObjectDesc body;
    body.name = std::string(name) + "Body";
    tpl->root.children.push_back(body);
    wg::ObjectDesc helper;
    helper.name = "Helper";
    helper.components.push_back({&wg::TypeRegistry::of<PlayerAvatarhelper>(), true, {}});
    tpl->root.children.push_back(helper);
    return tpl;
}

TEST(PlayerMotor, AvatarComesFromTheStoredChoiceNoobWithout) {
    auto noob = avatarTemplate("Noob");
    auto pro = avatarTemplate("Pro");
    // -1 stands for no stored choice and writes no preference. The list index is the choice
    // itself: 0 is Noob, 1 is Pro.
    for (int choice : {-1, 1}) {
        wg::Prefs::reset();
        if (choice >= 0) wg::Prefs::setInt("ChoiceHero", choice);
        LevelFixture level([&](LevelFixture& l) { l.pm->playersArray = {wg::TemplateRef{noob}, wg::TemplateRef{pro}}; });
        const char* expected = choice == 1 ? "ProBody" : "NoobBody";
        // The avatar's parts move up to the hero itself.
        ASSERT_NE(level.hero->transform().find(expected), nullptr) << choice;
        EXPECT_NE(level.pm->pAvHelp.get(), nullptr);
        EXPECT_EQ(level.pm->_typeAttack, 7);
        EXPECT_EQ(level.pm->playerLvl, 1);
        EXPECT_EQ(level.pm->maxHpPlayer, 100);
    }
    // Preferences outlive the level, so the stored choice is removed before other tests run.
    wg::Prefs::reset();
}

TEST(PlayerMotor, ShadowLiesOnTheGroundUnderTheHero) {
    LevelFixture level;
    // The hero is two units up in the air, so a shadow that merely copied his position would fail
    // the height check.
    level.hero->transform().setPosition({3, 2, 4});
    level.frames(1);
    const wg::Vec3 s = level.shadow->transform().position();
    EXPECT_NEAR(s.x, 3, 0.05f);
    EXPECT_NEAR(s.z, 4, 0.05f);
    EXPECT_NEAR(s.y, 0.01f, 0.01f);
}

}  // namespace
