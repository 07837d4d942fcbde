/*
 * Looks up the target by tag once, at start, and turns toward it on each update.
 */
#include "game/presentation/LookAtPlayer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"

void LookAtPlayer::start() {
    // Whatever the scene stored in `target` is replaced here.
    target = scene().findWithTag("Player");
    if (camTarget) target = scene().findWithTag("MainCamera");
}

void LookAtPlayer::update() {
    const wg::GameObject* to = target.get();
    // With no target the object keeps its last rotation.
    if (!to) return;
    transform().lookAt(to->transform().position() + wg::Vec3(0, kAimHeight, 0), wg::kVecUp);
}

WG_REGISTER(LookAtPlayer) { type.field("target", &LookAtPlayer::target).field("camTarget", &LookAtPlayer::camTarget); }
