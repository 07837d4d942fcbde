/*
 * Keeps the carousel's focus and publishes the focused entry to ShopSystem. The arrow methods
 * choose an index, write its position to `scroll_pos` and call SetBuyBtn; update then derives the
 * focus back from `scroll_pos` and glides the scrollbar there. `pos` holds the entry positions and
 * must be filled before it is indexed. Publishing happens at start and on the arrows, not in
 * update.
 */
#include "game/shop/ShopScroll.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/menus/CarouselMotion.h"
#include "game/shop/ShopItemNumber.h"
#include "game/shop/ShopSystem.h"

void ShopScroll::start() {
    _as = getComponent<wg::AudioSource>();
    // Spread at once, so an arrow pressed before the first frame lands on a real entry.
    CarouselMotion::spread(pos, transform().childCount());
    // Publishes the entry at the registered `currentPos`, 0 by default, so the shop has an item
    // before any arrow is pressed.
    SetBuyBtn();
}

void ShopScroll::update() {
    if (!CarouselMotion::spread(pos, transform().childCount())) {
        if (!reportedTooFew_)
            wg::Log::warning("ShopScroll: the carousel needs at least two entries, it has " +
                             std::to_string(entryCount()) + "; nothing is in focus");
        // Never cleared, so the warning is logged once instead of every frame.
        reportedTooFew_ = true;
        return;
    }
    const int focus = CarouselMotion::entryAt(pos, scroll_pos);
    // A negative index means no focus and must not reach the lookup in `pos` below.
    if (focus < 0) return;
    currentPos = focus;
    CarouselMotion::glide(scrollbar.get(), pos[static_cast<std::size_t>(focus)]);
    CarouselMotion::scaleEntries(transform(), focus);
}

void ShopScroll::Next() {
    if (_as) _as->play();
    const int n = entryCount();
    if (n == 0) return;
    // With 4 entries, 2 steps to 3 and 3 wraps to 0; an index out of range also restarts at 0.
    currentPos = currentPos >= n - 1 || currentPos < 0 ? 0 : currentPos + 1;
    // Without this, the next update would take the focus from the old `scroll_pos` and undo the
    // step.
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
    SetBuyBtn();
}

void ShopScroll::Backwards() {
    if (_as) _as->play();
    const int n = entryCount();
    if (n == 0) return;
    // With 4 entries, 0 wraps to 3, and an index beyond the end also lands on 3.
    currentPos = currentPos <= 0 || currentPos > n - 1 ? n - 1 : currentPos - 1;
    SetBuyBtn();
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

void ShopScroll::SetBuyBtn() {
    ShopSystem* shop = ShopSystem::instance.get();
    wg::Transform* child = transform().child(currentPos);
    const ShopItemNumber* item = child ? child->gameObject().getComponent<ShopItemNumber>() : nullptr;
    // Nothing is published in this case, so ShopSystem keeps the previous entry's values.
    if (!shop || !item) {
        wg::Log::warning(std::string("ShopScroll: entry ") + std::to_string(currentPos) +
                         (shop ? " carries no ShopItemNumber" : " has no ShopSystem to publish to"));
        return;
    }
    shop->counterOfBuy = item->shopId;
    if (shop->btnBuyImg) shop->btnBuyImg->sprite = item->itemSprite;
    shop->amountCoins = item->costItem;
    ShopSystem::showInLanguage(buyBtnText.get(), ShopSystem::kBuyEng, ShopSystem::kBuyRus);
    // Other items stop here, leaving the pet model and description as they were.
    if (!item->petBlock) return;
    ShopSystem::showInLanguage(shop->petDiscription.get(), item->petDiscription, item->rusPetDiscription);
    // Hiding comes first, since this entry's own model may be in the array too.
    SetUnvisiblePetArray();
    if (item->petPref) item->petPref->setActive(true);
    // Pet ids count from kFirstPetItem, so the difference indexes `buyedPet`, and ids outside it
    // keep the buy caption. For an owned pet the select caption replaces the one set above.
    const int p = item->shopId - ShopSystem::kFirstPetItem;
    if (p >= 0 && p < static_cast<int>(shop->buyedPet.size()) && shop->buyedPet[static_cast<std::size_t>(p)])
        ShopSystem::showInLanguage(buyBtnText.get(), ShopSystem::kSelectEng, ShopSystem::kSelectRus);
}

void ShopScroll::SetUnvisiblePetArray() {
    for (auto& pet : petsGoArray)
        if (pet) pet->setActive(false);
}

WG_REGISTER(ShopScroll) {
    type.field("scrollbar", &ShopScroll::scrollbar)
        .field("scroll_pos", &ShopScroll::scroll_pos)
        .field("pos", &ShopScroll::pos)
        .field("currentPos", &ShopScroll::currentPos)
        .field("_as", &ShopScroll::_as)
        .field("petsGoArray", &ShopScroll::petsGoArray)
        .field("buyBtnText", &ShopScroll::buyBtnText)
        .method("Next", &ShopScroll::Next)
        .method("Backwards", &ShopScroll::Backwards)
        .method("SetBuyBtn", &ShopScroll::SetBuyBtn)
        .method("SetUnvisiblePetArray", &ShopScroll::SetUnvisiblePetArray);
}
