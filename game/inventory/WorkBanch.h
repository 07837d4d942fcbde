// WorkBanch: the workbench panel of the HUD. The player fills its nine slots with units of the three
// resource kinds (buttons 1..3), then crafts: the mix — not the order — picks one of six recipes, paid
// from the hub's `res` only when the craft button is pressed. The panel's "CraftPanel" and
// "CraftPanelError" clips end the craft by calling CraftItemEnd, which drops the result at the hero.
#pragma once

#include <array>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class GameController;

class WorkBanch : public wg::Component {
public:
    std::vector<wg::Ref<wg::Image>> slotWB;
    std::vector<wg::AssetRef<wg::Sprite>> slotSprites;
    std::vector<int> craftConsistence;
    std::vector<wg::Ref<wg::Text>> resToConsistence;
    int currentSlotNumber = 0;
    wg::Ref<wg::Button> craftBtn;
    wg::Ref<wg::Animator> anim;
    std::vector<wg::Ref<wg::Button>> activeBtns;
    wg::Ref<GameController> gc;
    std::vector<wg::Ref<wg::AudioSource>> asRes;
    bool craftingNow = false;
    wg::Ref<wg::Image> craftedItemImg;
    std::vector<wg::AssetRef<wg::Sprite>> craftedImgSprites;
    bool trueRes = false;
    int numberRec = 0;
    wg::Ref<wg::GameObject> playerGo;
    std::vector<wg::TemplateRef> rewardCraftGo;

    void start() override;

    void AddResToWorkBanch(int _numberRes);
    void CraftItem();
    void CraftItemEnd();
    void ClearSlots();

    static constexpr int kResourceKinds = 3;
    using Mix = std::array<int, kResourceKinds>;  // units of resource kind 0, 1, 2
    // The recipe number 1..6 of a mix, 0 when it matches none.
    static int recipeFor(const Mix& mix);

private:
    Mix placedMix() const;
    bool benchFull() const;
    bool canPay(const Mix& mix) const;
    void setButtonsInteractable(bool on);
    void showCount(int kind);
    bool playPanel(const char* state);  // false when the panel cannot play it
    void dropReward();
};
