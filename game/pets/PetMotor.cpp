/*
 * Looks up the hero, the agent and the animator once, then sends the agent to the hero's current
 * position every frame. When the hero is gone or the agent is missing or disabled, a frame changes
 * nothing, so "Run" keeps its last value.
 */
#include "game/pets/PetMotor.h"

#include <glm/geometric.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void PetMotor::start() {
    target = scene().findWithTag("Player");
    _agent = getComponent<wg::NavAgent>();
    _animator = gameObject()->getComponentInChildren<wg::Animator>(true);
    // Copied once, so a later change to speed does not reach the agent.
    if (_agent) _agent->speed = speed;
}

void PetMotor::update() {
    const wg::GameObject* hero = target.get();
    wg::NavAgent* agent = _agent.get();
    if (!hero || !agent || !agent->enabled()) return;
    const wg::Vec3 heroAt = hero->transform().position();
    agent->setDestination(heroAt);
    if (_animator) _animator->setBool("Run", glm::distance(transform().position(), heroAt) > agent->stoppingDistance);
}

WG_REGISTER(PetMotor) {
    type.field("_agent", &PetMotor::_agent)
        .field("target", &PetMotor::target)
        .field("speed", &PetMotor::speed)
        .field("_animator", &PetMotor::_animator);
}
