/*
 * Moves a shot each frame and decides what happens when its trigger meets something. A hit on the
 * hero switches off the trail and the collider, then deals damage and either removes the shot or
 * fixes it to him; a wall hit only switches off the collider and may fix it there. The countdown
 * in update() goes on after sticking, so a stuck shot disappears too.
 */
#include "game/enemies/BulletMotorEnemy.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerMotor.h"

void BulletMotorEnemy::start() {
    tr = getComponentInChildren<wg::ParticleBurst>(true);
    bc = getComponent<wg::BoxCollider>();
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
}

void BulletMotorEnemy::update() {
    if (rotateIt) transform().rotate({0, 0, kSpinPerFrame});
    // Distance is scaled by frame time: at speed 20 a frame of 0.05 s moves the shot one unit.
    transform().translate(transform().forward() * (speed * time().deltaTime));
    lifeTimer -= time().deltaTime;
    if (lifeTimer < 0) scene().destroy(gameObject());
}

void BulletMotorEnemy::onTriggerEnter(wg::Collider& other) {
    if (other.compareTag("Player"))
        hitHero(other);
    else if (other.compareTag("Wall"))
        hitWall(other);
}

void BulletMotorEnemy::hitHero(wg::Collider& hero) {
    // Switching the trigger off takes effect at the next physics step, so a second hero collider
    // entered in the same step would hurt again; one shot hurts at most once.
    if (hitHeroOnce_) return;
    // Set before the checks below, so a contact that ends in an early return also uses up the
    // shot's one hit.
    hitHeroOnce_ = true;
    if (tr) {
        tr->stop();
        tr->setEnabled(false);
    }
    if (bc) bc->setEnabled(false);
    // With no hero found, or with his finish flag set, there is no effect, no damage and no
    // sticking; the shot keeps its speed until lifeTimer runs out.
    if (!pm || pm->finish) return;
    if (imactPref && instImpactPrefPoint) {
        const wg::Transform& at = instImpactPrefPoint->transform();
        scene().destroy(scene().instantiate(imactPref.get(), at.position(), at.rotation()), kImpactLife);
    }
    pm->DamageToPlayer(damage, false);
    if (destroyIt)
        scene().destroy(gameObject());
    else
        stickTo(hero.transform());
}

void BulletMotorEnemy::hitWall(wg::Collider& wall) {
    if (bc) bc->setEnabled(false);
    if (!destroyIt) stickTo(wall.transform());
}

// Zero speed stops the forward motion in update(), and as a child of the holder the shot then
// moves along with it.
void BulletMotorEnemy::stickTo(wg::Transform& holder) {
    speed = 0;
    transform().setParent(&holder, true);
}

WG_REGISTER(BulletMotorEnemy) {
    type.field("speed", &BulletMotorEnemy::speed)
        .field("lifeTimer", &BulletMotorEnemy::lifeTimer)
        .field("imactPref", &BulletMotorEnemy::imactPref)
        .field("rotateIt", &BulletMotorEnemy::rotateIt)
        .field("damage", &BulletMotorEnemy::damage)
        .field("bc", &BulletMotorEnemy::bc)
        .field("instImpactPrefPoint", &BulletMotorEnemy::instImpactPrefPoint)
        .field("destroyIt", &BulletMotorEnemy::destroyIt)
        .field("pm", &BulletMotorEnemy::pm)
        .field("tr", &BulletMotorEnemy::tr);
}
