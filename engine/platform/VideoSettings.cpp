/*
 * Keeps the vsync choice and its change counter in one shared static state.
 */
#include "engine/platform/VideoSettings.h"

namespace wg {

namespace {

struct State {
    bool vsync = true;
    int revision = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool VideoSettings::vsync() { return state().vsync; }

void VideoSettings::setVsync(bool on) {
    // Repeating the current value must not raise the revision.
    if (state().vsync == on) return;
    state().vsync = on;
    ++state().revision;
}

int VideoSettings::revision() { return state().revision; }

}  // namespace wg
