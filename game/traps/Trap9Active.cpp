/*
 * Turns an enemy's entry into one attack cycle, with the collider off and attackDelay set while
 * the "Attack" clip plays and the reload time of kReload seconds runs out.
 */
#include "game/traps/Trap9Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap9Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    TrapRules::play(anim, "Start");
}

void Trap9Active::onTriggerEnter(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    AttackTrap();
}

void Trap9Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap9Active::cycle() {
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    TrapRules::play(anim, "Attack");
    co_await wg::seconds(kReload);
    // The clip is changed back before the trap can fire again; otherwise "Start" could cut off the
    // "Attack" of a new cycle.
    TrapRules::play(anim, "Start");
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
}

WG_REGISTER(Trap9Active) {
    type.field("anim", &Trap9Active::anim)
        .field("attackDelay", &Trap9Active::attackDelay)
        .field("bc", &Trap9Active::bc)
        .field("pm", &Trap9Active::pm)
        .method("AttackTrap", &Trap9Active::AttackTrap);
}
