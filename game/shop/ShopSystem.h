// ShopSystem: the shop scene's purse and counter. Works on a copy of the chosen hero's money and
// save record, loaded on first activation and written back only by InvSave (every way out of the
// shop calls it). Buys the item in focus, or selects a pet that is already bought; a rewarded ad of
// its own pays Reward.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace wg {
class RewardedAd;
}

class ShopSystem : public wg::Component {
public:
    static wg::Ref<ShopSystem> instance;
    int counterOfBuy = 0;
    int amountCoins = 0;
    wg::Ref<wg::Image> btnBuyImg;
    std::vector<int> ammoCount;
    std::vector<int> resCount;
    std::vector<wg::Ref<wg::Text>> ammoText;
    std::vector<wg::Ref<wg::Text>> resText;
    int coinScore = 0;
    wg::Ref<wg::Text> coinText;
    wg::Ref<wg::Text> buyBtnText;
    std::vector<wg::AssetRef<wg::Sprite>> heroIcon;
    wg::Ref<wg::Image> heroIconImg;
    wg::Ref<wg::Text> petDiscription;
    wg::Ref<wg::AudioSource> aSors;
    wg::AssetRef<wg::AudioClip> asBuyItem;
    wg::AssetRef<wg::AudioClip> asErrorBuy;
    wg::AssetRef<wg::AudioClip> selectPet;
    wg::TemplateRef pfCoins;
    wg::Ref<wg::GameObject> pointOfCoinsInst;
    wg::Ref<wg::Image> selectedPetAvatar;
    std::vector<int> typeOfWeaponUse = std::vector<int>(5, 0);
    std::vector<int> typeOfQualityStaff = std::vector<int>(5, 0);
    std::vector<bool> notEmpty = std::vector<bool>(5, false);
    float armorPlayer = 0;
    int selectedPet = 0;
    std::vector<bool> buyedPet = std::vector<bool>(5, false);
    std::vector<wg::AssetRef<wg::Sprite>> petsSprites;
    // The "watch an ad" button: interactable while a rewarded ad is ready.
    wg::Ref<wg::Button> adRewardBtn;

    static constexpr int kReward = 1000;
    static constexpr int kFirstPetItem = 7;
    static constexpr int kLastPetItem = 11;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void BuyItem();
    void InvSave();
    void InvLoad();
    void Reward();
    void SwitchBuyBtn(const wg::AssetRef<wg::Sprite>& _itemSprite);
    void SetHeroIcon();
    void SetSelectPetIcon();
    void CheckBeforeBuy(int check);
    void CheckBeforeBuyPet(int numberCheck);

    // The rewarded ad that pays Reward: kept loaded by a 1 s check, shown by the ad button.
    void CheckRewardAd();
    void ShowRewardAd();

    // Sets `label` to the English or Russian text by the game language; any other value leaves it.
    static void showInLanguage(wg::Text* label, const std::string& english, const std::string& russian);
    // The purse's own captions and notes, by the game language.
    static constexpr const char* kBuyEng = "Buy";
    static constexpr const char* kBuyRus = "Купить";
    static constexpr const char* kSelectEng = "Select :";
    static constexpr const char* kSelectRus = "Выбрать :";
    static constexpr const char* kShortEng = "No";
    static constexpr const char* kShortRus = "Нету";

private:
    bool pay();
    void showNote(const std::string& english, const std::string& russian);
    void showCount(const std::vector<wg::Ref<wg::Text>>& labels, std::size_t i, int count);
    void showCoins();
    void play(const wg::AssetRef<wg::AudioClip>& clip);
    void requestRewardAd();

    std::shared_ptr<wg::RewardedAd> rewardAd_;
};
