// EventSystem: routes pointer presses, drags and releases to UI widgets (see PointerHandler). The
// SDL backend feeds it from mouse and finger events, the console and tests call it directly.
// Pointer positions are screen pixels (y down). Safe to call between frames or inside one.
#pragma once

#include "engine/core/Math.h"

namespace wg {

class GameObject;
class Scene;

class EventSystem {
public:
    static void pointerDown(Scene& scene, int pointerId, Vec2 position);
    static void pointerMove(Scene& scene, int pointerId, Vec2 position);
    static void pointerUp(Scene& scene, int pointerId, Vec2 position);

    // A press or release aimed at one widget (at its centre), whatever lies above it.
    static void press(GameObject& widget, bool down, int pointerId = 0);

    // The topmost object under a screen point that takes pointer events, or null.
    static GameObject* hitTest(const Scene& scene, Vec2 position);
    // True while the pointer is pressed on some widget (the game skips world touches then).
    static bool isPointerOverWidget(const Scene& scene, Vec2 position) { return hitTest(scene, position) != nullptr; }
    static bool pointerCaptured(int pointerId);
    // Drops every pointer capture (scene loads).
    static void reset();
};

}  // namespace wg
