/*
 * Drives a pet that follows the hero during a pause, then chases the object the hero's PlayerMotor
 * holds in followGO. startTimer decides between the two. Touching an enemy while aggressive starts
 * the attack animation; AttackTrap does the harm, and RespawnCreeper brings the pet back to the
 * hero and starts the pause again. These last two are registered by name and no other method here
 * calls them.
 */
#include "game/pets/PetCreeperMotor.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/pets/PetController.h"
#include "game/player/PlayerMotor.h"

void PetCreeperMotor::start() {
    target = scene().findWithTag("Player");
    pm = target ? target->getComponent<PlayerMotor>() : nullptr;
    _agent = getComponent<wg::NavAgent>();
    _animator = gameObject()->getComponentInChildren<wg::Animator>(true);
    if (_agent) _agent->speed = speed;
}

// The timer counts down even while the agent is disabled or the hero is missing. followGO is read
// afresh each frame, so a new prey is picked up at once, and losing it sends the pet back to the
// hero.
void PetCreeperMotor::update() {
    startTimer -= time().deltaTime;
    agressiveMode = startTimer <= 0;
    wg::GameObject* hero = target.get();
    wg::NavAgent* agent = _agent.get();
    if (!hero || !agent || !agent->enabled()) return;
    const wg::GameObject* prey = pm ? pm->followGO.get() : nullptr;
    if (!agressiveMode || !prey) return followHero(*agent, *hero);
    agent->setDestination(prey->transform().position());
    if (_animator) _animator->setBool("Run", true);
}

// Run goes off once the pet is within stopping distance: with a distance of 2 it runs at 3 and
// stands at exactly 2.
void PetCreeperMotor::followHero(wg::NavAgent& agent, wg::GameObject& hero) {
    currentTarget = &hero;
    const wg::Vec3 heroAt = hero.transform().position();
    agent.setDestination(heroAt);
    if (_animator) _animator->setBool("Run", glm::distance(transform().position(), heroAt) > agent.stoppingDistance);
}

// Enter only: an enemy already touching the pet when its pause ends waits for a new contact.
void PetCreeperMotor::onTriggerEnter(wg::Collider& other) {
    // Contacts during the pause are ignored. This just sets the animation flag; no enemy is hurt
    // until AttackTrap runs.
    if (!agressiveMode || !other.compareTag("Enemy")) return;
    if (_animator) _animator->setBool("Attack", true);
}

// The list is complete before the first DieDieZone call, so what that call does to an enemy cannot
// disturb the search. Tagged objects without a ZombieMotor are passed over.
void PetCreeperMotor::AttackTrap() {
    std::vector<wg::GameObject*> enemies;
    for (wg::Collider* c : scene().system<wg::PhysicsWorld>().overlapSphere(transform().position(), kBlastRadius)) {
        wg::GameObject* enemy = c->gameObject();
        // An enemy with several colliders (a boss) is still hit once.
        if (c->compareTag("Enemy") && std::find(enemies.begin(), enemies.end(), enemy) == enemies.end())
            enemies.push_back(enemy);
    }
    for (wg::GameObject* enemy : enemies)
        if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->DieDieZone();
}

void PetCreeperMotor::RespawnCreeper() {
    if (const wg::GameObject* hero = target.get()) {
        // An enabled agent owns the position and would pull the pet back to where it blew up.
        wg::NavAgent* agent = _agent.get();
        // Remembers whether the agent was on, so one that was switched off elsewhere is not
        // switched on by the move.
        const bool walking = agent && agent->enabled();
        if (walking) agent->setEnabled(false);
        transform().setPosition(hero->transform().position() + wg::Vec3(PetController::kBesideHero, 0, 0));
        if (walking) agent->setEnabled(true);
    }
    // This and the new pause apply even when there is no hero to return to; the pet then stays
    // where it is.
    if (_animator) _animator->rebind();
    startTimer = kPauseAfterBlast;
    // Calm at once: a contact before the next frame's timer update must not start another blast.
    agressiveMode = false;
}

WG_REGISTER(PetCreeperMotor) {
    type.field("_agent", &PetCreeperMotor::_agent)
        .field("target", &PetCreeperMotor::target)
        .field("currentTarget", &PetCreeperMotor::currentTarget)
        .field("speed", &PetCreeperMotor::speed)
        .field("_animator", &PetCreeperMotor::_animator)
        .field("startTimer", &PetCreeperMotor::startTimer)
        .field("agressiveMode", &PetCreeperMotor::agressiveMode)
        .field("pm", &PetCreeperMotor::pm)
        .method("AttackTrap", &PetCreeperMotor::AttackTrap)
        .method("RespawnCreeper", &PetCreeperMotor::RespawnCreeper);
}
