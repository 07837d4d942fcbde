/*
 * Sets the buy button's active state on every update from the vertical scale of two panels; one
 * open panel is enough.
 */
#include "game/shop/CheckBuyBtnVisible.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"

bool CheckBuyBtnVisible::open(const wg::Ref<wg::GameObject>& panel) {
    // An unset panel counts as closed, and so does one exactly at the threshold.
    return panel && panel->transform().localScale().y > kOpenScale;
}

void CheckBuyBtnVisible::update() {
    if (wg::GameObject* button = btnBuy.get()) button->setActive(open(equipPanel) || open(petPunel));
}

WG_REGISTER(CheckBuyBtnVisible) {
    type.field("btnBuy", &CheckBuyBtnVisible::btnBuy)
        .field("equipPanel", &CheckBuyBtnVisible::equipPanel)
        .field("petPunel", &CheckBuyBtnVisible::petPunel);
}
