/*
 * Catches one enemy per cycle and damages it at each tick until bearInTrap becomes empty.
 * onContact picks bite or hold and must store the enemy before AttackTrap, because the routine
 * reads bearInTrap at once to decide whether to go on. onDestroy undoes a hold that is still
 * active.
 */
#include "game/traps/Trap3Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap3Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    TrapRules::play(anim, "Start");
}

void Trap3Active::onContact(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    wg::GameObject* enemy = other.gameObject();
    ZombieMotor* zm = enemy->getComponent<ZombieMotor>();
    // Without a ZombieMotor there is nothing to hold, and the trap stays armed.
    if (!zm) return;
    if (zm->boss) {
        // bearInTrap stays empty here, so the cycle lasts a single tick and the trap re-arms after
        // 1 s.
        TrapRules::damage(*enemy, kBossBite);
    } else {
        zm->BearTrap(gameObject());
        bearInTrap = enemy;
    }
    AttackTrap();
}

void Trap3Active::onDestroy() { releaseHeld(); }

void Trap3Active::releaseHeld() {
    wg::GameObject* enemy = bearInTrap.get();
    ZombieMotor* zm = enemy ? enemy->getComponent<ZombieMotor>() : nullptr;
    // A dying enemy is left alone, so its agent is not switched back on.
    if (!zm || zm->dieBool) return;
    zm->bearTrap = false;
    if (zm->_agent) zm->_agent->setEnabled(true);
}

void Trap3Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap3Active::cycle() {
    TrapRules::play(anim, "Attack");
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    // The held enemy is looked at before each wait: the trap lets go one tick after it is gone.
    for (;;) {
        const bool held = static_cast<bool>(bearInTrap);
        co_await wg::seconds(kHoldTick);
        if (!held) break;
        // The first damage comes 1 s after the catch. The reference is read again after the wait
        // because the enemy may have vanished meanwhile.
        if (wg::GameObject* enemy = bearInTrap.get()) TrapRules::damage(*enemy, kHoldDamage);
    }
    TrapRules::play(anim, "Start");
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
}

WG_REGISTER(Trap3Active) {
    type.field("anim", &Trap3Active::anim)
        .field("attackDelay", &Trap3Active::attackDelay)
        .field("bc", &Trap3Active::bc)
        .field("pm", &Trap3Active::pm)
        .field("bearInTrap", &Trap3Active::bearInTrap)
        .method("AttackTrap", &Trap3Active::AttackTrap);
}
