/*
 * Checks routines (coroutines owned by a component) and named timers by stepping a Scene a fixed
 * 1/60 s at a time. A Runner component holds the routines under test and logs each step, often
 * with the frame number it ran in, so the expected lists pin down both order and timing. Starting
 * a routine runs it at once up to its first wait; after that scene.frame resumes it. The tests
 * cover game and real time waits, nesting, stopping from inside and outside, and what happens when
 * the owner is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace wg {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    int ticks = 0;
    void Tick() {
        ++ticks;
        steps.push_back("tick@" + std::to_string(time().frameCount));
    }

    Routine waitGame(float s) {
        steps.push_back("begin");
        co_await seconds(s);
        steps.push_back("after@" + std::to_string(time().frameCount));
    }
    Routine waitReal(float s) {
        co_await realSeconds(s);
        steps.push_back("real@" + std::to_string(time().frameCount));
    }
    // Logs before each wait, so n passes leave n entries and one more resume ends the loop.
    // Started at frame 0 with n = 3 it logs f0, f1 and f2, then finishes in frame 3.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("f" + std::to_string(time().frameCount));
            co_await nextFrame();
        }
    }
    Routine child() {
        steps.push_back("child");
        co_await seconds(0.1f);
        steps.push_back("child done");
    }
    // Stays suspended until the child has run to its end, so its own entry must follow "child
    // done".
    Routine parent() {
        co_await child();
        steps.push_back("parent resumed@" + std::to_string(time().frameCount));
    }
    // Awaits the child from a resumed step instead of from the first, synchronous one.
    Routine childAfterAFrame() {
        co_await nextFrame();
        co_await child();
        steps.push_back("parent resumed@" + std::to_string(time().frameCount));
    }
    // Read by startsAndStops only after its first wait, so a test can start that routine first and
    // fill this in before the next frame.
    RoutineHandle victim;
    Routine startsAndStops() {
        co_await nextFrame();
        startRoutine(frames(2));  // its first step runs here; it must not run again this frame
        stopRoutine(victim);      // later in this frame's order: it must not run any more
        co_await nextFrame();
        steps.push_back("starter end@" + std::to_string(time().frameCount));
    }
    Routine stopsItself() {
        steps.push_back("a");
        co_await nextFrame();
        stopAllRoutines();
        steps.push_back("b");  // runs: stopping takes effect at the next wait
        co_await nextFrame();
        steps.push_back("never");
    }
};
// Makes Tick reachable by its name, which the timers started with the string "Tick" depend on.
WG_REGISTER(Runner) { type.method("Tick", &Runner::Tick); }

namespace {

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    // The declaration order matters: the object is made from the scene above it, and the runner
    // below from the object.
    GameObject* go = scene.createObject("runner");
    Runner* r = go->addComponent<Runner>();
    const float dt = 1.0f / 60.0f;
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(dt);
    }
};

TEST_F(RoutineTest, FirstStepRunsSynchronouslyThenWaitsGameTime) {
    r->startRoutine(r->waitGame(0.5f));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
    // 0.5 s is 30 frames, so after 29 the routine is still waiting and it resumes in frame 30.
    frames(29);
    EXPECT_EQ(r->steps.size(), 1u);
    frames(1);
    EXPECT_EQ(r->steps.back(), "after@30");
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealOnesDoNot) {
    r->startRoutine(r->waitGame(0.1f));
    r->startRoutine(r->waitReal(0.1f));
    scene.time().timeScale = 0;
    frames(30);
    // Real time advances by the step given to frame, whatever the time scale, so 0.1 s ends at
    // frame 6. The game time wait has made no progress in all 30 frames.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real@6"}));
    scene.time().timeScale = 1;
    frames(6);
    // Needs its full six frames after the scale returns: 30 + 6 = 36.
    EXPECT_EQ(r->steps.back(), "after@36");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    r->startRoutine(r->frames(3));
    frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, StopAllCancelsWithoutRunningTheRest) {
    r->startRoutine(r->waitGame(0.1f));
    RoutineHandle h = r->startRoutine(r->frames(100));
    EXPECT_TRUE(scene.routines().isRunning(h));
    frames(2);
    r->stopAllRoutines();
    EXPECT_FALSE(scene.routines().isRunning(h));
    frames(20);
    // Twenty more frames would have carried the first routine past its 0.1 s and added many
    // entries to the second; neither logs anything.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "f0", "f1", "f2"}));
}

TEST_F(RoutineTest, AHandleStopsOneRoutine) {
    RoutineHandle slow = r->startRoutine(r->waitGame(0.1f));
    r->startRoutine(r->waitReal(0.1f));
    r->stopRoutine(slow);
    r->stopRoutine(slow);  // twice is harmless
    frames(10);
    // Only the routine behind the handle is cancelled; the other one on the same component still
    // ends at frame 6.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real@6"}));
}

TEST_F(RoutineTest, RoutineStoppingItselfFromInside) {
    r->startRoutine(r->stopsItself());
    frames(5);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"a", "b"}));
    // The routine is dropped at the wait after "b", so it does not linger in the count.
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndWithDeactivation) {
    r->startRoutine(r->frames(100));
    frames(2);
    scene.destroy(r);
    frames(5);
    EXPECT_EQ(scene.routines().count(), 0u);

    // The first runner went with its component, so a new one is added to the same object, which
    // survived.
    auto* r2 = go->addComponent<Runner>();
    r2->startRoutine(r2->frames(100));
    go->setActive(false);
    frames(3);
    // The single entry is from the synchronous first step; deactivation stopped the routine before
    // any frame could resume it.
    EXPECT_EQ(r2->steps.size(), 1u);
    // A routine cannot start on an inactive object.
    EXPECT_FALSE(r2->startRoutine(r2->frames(1)));
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenDone) {
    r->startRoutine(r->parent());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"child"}));
    frames(6);
    // The child's 0.1 s ends at frame 6 and the parent goes on in that same frame, not one later.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"child", "child done", "parent resumed@6"}));
}

TEST_F(RoutineTest, ARoutineThatWaitedAFrameThenAwaitsAChildWaitsForIt) {
    r->startRoutine(r->childAfterAFrame());
    frames(1);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"child"}));
    frames(6);
    // The child starts in frame 1 and takes six frames, so the parent resumes at 1 + 6 = 7.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"child", "child done", "parent resumed@7"}));
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutinesStartedAndStoppedByAnotherMidFrame) {
    r->startRoutine(r->startsAndStops());
    // Started second, so it comes after the starter in each frame's order and can be stopped
    // before its turn.
    r->victim = r->startRoutine(r->frames(10));
    frames(1);
    // f0 is the victim's first step and f1 that of the routine started in frame 1. A second f1
    // would mean the victim had still run. The two left are the starter and its new routine.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f0", "f1"}));
    EXPECT_EQ(scene.routines().count(), 2u);
    frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"f0", "f1", "starter end@2", "f2"}));
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, RepeatingTimerFiresAfterDelayThenEachPeriod) {
    ASSERT_TRUE(r->invokeRepeating("Tick", 1.0f, 0.25f));
    // The 1 s delay is 60 frames, so nothing may fire in the first 59.
    frames(59);
    EXPECT_EQ(r->ticks, 0);
    frames(1);
    EXPECT_EQ(r->steps.back(), "tick@60");
    frames(45);
    // 0.25 s = 15 frames exactly: frames 75, 90, 105.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"tick@60", "tick@75", "tick@90", "tick@105"}));
    EXPECT_TRUE(r->isInvoking("Tick"));
    r->cancelInvoke("Tick");
    EXPECT_FALSE(r->isInvoking("Tick"));
    frames(60);
    EXPECT_EQ(r->ticks, 4);
}

TEST_F(RoutineTest, TimersCountGameTimeAndDieWithOwner) {
    r->invokeRepeating("Tick", 0.5f, 0.5f);
    scene.time().timeScale = 0;
    frames(100);
    EXPECT_EQ(r->ticks, 0);
    scene.time().timeScale = 2;  // a frame step of 1/30 s of game time
    // 0.5 s at 1/30 s a frame is 15 frames, which gives exactly one tick. The 100 frames at scale
    // 0 counted for nothing.
    frames(15);
    EXPECT_EQ(r->ticks, 1);
    scene.time().timeScale = 1;
    // A name that is not registered is refused with a false result.
    EXPECT_FALSE(r->invokeRepeating("NoSuchMethod", 1, 1));
    scene.destroy(go);
    frames(1);
    EXPECT_EQ(scene.timers().count(), 0u);
}

TEST_F(RoutineTest, MemberTimerAndOneShot) {
    int before = r->ticks;
    r->invokeRepeating(&Runner::Tick, 0.1f, 0.1f, "member");
    r->invoke("Tick", 0.05f);
    frames(12);  // 0.2 s: one-shot at 0.05, member at 0.1 and 0.2
    EXPECT_EQ(r->ticks - before, 3);
    // Without a name it cancels the timers of the component altogether, including the one started
    // from a member pointer.
    r->cancelInvoke();
    frames(12);
    EXPECT_EQ(r->ticks - before, 3);
}

}  // namespace
}  // namespace wg
