/*
 * Holds the stateless steps that the traps call from their contact handlers and cycles. A trap
 * looks up the hero once, passes it to gateOpen on contact, and may then run burstQuery and
 * distinctObjects to get the enemies to treat. The small helpers accept a missing component and do
 * nothing.
 */
#include "game/traps/TrapRules.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/player/PlayerMotor.h"

PlayerMotor* TrapRules::findHero(const wg::Scene& scene) { return scene.findComponentWithTag<PlayerMotor>("Player"); }

bool TrapRules::playStopped(const wg::Ref<PlayerMotor>& pm) { return !pm || pm->finish; }

bool TrapRules::gateOpen(const wg::Ref<PlayerMotor>& pm, const wg::Collider& other) {
    return !playStopped(pm) && other.compareTag("Enemy");
}

void TrapRules::burstQuery(const wg::Transform& at, std::vector<wg::Ref<wg::Collider>>& out) {
    static std::vector<wg::Collider*> found;  // one frame loop: a shared buffer saves an allocation per burst
    at.gameObject().scene().system<wg::PhysicsWorld>().overlapBox(at.position(), wg::Vec3(kBurstHalfSize),
                                                                  at.rotation(), kEnemyRootMask, found);
    // Replaces what the caller's list held, and copies the hits out because the next burst from
    // any trap reuses the shared buffer.
    out.assign(found.begin(), found.end());
}

std::vector<wg::GameObject*> TrapRules::distinctObjects(const std::vector<wg::Ref<wg::Collider>>& colliders) {
    std::vector<wg::GameObject*> objects;
    for (const wg::Ref<wg::Collider>& c : colliders) {
        wg::GameObject* o = c ? c->gameObject() : nullptr;
        // Colliders of A, B and A give A, B. The linear search keeps that order, and empty Refs
        // are passed over.
        if (o && std::find(objects.begin(), objects.end(), o) == objects.end()) objects.push_back(o);
    }
    return objects;
}

void TrapRules::play(const wg::Ref<wg::Animator>& anim, const std::string& state) {
    if (anim) anim->play(state);
}

void TrapRules::switchOn(wg::Collider* volume, bool on) {
    if (volume) volume->setEnabled(on);
}

void TrapRules::damage(wg::GameObject& enemy, float amount) {
    if (EnemyHp* hp = enemy.getComponent<EnemyHp>()) hp->DamageToEnemy(amount, false);
}
