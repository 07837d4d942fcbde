#include "game/player/GamepadControls.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/GamepadMenuFocus.h"
#include "game/player/PlayerMotor.h"

namespace {

// The camera distance the hero's own drag keeps to (PlayerMotor's touch zoom).
constexpr float kNearest = 1, kFarthest = 7;

}  // namespace

void GamepadControls::start() {
    if (!pm) pm = scene().findComponentWithTag<PlayerMotor>("Player");
    held_.assign(buttonNames.size(), false);
}

void GamepadControls::update() {
    if (!wg::Gamepad::connected() || GamepadMenuFocus::menuMode(scene())) {
        releaseAll();
        return;
    }
    run();
    turnCamera();
    pressButtons();
}

void GamepadControls::run() {
    // Sent only on change: the keyboard and the console share these axes, and a recording stays
    // the same whether or not a controller is plugged in but idle.
    const float h = wg::Gamepad::axis("leftx"), v = -wg::Gamepad::axis("lefty");
    if (h != sentH_) wg::Input::setAxisOverride("Horizontal", sentH_ = h);
    if (v != sentV_) wg::Input::setAxisOverride("Vertical", sentV_ = v);
}

void GamepadControls::turnCamera() {
    if (!pm) return;
    const float dt = time().deltaTime;
    pm->CameraAngle += wg::Gamepad::axis("rightx") * turnSpeed * dt;
    pm->z = std::clamp(pm->z + wg::Gamepad::axis("righty") * tiltSpeed * dt, kNearest, kFarthest);
}

void GamepadControls::pressButtons() {
    const std::size_t n = std::min(buttonNames.size(), buttonTargets.size());
    held_.resize(buttonNames.size(), false);
    for (std::size_t i = 0; i < n; ++i) {
        wg::GameObject* target = buttonTargets[i].get();
        const bool down = wg::Gamepad::button(buttonNames[i]);
        if (down == held_[i]) continue;
        // A widget that is not shown (the hand button away from a chest) takes no press.
        if (down && (!target || !target->activeInHierarchy())) continue;
        held_[i] = down;
        if (target) wg::EventSystem::press(*target, down);
    }
}

void GamepadControls::releaseAll() {
    if (sentH_ != 0) wg::Input::setAxisOverride("Horizontal", sentH_ = 0);
    if (sentV_ != 0) wg::Input::setAxisOverride("Vertical", sentV_ = 0);
    for (std::size_t i = 0; i < held_.size() && i < buttonTargets.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        if (wg::GameObject* target = buttonTargets[i].get()) wg::EventSystem::press(*target, false);
    }
}

WG_REGISTER(GamepadControls) {
    type.field("buttonNames", &GamepadControls::buttonNames)
        .field("buttonTargets", &GamepadControls::buttonTargets)
        .field("turnSpeed", &GamepadControls::turnSpeed)
        .field("tiltSpeed", &GamepadControls::tiltSpeed)
        .field("pm", &GamepadControls::pm);
}
