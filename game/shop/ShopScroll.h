// ShopScroll: the shop's item carousel. Each child carries a ShopItemNumber; the arrow buttons step
// through them (wrapping at both ends) and the entry in focus is published to ShopSystem: its id,
// price, picture, caption and, for a pet, its model and description. The motion is CarouselMotion's.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class ShopScroll : public wg::Component {
public:
    wg::Ref<wg::GameObject> scrollbar;
    float scroll_pos = 0;
    std::vector<float> pos;
    int currentPos = 0;
    wg::Ref<wg::AudioSource> _as;
    std::vector<wg::Ref<wg::GameObject>> petsGoArray;
    wg::Ref<wg::Text> buyBtnText;

    void start() override;
    void update() override;

    void Next();
    void Backwards();
    void SetBuyBtn();
    void SetUnvisiblePetArray();

private:
    int entryCount() const { return static_cast<int>(pos.size()); }
    bool reportedTooFew_ = false;
};
