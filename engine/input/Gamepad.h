// Gamepad: the game controller's state the game reads each frame — sticks and triggers as axes,
// buttons by name (SDL's game-controller names: "a", "b", "x", "y", "back", "start",
// "leftshoulder", "rightshoulder", "leftstick", "rightstick", "dpup", "dpdown", "dpleft",
// "dpright"; the triggers also read as buttons "lefttrigger" / "righttrigger" when pressed past
// half). Like Input, everything is injectable (the SDL backend, the console, tests) and published
// by Input::beginFrame, so a press between frames is "down" for exactly the next frame.
#pragma once

#include <string_view>

namespace wg {

class Gamepad {
public:
    // Axes "leftx", "lefty", "rightx", "righty" in -1..1 (y down, a small dead zone removed) and
    // "lefttrigger", "righttrigger" in 0..1. An unknown name reads 0.
    static float axis(std::string_view name);
    static bool button(std::string_view name);
    static bool buttonDown(std::string_view name);
    static bool buttonUp(std::string_view name);
    static bool connected();

    static void setAxis(std::string_view name, float value);
    static void setButton(std::string_view name, bool down);
    // Plugging in or pulling out; pulling out releases every button and centres the sticks.
    static void setConnected(bool connected);

    static bool knownAxis(std::string_view name);
    static bool knownButton(std::string_view name);

    static void beginFrame();
    static void reset();

    static constexpr float kDeadZone = 0.2f;
};

}  // namespace wg
