#include "engine/ui/Gui.h"

namespace wg {

namespace {
std::vector<GuiLabel>& labels() {
    static std::vector<GuiLabel> l;
    return l;
}
}  // namespace

void Gui::label(const UiRect& rect, std::string text, float fontSize, Color color) {
    // A runaway onGui loop must not grow without bound between frames.
    if (labels().size() < 4096) labels().push_back({rect, std::move(text), fontSize, color});
}

std::vector<GuiLabel> Gui::take() {
    std::vector<GuiLabel> out;
    out.swap(labels());
    return out;
}

const std::vector<GuiLabel>& Gui::pending() { return labels(); }

namespace {
bool debugOverlayShown = false;
}  // namespace

bool Gui::debugOverlay() { return debugOverlayShown; }
void Gui::setDebugOverlay(bool shown) { debugOverlayShown = shown; }

}  // namespace wg
