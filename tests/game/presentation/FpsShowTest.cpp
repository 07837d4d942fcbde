/*
 * Checks how the frame rate is computed, when the readout changes and where it is drawn. The
 * rounding is tested on the static rateText alone; the other tests run a Readout, a scene with one
 * FpsShow that advances by a fixed step, so the measured rate is known in advance. The debug
 * overlay is a global switch, and drawing happens only when runGui is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"
#include "game/presentation/FpsShow.h"

namespace {

TEST(FpsShow, RateTextRoundsHalvesToEvenAndSkipsAStoppedClock) {
    struct Case {
        int frames;
        float seconds;
        const char* text;
    };
    // 60 frames in 1e-30 s give a rate that is still finite but far too large for an integer, so
    // it yields an empty text just as zero and negative times do.
    const Case cases[] = {
        {60, 1.0f, "FPS: 60"},  {60, 0.99f, "FPS: 61"},  // 60.6
        {121, 2.0f, "FPS: 60"},                          // 60.5: the even neighbour
        {123, 2.0f, "FPS: 62"},                          // 61.5
        {1, 3.0f, "FPS: 0"},    {60, 0.0f, ""},         {60, -0.5f, ""}, {60, 1e-30f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FpsShow::rateText(c.frames, c.seconds), c.text) << c.frames << " / " << c.seconds;
}

struct Readout {
    // The frequency is the length of the measuring window in seconds. It is set before the first
    // frame runs, so it already holds for the first window.
    explicit Readout(float frameStep, float frequency = 1) : step(frameStep) {
        fps = scene.createObject("Fps")->addComponent<FpsShow>();
        fps->frequency = frequency;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(step);
    }
    float step;
    wg::Scene scene;
    FpsShow* fps = nullptr;
};

TEST(FpsShow, CountsFramesOverRealTimeAndWaitsInGameTime) {
    Readout r(1.0f / 60.0f);
    r.frames(60);
    EXPECT_EQ(r.fps->fps, "");  // the first second is not over yet
    EXPECT_EQ(r.scene.time().targetFrameRate, 400);
    // The first frame only starts the wait, so the window of 60 frames closes on the 61st.
    r.frames(1);
    EXPECT_EQ(r.fps->fps, "FPS: 60");

    // Paused: the real clock runs on, the readout holds still.
    r.scene.time().timeScale = 0;
    // More than three seconds of real time, enough for several windows if the wait were not in
    // game time.
    r.frames(200);
    EXPECT_EQ(r.fps->fps, "FPS: 60");
}

TEST(FpsShow, SixtyFramesInNinetyNineHundredthsReadSixtyOne) {
    // Step and window shrink together, so there are still 60 frames in the window: 60 / 0.99 =
    // 60.6, shown as 61.
    Readout r(0.99f / 60.0f, 0.99f);
    r.frames(61);
    EXPECT_EQ(r.fps->fps, "FPS: 61");
}

TEST(FpsShow, DrawsInTheTopRightWhileTheDebugOverlayIsOn) {
    Readout r(1.0f / 60.0f);
    r.frames(61);
    // Empties the label list, so what is taken next was drawn by the following runGui call.
    wg::Gui::take();
    r.scene.runGui();
    EXPECT_TRUE(wg::Gui::take().empty());

    wg::Gui::setDebugOverlay(true);
    r.scene.runGui();
    const auto labels = wg::Gui::take();
    // Switched off before the ASSERT, since a failure there leaves the test at once and the
    // overlay would stay on for others.
    wg::Gui::setDebugOverlay(false);
    ASSERT_EQ(labels.size(), 1u);
    const float w = static_cast<float>(wg::Screen::width());
    EXPECT_EQ(labels[0].text, "FPS: 60");
    EXPECT_FLOAT_EQ(labels[0].rect.min.x, w - 100);
    EXPECT_FLOAT_EQ(labels[0].rect.min.y, 10);
    // The rectangle is 150 wide and starts 100 from the right edge, so its last 50 units lie
    // beyond the screen.
    EXPECT_FLOAT_EQ(labels[0].rect.max.x, w + 50);
    EXPECT_FLOAT_EQ(labels[0].rect.max.y, 30);
}

}  // namespace
