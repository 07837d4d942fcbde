// Gui: immediate-mode overlay labels for onGui. Each call adds a label for the frame being drawn;
// the renderer draws and forgets them after the canvases. Rectangles are screen pixels (y down).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiRect.h"

namespace wg {

struct GuiLabel {
    UiRect rect;
    std::string text;
    float fontSize = 20;
    Color color = Color::white();
};

class Gui {
public:
    static void label(const UiRect& rect, std::string text, float fontSize = 20, Color color = Color::white());
    static void label(float x, float y, float width, float height, std::string text) {
        label(UiRect{Vec2(x, y), Vec2(x + width, y + height)}, std::move(text));
    }
    // The labels added since the last call (the renderer's side).
    static std::vector<GuiLabel> take();
    static const std::vector<GuiLabel>& pending();

    // The F3 debug overlay is showing: developer readouts (the frame rate) draw only then.
    static bool debugOverlay();
    static void setDebugOverlay(bool shown);
};

}  // namespace wg
