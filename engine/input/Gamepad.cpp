/*
 * Turns raw controller reports into state the game can poll by name. Setters write axes straight
 * into the shared State, while button changes wait in `pending` until beginFrame copies them to
 * `now` and keeps the previous `now` in `before`. Button edges come from comparing those two
 * arrays, so beginFrame has to run once per frame. Names are resolved to table positions, and an
 * unknown name reads as zero or false and is ignored by the setters.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wg {

namespace {

constexpr std::array<std::string_view, 6> kAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, 17> kButtons = {"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright",
                                                       "lefttrigger",
                                                       "righttrigger"};
// Positions of the triggers in kAxes and kButtons; reordering either table means changing these
// too, or setAxis would treat a stick as a trigger.
constexpr int kLeftTrigger = 4, kRightTrigger = 5;
constexpr int kLeftTriggerButton = 15, kRightTriggerButton = 16;

struct State {
    std::array<float, kAxes.size()> axes{};
    std::array<bool, kButtons.size()> pending{}, now{}, before{};
    bool connected = false;
};

State& state() {
    static State s;
    return s;
}

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

float withoutDeadZone(float v) {
    const float a = std::fabs(v);
    if (a <= Gamepad::kDeadZone) return 0;
    // Rescaled so that just past the dead zone is a slow walk, not a jump to 20 %.
    return std::copysign((a - Gamepad::kDeadZone) / (1 - Gamepad::kDeadZone), v);
}

}  // namespace

bool Gamepad::knownAxis(std::string_view name) { return indexOf(kAxes, name) >= 0; }
bool Gamepad::knownButton(std::string_view name) { return indexOf(kButtons, name) >= 0; }

float Gamepad::axis(std::string_view name) {
    const int i = indexOf(kAxes, name);
    return i < 0 ? 0 : state().axes[static_cast<std::size_t>(i)];
}

bool Gamepad::button(std::string_view name) {
    const int i = indexOf(kButtons, name);
    return i >= 0 && state().now[static_cast<std::size_t>(i)];
}

bool Gamepad::buttonDown(std::string_view name) {
    const int i = indexOf(kButtons, name);
    return i >= 0 && state().now[static_cast<std::size_t>(i)] && !state().before[static_cast<std::size_t>(i)];
}

bool Gamepad::buttonUp(std::string_view name) {
    const int i = indexOf(kButtons, name);
    return i >= 0 && !state().now[static_cast<std::size_t>(i)] && state().before[static_cast<std::size_t>(i)];
}

bool Gamepad::connected() { return state().connected; }

void Gamepad::setAxis(std::string_view name, float value) {
    const int i = indexOf(kAxes, name);
    // NaN would pass through the clamp and stay in the state, so a non-finite value leaves the
    // last good one in place.
    if (i < 0 || !std::isfinite(value)) return;
    const bool trigger = i == kLeftTrigger || i == kRightTrigger;
    const float v = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    state().axes[static_cast<std::size_t>(i)] = trigger ? v : withoutDeadZone(v);
    if (trigger) state().pending[i == kLeftTrigger ? kLeftTriggerButton : kRightTriggerButton] = v > 0.5f;
}

void Gamepad::setButton(std::string_view name, bool down) {
    const int i = indexOf(kButtons, name);
    if (i >= 0) state().pending[static_cast<std::size_t>(i)] = down;
}

void Gamepad::setConnected(bool connected) {
    State& s = state();
    s.connected = connected;
    if (connected) return;
    // `now` is left alone, so buttons held at the moment of unplugging still give a buttonUp after
    // the next beginFrame.
    s.axes.fill(0);
    s.pending.fill(false);
}

void Gamepad::beginFrame() {
    State& s = state();
    // Must come before `now` is overwritten, or both arrays would match and no edge would ever
    // show.
    s.before = s.now;
    s.now = s.pending;
}

void Gamepad::reset() { state() = State{}; }

}  // namespace wg
