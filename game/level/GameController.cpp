/*
 * Keeps the state of a round (coins, resources, ammo, portal life, inventory slots, pet) and shows
 * it on the HUD. awake() finds the hero and may reset the save; start() loads the save over the
 * scene's values, fills the labels from them and then applies the pet's bonus. A round ends in one
 * of three panels, and rewarded ads can continue the game after either defeat or double the coins.
 * InvSave() and InvLoad() move the state to and from prefs under the chosen hero's keys.
 */
#include "game/level/GameController.h"

#include <algorithm>

#include "engine/core/ElementAt.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Saturating.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/ads/RewardedAdController.h"
#include "game/enemies/EnemyHp.h"
#include "game/inventory/InventorySlot.h"
#include "game/level/SaveSystemUnits.h"
#include "game/pets/PetController.h"
#include "game/player/PlayerMotor.h"

// The reset is done here and not in start(), so that InvLoad() there reads the record just
// written.
void GameController::awake() {
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
    if (restart) InvReset();
}

// InvLoad() goes first because the labels and the pet below depend on what it loads. nextLvlExp is
// set before SetUpGCStatistic() so that it is in place when the hero's statistics are set up.
void GameController::start() {
    InvLoad();
    UpdateAmmoInvCountText();
    PortalLifeTmp();
    UpdateCoins();
    if (PlayerMotor* hero = pm.get()) {
        hero->nextLvlExp = totalEnemyCount;
        hero->SetUpGCStatistic();
    }
    UpdateResText();
    SetAdBtnInteractable(0);
    if (selectedPet != 0) {
        if (PetController* pets = PetController::instance.get())
            pets->InstantiatePet(selectedPet);
        else
            wg::Log::warning("GameController: no PetController in this level, pet " + std::to_string(selectedPet) +
                             " stays at home");
    }
    // InvLoad() does not touch the portal's life, so the scene's value counts as full;
    // PortalLifeChiken() and CountLifePortal() fill up to it and no further. The bonus below
    // applies even when the pet itself could not be placed.
    maxPortalLife = portalLifeCount;
    if (selectedPet != 0) applyPetBonus();
}

// Pet 1 gives the portal life back, 2 and 3 help the hero, 4 sets petDamagetoEnemy; other numbers
// give nothing. The repeated calls go by name, so each string must match a method of the object it
// is called on.
void GameController::applyPetBonus() {
    switch (selectedPet) {
        case 1: invokeRepeating("PortalLifeChiken", 1, 30); break;
        case 2:
            if (pm) pm->petSheepReduceDamage = -5;
            break;
        case 3:
            if (pm) pm->invokeRepeating("HealPet", 1, 3);
            break;
        case 4: petDamagetoEnemy = 3; break;
        default: break;
    }
}

// A cost comes in as a negative amount. The balance is not compared with it here, so a spender
// checks that first. The sum stops at the int limits instead of wrapping. The pop-up's plus sign
// is added by hand: 25 shows as "+25", while 0 and negative amounts get none.
void GameController::PlusMinusCoins(int amountCoins) {
    coinScoreForTraps = wg::saturatingAdd(coinScoreForTraps, amountCoins);
    if (pfCoins && pointOfCoinsInst) {
        wg::GameObject* popup = scene().instantiate(pfCoins.get(), pointOfCoinsInst.get());
        if (auto* label = popup ? popup->getComponentInChildren<wg::Text>(true) : nullptr)
            label->text = (amountCoins >= 1 ? "+" : "") + wg::formatNumber(amountCoins);
    }
    UpdateCoins();
}

void GameController::UpdateCoins() {
    if (coinsForTrapsScore) coinsForTrapsScore->text = wg::formatNumber(coinScoreForTraps);
}

void GameController::UpdateResText() {
    for (std::size_t i = 0; i < res.size(); ++i)
        if (i < resText.size() && resText[i]) resText[i]->text = wg::formatNumber(res[i]);
}

void GameController::PortalLifeTmp() {
    if (portalLifeTmp) portalLifeTmp->text = wg::formatNumber(portalLifeCount) + "\n\u2665";
}

// Life is not held at zero: 3 life and 5 damage leave -2, and CountLifePortal() later climbs from
// there.
void GameController::PortalLifeCountMinus(int _damagePortal) {
    portalLifeCount = wg::saturatingSub(portalLifeCount, _damagePortal);
    if (portalLifeCount <= 0) PortalDieNoHp();
    PortalLifeTmp();
}

void GameController::PortalLifeChiken() {
    if (portalLifeCount < maxPortalLife) {
        portalLifeCount += 1;
        PortalLifeTmp();
    }
}

// The first part of the panel stands for the whole group: if it is hidden, all parts are switched
// on. An object without EnemyHp leaves the previous enemy's figures as they are.
void GameController::SetInfoEnemy(wg::GameObject* _enemy) {
    if (!enemyStatisticArray.empty() && enemyStatisticArray[0] && !enemyStatisticArray[0]->activeInHierarchy())
        for (auto& o : enemyStatisticArray)
            if (o) o->setActive(true);
    EnemyHp* hp = _enemy ? _enemy->getComponent<EnemyHp>() : nullptr;
    if (!hp) return;
    const float ratio = hp->maxHpEnemy != 0 ? hp->hpEnemy / hp->maxHpEnemy : 0;
    wg::Log::info(wg::formatNumber(ratio));
    if (enemyHpSlider) enemyHpSlider->fillAmount = ratio;
    if (enemyHpText) enemyHpText->text = EnemyHp::healthText(hp->hpEnemy);
    if (enemyNameText) enemyNameText->text = hp->nameEnemy;
    if (avatarEnemy) avatarEnemy->sprite = hp->iconEnemy;
}

void GameController::UnSetInfoEnemy() {
    for (auto& o : enemyStatisticArray)
        if (o) o->setActive(false);
    if (enemyHpSlider) enemyHpSlider->fillAmount = 0;
    if (enemyHpText) enemyHpText->text.clear();
    if (enemyNameText) enemyNameText->text.clear();
}

// ---------------------------------------------------------------- inventory

void GameController::InstantiateInvSlot(int q, int k) {
    // Consumables stack only with a slot before the first empty one; past it a new slot is used.
    const bool consumable = k == 5 || k == 6;
    // A kind that is no item is used up like a pick-up on a full inventory: nothing unusable is stored.
    const bool storable = InventorySlot::isItemKind(k);
    if (!storable) wg::Log::warning("item kind " + std::to_string(k) + " is not an item (1..6); nothing stored");
    // Takes the first empty slot, unless kind 5 or 6 meets its own kind sooner. Then no slot
    // changes, because amounts are kept per kind in ammoCount and not per slot. With slots {2, 5,
    // empty} another 5 stops at the second; with {2, empty, 5} it fills the second, and the kind
    // sits in two slots.
    for (auto& ref : InvSlot) {
        if (!storable) break;
        InventorySlot* slot = ref.get();
        if (!slot) continue;
        if (consumable && slot->notEmpty && slot->typeOfWeaponUse == k) break;
        if (!slot->notEmpty) {
            slot->SetInventorySlot(q, k);
            slot->notEmpty = true;
            break;
        }
    }
    // A full inventory still uses the pick-up up: the item is lost.
    if (PlayerMotor* hero = pm.get()) hero->ChestAnimPlay();
}

// Counts the slots in use, whatever the field's name suggests: two items in six slots give 2.
void GameController::CheckInventoryFull() {
    countOfEmptySlots = 0;
    for (auto& slot : InvSlot)
        if (slot && slot->notEmpty) ++countOfEmptySlots;
}

// Ammo types run from 1, the array from 0: type 4 adds 25 to ammoCount[3]. A type outside 1..6 or
// beyond the array is ignored. The labels are left to UpdateAmmoInvCountText().
void GameController::AddAmmoWhenGetWeapon(int ammoType) {
    static const int kGranted[6] = {15, 16, 8, 25, 1, 1};
    if (ammoType < 1 || ammoType > 6 || ammoType > static_cast<int>(ammoCount.size())) return;
    int& count = ammoCount[static_cast<std::size_t>(ammoType - 1)];
    count = wg::saturatingAdd(count, kGranted[ammoType - 1]);
}

// Slot labels come first because the action button copies the finished text of its slot's label.
// Two slots with the same kind show the same number, as both read one ammoCount entry.
void GameController::UpdateAmmoInvCountText() {
    for (std::size_t i = 0; i < ammoInvText.size(); ++i) {
        InventorySlot* slot = i < InvSlot.size() ? InvSlot[i].get() : nullptr;
        if (!slot || !slot->notEmpty || !ammoInvText[i]) continue;
        const int kind = slot->typeOfWeaponUse;
        if (kind >= 1 && kind <= static_cast<int>(ammoCount.size()))
            ammoInvText[i]->text = wg::formatNumber(ammoCount[static_cast<std::size_t>(kind - 1)]);
    }
    if (attacbtnNoEmpty && slotNumberActionButton != 0 && actionBtnAmmoText) {
        // Slot numbers run from 1, with 0 for none. A negative number becomes a huge index in the
        // cast and fails the range check below; the saturating subtraction keeps the lowest int
        // from overflowing first.
        const auto index = static_cast<std::size_t>(wg::saturatingSub(slotNumberActionButton, 1));
        if (index < ammoInvText.size() && ammoInvText[index]) actionBtnAmmoText->text = ammoInvText[index]->text;
    }
    for (std::size_t i = 0; i < ammoHaversuckCount.size() && i < ammoCount.size(); ++i)
        if (ammoHaversuckCount[i]) ammoHaversuckCount[i]->text = wg::formatNumber(ammoCount[i]);
}

// Acts on the slot the action button stands for, so it has to run before DeleteActionBtn(), which
// sets that number to 0.
void GameController::DeleteSlot() {
    if (auto* slot = wg::elementAt(InvSlot, wg::saturatingSub(slotNumberActionButton, 1)); slot && *slot)
        (*slot)->DeliteInventorySlot();
}

void GameController::DeleteActionBtn() {
    slotNumberActionButton = 0;
    attacbtnNoEmpty = false;
    if (actionBtnAmmoText) actionBtnAmmoText->text.clear();
    if (attackBtnImage) attackBtnImage->color = wg::Color::white();
    if (attackBtnWeaponSprite) attackBtnWeaponSprite->sprite = emptyImgWeapon;
    if (ammoTypeActionBtnImage) ammoTypeActionBtnImage->sprite = emptyImgWeapon;
}

// ---------------------------------------------------------------- round outcome

void GameController::setHud(bool shown) {
    for (auto& group : hideCanvasWhenDie)
        if (group) group->setActive(shown);
}

void GameController::PlayerDieNoHp() {
    setHud(false);
    if (dieHpPanel) dieHpPanel->setActive(true);
}

void GameController::PortalDieNoHp() {
    setHud(false);
    if (diePortalPanel) diePortalPanel->setActive(true);
    if (portalAnim) portalAnim->play("PortalDie");
    if (pm) pm->PortalDieEnemyStop();
}

void GameController::FinishRound() {
    wg::Log::info("FinishRound");  // scenario checks and players' bug reports both look for it
    setHud(false);
    if (pm) pm->FinishGamePm();
    if (finishPanel) finishPanel->setActive(true);
    startRoutine(CountCoins(coinScoreForTraps));
}

void GameController::ShowPlayCanvas() {
    setHud(true);
    if (canvasAnim) canvasAnim->rebind();
    if (dieHpPanel) dieHpPanel->setActive(false);
    if (diePortalPanel) diePortalPanel->setActive(false);
    // With enemies left the start-wave button is hidden; with none its state is left alone.
    if (enemyCount > 0 && startWaveBtn) startWaveBtn->setActive(false);
}

// Switches the three offers together, except that doubling stays off once x2RewardGeted is set,
// even for setup 1.
void GameController::SetAdBtnInteractable(int setup) {
    const bool on = setup != 0;
    if (playerRewBtn) playerRewBtn->interactable = on;
    if (portalRewBtn) portalRewBtn->interactable = on;
    if (x2Btn) x2Btn->interactable = on && !x2RewardGeted;
}

// rewardMode tells the rewards apart: 1 continues after the hero's death, 2 after the portal's, 3
// doubles the coins. It is stored first so that the controller has it when the ad is shown.
// Without a controller nothing is granted, and the buttons the callers switched off stay off.
void GameController::showRewardedAd(int rewardMode) {
    RewardedAdController* ads = RewardedAdController::Instance.get();
    if (!ads) {
        wg::Log::warning("no rewarded ad controller: the offer cannot be shown");
        return;
    }
    ads->rewardCount = rewardMode;
    ads->ShowRewardedAd();
}

void GameController::ContinueGameAdPlayer() {
    SetAdBtnInteractable(0);
    showRewardedAd(1);
}

void GameController::ContinueGameAdPortal() {
    SetAdBtnInteractable(0);
    showRewardedAd(2);
}

void GameController::X2RewardGas() {
    x2RewardGeted = true;  // used up even if the ad is not watched to its end
    SetAdBtnInteractable(0);
    showRewardedAd(3);
}

void GameController::ContinueGameAdPlayerRew() {
    if (pm) pm->ContinueAdGame();
}

void GameController::ContinueGameAdPortalRew() { startRoutine(CountLifePortal()); }

void GameController::X2RewardGasRew() {
    if (x2Btn) x2Btn->interactable = false;
    // Needed before the doubling: a CountCoins() left running would end by writing its old total
    // back into coinScoreForTraps. score keeps its value, so with 200 coins and the count at 150
    // the new count goes on from 150 to 400. A running CountLifePortal() would be stopped too.
    stopAllRoutines();  // a running count stops where it stands
    coinScoreForTraps = wg::saturatingMul(coinScoreForTraps, 2);
    startRoutine(CountCoins(coinScoreForTraps));
}

// Runs score up to a target fixed at the call. The balance must not change meanwhile, since it is
// overwritten from score at the end. A target no higher than score skips the loop.
wg::Routine GameController::CountCoins(int target) {
    float lerp = 0;
    const float duration = 5;
    if (asCoinsCount) asCoinsCount->play();
    while (score < target) {
        lerp += time().deltaTime / duration;
        const float t = std::clamp(lerp, 0.0f, 1.0f);
        // Smoothstep, but blended from the last frame's score and not from the starting one, so
        // the count runs ahead of the curve: for target 100, t 0.5 gives s 0.5, which takes 0 to
        // 50 and, a frame later, 50 to about 75. At t 1, s is exactly 1, score equals target and
        // the loop ends.
        const float s = 3 * t * t - 2 * t * t * t;
        score = wg::clampToInt(s * static_cast<double>(target) + (1 - s) * static_cast<double>(score));
        if (coinsScore) coinsScore->text = wg::formatNumber(score);
        co_await wg::nextFrame();
    }
    if (coinsScore) coinsScore->text = wg::formatNumber(target);
    coinScoreForTraps = score;
    co_await wg::seconds(1);
    if (asCoinsCount) asCoinsCount->stop();
    co_await wg::nextFrame();
}

// Blends from the current life each frame, so the refill is quick at first: at t 0.5 a life of 0
// out of 20 becomes 10, and about 15 a frame later. At t 1 it lands on the maximum, which ends the
// loop. A portal already full goes straight to the pause.
wg::Routine GameController::CountLifePortal() {
    if (portalAnim) portalAnim->play("PortalContinued");
    float lerp = 0;
    const float duration = 2;
    while (portalLifeCount < maxPortalLife) {
        lerp += time().deltaTime / duration;
        const float t = std::clamp(lerp, 0.0f, 1.0f);
        // In double: the gap between a life far below zero and the maximum need not fit an int.
        const double life = portalLifeCount;
        portalLifeCount = wg::clampToInt(life + (static_cast<double>(maxPortalLife) - life) * t);
        PortalLifeTmp();
        co_await wg::nextFrame();
    }
    PortalLifeTmp();
    co_await wg::seconds(0.5f);
    // The hero is told last, once the portal has its full life back and half a second has passed.
    if (pm) pm->ContinuedGamePortalAd();
    co_await wg::nextFrame();
}

// ---------------------------------------------------------------- hero save slot

namespace {

// Copies the entries both arrays have; the level's lengths are the ones that count.
template <class T>
void copyShared(std::vector<T>& into, const std::vector<T>& from) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] = from[i];
}

}  // namespace

// Tries the key with ".unreadable", then with "-2" added, and so on up to "-9". Finding the same
// text ends the search, so loading one broken slot again does not use up another key. The key is
// returned for InvLoad() to name in its error.
std::string GameController::keepUnreadableRecord(const std::string& key, const std::string& text) {
    // A free backup key, or the one already holding this text: an earlier backup is never replaced.
    std::string backup = key + ".unreadable";
    for (int n = 2; wg::Prefs::hasKey(backup) && wg::Prefs::getString(backup) != text && n <= 9; ++n)
        backup = key + ".unreadable-" + std::to_string(n);
    wg::Prefs::setString(backup, text);
    return backup;
}

// The hero number is the index. The strings are the keys that saves lie under, so uneven spellings
// have to stay: a changed one would leave that hero's progress unread. The last in each row is
// only logged. An unknown number gives null, on which InvSave(), InvLoad() and InvReset() leave
// prefs untouched.
const GameController::HeroSlotKeys* GameController::heroSlotKeys(int hero) {
    static const HeroSlotKeys kKeys[6] = {
        {"NoobLvl", "MoneyNoob", "NoobLvlProgress", "InvSaveNoob", "LoadNoob"},
        {"ProLvl", "MoneyPro", "ProLvlProgress", "InvSavePro", "LoadPro"},
        {"SadakoLvl", "MoneySadako", "SadakoLvlProgress", "InvSaveSadako", "LoadSadako"},
        {"PoliceGirlLvl", "MoneyPolice", "PoliceGirlLvlProgress", "InvSavePolice", "LoadPolice"},
        {"HerobrineLvl", "MoneyHerobrine", "HerobrineLvlProgress", "InvSaveHerobrine", "LoadHerobrine"},
        {"EnderGirlLvl", "MoneyEnder", "EnderGirlLvlProgress", "InvSaveEnder", "LoadEndder"},
    };
    return hero >= 0 && hero < 6 ? &kKeys[hero] : nullptr;
}

const GameController::HeroSlotKeys* GameController::chosenHeroSlotKeys() {
    return heroSlotKeys(wg::Prefs::getInt(kChoiceHeroKey, 0));
}

// Money is added to the stored sum while the other entries are replaced, so a second call in the
// same round would pay the coins twice: 300 stored and 120 earned give 420, then 540.
void GameController::InvSave() {
    const HeroSlotKeys* keys = chosenHeroSlotKeys();
    if (!keys) return;
    PlayerMotor* hero = pm.get();
    if (hero) wg::Prefs::setFloat(keys->level, hero->playerLvl);
    wg::Prefs::setInt(keys->money, wg::saturatingAdd(wg::Prefs::getInt(keys->money, 0), coinScoreForTraps));
    wg::Prefs::setInt(keys->progress, scene().buildIndex + 1);

    SaveSystemUnits record;
    copyShared(record.ammoCount, ammoCount);
    copyShared(record.res, res);
    // Empty slots keep the new record's defaults. Only notEmpty is checked for length, so a new
    // record's kind and quality arrays must be at least as long.
    for (std::size_t i = 0; i < InvSlot.size() && i < record.notEmpty.size(); ++i) {
        const InventorySlot* slot = InvSlot[i].get();
        if (!slot || !slot->notEmpty) continue;
        record.typeOfWeaponUse[i] = slot->typeOfWeaponUse;
        record.typeOfQualityStaff[i] = slot->typeOfQualityStaff;
        record.notEmpty[i] = true;
    }
    copyShared(record.buyedPet, buyedPet);
    record.selectedPet = selectedPet;
    if (hero) record.armorPlayer = hero->armorPlayer;
    wg::Prefs::setString(keys->inventory, record.toJson());
}

// The hero's level has its own key and is read even when there is no inventory record. The stored
// money is not added to the round's coins.
void GameController::InvLoad() {
    const HeroSlotKeys* keys = chosenHeroSlotKeys();
    if (!keys) return;
    wg::Log::info(keys->loadLog);
    PlayerMotor* hero = pm.get();
    if (hero) hero->playerLvl = wg::Prefs::getFloat(keys->level, 0);
    const std::string text = wg::Prefs::getString(keys->inventory);
    if (text.empty()) return;
    std::string why;
    const std::optional<SaveSystemUnits> record = SaveSystemUnits::fromJson(text, &why, keys->inventory);
    if (!record) {
        // The level still starts, with the scene's own items. The next save replaces the slot's text,
        // so the unreadable one is copied to a backup key first.
        const std::string backup = keepUnreadableRecord(keys->inventory, text);
        wg::Log::error(std::string("save slot \"") + keys->inventory + "\" is unreadable (" + why +
                       "); the level keeps its starting inventory; the text is kept under \"" + backup + "\"");
        return;
    }
    // A record shorter than the level (an older or hand-edited one) fills what it has.
    copyShared(ammoCount, record->ammoCount);
    copyShared(res, record->res);
    // The lists come from stored text and may differ in length, so the shortest sets the limit:
    // six slots with lists of 6, 6 and 4 load four.
    const std::size_t slots = std::min({InvSlot.size(), record->notEmpty.size(), record->typeOfWeaponUse.size(),
                                        record->typeOfQualityStaff.size()});
    for (std::size_t i = 0; i < slots; ++i) {
        InventorySlot* slot = InvSlot[i].get();
        // A slot the record calls empty is skipped, not cleared: what the scene placed there
        // stays.
        if (!slot || !record->notEmpty[i]) continue;
        slot->SetInventorySlot(record->typeOfQualityStaff[i], record->typeOfWeaponUse[i]);
        slot->notEmpty = InventorySlot::isItemKind(record->typeOfWeaponUse[i]);  // else logged and left empty
    }
    copyShared(buyedPet, record->buyedPet);
    selectedPet = record->selectedPet;
    if (hero) hero->armorPlayer = record->armorPlayer;
}

// Writes a default record and not an empty text, on which InvLoad() would return early and keep
// the scene's own values. The money and progress keys are left alone.
void GameController::InvReset() {
    const HeroSlotKeys* keys = chosenHeroSlotKeys();
    if (!keys) return;
    wg::Log::info("Reset");
    wg::Prefs::setFloat(keys->level, 1.0f);
    wg::Prefs::setString(keys->inventory, SaveSystemUnits{}.toJson());
}

// PortalLifeChiken has to stay registered under this name, since applyPetBonus() schedules it by
// that string.
WG_REGISTER(GameController) {
    type.field("pm", &GameController::pm)
        .field("playerHpSlider", &GameController::playerHpSlider)
        .field("playerArmorSlider", &GameController::playerArmorSlider)
        .field("playerArmorSmallShield", &GameController::playerArmorSmallShield)
        .field("playerExpSlider", &GameController::playerExpSlider)
        .field("handBtnImage", &GameController::handBtnImage)
        .field("playerHpText", &GameController::playerHpText)
        .field("playerArmorText", &GameController::playerArmorText)
        .field("playerExpText", &GameController::playerExpText)
        .field("HandTimerText", &GameController::HandTimerText)
        .field("handBtn", &GameController::handBtn)
        .field("takeAmmoBtn", &GameController::takeAmmoBtn)
        .field("ammoCount", &GameController::ammoCount)
        .field("ammoInvText", &GameController::ammoInvText)
        .field("ammoTypeActionBtnImage", &GameController::ammoTypeActionBtnImage)
        .field("slotNumberActionButton", &GameController::slotNumberActionButton)
        .field("actionBtnAmmoText", &GameController::actionBtnAmmoText)
        .field("emptyImgWeapon", &GameController::emptyImgWeapon)
        .field("countOfEmptySlots", &GameController::countOfEmptySlots)
        .field("ammoHaversuckCount", &GameController::ammoHaversuckCount)
        .field("coinScoreForTraps", &GameController::coinScoreForTraps)
        .field("coinsForTrapsScore", &GameController::coinsForTrapsScore)
        .field("damagePlayerPanel", &GameController::damagePlayerPanel)
        .field("InvSlot", &GameController::InvSlot)
        .field("enemyHpSlider", &GameController::enemyHpSlider)
        .field("avatarEnemy", &GameController::avatarEnemy)
        .field("enemyHpText", &GameController::enemyHpText)
        .field("enemyNameText", &GameController::enemyNameText)
        .field("attackBtn", &GameController::attackBtn)
        .field("jumpBtn", &GameController::jumpBtn)
        .field("pixAxeBtn", &GameController::pixAxeBtn)
        .field("attackBtnImage", &GameController::attackBtnImage)
        .field("attackBtnWeaponSprite", &GameController::attackBtnWeaponSprite)
        .field("attacbtnNoEmpty", &GameController::attacbtnNoEmpty)
        .field("pixAxeSprite", &GameController::pixAxeSprite)
        .field("emptyImg", &GameController::emptyImg)
        .field("typeOfAmmo", &GameController::typeOfAmmo)
        .field("taleAmmoBtnInImg", &GameController::taleAmmoBtnInImg)
        .field("hideCanvasWhenDie", &GameController::hideCanvasWhenDie)
        .field("dieHpPanel", &GameController::dieHpPanel)
        .field("diePortalPanel", &GameController::diePortalPanel)
        .field("finishPanel", &GameController::finishPanel)
        .field("canvasAnim", &GameController::canvasAnim)
        .field("portalAnim", &GameController::portalAnim)
        .field("startWaveBtn", &GameController::startWaveBtn)
        .field("x2Btn", &GameController::x2Btn)
        .field("enemyStatisticArray", &GameController::enemyStatisticArray)
        .field("res", &GameController::res)
        .field("resText", &GameController::resText)
        .field("portalLifeTmp", &GameController::portalLifeTmp)
        .field("portalLifeCount", &GameController::portalLifeCount)
        .field("maxPortalLife", &GameController::maxPortalLife)
        .field("enemyCount", &GameController::enemyCount)
        .field("totalEnemyCount", &GameController::totalEnemyCount)
        .field("score", &GameController::score)
        .field("totalscore", &GameController::totalscore)
        .field("coinsScore", &GameController::coinsScore)
        .field("pointOfCoinsInst", &GameController::pointOfCoinsInst)
        .field("pfCoins", &GameController::pfCoins)
        .field("typeOfWeaponLegendary", &GameController::typeOfWeaponLegendary)
        .field("petDamagetoEnemy", &GameController::petDamagetoEnemy)
        .field("restart", &GameController::restart)
        .field("portalRewBtn", &GameController::portalRewBtn)
        .field("playerRewBtn", &GameController::playerRewBtn)
        .field("x2RewardGeted", &GameController::x2RewardGeted)
        .field("selectedPet", &GameController::selectedPet)
        .field("buyedPet", &GameController::buyedPet)
        .method("PlusMinusCoins", &GameController::PlusMinusCoins)
        .method("UpdateCoins", &GameController::UpdateCoins)
        .method("UpdateResText", &GameController::UpdateResText)
        .method("PortalLifeTmp", &GameController::PortalLifeTmp)
        .method("PortalLifeCountMinus", &GameController::PortalLifeCountMinus)
        .method("PortalLifeChiken", &GameController::PortalLifeChiken)
        .method("SetInfoEnemy", &GameController::SetInfoEnemy)
        .method("UnSetInfoEnemy", &GameController::UnSetInfoEnemy)
        .method("InstantiateInvSlot", &GameController::InstantiateInvSlot)
        .method("CheckInventoryFull", &GameController::CheckInventoryFull)
        .method("AddAmmoWhenGetWeapon", &GameController::AddAmmoWhenGetWeapon)
        .method("UpdateAmmoInvCountText", &GameController::UpdateAmmoInvCountText)
        .method("DeleteSlot", &GameController::DeleteSlot)
        .method("DeleteActionBtn", &GameController::DeleteActionBtn)
        .field("asCoinsCount", &GameController::asCoinsCount)
        .method("PlayerDieNoHp", &GameController::PlayerDieNoHp)
        .method("PortalDieNoHp", &GameController::PortalDieNoHp)
        .method("FinishRound", &GameController::FinishRound)
        .method("ShowPlayCanvas", &GameController::ShowPlayCanvas)
        .method("SetAdBtnInteractable", &GameController::SetAdBtnInteractable)
        .method("ContinueGameAdPlayer", &GameController::ContinueGameAdPlayer)
        .method("ContinueGameAdPortal", &GameController::ContinueGameAdPortal)
        .method("X2RewardGas", &GameController::X2RewardGas)
        .method("ContinueGameAdPlayerRew", &GameController::ContinueGameAdPlayerRew)
        .method("ContinueGameAdPortalRew", &GameController::ContinueGameAdPortalRew)
        .method("X2RewardGasRew", &GameController::X2RewardGasRew)
        .method("InvSave", &GameController::InvSave)
        .method("InvLoad", &GameController::InvLoad)
        .method("InvReset", &GameController::InvReset);
}
