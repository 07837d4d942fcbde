// PlayerMotor: chests and pick-ups in reach — the hand button (open or take), the take-ammunition
// button and the timed opening.
#include <algorithm>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PickUpChest.h"
#include "game/player/PlayerMotor.h"

namespace {

// Finds the nearest object tagged "Chest" around the hero, copies its settings into the motor and
// offers it on the hand button, then runs the opening as a routine. FindChests fills chestGo and
// the reward fields that OpenChestCour and OpenChest read later, so a search must have found
// something before an opening can start. While openChest is set the search returns at once and
// leaves those fields alone during the countdown. A targetTimeToOpen of 0 puts the reward straight
// into the inventory; a larger value brings the timed wait and the chest's own animation.
constexpr float kChestReach = 3;

void showButton(const wg::Ref<wg::Button>& button, bool shown) {
    if (button) button->gameObject()->setActive(shown);
}

void showMarker(wg::GameObject* chestObject, bool shown) {
    if (!chestObject) return;
    if (PickUpChest* chest = chestObject->getComponent<PickUpChest>(); chest && chest->selectPoint)
        chest->selectPoint->setActive(shown);
}

}  // namespace

void PlayerMotor::FindChests() {
    // OpenChest reads targetTimeToOpen and typeReward again after its wait, so a search in between
    // could swap in another chest's values.
    if (openChest) return;
    wg::GameObject* nearest = nearestChest();
    GameController* hub = gc.get();
    if (!nearest) {
        if (hub) {
            showButton(hub->handBtn, false);
            showButton(hub->takeAmmoBtn, false);
        }
        // The marker has to go off before chestGo is emptied; the empty chestGo then makes
        // OpenChestCour refuse.
        showMarker(chestGo.get(), false);
        chestGo = {};
        return;
    }
    chestGo = nearest;
    // The dereference relies on nearestChest returning only objects that carry a PickUpChest.
    takeChestState(*nearest->getComponent<PickUpChest>());
    if (hub) offerChest(*hub);
    // Walking from chest A to chest B, offerChest has just lit B, so A is darkened here;
    // oldChestGo may move on only after this comparison.
    if (wg::GameObject* old = oldChestGo.get(); old && old != nearest) showMarker(old, false);
    oldChestGo = chestGo;
}

wg::GameObject* PlayerMotor::nearestChest() {
    const wg::Vec3 here = transform().position();
    wg::GameObject* nearest = nullptr;
    float best = 0;
    for (wg::Collider* c : scene().system<wg::PhysicsWorld>().overlapSphere(here, kChestReach)) {
        wg::GameObject* o = c->gameObject();
        if (o->tag() != "Chest" || !o->getComponent<PickUpChest>()) continue;
        const wg::Vec3 d = o->transform().position() - here;
        // Squared distances give the same order without a root. On a tie the earlier hit stays, so
        // an object reported once for each of its colliders does no harm.
        const float dist2 = glm::dot(d, d);
        if (!nearest || dist2 < best) {
            nearest = o;
            best = dist2;
        }
    }
    return nearest;
}

void PlayerMotor::takeChestState(PickUpChest& chest) {
    pickChest = &chest;
    chestAnim = chest.anim;
    triggerChest = chest.bc;
    targetTimeToOpen = chest.targetTimeToOpen;
    typeReward = chest.typereward;
    typeQualityStaff = chest.typeQualityStaff;
}

void PlayerMotor::offerChest(GameController& hub) {
    // Types 1 to 4 also get the take-ammunition button. Its icon sits one place lower in the list,
    // so type 3 shows typeOfAmmo[2] and needs at least three entries.
    const bool weapon = typeReward >= 1 && typeReward <= 4;
    showButton(hub.takeAmmoBtn, weapon);
    if (weapon && hub.taleAmmoBtnInImg && typeReward <= static_cast<int>(hub.typeOfAmmo.size()))
        hub.taleAmmoBtnInImg->sprite = hub.typeOfAmmo[static_cast<std::size_t>(typeReward - 1)];
    showButton(hub.handBtn, true);
    // The same label later shows the seconds left, written by countDownOnHandButton.
    if (hub.HandTimerText && pickChest) hub.HandTimerText->text = pickChest->nameObject;
    showMarker(chestGo.get(), true);
}

void PlayerMotor::OpenChestCour() {
    if (actionAttack || !chestGo) return;
    startRoutine(OpenChest());
}

wg::Routine PlayerMotor::OpenChest() {
    GameController* hub = gc.get();
    if (!hub) co_return;
    hub->CheckInventoryFull();
    // Going by this test, countOfEmptySlots equal to the number of slots means no room. Only
    // instant items are refused, and before openChest is set, so the early return has nothing to
    // undo.
    if (hub->countOfEmptySlots == static_cast<int>(hub->InvSlot.size()) && targetTimeToOpen == 0) {
        popupOverHead(inventoryIsfullTmpPref);
        co_return;
    }
    openChest = true;
    // The models come back through EnebleWeapon(_typeAttack) after the countdown.
    for (auto& model : weaponsOnBody)
        if (model) model->setActive(false);
    if (hub->handBtn) hub->handBtn->interactable = false;
    if (targetTimeToOpen > 0) {
        faceChest();
        if (tPAnim) tPAnim->play("OpenChest");
        if (triggerChest) triggerChest->setEnabled(false);
    }
    showButton(hub->handBtn, true);
    co_await countDownOnHandButton();
    hub = gc.get();  // the frames of the wait may have outlived it
    if (!hub) {
        // Left set, this flag would keep FindChests, PickUpWeapon and the item handlers blocked.
        openChest = false;
        co_return;
    }
    if (targetTimeToOpen == 0) {
        hub->InstantiateInvSlot(typeQualityStaff, typeReward);
        hub->AddAmmoWhenGetWeapon(typeReward);
        hub->UpdateAmmoInvCountText();
    } else if (chestAnim) {
        chestAnim->play("Action");
    }
    EnebleWeapon(_typeAttack);
    showButton(hub->handBtn, false);
    showButton(hub->takeAmmoBtn, false);
    if (hub->handBtn) hub->handBtn->interactable = true;
    if (hub->handBtnImage) hub->handBtnImage->fillAmount = 1;
    openChest = false;
    co_await wg::nextFrame();
}

void PlayerMotor::faceChest() {
    if (wg::GameObject* target = chestGo.get()) {
        const wg::Vec3 to = target->transform().position() - transform().position();
        // Dropping the height keeps the hero upright, and the length test skips the turn when the
        // chest is straight above or below, where no direction is left.
        const wg::Vec3 flat{to.x, 0, to.z};
        if (glm::dot(flat, flat) > 1e-6f) {
            const wg::Quat look = wg::lookRotation(flat, wg::kVecUp);
            transform().setRotation(
                glm::slerp(transform().rotation(), look, std::clamp(time().deltaTime * 100, 0.0f, 1.0f)));
        }
    }
}

wg::Routine PlayerMotor::countDownOnHandButton() {
    float timer = 0;
    if (gc && gc->handBtnImage) gc->handBtnImage->fillAmount = 0;
    // With a target of 0 the loop body never runs, so an instant item passes through without
    // waiting a frame.
    while (timer < static_cast<float>(targetTimeToOpen)) {
        GameController* hub = gc.get();
        const float dt = time().deltaTime;
        timer += dt;
        // The cast cuts off the fraction: with a target of 3 and 0.5 seconds gone, 2.5 is shown as
        // 2.
        if (hub && hub->HandTimerText)
            hub->HandTimerText->text = wg::formatNumber(static_cast<int>(static_cast<float>(targetTimeToOpen) - timer));
        if (hub && hub->handBtnImage) hub->handBtnImage->fillAmount += dt / static_cast<float>(targetTimeToOpen);
        co_await wg::nextFrame();
    }
}

// Takes only the ammunition, using the typeReward and chestAnim that the last takeChestState
// stored.
void PlayerMotor::GetAmmoNotChest() {
    if (triggerChest) triggerChest->setEnabled(false);
    if (GameController* hub = gc.get()) {
        hub->AddAmmoWhenGetWeapon(typeReward);
        hub->UpdateAmmoInvCountText();
    }
    if (chestAnim) chestAnim->play("Action");
}

void PlayerMotor::ChestAnimPlay() {
    if (chestAnim) chestAnim->play("Action");
    if (triggerChest) triggerChest->setEnabled(false);
}

void PlayerMotor::DropItemASPlay() {
    if (dropItemAS) dropItemAS->play();
}

void PlayerMotor::GetAmmoAsPlay() {
    if (getAmmoAS) getAmmoAS->play();
}
