// ButtonIsPressed: the press state of the trap build button. A finger (or the console's pointer)
// pressing the button sets it, lifting clears it; the placement controller also clears it itself
// so that one press gives at most one refusal notice. It also follows the pressing pointer while
// it drags, because on a touch screen no mouse position follows the finger.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

class ButtonIsPressed : public wg::Component, public wg::PointerHandler {
public:
    bool buttonPressed = false;

    void onPointerDown(const wg::PointerEvent& e) override;
    void onDrag(const wg::PointerEvent& e) override;
    void onPointerUp(const wg::PointerEvent& e) override;

    // Screen pixels of the pointer that holds the button; the mouse position when no pointer
    // holds it (a press set from outside, as the console's `set` does).
    wg::Vec2 pointerPosition() const;

private:
    bool followingPointer_ = false;
    wg::Vec2 pointer_{0};
};
