// PetMotor: a follower pet. Walks after the hero on its navigation agent and shows "Run" while it
// is farther from the hero than the agent's stopping distance.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Component.h"

class PetMotor : public wg::Component {
public:
    wg::Ref<wg::NavAgent> _agent;
    wg::Ref<wg::GameObject> target;
    float speed = 0;
    wg::Ref<wg::Animator> _animator;

    void start() override;
    void update() override;
};
