/*
 * Enter and exit both lead to show(), which switches closeQuad on or off for the hero's collider
 * and does nothing when closeQuad is unset.
 */
#include "game/enemies/CloseZone.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"

void CloseZone::onTriggerEnter(wg::Collider& other) { show(other, true); }

void CloseZone::onTriggerExit(wg::Collider& other) { show(other, false); }

void CloseZone::show(wg::Collider& other, bool shown) {
    if (other.compareTag("Player") && closeQuad) closeQuad->setActive(shown);
}

WG_REGISTER(CloseZone) { type.field("closeQuad", &CloseZone::closeQuad); }
