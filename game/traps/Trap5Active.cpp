/*
 * Gives the touching enemy one of three outcomes and then cools down. onContact chooses between
 * boss dose, slime and ordinary dose, and each choice ends in AttackTrap, whose routine blocks
 * contact for kCoolDown seconds. As staying in contact also counts, an enemy still inside
 * afterwards is caught again.
 */
#include "game/traps/Trap5Active.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/TrapRules.h"

void Trap5Active::start() {
    pm = TrapRules::findHero(scene());
    anim = getComponent<wg::Animator>();
    scol = getComponent<wg::SphereCollider>();
    TrapRules::play(anim, "Start");
}

void Trap5Active::onContact(wg::Collider& other) {
    if (attackDelay || !TrapRules::gateOpen(pm, other)) return;
    wg::GameObject* enemy = other.gameObject();
    ZombieMotor* zm = enemy->getComponent<ZombieMotor>();
    if (!zm) return;
    // The boss test comes first, so a boss never reaches the draw.
    if (zm->boss)
        poison(*enemy, *zm, kBossDose);
    else if (random().range(0, kSlimeDraws) == kSlimeDraws - 1)
        zm->SlimeTransformation();
    else
        poison(*enemy, *zm, kDose);
    AttackTrap();
}

void Trap5Active::poison(wg::GameObject& enemy, ZombieMotor& zm, float dose) {
    TrapRules::damage(enemy, dose);
    zm.Poisoned();
}

void Trap5Active::AttackTrap() {
    if (attackDelay) return;
    startRoutine(cycle());
}

wg::Routine Trap5Active::cycle() {
    TrapRules::play(anim, "Attack");
    TrapRules::switchOn(scol.get(), false);
    attackDelay = true;
    co_await wg::seconds(kCoolDown);
    TrapRules::play(anim, "Start");
    attackDelay = false;
    TrapRules::switchOn(scol.get(), true);
}

WG_REGISTER(Trap5Active) {
    type.field("anim", &Trap5Active::anim)
        .field("attackDelay", &Trap5Active::attackDelay)
        .field("scol", &Trap5Active::scol)
        .field("pm", &Trap5Active::pm)
        .method("AttackTrap", &Trap5Active::AttackTrap);
}
