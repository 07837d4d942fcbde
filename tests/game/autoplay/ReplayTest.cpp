// Record, then replay: a bot run and a scripted run with the trap build gesture, taps and the run
// axes end on the same hash when their recordings are played back in a fresh game.
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/platform/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplaySession.h"
#include "tests/game/autoplay/AutoplayRun.h"

namespace wg::test {
namespace {

TEST(Replay, ABotRunPlaysBackToTheSameEndState) {
    std::string text, hash;
    {
        AutoplayRun level("Level1", 7);
        AutoplaySession bot(level.app(), AutoplaySettings{7, false, false}, 0);
        level.run(60 * 60 * 15);
        ASSERT_TRUE(bot.over());
        text = level.recordingText();
        hash = level.hash();
    }
    EXPECT_EQ(replayHash(text), hash);
}

Vec2 centreOf(Scene& scene, const char* path) {
    GameObject* o = scene.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<RectTransform>()->screenRect().center() : Vec2(0);
}

// What a player's hands do in the first half minute: run forward, build a trap ahead of the hero
// with the press-drag-lift gesture, turn, tap start-wave, swing the pickaxe.
void script(AutoplayRun& level, int frame, int& trapsBefore) {
    Scene& scene = level.scene();
    if (frame == 1) InputRouter::axis(scene, "Vertical", 1);
    if (frame == 50) InputRouter::axis(scene, "Vertical", 0);
    if (frame == 100) {
        trapsBefore = static_cast<int>(scene.findAllWithTag("Trap").size());
        InputRouter::pointerDown(scene, centreOf(scene, "HUD/TrapBuildButton"));
    }
    if (frame > 100 && frame <= 110) {
        const GameObject* hero = scene.findWithTag("Player");
        const Camera* camera = Camera::main(scene);
        const Vec3 ahead = hero->transform().position() + hero->transform().forward() * 5.0f;
        const Vec3 s = camera->worldToScreenPoint(ahead);
        const Vec2 finger(s.x, s.y + static_cast<float>(Screen::height()) / 3);
        InputRouter::pointerMove(scene,
                                 glm::mix(centreOf(scene, "HUD/TrapBuildButton"), finger, (frame - 100) / 10.0f));
    }
    if (frame == 118) InputRouter::pointerUp(scene, Input::mousePosition());
    if (frame == 130) InputRouter::axis(scene, "Horizontal", -0.5f);
    if (frame == 170) InputRouter::axis(scene, "Horizontal", 0);
    if (frame == 200) InputRouter::pointerDown(scene, centreOf(scene, "HUD/StartWave"));
    if (frame == 202) InputRouter::pointerUp(scene, centreOf(scene, "HUD/StartWave"));
    if (frame % 40 == 0 && frame > 400) InputRouter::pointerDown(scene, centreOf(scene, "HUD/ActionButton"));
    if (frame % 40 == 2 && frame > 400) InputRouter::pointerUp(scene, centreOf(scene, "HUD/ActionButton"));
}

TEST(Replay, AScriptedRunWithATrapBuiltByGesturePlaysBackToTheSameEndState) {
    std::string text, hash;
    {
        AutoplayRun level("Level1", 3);
        int frame = 0, trapsBefore = 0;
        level.frames(1800, [&] { script(level, ++frame, trapsBefore); });
        EXPECT_EQ(static_cast<int>(level.scene().findAllWithTag("Trap").size()), trapsBefore + 1)
            << "the gesture built no trap";
        EXPECT_GT(level.scene().findAllWithTag("Enemy").size(), 0u) << "the wave never started";
        text = level.recordingText();
        hash = level.hash();
    }
    EXPECT_NE(text.find(" button 0 "), std::string::npos);
    EXPECT_EQ(replayHash(text), hash);
}

}  // namespace
}  // namespace wg::test
