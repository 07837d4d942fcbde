// FramePacer: holds a windowed run to a target frame rate (the scene's Time::targetFrameRate) by
// waiting out what is left of each frame's share of a second. A target of 0 or less means "as fast
// as the display allows". A frame that ran late is not made up for by short ones after it.
#pragma once

#include <chrono>

namespace wg {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to wait at `now` so that frames start 1 / targetFrameRate s apart; zero for no cap.
    Clock::duration waitFor(int targetFrameRate, Clock::time_point now) const;
    // Marks a frame as begun at `now` (after the wait).
    void frameBegan(Clock::time_point now) { last_ = now; }
    // Waits as asked, then marks the frame.
    void pace(int targetFrameRate);

private:
    Clock::time_point last_{};
};

}  // namespace wg
