/*
 * Applies FreezTrapVoid to the enemies around the trap when one enters, then runs a two-stage
 * cooldown. The entry handler does the freezing before AttackTrap starts the routine; attackDelay
 * and the disabled collider block new entries until both waits have passed.
 */
#include "game/traps/Trap2Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap2Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    bc = getComponent<wg::BoxCollider>();
    TrapRules::play(anim, "Start");
}

void Trap2Active::onTriggerEnter(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    TrapRules::burstQuery(transform(), colliders);
    // Targets without a ZombieMotor are passed over; this trap deals no damage of its own.
    for (wg::GameObject* enemy : TrapRules::distinctObjects(colliders))
        if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->FreezTrapVoid();
    AttackTrap();
}

void Trap2Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap2Active::cycle() {
    TrapRules::switchOn(bc.get(), false);
    attackDelay = true;
    TrapRules::play(anim, "Attack");
    co_await wg::seconds(timerBetweenAttack);
    // The armed pose returns before the trap is live: with the default 3 s it shows at 3 s, and
    // the trap can fire at 4 s.
    TrapRules::play(anim, "Start");
    co_await wg::seconds(kRearmShowing);
    attackDelay = false;
    TrapRules::switchOn(bc.get(), true);
    colliders.clear();
}

WG_REGISTER(Trap2Active) {
    type.field("anim", &Trap2Active::anim)
        .field("attackDelay", &Trap2Active::attackDelay)
        .field("bc", &Trap2Active::bc)
        .field("timerBetweenAttack", &Trap2Active::timerBetweenAttack)
        .field("colliders", &Trap2Active::colliders)
        .field("pm", &Trap2Active::pm)
        .method("AttackTrap", &Trap2Active::AttackTrap);
}
