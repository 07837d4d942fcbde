/*
 * Delivers an InputEvent to the Input state first and then, where it concerns widgets, to the UI's
 * EventSystem. Everything passes through apply(); the shorthands just build an event and hand it
 * over, so synthetic and replayed input take the same path.
 */
#include "engine/platform/InputRouter.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace wg {

// Finger ids are used directly as pointer ids, and the left mouse button is pointer 0, so finger 0
// and the mouse share a pointer in the UI.
void InputRouter::apply(Scene& scene, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Key:
            Input::setKey(e.name, e.down);
            break;
        case Kind::Axis:
            Input::setAxisOverride(e.name, e.value);
            break;
        case Kind::MousePosition:
            Input::setMousePosition(e.position);
            // A drag (the left button held): the window backend moves the pressed widget the same way.
            if (e.down) EventSystem::pointerMove(scene, 0, e.position);
            break;
        case Kind::MouseButton:
            Input::setMousePosition(e.position);
            Input::setMouseButton(e.id, e.down);
            // Other buttons change the Input state but do not press widgets.
            if (e.id == 0) {
                if (e.down)
                    EventSystem::pointerDown(scene, 0, e.position);
                else
                    EventSystem::pointerUp(scene, 0, e.position);
            }
            break;
        case Kind::FingerDown:
            Input::fingerDown(e.id, e.position);
            EventSystem::pointerDown(scene, e.id, e.position);
            break;
        case Kind::FingerMove:
            Input::fingerMove(e.id, e.position);
            EventSystem::pointerMove(scene, e.id, e.position);
            break;
        case Kind::FingerUp:
            Input::fingerUp(e.id, e.position);
            EventSystem::pointerUp(scene, e.id, e.position);
            break;
    }
}

namespace {

// The id keeps InputEvent's default, and a press built here reaches the UI when that default is 0.
InputEvent mouse(InputEvent::Kind kind, Vec2 at, bool down) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    e.down = down;
    return e;
}

}  // namespace

void InputRouter::pointerDown(Scene& scene, Vec2 at) { apply(scene, mouse(InputEvent::Kind::MouseButton, at, true)); }
// Passes true for `down`, so the move counts as a drag and reaches the UI.
void InputRouter::pointerMove(Scene& scene, Vec2 at) { apply(scene, mouse(InputEvent::Kind::MousePosition, at, true)); }
void InputRouter::pointerUp(Scene& scene, Vec2 at) { apply(scene, mouse(InputEvent::Kind::MouseButton, at, false)); }

void InputRouter::axis(Scene& scene, const char* name, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.name = name;
    e.value = value;
    apply(scene, e);
}

// The name is passed on unchanged, whereas the console's key command lower-cases it first, so
// callers must spell it the way Input expects.
void InputRouter::key(Scene& scene, const char* name, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.name = name;
    e.down = down;
    apply(scene, e);
}

}  // namespace wg
