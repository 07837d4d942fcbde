/*
 * Sorts what enters the volume by tag: enemies get a splash and are handed to their ZombieMotor,
 * the hero gets a sound and goes through PortalPoint().
 */
#include "game/enemies/DeathZone.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/player/PlayerMotor.h"

void DeathZone::start() {
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
}

void DeathZone::onTriggerEnter(wg::Collider& other) {
    if (other.compareTag("Enemy")) {
        swallowEnemy(other);
    } else if (other.compareTag("Player")) {
        if (asWater) asWater->play();
        PortalPoint();
    }
}

void DeathZone::swallowEnemy(wg::Collider& enemy) {
    if (imactPref) {
        // The splash appears one unit above the enemy's position.
        const wg::Vec3 at = enemy.transform().position() + wg::Vec3(0, 1, 0);
        scene().destroy(scene().instantiate(imactPref.get(), at, enemy.transform().rotation()), kSplashLife);
    }
    if (ZombieMotor* zm = enemy.getComponentInParent<ZombieMotor>()) zm->DieDieZone();
}

// Damage comes first, then the move. The mover is disabled while the position is set, so it is not
// active during the jump, and enabled again last. Without a teleportator the hero is hurt but
// stays where he is.
void DeathZone::PortalPoint() {
    if (!pm) return;
    pm->DamageToPlayer(kFallDamage, true);
    wg::CharacterMover* mover = pm->controller.get();
    if (mover) mover->setEnabled(false);
    if (teleportator) pm->transform().setPosition(teleportator->transform().position());
    if (ps) ps->play();
    if (mover) mover->setEnabled(true);
}

WG_REGISTER(DeathZone) {
    type.field("imactPref", &DeathZone::imactPref)
        .field("teleportator", &DeathZone::teleportator)
        .field("pm", &DeathZone::pm)
        .field("ps", &DeathZone::ps)
        .field("asWater", &DeathZone::asWater)
        .method("PortalPoint", &DeathZone::PortalPoint);
}
