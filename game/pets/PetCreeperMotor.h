// PetCreeperMotor: the exploding pet. Follows the hero through a pause (10 s at the start, 20 s
// after each blast), then hunts the hero's current target; touching an enemy while hunting starts
// "Attack", whose animation calls AttackTrap (the blast) and RespawnCreeper (back beside the hero).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Component.h"

class PlayerMotor;

class PetCreeperMotor : public wg::Component {
public:
    wg::Ref<wg::NavAgent> _agent;
    wg::Ref<wg::GameObject> target;
    wg::Ref<wg::GameObject> currentTarget;
    float speed = 0;
    wg::Ref<wg::Animator> _animator;
    float startTimer = kFirstPause;
    bool agressiveMode = false;
    wg::Ref<PlayerMotor> pm;

    static constexpr float kFirstPause = 10;
    static constexpr float kPauseAfterBlast = 20;
    static constexpr float kBlastRadius = 6;

    void start() override;
    void update() override;
    void onTriggerEnter(wg::Collider& other) override;

    void AttackTrap();
    void RespawnCreeper();

private:
    void followHero(wg::NavAgent& agent, wg::GameObject& hero);
};
