/*
 * start settles the ammo type, its rounds and its material, then holds the trigger off for one
 * second. After that, the hero's touch adds the rounds to the controller's ammoCount and destroys
 * the box.
 */
#include "game/player/PickUpAmmo.h"

#include "engine/core/Saturating.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

void PickUpAmmo::start() {
    gc = scene().findComponentWithTag<GameController>("GameController");
    // With currentAmmo set, the type given in the scene is kept.
    if (!currentAmmo) ammoType = random().range(0, 4);
    applyType();
    // A fresh pick-up (say, one a chest just dropped on the hero) must not vanish at once.
    if (bcTrigger) bcTrigger->setEnabled(false);
    startRoutine(armTrigger());
}

void PickUpAmmo::applyType() {
    static constexpr int kRounds[] = {10, 16, 10, 25};
    // A type outside 0..3 leaves ammoCount and the material as the scene set them; type 3, for
    // example, gives 25 rounds.
    if (ammoType < 0 || ammoType > 3) return;
    ammoCount = kRounds[ammoType];
    if (thisMat && ammoType < static_cast<int>(ammoMat.size()))
        thisMat->material = ammoMat[static_cast<std::size_t>(ammoType)];
}

wg::Routine PickUpAmmo::armTrigger() {
    co_await wg::seconds(1);
    if (bcTrigger) bcTrigger->setEnabled(true);
}

void PickUpAmmo::onTriggerEnter(wg::Collider& other) {
    if (other.gameObject()->tag() != "Player") return;
    // Drops contacts that arrive in the first second or after the box is taken. Without bcTrigger
    // the box cannot be taken.
    if (!bcTrigger || !bcTrigger->enabled()) return;
    if (PlayerMotor* hero = other.gameObject()->getComponent<PlayerMotor>(); hero && hero->getAmmoAS)
        hero->getAmmoAS->play();
    // Switched off before the rounds are added, so a second contact in the same step cannot pay
    // twice.
    bcTrigger->setEnabled(false);
    if (GameController* hub = gc.get()) {
        if (ammoType >= 0 && ammoType < static_cast<int>(hub->ammoCount.size()))
            hub->ammoCount[static_cast<std::size_t>(ammoType)] =
                wg::saturatingAdd(hub->ammoCount[static_cast<std::size_t>(ammoType)], ammoCount);
        hub->UpdateAmmoInvCountText();
    }
    scene().destroy(gameObject());
}

WG_REGISTER(PickUpAmmo) {
    type.field("ammoCount", &PickUpAmmo::ammoCount)
        .field("ammoType", &PickUpAmmo::ammoType)
        .field("gc", &PickUpAmmo::gc)
        .field("bcTrigger", &PickUpAmmo::bcTrigger)
        .field("ammoMat", &PickUpAmmo::ammoMat)
        .field("thisMat", &PickUpAmmo::thisMat)
        .field("currentAmmo", &PickUpAmmo::currentAmmo);
}
