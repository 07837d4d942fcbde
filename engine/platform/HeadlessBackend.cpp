#include "engine/platform/HeadlessBackend.h"

#include "engine/input/Input.h"

namespace wg {

// Nothing outside the process can ask a headless run to stop; quitting is the App's business.
// Input injected by the console since the last frame becomes this frame's input.
bool HeadlessBackend::pollEvents(Scene&) {
    Input::beginFrame(frameStep_);
    return true;
}

void HeadlessBackend::render(Scene&) {}

}  // namespace wg
