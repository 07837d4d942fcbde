// ButtonIsPressed: the press state of the trap build button. A finger (or the console's pointer)
// pressing the button sets it, lifting clears it; the placement controller also clears it itself
// so that one press gives at most one refusal notice.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

class ButtonIsPressed : public wg::Component, public wg::PointerHandler {
public:
    bool buttonPressed = false;

    void onPointerDown(const wg::PointerEvent& e) override;
    void onPointerUp(const wg::PointerEvent& e) override;
};
