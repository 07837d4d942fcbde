/*
 * Runs the shop's purchases on in-memory members that start fills through InvLoad, so nothing
 * bought is kept until InvSave writes them back. BuyItem sends the focused item to CheckBeforeBuy
 * or CheckBeforeBuyPet; both settle their range checks first, then call pay, and change stock only
 * if it returns true. Separately, a repeating check requests a rewarded ad, mirrors its readiness
 * on the button and requests another once the ad has failed or paid out. Labels, images and sounds
 * are optional throughout: a missing one skips the display, not the purchase.
 */
#include "game/shop/ShopSystem.h"

#include "engine/ads/AdSystem.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Saturating.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/level/GameController.h"
#include "game/level/SaveSystemUnits.h"
#include "game/localization/LocalizationManager.h"

// Holds the shop from its awake until its scene unloads; the unload hook is what empties it.
wg::Ref<ShopSystem> ShopSystem::instance;

namespace {

// Copies the entries both arrays have: a record shorter than the shop (or the other way round)
// fills what it can and leaves the rest as it was.
template <class T>
void copyShared(std::vector<T>& into, const std::vector<T>& from) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] = from[i];
}

// Looks up the save keys of the chosen hero; an unset choice reads as hero 0. A number without
// keys gives null and a warning that ends with `doing`, so callers pass the consequence of
// stopping and must test the result.
const GameController::HeroSlotKeys* chosenHero(const char* doing) {
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero);
    if (!keys)
        wg::Log::warning(std::string("ShopSystem: ChoiceHero ") + std::to_string(hero) + " is no hero (0..5); " +
                         doing);
    return keys;
}

}  // namespace

void ShopSystem::awake() {
    instance = this;
    const wg::HandleId self = handle();
    // The hook keeps the handle id rather than `this`, and clears `instance` only if it still
    // names this shop. Without the comparison, unloading an old scene could wipe the reference a
    // newer shop has already stored.
    scene().addUnloadHook([self] {
        if (!instance || instance.id() == self) instance.reset();
    });
}

void ShopSystem::start() {
    // Must come before SetSelectPetIcon, which reads the selectedPet loaded here.
    InvLoad();
    SetHeroIcon();
    SetSelectPetIcon();
    // Stays off until a check finds a loaded ad. The first check only requests one, so the second
    // is the earliest that can switch the button on.
    if (adRewardBtn) adRewardBtn->interactable = false;
    invokeRepeating("CheckRewardAd", 1, 1);
}

void ShopSystem::onDestroy() {
    // rewardAd_ is null before the first check, and again between a failure or a payout and the
    // next check.
    if (rewardAd_) rewardAd_->destroy();
    rewardAd_.reset();
}

void ShopSystem::showInLanguage(wg::Text* label, const std::string& english, const std::string& russian) {
    if (!label) return;
    if (LocalizationManager::GameLanguage == Languages::Russian)
        label->text = russian;
    else if (LocalizationManager::GameLanguage == Languages::English)
        label->text = english;
}

void ShopSystem::showCoins() {
    if (coinText) coinText->text = wg::formatNumber(coinScore);
}

void ShopSystem::showCount(const std::vector<wg::Ref<wg::Text>>& labels, std::size_t i, int count) {
    // Labels and counters are separate arrays whose lengths may differ; a counter without a label
    // still counts, it just isn't shown.
    if (i < labels.size() && labels[i]) labels[i]->text = wg::formatNumber(count);
}

void ShopSystem::play(const wg::AssetRef<wg::AudioClip>& clip) {
    if (aSors && clip) aSors->playOneShot(clip);
}

// ---------------------------------------------------------------- the hero's slot

void ShopSystem::InvLoad() {
    const GameController::HeroSlotKeys* keys = chosenHero("the shop shows an empty purse and saves nothing");
    // Leaves the purse and the counters at the values they already have.
    if (!keys) return;
    wg::Log::info(keys->loadLog);
    // The money has a key of its own, apart from the inventory record, so it is loaded and shown
    // even when the record below is absent or unreadable.
    coinScore = wg::Prefs::getInt(keys->money, 0);
    showCoins();
    const std::string text = wg::Prefs::getString(keys->inventory);
    // No record yet for this hero: the counters and pet flags keep their initial values.
    if (text.empty()) return;
    std::string why;
    const std::optional<SaveSystemUnits> record = SaveSystemUnits::fromJson(text, &why, keys->inventory);
    if (!record) {
        // The shop opens with empty counts; the text is copied aside before InvSave replaces it.
        const std::string backup = GameController::keepUnreadableRecord(keys->inventory, text);
        wg::Log::error(std::string("ShopSystem: save slot \"") + keys->inventory + "\" is unreadable (" + why +
                       "); the shop starts from an empty record; the text is kept under \"" + backup + "\"");
        return;
    }
    // Written out instead of using copyShared because each copied entry also refreshes its label.
    // With four counters and a record of three, entries 0 to 2 are replaced and entry 3 keeps its
    // value.
    for (std::size_t i = 0; i < ammoCount.size() && i < record->ammoCount.size(); ++i) {
        ammoCount[i] = record->ammoCount[i];
        showCount(ammoText, i, ammoCount[i]);
    }
    for (std::size_t i = 0; i < resCount.size() && i < record->res.size(); ++i) {
        resCount[i] = record->res[i];
        showCount(resText, i, resCount[i]);
    }
    copyShared(typeOfWeaponUse, record->typeOfWeaponUse);
    copyShared(typeOfQualityStaff, record->typeOfQualityStaff);
    copyShared(notEmpty, record->notEmpty);
    copyShared(buyedPet, record->buyedPet);
    // Taken over unchecked; SetSelectPetIcon tests the range before it uses the number as an
    // index.
    selectedPet = record->selectedPet;
    armorPlayer = record->armorPlayer;
}

void ShopSystem::InvSave() {
    const GameController::HeroSlotKeys* keys = chosenHero("nothing bought here is saved");
    if (!keys) return;
    wg::Prefs::setInt(keys->money, coinScore);
    // Starts from a default record, whose array lengths decide how much is stored: copyShared
    // never resizes its target. An entry the shop has no counterpart for is therefore written with
    // its default value.
    SaveSystemUnits record;
    copyShared(record.ammoCount, ammoCount);
    copyShared(record.res, resCount);
    copyShared(record.notEmpty, notEmpty);
    copyShared(record.typeOfWeaponUse, typeOfWeaponUse);
    copyShared(record.typeOfQualityStaff, typeOfQualityStaff);
    copyShared(record.buyedPet, buyedPet);
    record.selectedPet = selectedPet;
    record.armorPlayer = armorPlayer;
    wg::Prefs::setString(keys->inventory, record.toJson());
}

void ShopSystem::SetHeroIcon() {
    const int hero = wg::Prefs::getInt(GameController::kChoiceHeroKey, 0);
    // Checked against the portraits actually assigned, not against the hero range, so a short
    // heroIcon list ends in a warning instead of a read past its end.
    if (hero < 0 || hero >= static_cast<int>(heroIcon.size())) {
        wg::Log::warning("ShopSystem: no portrait for hero " + std::to_string(hero) + " (heroIcon holds " +
                         std::to_string(heroIcon.size()) + ")");
        return;
    }
    if (heroIconImg) heroIconImg->sprite = heroIcon[static_cast<std::size_t>(hero)];
}

void ShopSystem::SetSelectPetIcon() {
    // selectedPet counts from 1 and 0 means no pet, so the avatar keeps its picture. A value of 3
    // shows petsSprites[2]; with five sprites 5 is the last valid value and 6 is logged.
    if (selectedPet <= 0) return;
    if (selectedPet > static_cast<int>(petsSprites.size())) {
        wg::Log::warning("ShopSystem: no picture for selected pet " + std::to_string(selectedPet) +
                         " (petsSprites holds " + std::to_string(petsSprites.size()) + ")");
        return;
    }
    if (selectedPetAvatar) selectedPetAvatar->sprite = petsSprites[static_cast<std::size_t>(selectedPet - 1)];
}

// ---------------------------------------------------------------- buying

void ShopSystem::BuyItem() {
    // Items 0 to 6 are ammo and resource packs, 7 to 11 are pets; other numbers do nothing. Item 9
    // gives p = 2: if buyedPet[2] is false the pet is bought, otherwise selectedPet becomes 3 at
    // no cost.
    if (counterOfBuy >= 0 && counterOfBuy < kFirstPetItem) return CheckBeforeBuy(counterOfBuy);
    if (counterOfBuy < kFirstPetItem || counterOfBuy > kLastPetItem) return;
    const int p = counterOfBuy - kFirstPetItem;
    // The pet numbers are fixed by constants while buyedPet is a registered field, so its length
    // is tested separately.
    if (p >= static_cast<int>(buyedPet.size())) return;
    if (!buyedPet[static_cast<std::size_t>(p)]) return CheckBeforeBuyPet(p);
    selectedPet = p + 1;
    // The avatar copies whatever the buy button shows, so SwitchBuyBtn must have set the sprite of
    // the same item that counterOfBuy names.
    if (selectedPetAvatar && btnBuyImg) selectedPetAvatar->sprite = btnBuyImg->sprite;
    play(selectPet);
}

// Creates a copy of the pfCoins template at pointOfCoinsInst and writes into the first text found
// in it. In a language other than English or Russian the template's own text stays, even when the
// note is a price.
void ShopSystem::showNote(const std::string& english, const std::string& russian) {
    if (!pfCoins || !pointOfCoinsInst) return;
    wg::GameObject* note = scene().instantiate(pfCoins.get(), pointOfCoinsInst.get());
    showInLanguage(note ? note->getComponentInChildren<wg::Text>(true) : nullptr, english, russian);
}

// Charges amountCoins, which is a signed change and so negative for a price. With 500 coins, -300
// leaves 200 and returns true; -700 would give -200, so the purse stays untouched, the refusal is
// shown and the result is false. A total of exactly 0 is accepted.
bool ShopSystem::pay() {
    // Added in long long so that the test itself can't overflow int.
    const long long total = static_cast<long long>(coinScore) + amountCoins;
    if (total < 0) {
        play(asErrorBuy);
        showNote(kShortEng, kShortRus);
        return false;
    }
    // The total is known not to be negative here, so only the upper limit of int can still clamp
    // the sum.
    coinScore = wg::saturatingAdd(coinScore, amountCoins);
    showCoins();
    // The note shows the signed change, the same text in both languages.
    const std::string price = wg::formatNumber(amountCoins);
    showNote(price, price);
    play(asBuyItem);
    return true;
}

// Sells one pack of ammo or resources. It is registered and can be called directly, so it repeats
// the range check BuyItem has already made.
void ShopSystem::CheckBeforeBuy(int check) {
    // `ammo` picks ammoCount or resCount, `kind` is the index in that array and `amount` is what
    // one purchase adds.
    struct Pack {
        bool ammo;
        std::size_t kind;
        int amount;
    };
    // Indexed by item number: item 1 adds 12 to ammoCount[1], item 5 adds 1 to resCount[1]. Adding
    // a pack also means changing the bound below and kFirstPetItem, where the pet numbers begin.
    static const Pack kPacks[7] = {{true, 0, 15}, {true, 1, 12}, {true, 2, 8}, {true, 3, 10},
                                   {false, 0, 1}, {false, 1, 1}, {false, 2, 1}};
    if (check < 0 || check >= 7) return;
    const Pack& pack = kPacks[check];
    std::vector<int>& counts = pack.ammo ? ammoCount : resCount;
    // Tested before pay, so an item that can't be credited costs nothing.
    if (pack.kind >= counts.size()) {
        wg::Log::warning("ShopSystem: item " + std::to_string(check) + " has no counter here; nothing is sold");
        return;
    }
    if (!pay()) return;
    counts[pack.kind] = wg::saturatingAdd(counts[pack.kind], pack.amount);
    showCount(pack.ammo ? ammoText : resText, pack.kind, counts[pack.kind]);
}

// Buys pet `numberCheck`, counted from 0, and selects it at once. BuyItem comes here only for a
// pet not yet bought; this method charges without testing that, so a direct caller has to.
void ShopSystem::CheckBeforeBuyPet(int numberCheck) {
    if (numberCheck < 0 || numberCheck >= static_cast<int>(buyedPet.size())) return;
    if (!pay()) return;
    buyedPet[static_cast<std::size_t>(numberCheck)] = true;
    selectedPet = numberCheck + 1;
    if (selectedPetAvatar && btnBuyImg) selectedPetAvatar->sprite = btnBuyImg->sprite;
    // The caption changes because the next BuyItem on this pet selects it instead of charging.
    showInLanguage(buyBtnText.get(), kSelectEng, kSelectRus);
}

void ShopSystem::Reward() {
    // Changes only the purse in memory; like a purchase, it is kept once InvSave runs.
    coinScore = wg::saturatingAdd(coinScore, kReward);
    showCoins();
    const std::string note = wg::formatNumber(kReward);
    showNote(note, note);
}

void ShopSystem::SwitchBuyBtn(const wg::AssetRef<wg::Sprite>& _itemSprite) {
    if (btnBuyImg) btnBuyImg->sprite = _itemSprite;
}

// ---------------------------------------------------------------- the rewarded ad

void ShopSystem::requestRewardAd() {
    wg::AdSystem& ads = scene().system<wg::AdSystem>();
    rewardAd_ = wg::RewardedAd::create(ads, ads.settings().rewardedAdUnitId);
    rewardAd_->loadAd(wg::AdRequest::empty());
    // The callbacks can fire after the shop is gone, so they hold this reference instead of
    // `this`, and each one resolves it and stops on null.
    wg::Ref<ShopSystem> self(this);
    rewardAd_->failedToLoad.subscribe([self](const std::string& message) {
        ShopSystem* shop = self.get();
        if (!shop) return;
        wg::Log::info("ShopSystem: rewarded ad failed to load: " + message);
        shop->rewardAd_.reset();  // the next check asks again
    });
    // The amount and name the ad reports are ignored; Reward pays the fixed kReward.
    rewardAd_->rewarded.subscribe([self](double, const std::string&) {
        ShopSystem* shop = self.get();
        if (!shop) return;
        shop->Reward();
        shop->rewardAd_.reset();
        // Switched off here rather than at the next check, as the ad that made the button usable
        // has just been dropped.
        if (shop->adRewardBtn) shop->adRewardBtn->interactable = false;
    });
}

void ShopSystem::CheckRewardAd() {
    // The request and the readiness test fall in different checks: one creates the ad, the
    // following ones copy isLoaded to the button.
    if (!rewardAd_) return requestRewardAd();
    if (adRewardBtn) adRewardBtn->interactable = rewardAd_->isLoaded();
}

void ShopSystem::ShowRewardAd() {
    if (!rewardAd_) return;
    // Asked again because the button's state dates from the last check and may be out of date by
    // up to one interval.
    if (rewardAd_->isLoaded())
        rewardAd_->show();
    else
        wg::Log::info("Rewarded Ad is not ready yet");
}

// Keep the name "CheckRewardAd" in step with the string start passes to invokeRepeating.
WG_REGISTER(ShopSystem) {
    type.field("counterOfBuy", &ShopSystem::counterOfBuy)
        .field("amountCoins", &ShopSystem::amountCoins)
        .field("btnBuyImg", &ShopSystem::btnBuyImg)
        .field("ammoCount", &ShopSystem::ammoCount)
        .field("resCount", &ShopSystem::resCount)
        .field("ammoText", &ShopSystem::ammoText)
        .field("resText", &ShopSystem::resText)
        .field("coinScore", &ShopSystem::coinScore)
        .field("coinText", &ShopSystem::coinText)
        .field("buyBtnText", &ShopSystem::buyBtnText)
        .field("heroIcon", &ShopSystem::heroIcon)
        .field("heroIconImg", &ShopSystem::heroIconImg)
        .field("petDiscription", &ShopSystem::petDiscription)
        .field("aSors", &ShopSystem::aSors)
        .field("asBuyItem", &ShopSystem::asBuyItem)
        .field("asErrorBuy", &ShopSystem::asErrorBuy)
        .field("selectPet", &ShopSystem::selectPet)
        .field("pfCoins", &ShopSystem::pfCoins)
        .field("pointOfCoinsInst", &ShopSystem::pointOfCoinsInst)
        .field("selectedPetAvatar", &ShopSystem::selectedPetAvatar)
        .field("typeOfWeaponUse", &ShopSystem::typeOfWeaponUse)
        .field("typeOfQualityStaff", &ShopSystem::typeOfQualityStaff)
        .field("notEmpty", &ShopSystem::notEmpty)
        .field("armorPlayer", &ShopSystem::armorPlayer)
        .field("selectedPet", &ShopSystem::selectedPet)
        .field("buyedPet", &ShopSystem::buyedPet)
        .field("petsSprites", &ShopSystem::petsSprites)
        .field("adRewardBtn", &ShopSystem::adRewardBtn)
        .method("BuyItem", &ShopSystem::BuyItem)
        .method("InvSave", &ShopSystem::InvSave)
        .method("InvLoad", &ShopSystem::InvLoad)
        .method("Reward", &ShopSystem::Reward)
        .method("SwitchBuyBtn", &ShopSystem::SwitchBuyBtn)
        .method("SetHeroIcon", &ShopSystem::SetHeroIcon)
        .method("SetSelectPetIcon", &ShopSystem::SetSelectPetIcon)
        .method("CheckBeforeBuy", &ShopSystem::CheckBeforeBuy)
        .method("CheckBeforeBuyPet", &ShopSystem::CheckBeforeBuyPet)
        .method("CheckRewardAd", &ShopSystem::CheckRewardAd)
        .method("ShowRewardAd", &ShopSystem::ShowRewardAd);
}
