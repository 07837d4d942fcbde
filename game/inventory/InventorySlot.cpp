/*
 * Fills and empties one item slot and keeps its pictures, ammo label and click action in step.
 * Setting an item checks kind and quality, stores them, paints the slot and adds a click listener
 * that hands the item to the hero. Clearing undoes the pictures, label and listener, and dropping
 * by the player is a clear plus a reset of the hero's weapon. awake must have run first, since the
 * button, hero and controller are found there.
 */
#include "game/inventory/InventorySlot.h"

#include <algorithm>
#include <string>

#include "engine/core/ElementAt.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Saturating.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"

void InventorySlot::awake() {
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    gc = scene().findComponentWithTag<GameController>("GameController");
    btnOfThisSlot = getComponent<wg::Button>();
}

int InventorySlot::usableQuality(int quality, const std::string& where) {
    // A quality of 7 becomes 4 and -1 becomes 0, both logged; values in range pass silently.
    const int usable = std::clamp(quality, 0, kTopQuality);
    if (usable != quality)
        wg::Log::warning(where + ": item quality " + std::to_string(quality) + " is outside 0.." +
                         std::to_string(kTopQuality) + "; using " + std::to_string(usable));
    return usable;
}

// Quality comes first and kind second, the reverse of the order PickUpWeapon takes them in.
void InventorySlot::SetInventorySlot(int q, int k) {
    if (!isItemKind(k)) {
        wg::Log::warning("slot " + std::to_string(slotNumber) + ": item kind " + std::to_string(k) +
                         " is not an item (1..6); the slot stays empty");
        // Clears rather than just returning, so an item held before doesn't survive a refused one.
        DeliteInventorySlot();
        return;
    }
    q = usableQuality(q, "slot " + std::to_string(slotNumber));
    typeOfWeaponUse = k;
    typeOfQualityStaff = q;
    const wg::Color colour = wg::elementOr(colorsOfSlot, q, wg::Color::white());
    // Kinds count from 1 and the sprite lists from 0, so kind 3 reads index 2. Quality is already
    // an index. Entries too few in a list give white or an empty sprite.
    const wg::AssetRef<wg::Sprite> weapon = wg::elementOr(weaponsSprites, k - 1, wg::AssetRef<wg::Sprite>{});
    const wg::AssetRef<wg::Sprite> ammo = wg::elementOr(ammoSprites, k - 1, wg::AssetRef<wg::Sprite>{});
    if (slotImage) slotImage->color = colour;
    if (weaponImageOnSlot) weaponImageOnSlot->sprite = weapon;
    if (ammoImageSlot) ammoImageSlot->sprite = ammo;
    if (btnOfThisSlot) {
        // The listener copies the item's values instead of pointing at the slot, and asks for the
        // hero only on the click, so a hero who is gone by then is skipped.
        btnOfThisSlot->addListener([hero = pm, k, q, colour, weapon, ammo, number = slotNumber] {
            if (PlayerMotor* p = hero.get()) p->PickUpWeapon(k, colour, weapon, ammo, number, q);
        });
    }
    if (GameController* hub = gc.get()) {
        // The label goes by slot and the count by kind: slot 3 holding kind 5 shows ammoCount[4]
        // in ammoInvText[2]. Slot number 0 gives index -1, which finds no label.
        const auto* label = wg::elementAt(hub->ammoInvText, wg::saturatingSub(slotNumber, 1));
        const int* count = wg::elementAt(hub->ammoCount, k - 1);
        if (label && *label && count) (*label)->text = wg::formatNumber(*count);
    }
}

void InventorySlot::DeliteInventorySlot() {
    if (btnOfThisSlot) btnOfThisSlot->removeAllListeners();
    if (slotImage && !colorsOfSlot.empty()) slotImage->color = colorsOfSlot[0];
    if (weaponImageOnSlot) weaponImageOnSlot->sprite = emptyImgWeapon;
    if (ammoImageSlot) ammoImageSlot->sprite = emptyImgWeapon;
    if (GameController* hub = gc.get())
        if (const auto* label = wg::elementAt(hub->ammoInvText, wg::saturatingSub(slotNumber, 1)); label && *label)
            (*label)->text.clear();
    // 0 lies outside the item kinds, so it marks a slot without an item.
    typeOfWeaponUse = 0;
    notEmpty = false;
}

void InventorySlot::DeliteInventorySlotInventory() {
    PlayerMotor* hero = pm.get();
    // Nothing may be dropped while a chest is being opened or an attack is running.
    if (hero && (hero->openChest || hero->actionAttack)) return;
    if (hero && hero->dropItemAS) hero->dropItemAS->play();
    DeliteInventorySlot();
    if (gc) gc->DeleteActionBtn();
    if (hero) {
        // 7 is outside the item kinds 1..6, so the hero is no longer set to any slot's item.
        hero->_typeAttack = 7;
        hero->EnebleWeapon(7);
    }
}

WG_REGISTER(InventorySlot) {
    type.field("colorsOfSlot", &InventorySlot::colorsOfSlot)
        .field("weaponsSprites", &InventorySlot::weaponsSprites)
        .field("ammoSprites", &InventorySlot::ammoSprites)
        .field("slotImage", &InventorySlot::slotImage)
        .field("weaponImageOnSlot", &InventorySlot::weaponImageOnSlot)
        .field("ammoImageSlot", &InventorySlot::ammoImageSlot)
        .field("emptyImgWeapon", &InventorySlot::emptyImgWeapon)
        .field("slotNumber", &InventorySlot::slotNumber)
        .field("typeOfWeaponUse", &InventorySlot::typeOfWeaponUse)
        .field("typeOfQualityStaff", &InventorySlot::typeOfQualityStaff)
        .field("notEmpty", &InventorySlot::notEmpty)
        .field("btnOfThisSlot", &InventorySlot::btnOfThisSlot)
        .field("pm", &InventorySlot::pm)
        .field("gc", &InventorySlot::gc)
        .method("SetInventorySlot", &InventorySlot::SetInventorySlot)
        .method("DeliteInventorySlot", &InventorySlot::DeliteInventorySlot)
        .method("DeliteInventorySlotInventory", &InventorySlot::DeliteInventorySlotInventory);
}
