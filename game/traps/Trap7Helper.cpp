/*
 * Blasts the enemies around the trap once: a sphere query gathers the colliders tagged "Enemy",
 * TrapRules::distinctObjects reduces them to objects, and those with a ZombieMotor get DieDieZone.
 */
#include "game/traps/Trap7Helper.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/traps/TrapRules.h"

void Trap7Helper::AttackTrap() {
    if (blasted_) return;
    blasted_ = true;
    // Held as Refs because distinctObjects takes them, while the query yields plain pointers.
    std::vector<wg::Ref<wg::Collider>> found;
    for (wg::Collider* c : scene().system<wg::PhysicsWorld>().overlapSphere(transform().position(), kBlastRadius))
        if (c->compareTag("Enemy")) found.emplace_back(c);
    // A boss with several colliders is still one enemy: it takes the blast once.
    for (wg::GameObject* enemy : TrapRules::distinctObjects(found))
        if (ZombieMotor* zm = enemy->getComponent<ZombieMotor>()) zm->DieDieZone();
}

WG_REGISTER(Trap7Helper) { type.method("AttackTrap", &Trap7Helper::AttackTrap); }
