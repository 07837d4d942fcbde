// ShopScroll: the shop's item carousel. Each child carries a ShopItemNumber; the arrow buttons step
// through them (wrapping at both ends) and the entry in focus is published to ShopSystem: its id,
// price, picture, caption and, for a pet, its model and description. The static helpers are the
// carousel motion the recipe carousel shares.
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

    // Spreads one scroll-bar value per entry evenly over 0..1; false (and nothing in focus) with
    // fewer than two entries.
    static bool spread(std::vector<float>& pos, int entries);
    // The entry whose band holds `scrollPos`, or -1.
    static int entryAt(const std::vector<float>& pos, float scrollPos);
    // One frame of motion: the scroll bar glides toward the entry in focus, which grows toward full
    // size while the others shrink.
    static void glide(wg::GameObject* scrollbar, float to);
    static void scaleEntries(wg::Transform& entries, int focus);

private:
    int entryCount() const { return static_cast<int>(pos.size()); }
    bool reportedTooFew_ = false;
};
