#include "game/shop/ShopScroll.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scrollbar.h"
#include "game/shop/ShopItemNumber.h"
#include "game/shop/ShopSystem.h"

namespace {

constexpr float kScrollbarGlide = 0.3f;
constexpr float kEntryGrowth = 0.1f;
constexpr float kFocusScale = 1.0f;
constexpr float kOtherScale = 0.8f;

float toward(float from, float to, float share) { return from + (to - from) * share; }

}  // namespace

bool ShopScroll::spread(std::vector<float>& pos, int entries) {
    pos.resize(static_cast<std::size_t>(entries > 0 ? entries : 0), 0.0f);
    if (entries < 2) return false;
    const float step = 1.0f / static_cast<float>(entries - 1);
    for (int i = 0; i < entries; ++i) pos[static_cast<std::size_t>(i)] = step * static_cast<float>(i);
    return true;
}

int ShopScroll::entryAt(const std::vector<float>& pos, float scrollPos) {
    if (pos.size() < 2) return -1;
    const float half = 1.0f / static_cast<float>(pos.size() - 1) / 2;
    int found = -1;
    for (std::size_t i = 0; i < pos.size(); ++i)
        if (pos[i] - half < scrollPos && scrollPos < pos[i] + half) found = static_cast<int>(i);
    return found;
}

void ShopScroll::glide(wg::GameObject* scrollbar, float to) {
    wg::Scrollbar* bar = scrollbar ? scrollbar->getComponent<wg::Scrollbar>() : nullptr;
    if (bar) bar->setValue(toward(bar->value, to, kScrollbarGlide));
}

void ShopScroll::scaleEntries(wg::Transform& entries, int focus) {
    for (int c = 0; c < entries.childCount(); ++c) {
        wg::Transform* entry = entries.child(c);
        if (!entry) continue;
        const float target = c == focus ? kFocusScale : kOtherScale;
        const wg::Vec3 s = entry->localScale();
        entry->setLocalScale({toward(s.x, target, kEntryGrowth), toward(s.y, target, kEntryGrowth), 0});
    }
}

void ShopScroll::start() {
    _as = getComponent<wg::AudioSource>();
    // Spread at once, so an arrow pressed before the first frame lands on a real entry.
    spread(pos, transform().childCount());
    SetBuyBtn();
}

void ShopScroll::update() {
    if (!spread(pos, transform().childCount())) {
        if (!reportedTooFew_)
            wg::Log::warning("ShopScroll: the carousel needs at least two entries, it has " +
                             std::to_string(entryCount()) + "; nothing is in focus");
        reportedTooFew_ = true;
        return;
    }
    const int focus = entryAt(pos, scroll_pos);
    if (focus < 0) return;
    currentPos = focus;
    glide(scrollbar.get(), pos[static_cast<std::size_t>(focus)]);
    scaleEntries(transform(), focus);
}

void ShopScroll::Next() {
    if (_as) _as->play();
    const int n = entryCount();
    if (n == 0) return;
    currentPos = currentPos >= n - 1 || currentPos < 0 ? 0 : currentPos + 1;
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
    SetBuyBtn();
}

void ShopScroll::Backwards() {
    if (_as) _as->play();
    const int n = entryCount();
    if (n == 0) return;
    currentPos = currentPos <= 0 || currentPos > n - 1 ? n - 1 : currentPos - 1;
    SetBuyBtn();
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

void ShopScroll::SetBuyBtn() {
    ShopSystem* shop = ShopSystem::instance.get();
    wg::Transform* child = transform().child(currentPos);
    const ShopItemNumber* item = child ? child->gameObject().getComponent<ShopItemNumber>() : nullptr;
    if (!shop || !item) {
        wg::Log::warning(std::string("ShopScroll: entry ") + std::to_string(currentPos) +
                         (shop ? " carries no ShopItemNumber" : " has no ShopSystem to publish to"));
        return;
    }
    shop->counterOfBuy = item->shopId;
    if (shop->btnBuyImg) shop->btnBuyImg->sprite = item->itemSprite;
    shop->amountCoins = item->costItem;
    ShopSystem::showInLanguage(buyBtnText.get(), ShopSystem::kBuyEng, ShopSystem::kBuyRus);
    if (!item->petBlock) return;
    ShopSystem::showInLanguage(shop->petDiscription.get(), item->petDiscription, item->rusPetDiscription);
    SetUnvisiblePetArray();
    if (item->petPref) item->petPref->setActive(true);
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
