/*
 * Sleeps until one frame period has passed since the last frame began; waitFor only computes the
 * wait, pace sleeps and records the start.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace wg {

FramePacer::Clock::duration FramePacer::waitFor(int targetFrameRate, Clock::time_point now) const {
    // A last_ still at its default means no frame has begun, so the first starts at once.
    if (targetFrameRate <= 0 || last_ == Clock::time_point{}) return Clock::duration::zero();
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    const auto due = last_ + period;
    return due > now ? due - now : Clock::duration::zero();
}

void FramePacer::pace(int targetFrameRate) {
    const auto wait = waitFor(targetFrameRate, Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
    frameBegan(Clock::now());
}

}  // namespace wg
