// Trap9Active: the arrow wall. An enemy stepping in starts the "Attack" animation, whose events
// fire the volley through Trap9Helper; the wall reloads for three seconds.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

class PlayerMotor;

class Trap9Active : public wg::Component {
public:
    static constexpr float kReload = 3;

    wg::Ref<wg::Animator> anim;
    bool attackDelay = false;
    wg::Ref<wg::BoxCollider> bc;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void onTriggerEnter(wg::Collider& other) override;

    // Starts the volley and reload cycle; ignored while one runs.
    void AttackTrap();

private:
    wg::Routine cycle();
};
