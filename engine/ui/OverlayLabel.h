// OverlayLabel: draws one immediate-mode overlay label each frame from onGui (debug readouts,
// the frame-rate label of test scenes). Position and size in screen pixels from the top left.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace wg {

class OverlayLabel : public Component {
public:
    std::string text;
    Vec2 position{10, 10};
    Vec2 size{600, 40};
    float fontSize = 22;
    Color color = Color::white();
    bool showFrameRate = false;  // appends the frames per second of game time

    void onGui() override;

private:
    float smoothedDt_ = 1.0f / 60.0f;
};

}  // namespace wg
