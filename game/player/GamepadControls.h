// GamepadControls: plays a level with a game controller. The left stick runs (through the same
// axes the keyboard drives, so recordings see it), the right stick turns and tilts the camera, and
// each mapped button presses its HUD widget as a finger would (action, jump, pickaxe, hand, start
// wave, the trap carousel's steps, the build button). Out of play — paused, hero down, round over
// — it leaves the controller to the menu focus.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class PlayerMotor;

class GamepadControls : public wg::Component {
public:
    std::vector<std::string> buttonNames;
    std::vector<wg::Ref<wg::GameObject>> buttonTargets;  // the widget each button presses
    float turnSpeed = 0;                                 // camera angle per second at full right stick
    float tiltSpeed = 0;                                 // camera distance per second at full right stick
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void update() override;

private:
    void run();
    void turnCamera();
    void pressButtons();
    void releaseAll();

    float sentH_ = 0, sentV_ = 0;
    std::vector<bool> held_;
};
