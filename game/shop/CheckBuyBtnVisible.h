// CheckBuyBtnVisible: the shop's buy button shows only while the equipment or the pet panel is
// (almost) fully open, so nothing is bought from a panel that is still closed.
#pragma once

#include "engine/scene/Component.h"

class CheckBuyBtnVisible : public wg::Component {
public:
    wg::Ref<wg::GameObject> btnBuy;
    wg::Ref<wg::GameObject> equipPanel;
    wg::Ref<wg::GameObject> petPunel;

    // A panel counts as open above this vertical scale.
    static constexpr float kOpenScale = 0.9f;

    void update() override;

private:
    static bool open(const wg::Ref<wg::GameObject>& panel);
};
