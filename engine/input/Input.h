// Input: the process-wide keyboard, mouse and touch state the game reads each frame. Everything is
// injectable: the SDL backend, the console and tests feed the same calls. Injected changes are
// collected and published by beginFrame(), so a key pressed between frames is "down" for exactly
// the next frame, whoever pressed it. Keys are named in lower case ("a", "space", "left", "f3").
// Screen positions are pixels with the origin at the top left.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace wg {

class Input {
public:
    // --- reading (valid for the current frame) ---
    static bool getKey(std::string_view key);
    static bool getKeyDown(std::string_view key);
    static bool getKeyUp(std::string_view key);
    // "Horizontal" (A/D, left/right) and "Vertical" (S/W, down/up) in [-1, 1]. Raw jumps at once;
    // the smoothed value moves toward it at kAxisSensitivity per second and snaps through zero on reversal.
    static float getAxisRaw(std::string_view axis);
    static float getAxis(std::string_view axis);
    static Vec2 mousePosition();
    static bool getMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    // Fingers, and the held left mouse button as finger 0 when no finger is down.
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();

    // --- injecting ---
    static void setKey(std::string_view key, bool down);
    // Holds an axis at a value (the console's "axis" command) until set again; 0 releases it.
    static void setAxisOverride(std::string_view axis, float value);
    static void setMousePosition(Vec2 position);
    static void setMouseButton(int button, bool down);
    static void fingerDown(int fingerId, Vec2 position);
    static void fingerMove(int fingerId, Vec2 position);
    static void fingerUp(int fingerId, Vec2 position);

    // Publishes what was injected since the last call and advances smoothing by `dt` seconds.
    static void beginFrame(float dt);
    // Forgets every key, button, touch and override (tests, scene restarts).
    static void reset();

    // Sees each injection above as it is made (input recording); an empty function stops it. The
    // mouse's stand-in finger is not reported separately: it follows from the mouse events.
    static void setListener(std::function<void(const InputEvent&)> listener);

    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr int kMouseButtons = 3;
};

}  // namespace wg
