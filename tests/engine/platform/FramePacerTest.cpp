// The frame cap's pacing: frames start 1 / cap seconds apart, no cap never waits, and a late
// frame is not followed by a wait.
#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace wg {

TEST(FramePacer, WaitsOutTheRestOfEachFramesShare) {
    using namespace std::chrono;
    using Clock = FramePacer::Clock;
    const Clock::time_point t0 = Clock::time_point{} + seconds(100);
    struct Case {
        int cap;
        milliseconds sinceLastFrame;
        double expectedWaitMs;
    };
    for (const Case c : {Case{30, milliseconds(10), 23.333}, Case{60, milliseconds(10), 6.667},
                         Case{60, milliseconds(40), 0}, Case{0, milliseconds(1), 0}, Case{-1, milliseconds(1), 0}}) {
        SCOPED_TRACE(c.cap);
        FramePacer pacer;
        EXPECT_EQ(pacer.waitFor(c.cap, t0), Clock::duration::zero()) << "the first frame never waits";
        pacer.frameBegan(t0);
        const double waited = duration<double, std::milli>(pacer.waitFor(c.cap, t0 + c.sinceLastFrame)).count();
        EXPECT_NEAR(waited, c.expectedWaitMs, 0.01);
    }
}

}  // namespace wg
