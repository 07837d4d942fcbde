/*
 * Deals area damage on entry and then cools down. onTriggerEnter checks the gate, gathers targets
 * into colliders, damages them and calls AttackTrap, whose routine keeps both attackDelay and the
 * collider blocking until the wait is over.
 */
#include "game/traps/Trap1Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap1Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    // Off and on again: enemies already standing in the fresh trap count as entering it.
    TrapRules::switchOn(bc.get(), false);
    TrapRules::switchOn(bc.get(), true);
}

void Trap1Active::onTriggerEnter(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    TrapRules::burstQuery(transform(), colliders);
    for (wg::GameObject* enemy : TrapRules::distinctObjects(colliders)) TrapRules::damage(*enemy, damage);
    AttackTrap();
}

// Deals no damage itself: a direct call only plays the animation and runs the cooldown.
void Trap1Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap1Active::cycle() {
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    TrapRules::play(anim, "Attack");
    co_await wg::seconds(timerBetweenAttack);
    // Cleared before the collider comes back on, since an enemy still standing inside counts as
    // entering then and would be turned away by the flag.
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
    colliders.clear();
}

WG_REGISTER(Trap1Active) {
    type.field("anim", &Trap1Active::anim)
        .field("attackDelay", &Trap1Active::attackDelay)
        .field("bc", &Trap1Active::bc)
        .field("timerBetweenAttack", &Trap1Active::timerBetweenAttack)
        .field("damage", &Trap1Active::damage)
        .field("colliders", &Trap1Active::colliders)
        .field("pm", &Trap1Active::pm)
        .method("AttackTrap", &Trap1Active::AttackTrap);
}
