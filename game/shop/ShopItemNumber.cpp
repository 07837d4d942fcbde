/*
 * Registers the fields of a carousel entry; the component has no behaviour of its own, and
 * ShopScroll::SetBuyBtn reads the values when it publishes the entry.
 */
#include "game/shop/ShopItemNumber.h"

#include "engine/core/TypeBuilder.h"

WG_REGISTER(ShopItemNumber) {
    type.field("shopId", &ShopItemNumber::shopId)
        .field("costItem", &ShopItemNumber::costItem)
        .field("petBlock", &ShopItemNumber::petBlock)
        .field("itemSprite", &ShopItemNumber::itemSprite)
        .field("petPref", &ShopItemNumber::petPref)
        .field("petDiscription", &ShopItemNumber::petDiscription)
        .field("rusPetDiscription", &ShopItemNumber::rusPetDiscription);
}
