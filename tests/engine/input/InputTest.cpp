/*
 * Checks how raw key, mouse and finger events become the state a game reads each frame. Events are
 * only recorded when they arrive, and Input::beginFrame publishes them, so the tests alternate
 * between setting events and calling frame(). Its time step matters only where an axis is
 * smoothed.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace wg {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input's state is static and shared by the whole process, so it is cleared on both sides of
    // each test.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    static void frame(float dt = 1.0f / 60.0f) { Input::beginFrame(dt); }
};

TEST_F(InputTest, KeyDownIsAnEdgeOfExactlyOneFrame) {
    Input::setKey("space", true);
    EXPECT_FALSE(Input::getKeyDown("space")) << "published only when the next frame begins";
    frame();
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKey("space"));
    frame();
    EXPECT_FALSE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKey("space"));
    Input::setKey("space", false);
    frame();
    EXPECT_TRUE(Input::getKeyUp("space"));
    EXPECT_FALSE(Input::getKey("space"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("space"));
}

TEST_F(InputTest, TapBetweenFramesStillCountsOnce) {
    // Both events arrive before any frame sees the key. The press is still shown for one full
    // frame, with getKey true although the key is already up, and the release follows a frame
    // later.
    Input::setKey("space", true);
    Input::setKey("space", false);
    frame();
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKey("space"));
    frame();
    EXPECT_FALSE(Input::getKeyDown("space"));
    EXPECT_FALSE(Input::getKey("space"));
}

TEST_F(InputTest, RawAxisJumpsAndSmoothedAxisRamps) {
    Input::setKey("d", true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-5f);  // 3 units per second
    // At 0.3 per frame, five more would reach 1.8, so this also checks that the axis stops at 1.
    for (int i = 0; i < 5; ++i) frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);

    // Reversing snaps through zero instead of gliding back across it.
    Input::setKey("d", false);
    Input::setKey("left", true);
    // Gliding back from 1 would give 0.7 after this frame. Starting again from zero gives -0.3.
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.3f, 1e-5f);

    Input::setKey("a", true);  // both keys of one direction: still one unit
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1);
}

TEST_F(InputTest, AxisKeysAndOverride) {
    struct Case {
        const char* key;
        const char* axis;
        float value;
    } cases[] = {{"w", "Vertical", 1}, {"up", "Vertical", 1}, {"s", "Vertical", -1}, {"down", "Vertical", -1},
                 {"a", "Horizontal", -1}, {"right", "Horizontal", 1}};
    for (const Case& c : cases) {
        // Without this, keys from earlier cases would stay down, and "w" with "s" would pull the
        // same axis both ways.
        Input::reset();
        Input::setKey(c.key, true);
        frame();
        EXPECT_FLOAT_EQ(Input::getAxisRaw(c.axis), c.value) << c.key;
    }
    Input::reset();
    // Half a unit is a value that none of the raw key readings above produce, so it must come from
    // the override.
    Input::setAxisOverride("Vertical", 0.5f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.5f);
    Input::setAxisOverride("Vertical", 0);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0);
}

TEST_F(InputTest, MouseActsAsTouchZeroThroughItsPhases) {
    // Set before the button so that the touch starts here. The later move then gives a delta of
    // 110 - 100 = 10 and 190 - 200 = -10.
    Input::setMousePosition({100, 200});
    Input::setMouseButton(0, true);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    Input::setMousePosition({110, 190});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(10, -10));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

    // The touch is still listed in the frame that reports its end and disappears only in the one
    // after, so callers get to see Ended.
    Input::setMouseButton(0, false);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerDownAndUpBetweenFramesIsSeenBeganThenEnded) {
    // A touch has one phase per frame, so the end is held back until the second frame and the
    // short tap is not lost.
    Input::fingerDown(3, {5, 5});
    Input::fingerUp(3, {5, 5});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(5).fingerId, 0) << "out of range reads as an empty touch";
}

}  // namespace
}  // namespace wg
