/*
 * start settles the damage, update moves the projectile and runs down its life, and onTriggerEnter
 * sorts a contact by tag into an enemy hit or a wall hit. Both kinds of hit switch bc off before
 * anything else and end in stickOrVanish.
 */
#include "game/player/BulletMotor.h"

#include "engine/scene/Scene.h"
#include "game/enemies/EnemyHp.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"

void BulletMotor::start() {
    bc = getComponent<wg::BoxCollider>();
    // A trap's projectile keeps the damage it was given, without the pet and weapon bonus added
    // below.
    if (trapPref) return;
    gc = scene().findComponentWithTag<GameController>("GameController");
    if (GameController* g = gc.get()) {
        // The clamp keeps the weapon's share within 0..12. With petDamagetoEnemy 5 and quality 2
        // the shot gains 5 + 3 * 2 = 11.
        const int quality = std::clamp(g->typeOfWeaponLegendary, 0, 4);
        damage += static_cast<float>(g->petDamagetoEnemy + 3 * quality);
    }
}

void BulletMotor::update() {
    const float dt = time().deltaTime;
    if (rotateIt) transform().rotate({0, 0, -10});
    transform().setPosition(transform().position() + transform().forward() * speed * dt);
    lifeTimer -= dt;
    if (lifeTimer < 0) scene().destroy(gameObject());
}

void BulletMotor::onTriggerEnter(wg::Collider& other) {
    // The trigger is switched off on the first hit; contacts queued in the same step still arrive.
    if (bc && !bc->enabled()) return;
    wg::GameObject& hit = *other.gameObject();
    // Any other tag is ignored: bc stays on and the projectile flies on.
    if (hit.compareTag("HeadEnemy")) hitEnemy(other, true);
    else if (hit.compareTag("BodyEnemy")) hitEnemy(other, false);
    else if (hit.compareTag("Wall")) hitWall(other);
}

void BulletMotor::hitEnemy(wg::Collider& other, bool head) {
    if (bc) bc->setEnabled(false);
    spawnImpact();
    wg::GameObject& hit = *other.gameObject();
    // A head hit doubles the damage, so 20 arrives as 40. The colliders belong to body parts,
    // hence the search through the parents for the enemy's components.
    if (EnemyHp* hp = hit.getComponentInParent<EnemyHp>()) hp->DamageToEnemy(head ? 2 * damage : damage, head);
    zm = hit.getComponentInParent<ZombieMotor>();
    if (ZombieMotor* motor = zm.get()) {
        motor->SetTarget();
        if (shotgun) motor->WindSpell(gameObject(), true);
        if (pistols) motor->FreezTrapVoid();
    }
    stickOrVanish(hit);
}

void BulletMotor::hitWall(wg::Collider& other) {
    if (bc) bc->setEnabled(false);
    if (!arrow) spawnImpact();
    stickOrVanish(*other.gameObject());
}

void BulletMotor::stickOrVanish(wg::GameObject& into) {
    if (destroyIt) {
        scene().destroy(gameObject());
        return;
    }
    // Zero speed stops the movement in update, but lifeTimer still runs, so a stuck projectile is
    // removed in the end. Being a child, it moves with what it hit until then.
    speed = 0;
    transform().setParent(&into.transform(), true);
}

void BulletMotor::spawnImpact() {
    if (!imactPref) return;
    const wg::Transform& at = instImpactPrefPoint ? instImpactPrefPoint->transform() : transform();
    if (wg::GameObject* fx = scene().instantiate(imactPref.get(), at.position(), at.rotation())) scene().destroy(fx, 2);
}

WG_REGISTER(BulletMotor) {
    type.field("speed", &BulletMotor::speed)
        .field("lifeTimer", &BulletMotor::lifeTimer)
        .field("imactPref", &BulletMotor::imactPref)
        .field("rotateIt", &BulletMotor::rotateIt)
        .field("damage", &BulletMotor::damage)
        .field("bc", &BulletMotor::bc)
        .field("instImpactPrefPoint", &BulletMotor::instImpactPrefPoint)
        .field("destroyIt", &BulletMotor::destroyIt)
        .field("arrow", &BulletMotor::arrow)
        .field("shotgun", &BulletMotor::shotgun)
        .field("pistols", &BulletMotor::pistols)
        .field("gc", &BulletMotor::gc)
        .field("trapPref", &BulletMotor::trapPref)
        .field("zm", &BulletMotor::zm);
}
