// GameController: the level's hub, on the object tagged "GameController". Owns the round's numbers
// (trap coins, portal life, enemy counters, resources, ammunition) and the HUD widgets other
// components write through it; applies the selected pet's bonus when the level starts.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"

class InventorySlot;
class PlayerMotor;

class GameController : public wg::Component {
public:
    wg::Ref<PlayerMotor> pm;
    wg::Ref<wg::Image> playerHpSlider;
    wg::Ref<wg::Image> playerArmorSlider;
    wg::Ref<wg::Image> playerArmorSmallShield;
    wg::Ref<wg::Image> playerExpSlider;
    wg::Ref<wg::Image> handBtnImage;
    wg::Ref<wg::Text> playerHpText;
    wg::Ref<wg::Text> playerArmorText;
    wg::Ref<wg::Text> playerExpText;
    wg::Ref<wg::Text> HandTimerText;
    wg::Ref<wg::Button> handBtn;
    wg::Ref<wg::Button> takeAmmoBtn;
    std::vector<int> ammoCount = std::vector<int>(6, 0);
    std::vector<wg::Ref<wg::Text>> ammoInvText;
    wg::Ref<wg::Image> ammoTypeActionBtnImage;
    int slotNumberActionButton = 0;
    wg::Ref<wg::Text> actionBtnAmmoText;
    wg::AssetRef<wg::Sprite> emptyImgWeapon;
    int countOfEmptySlots = 0;
    std::vector<wg::Ref<wg::Text>> ammoHaversuckCount;
    int coinScoreForTraps = 0;
    wg::Ref<wg::Text> coinsForTrapsScore;
    wg::Ref<wg::Animator> damagePlayerPanel;
    std::vector<wg::Ref<InventorySlot>> InvSlot;
    wg::Ref<wg::Image> enemyHpSlider;
    wg::Ref<wg::Image> avatarEnemy;
    wg::Ref<wg::Text> enemyHpText;
    wg::Ref<wg::Text> enemyNameText;
    wg::Ref<wg::Button> attackBtn;
    wg::Ref<wg::Button> jumpBtn;
    wg::Ref<wg::Button> pixAxeBtn;
    wg::Ref<wg::Image> attackBtnImage;
    wg::Ref<wg::Image> attackBtnWeaponSprite;
    bool attacbtnNoEmpty = false;
    wg::AssetRef<wg::Sprite> pixAxeSprite;
    wg::AssetRef<wg::Sprite> emptyImg;
    std::vector<wg::AssetRef<wg::Sprite>> typeOfAmmo;
    wg::Ref<wg::Image> taleAmmoBtnInImg;
    std::vector<wg::Ref<wg::GameObject>> hideCanvasWhenDie;
    wg::Ref<wg::GameObject> dieHpPanel;
    wg::Ref<wg::GameObject> diePortalPanel;
    wg::Ref<wg::GameObject> finishPanel;
    wg::Ref<wg::Animator> canvasAnim;
    wg::Ref<wg::Animator> portalAnim;
    wg::Ref<wg::GameObject> startWaveBtn;
    wg::Ref<wg::Button> x2Btn;
    std::vector<wg::Ref<wg::GameObject>> enemyStatisticArray;
    std::vector<int> res = std::vector<int>(3, 0);
    std::vector<wg::Ref<wg::Text>> resText;
    wg::Ref<wg::TextLabel> portalLifeTmp;
    int portalLifeCount = 0;
    int maxPortalLife = 0;
    float enemyCount = 0;
    float totalEnemyCount = 0;
    wg::Ref<wg::AudioSource> asCoinsCount;
    int score = 0;
    int totalscore = 0;
    wg::Ref<wg::Text> coinsScore;
    wg::Ref<wg::GameObject> pointOfCoinsInst;
    wg::TemplateRef pfCoins;
    int typeOfWeaponLegendary = 0;
    int petDamagetoEnemy = 0;
    bool restart = false;
    wg::Ref<wg::Button> portalRewBtn;
    wg::Ref<wg::Button> playerRewBtn;
    bool x2RewardGeted = false;
    int selectedPet = 0;
    std::vector<bool> buyedPet = std::vector<bool>(5, false);

    void awake() override;
    void start() override;

    void PlusMinusCoins(int amountCoins);
    void UpdateCoins();
    void UpdateResText();
    void PortalLifeTmp();
    void PortalLifeCountMinus(int _damagePortal);
    void PortalLifeChiken();
    void SetInfoEnemy(wg::GameObject* _enemy);
    void UnSetInfoEnemy();

    // Inventory slots and the action button.
    void InstantiateInvSlot(int _typeQuality, int _typeReward);
    void CheckInventoryFull();
    void AddAmmoWhenGetWeapon(int ammoType);
    void UpdateAmmoInvCountText();
    void DeleteSlot();
    void DeleteActionBtn();

    // Round outcome and continues.
    void PlayerDieNoHp();
    void PortalDieNoHp();
    void FinishRound();
    void ShowPlayCanvas();
    void SetAdBtnInteractable(int setup);
    void ContinueGameAdPlayer();
    void ContinueGameAdPortal();
    void X2RewardGas();
    void ContinueGameAdPlayerRew();
    void ContinueGameAdPortalRew();
    void X2RewardGasRew();
    wg::Routine CountCoins(int target);
    wg::Routine CountLifePortal();

    // The chosen hero's save slot in the preference store.
    void InvSave();
    void InvLoad();
    void InvReset();

    // Preference keys of one hero's slot; the words differ per hero, so they are listed whole.
    struct HeroSlotKeys {
        const char* level;      // float
        const char* money;      // int
        const char* progress;   // int: build index the continue button resumes at
        const char* inventory;  // string: SaveSystemUnits as JSON
        const char* loadLog;    // the debug line InvLoad writes
    };
    static constexpr const char* kChoiceHeroKey = "ChoiceHero";
    // Null for an index outside 0..5 (the caller then reads and writes nothing).
    static const HeroSlotKeys* heroSlotKeys(int hero);
    static const HeroSlotKeys* chosenHeroSlotKeys();
    // Copies a save record that does not parse to "<key>.unreadable" (or -2 .. -9 when that holds
    // another text) before the next save replaces it; returns the key used.
    static std::string keepUnreadableRecord(const std::string& key, const std::string& text);

private:
    void applyPetBonus();
    void setHud(bool shown);
    void showRewardedAd(int rewardMode);
};
