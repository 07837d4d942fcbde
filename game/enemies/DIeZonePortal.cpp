/*
 * Reacts to the head's collider alone and looks up through its parents for the ZombieMotor, which
 * handles the rest.
 */
#include "game/enemies/DIeZonePortal.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/enemies/ZombieMotor.h"

void DIeZonePortal::onTriggerEnter(wg::Collider& other) {
    if (!other.compareTag("HeadEnemy")) return;
    if (ZombieMotor* zm = other.getComponentInParent<ZombieMotor>()) zm->DiePortal();
}

WG_REGISTER(DIeZonePortal) {}
