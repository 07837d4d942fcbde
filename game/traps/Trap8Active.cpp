/*
 * Answers an entering enemy with one burst and then a rest. The entry only triggers it: a separate
 * box query decides who is pushed and hurt, and AttackTrap then starts the cooling cycle.
 * attackDelay and the collider together keep the trap quiet until the cycle ends.
 */
#include "game/traps/Trap8Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap8Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    // Off and on again: enemies already standing in the fresh trap count as entering it.
    TrapRules::switchOn(bc.get(), false);
    TrapRules::switchOn(bc.get(), true);
    TrapRules::play(anim, "Start");
}

void Trap8Active::onTriggerEnter(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    TrapRules::burstQuery(transform(), colliders);
    // Without this step an enemy with two colliders in the box would be pushed twice and lose 20
    // instead of 10.
    for (wg::GameObject* enemy : TrapRules::distinctObjects(colliders)) {
        if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->WindSpell(gameObject(), false);
        TrapRules::damage(*enemy, kDamage);
    }
    AttackTrap();
}

void Trap8Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap8Active::cycle() {
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    TrapRules::play(anim, "Attack");
    co_await wg::seconds(timerBetweenAttack);
    // Cleared before the collider returns, so that an entry caused by switching it on is not
    // refused by onTriggerEnter.
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
    colliders.clear();
    TrapRules::play(anim, "Start");
}

WG_REGISTER(Trap8Active) {
    type.field("anim", &Trap8Active::anim)
        .field("attackDelay", &Trap8Active::attackDelay)
        .field("bc", &Trap8Active::bc)
        .field("timerBetweenAttack", &Trap8Active::timerBetweenAttack)
        .field("colliders", &Trap8Active::colliders)
        .field("pm", &Trap8Active::pm)
        .method("AttackTrap", &Trap8Active::AttackTrap);
}
