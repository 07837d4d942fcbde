// InputRouter: hands one input event to the input state and, for presses, drags and releases of the
// left mouse button or a finger, to the UI's event system — the same two steps the window backend
// takes for a real event. Replays and the bot go through it so they press widgets as a person would.
#pragma once

#include "engine/input/InputEvent.h"

namespace wg {

class Scene;

class InputRouter {
public:
    static void apply(Scene& scene, const InputEvent& event);

    // Shorthands for the events a player's hand makes.
    static void pointerDown(Scene& scene, Vec2 at);
    static void pointerMove(Scene& scene, Vec2 at);
    static void pointerUp(Scene& scene, Vec2 at);
    static void axis(Scene& scene, const char* name, float value);
    static void key(Scene& scene, const char* name, bool down);
};

}  // namespace wg
