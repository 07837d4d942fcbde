/*
 * Queues its text through Gui::label on each onGui call, with a smoothed frame rate added on
 * request.
 */
#include "engine/ui/OverlayLabel.h"

#include <cstdio>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Gui.h"

namespace wg {

WG_REGISTER(OverlayLabel) {
    type.field("text", &OverlayLabel::text)
        .field("position", &OverlayLabel::position)
        .field("size", &OverlayLabel::size)
        .field("fontSize", &OverlayLabel::fontSize)
        .field("color", &OverlayLabel::color)
        .field("showFrameRate", &OverlayLabel::showFrameRate);
}

void OverlayLabel::onGui() {
    std::string line = text;
    if (showFrameRate) {
        const float dt = time().unscaledDeltaTime;
        // Moves a tenth of the way to each new frame time: from 0.0167, a 0.0267 s frame gives
        // 0.0177, about 57 fps. Skipping zero keeps the average positive for the division.
        if (dt > 0) smoothedDt_ += (dt - smoothedDt_) * 0.1f;
        char fps[32];
        std::snprintf(fps, sizeof fps, "  %.0f fps", static_cast<double>(1.0f / smoothedDt_));
        line += fps;
    }
    Gui::label(UiRect{position, position + size}, line, fontSize, color);
}

}  // namespace wg
