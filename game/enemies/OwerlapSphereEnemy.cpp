#include "game/enemies/OwerlapSphereEnemy.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"

void OwerlapSphereEnemy::OverlapEnemy() {
    auto& physics = scene().system<wg::PhysicsWorld>();
    for (wg::Collider* c : physics.overlapSphere(transform().position(), kRadius)) {
        if (!c->gameObject()->compareTag("Enemy")) continue;
        ZombieMotor* zm = c->gameObject()->getComponent<ZombieMotor>();
        // Poisoning is one of the enemy's status effects; an enemy without them is left alone.
        if (zm && zm->type().method("Poisoned")) zm->callMethod("Poisoned");
    }
}

WG_REGISTER(OwerlapSphereEnemy) { type.method("OverlapEnemy", &OwerlapSphereEnemy::OverlapEnemy); }
