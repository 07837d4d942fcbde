// SwipeMenu: the in-level trap carousel. Each child is one card; the card whose band holds
// `scroll_pos` is current, shows its icon, name, description, price and level lock, and is written
// into the placement controller every frame. The two step buttons call Next and Backwards.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class BuildTrapSiystem;
class PlayerMotor;

class SwipeMenu : public wg::Component {
public:
    wg::Ref<wg::GameObject> scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    int currentPos = 0;
    wg::Ref<wg::AudioSource> _as;
    wg::Ref<wg::Image> trapBtnImg;
    wg::Ref<wg::Image> trapBtnImageArea;
    std::vector<wg::AssetRef<wg::Sprite>> trapTypeSprites;
    std::vector<wg::Color> colorOfTrapBtn;
    std::vector<wg::TemplateRef> trapsPref;
    wg::Ref<BuildTrapSiystem> bTrap;
    wg::Ref<wg::Text> priceTrapText;
    std::vector<int> priceTrapAmount;
    std::vector<std::string> trapName;
    std::vector<std::string> rusTrapName;
    std::vector<std::string> trapDescription;
    std::vector<std::string> rusTrapDescription;
    wg::Ref<wg::Text> _trapName;
    wg::Ref<wg::Text> _trapDescription;
    wg::Ref<wg::Text> numberLock;
    wg::Ref<wg::GameObject> lockerImg;
    wg::Ref<wg::GameObject> lockerInInventoryImg;
    wg::Ref<PlayerMotor> pm;

    void start() override;
    void update() override;

    void Next();
    void Backwards();

    // The hero level card i needs: the first three cards are open to every hero.
    static int neededLevel(int card) { return card - 2; }

private:
    int cardCount() const { return static_cast<int>(pos.size()); }
    bool inBand(int card, float halfStep) const;
    bool cardDataComplete(int card);
    void showCard(int card);
    void showTexts(int card);
    void showLock(int card);
    void selectNothing(const std::string& why);

    // Each reason for selecting nothing is logged once, not every frame.
    std::vector<std::string> reported_;
};
