// FloatingJoystick: a thumb stick that appears where the finger lands inside its own rectangle
// (the touch area) and reports the drag from that point as horizontal and vertical values in
// [-1, 1] (full deflection at `radius` canvas units; up is positive). `background` and `handle`,
// if set, are moved to show the stick and hidden while it is idle.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace wg {

class RectTransform;

class FloatingJoystick : public Component, public PointerHandler {
public:
    float radius = 110;     // canvas units
    float deadZone = 0.05f;  // fraction of the radius that reads as zero
    Ref<GameObject> background;
    Ref<GameObject> handle;

    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    Vec2 direction() const { return input_; }
    bool held() const { return held_; }

    void start() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void showAt(Vec2 canvasPoint);
    void hide();
    void moveHandle();

    Vec2 origin_{0};  // canvas units, where the finger landed
    Vec2 input_{0};
    bool held_ = false;
};

}  // namespace wg
