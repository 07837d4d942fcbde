#include "engine/platform/HeadlessBackend.h"

namespace wg {

// Nothing outside the process can ask a headless run to stop; quitting is the App's business.
bool HeadlessBackend::pollEvents(Scene&) { return true; }

void HeadlessBackend::render(Scene&) {}

}  // namespace wg
