// FpsShow: the frame-rate readout in the top right corner. It counts frames against real time, so
// the figure stays honest under a changed time scale, and refreshes every `frequency` seconds of
// game time (so it holds still while the game is paused). Drawn while the F3 debug overlay is on.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class FpsShow : public wg::Component {
public:
    float frequency = 1;  // seconds of game time between refreshes
    std::string fps;      // the text drawn; empty until the first refresh

    void start() override;
    void onGui() override;

    // "FPS: n" for `frames` counted over `seconds` of real time, n rounded half to even; empty when
    // no real time passed (a stalled or paused clock must not print a division by zero).
    static std::string rateText(int frames, float seconds);

private:
    wg::Routine measure();
};
