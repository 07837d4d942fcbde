/*
 * Runs the crafting bench from placed units to dropped reward. Each press puts one unit in the
 * next slot and adds to the count of its kind; a full bench enables the craft button. CraftItem
 * locks the bench, takes the stock from the GameController, finds the recipe and starts a panel
 * clip, and CraftItemEnd drops the reward and unlocks. Between those two calls the result lives in
 * numberRec and trueRes. Stock is only touched when the craft is paid, so clearing the bench costs
 * nothing.
 */
#include "game/inventory/WorkBanch.h"

#include <string>

#include "engine/core/ElementAt.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/player/PickUpChest.h"

namespace {

// Units of resource kind 0, 1, 2 per recipe; every recipe fills all nine slots.
constexpr WorkBanch::Mix kRecipes[] = {
    {8, 1, 0},  // 1: bow
    {5, 4, 0},  // 2: two pistols
    {5, 3, 1},  // 3: shotgun
    {3, 3, 3},  // 4: assault rifle
    {2, 5, 2},  // 5: rewardCraftGo[1]
    {1, 1, 7},  // 6: rewardCraftGo[2]
};
// Recipes 1 to 4 share rewardCraftGo[0] and are told apart by craftReward; later ones have a
// template each.
constexpr int kLastWeaponRecipe = 4;
constexpr float kWeaponDropHeight = 1.5f;

}  // namespace

void WorkBanch::start() {
    ClearSlots();
    gc = scene().findComponentWithTag<GameController>("GameController");
    playerGo = scene().findWithTag("Player");
}

// Numbers recipes from 1 so that 0 can mean no match. The units must agree kind by kind: {5, 4, 0}
// is recipe 2, while {4, 5, 0} is none.
int WorkBanch::recipeFor(const Mix& mix) {
    for (int r = 0; r < static_cast<int>(std::size(kRecipes)); ++r)
        if (kRecipes[r] == mix) return r + 1;
    return 0;
}

WorkBanch::Mix WorkBanch::placedMix() const {
    Mix mix{};
    for (int k = 0; k < kResourceKinds; ++k) mix[static_cast<std::size_t>(k)] = wg::elementOr(craftConsistence, k, 0);
    return mix;
}

// Without the empty test a bench with no slots would count as full, as 0 >= 0.
bool WorkBanch::benchFull() const { return !slotWB.empty() && currentSlotNumber >= static_cast<int>(slotWB.size()); }

// The caller must have checked gc. A mix of {5, 4, 0} against a stock of {5, 3, 9} fails on kind
// 1. A kind missing from the stock counts as 0.
bool WorkBanch::canPay(const Mix& mix) const {
    const GameController* hub = gc.get();
    for (int k = 0; k < kResourceKinds; ++k)
        if (mix[static_cast<std::size_t>(k)] > wg::elementOr(hub->res, k, 0)) return false;
    return true;
}

void WorkBanch::setButtonsInteractable(bool on) {
    for (auto& button : activeBtns)
        if (button) button->interactable = on;
}

void WorkBanch::showCount(int kind) {
    const int* count = wg::elementAt(craftConsistence, kind);
    const auto* label = wg::elementAt(resToConsistence, kind);
    if (count && label && *label) (*label)->text = wg::formatNumber(*count);
}

// Resets pictures, counts and position together; AddResToWorkBanch relies on the three agreeing.
void WorkBanch::ClearSlots() {
    const wg::AssetRef<wg::Sprite> empty = wg::elementOr(slotSprites, 0, wg::AssetRef<wg::Sprite>{});
    for (auto& slot : slotWB)
        if (slot) slot->sprite = empty;
    for (std::size_t k = 0; k < craftConsistence.size(); ++k) {
        craftConsistence[k] = 0;
        showCount(static_cast<int>(k));
    }
    currentSlotNumber = 0;
    if (craftBtn) craftBtn->interactable = false;
}

void WorkBanch::AddResToWorkBanch(int n) {
    if (craftingNow) return;
    // The last test protects the direct index into craftConsistence below, whose length is set as
    // a field and may be shorter than kResourceKinds.
    if (n < 1 || n > kResourceKinds || n > static_cast<int>(craftConsistence.size())) {
        wg::Log::warning("WorkBanch on '" + gameObject()->name() + "': resource button " + std::to_string(n) +
                         " is not a resource kind of the bench (1.." + std::to_string(craftConsistence.size()) +
                         "); nothing placed");
        return;
    }
    // That press only clears; its own unit is not placed.
    if (currentSlotNumber >= static_cast<int>(slotWB.size())) {
        ClearSlots();  // a press on a full bench starts it over
        return;
    }
    // slotSprites keeps the empty picture at 0, so kind n sits at index n, while sounds and counts
    // use n - 1.
    if (auto* slot = wg::elementAt(slotWB, currentSlotNumber); slot && *slot)
        (*slot)->sprite = wg::elementOr(slotSprites, n, wg::AssetRef<wg::Sprite>{});
    if (auto* sound = wg::elementAt(asRes, n - 1); sound && *sound) (*sound)->play();
    currentSlotNumber += 1;
    craftConsistence[static_cast<std::size_t>(n - 1)] += 1;
    showCount(n - 1);
    if (benchFull() && craftBtn) craftBtn->interactable = true;
}

void WorkBanch::CraftItem() {
    // The craft button is only live on a full, idle bench; a call from anywhere else (the console,
    // a second binding) must not pay for a partial mix or start a second craft over the first.
    if (craftingNow || !benchFull()) return;
    if (!gc) {
        wg::Log::warning("WorkBanch on '" + gameObject()->name() + "': no GameController to pay the craft");
        return;
    }
    // Locked before anything is paid, so a second press can't pay twice or alter the mix.
    craftingNow = true;
    setButtonsInteractable(false);
    // Read before ClearSlots, which sets the counts to zero.
    const Mix mix = placedMix();
    // Too little stock: nothing is taken and trueRes isn't set, so CraftItemEnd just unlocks.
    if (!canPay(mix)) {
        const bool playing = playPanel("CraftPanelError");
        gc->UpdateResText();
        ClearSlots();
        if (!playing) CraftItemEnd();
        return;
    }
    // Paid before the recipe is looked up, so a mix that matches none still costs its units.
    for (int k = 0; k < kResourceKinds; ++k)
        if (int* stock = wg::elementAt(gc->res, k)) *stock -= mix[static_cast<std::size_t>(k)];
    gc->UpdateResText();
    numberRec = recipeFor(mix);
    trueRes = numberRec != 0;
    // Picture 0 is the one for a failed mix; recipe r shows picture r.
    if (craftedItemImg)
        craftedItemImg->sprite = wg::elementOr(craftedImgSprites, numberRec, wg::AssetRef<wg::Sprite>{});
    ClearSlots();
    if (!playPanel("CraftPanel")) CraftItemEnd();
}

bool WorkBanch::playPanel(const char* state) {
    // The lock is lifted by the clip's end; a panel that cannot play it would keep the bench locked
    // for the rest of the level, so the caller ends the craft at once instead.
    wg::Animator* panel = anim.get();
    const wg::AnimatorController* clips = panel ? panel->controller.get() : nullptr;
    // Each test guards the next: the controller is only asked for the state when there is a
    // running panel.
    if (!panel || !panel->isActiveAndEnabled() || !clips || clips->findState(state) < 0) {
        wg::Log::warning("WorkBanch on '" + gameObject()->name() + "': no running panel animator with \"" + state +
                         "\"; the craft ends at once");
        return false;
    }
    panel->play(state, 0);
    return true;
}

// Called at the clip's end, or straight from CraftItem when no clip could start.
void WorkBanch::CraftItemEnd() {
    setButtonsInteractable(true);
    // Follows the general switch-on, which would otherwise leave the craft button live on an empty
    // bench if it is among activeBtns.
    if (craftBtn) craftBtn->interactable = benchFull();  // stays off until nine units are placed again
    if (trueRes) {
        // Cleared before the drop, so another call can't drop the same reward again.
        trueRes = false;
        dropReward();
    }
    if (anim) anim->play("Empty");
    craftingNow = false;
}

void WorkBanch::dropReward() {
    const wg::GameObject* hero = playerGo.get();
    // Recipe 3 gives index 0, recipe 5 gives 1 and recipe 6 gives 2.
    const int index = numberRec <= kLastWeaponRecipe ? 0 : numberRec - kLastWeaponRecipe;
    const wg::TemplateRef* reward = wg::elementAt(rewardCraftGo, index);
    // The units are already paid here; a missing hero or template only logs, and the bench still
    // unlocks.
    if (!hero || !reward || !*reward) {
        wg::Log::warning("WorkBanch on '" + gameObject()->name() + "': recipe " + std::to_string(numberRec) +
                         " has no hero or no rewardCraftGo[" + std::to_string(index) + "] to place");
        return;
    }
    wg::Vec3 at = hero->transform().position();
    // Only weapons are raised; the other rewards appear at the hero's own position.
    if (numberRec <= kLastWeaponRecipe) at.y += kWeaponDropHeight;
    wg::GameObject* made = scene().instantiate(reward->get(), at, wg::Quat(1, 0, 0, 0));
    if (!made || numberRec > kLastWeaponRecipe) return;
    // The shared weapon template learns from craftReward which of the four recipes it stands for.
    if (PickUpChest* weapon = made->getComponentInChildren<PickUpChest>(true)) weapon->craftReward = numberRec;
}

// Buttons and clips that reach a method by name depend on these strings, CraftItemEnd above all,
// since it lifts the lock.
WG_REGISTER(WorkBanch) {
    type.field("slotWB", &WorkBanch::slotWB)
        .field("slotSprites", &WorkBanch::slotSprites)
        .field("craftConsistence", &WorkBanch::craftConsistence)
        .field("resToConsistence", &WorkBanch::resToConsistence)
        .field("currentSlotNumber", &WorkBanch::currentSlotNumber)
        .field("craftBtn", &WorkBanch::craftBtn)
        .field("anim", &WorkBanch::anim)
        .field("activeBtns", &WorkBanch::activeBtns)
        .field("gc", &WorkBanch::gc)
        .field("asRes", &WorkBanch::asRes)
        .field("craftingNow", &WorkBanch::craftingNow)
        .field("craftedItemImg", &WorkBanch::craftedItemImg)
        .field("craftedImgSprites", &WorkBanch::craftedImgSprites)
        .field("trueRes", &WorkBanch::trueRes)
        .field("numberRec", &WorkBanch::numberRec)
        .field("playerGo", &WorkBanch::playerGo)
        .field("rewardCraftGo", &WorkBanch::rewardCraftGo)
        .method("AddResToWorkBanch", &WorkBanch::AddResToWorkBanch)
        .method("CraftItem", &WorkBanch::CraftItem)
        .method("CraftItemEnd", &WorkBanch::CraftItemEnd)
        .method("ClearSlots", &WorkBanch::ClearSlots);
}
