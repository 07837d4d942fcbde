/*
 * Holds one process-wide focus flag in a function-local static, created true on first use.
 */
#include "engine/input/AppFocus.h"

namespace wg {

namespace {

bool& focusedFlag() {
    static bool focused = true;
    return focused;
}

}  // namespace

bool AppFocus::focused() { return focusedFlag(); }

void AppFocus::setFocused(bool focused) { focusedFlag() = focused; }

}  // namespace wg
