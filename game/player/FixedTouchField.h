// FixedTouchField: the screen area that turns the camera. While pressed it reports how far the
// pressing pointer moved this frame, in pixels with y pointing up (so a drag upwards is positive).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

class FixedTouchField : public wg::Component, public wg::PointerHandler {
public:
    wg::Vec2 TouchDist{0};
    wg::Vec2 PointerOld{0};
    int PointerId = 0;
    bool Pressed = false;

    void update() override;
    void onPointerDown(const wg::PointerEvent& e) override;
    void onPointerUp(const wg::PointerEvent& e) override;

private:
    void follow(wg::Vec2 position);
};
