/*
 * Maps scroll_pos to a card index and copies that card's entries from parallel lists into the
 * widgets and bTrap. start fixes the card count as the size of pos, and update spreads the card
 * centres evenly from 0 to 1. Next and Backwards change only currentPos and scroll_pos; the
 * following update does the displaying. A card is shown only if all eight lists reach its index,
 * otherwise the template in bTrap is emptied.
 */
#include "game/traps/SwipeMenu.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/CarouselMotion.h"
#include "game/player/PlayerMotor.h"
#include "game/traps/BuildTrapSiystem.h"

namespace {

// Valid indices end at size - 1, so an empty list covers no card.
template <class T>
bool covers(const std::vector<T>& list, int card) {
    return card >= 0 && static_cast<std::size_t>(card) < list.size();
}

}  // namespace

void SwipeMenu::start() {
    _as = getComponent<wg::AudioSource>();
    // The child count is taken once; cards added later are not counted. The centres stay 0 until
    // the first update fills them.
    pos.assign(static_cast<std::size_t>(transform().childCount()), 0.0f);
    pm = scene().findComponentWithTag<PlayerMotor>("Player");
}

void SwipeMenu::update() {
    const int n = cardCount();
    // Two cards are the minimum because the spacing divides by n - 1, which is zero for a single
    // card.
    if (n < 2) return selectNothing("the trap chooser needs at least two cards, it has " + std::to_string(n));
    // Five cards give a step of 0.25, centres 0, 0.25, 0.5, 0.75 and 1, and a half band of 0.125.
    const float d = 1.0f / static_cast<float>(n - 1);
    const float h = d / 2;
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = d * static_cast<float>(i);
    for (int i = 0; i < n; ++i) {
        if (!inBand(i, h)) continue;
        currentPos = i;
        CarouselMotion::glide(scrollbar.get(), pos[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < n; ++i) {
        if (!inBand(i, h)) continue;
        currentPos = i;
        // This check must come before showCard, which indexes the lists without testing their
        // length.
        if (cardDataComplete(i)) showCard(i);
    }
}

// Both ends are exclusive. With five cards, card 2 owns the positions between 0.375 and 0.625; at
// exactly 0.375 neither neighbour matches, and the display stays as it was.
bool SwipeMenu::inBand(int card, float halfStep) const {
    const float centre = pos[static_cast<std::size_t>(card)];
    return centre - halfStep < scroll_pos && scroll_pos < centre + halfStep;
}

bool SwipeMenu::cardDataComplete(int card) {
    std::string missing;
    // Collects the name of each list that is too short, so one warning names them all, as in "card
    // 4 has no entry in trapsPref, rusTrapName".
    const auto need = [&](bool present, const char* field) {
        if (!present) missing += missing.empty() ? field : std::string(", ") + field;
    };
    need(covers(trapTypeSprites, card), "trapTypeSprites");
    need(covers(colorOfTrapBtn, card), "colorOfTrapBtn");
    need(covers(trapsPref, card), "trapsPref");
    need(covers(priceTrapAmount, card), "priceTrapAmount");
    need(covers(trapName, card), "trapName");
    need(covers(rusTrapName, card), "rusTrapName");
    need(covers(trapDescription, card), "trapDescription");
    need(covers(rusTrapDescription, card), "rusTrapDescription");
    if (missing.empty()) return true;
    selectNothing("card " + std::to_string(card) + " has no entry in " + missing);
    return false;
}

void SwipeMenu::selectNothing(const std::string& why) {
    // The build button must not place the card shown before: with no template it refuses.
    if (bTrap) bTrap->toBuildPrefub = {};
    // The template is emptied on every call, and only the log is limited. The whole text is the
    // key, so another card or another set of missing lists gets its own warning.
    if (std::find(reported_.begin(), reported_.end(), why) != reported_.end()) return;
    reported_.push_back(why);
    wg::Log::warning("SwipeMenu: " + why + "; no trap is selected");
}

void SwipeMenu::showCard(int card) {
    const auto i = static_cast<std::size_t>(card);
    if (trapBtnImg) trapBtnImg->sprite = trapTypeSprites[i];
    showTexts(card);
    // The label drops the sign, while bTrap below gets the stored value: -150 is shown as 150 and
    // passed on as -150. Widening first keeps the absolute value of the lowest int from
    // overflowing.
    if (priceTrapText) priceTrapText->text = std::to_string(std::llabs(static_cast<long long>(priceTrapAmount[i])));
    if (bTrap) {
        // Template, level and price are written together so that they describe the same card. A
        // locked card is written as well, along with the level it needs.
        bTrap->toBuildPrefub = trapsPref[i];
        bTrap->needLvlForTrap = neededLevel(card);
        bTrap->priceAmountOfCurrentTrap = priceTrapAmount[i];
    }
    showLock(card);
    if (trapBtnImageArea) trapBtnImageArea->color = colorOfTrapBtn[i];
    CarouselMotion::scaleEntries(transform(), card);
}

void SwipeMenu::showTexts(int card) {
    const auto i = static_cast<std::size_t>(card);
    // Read again on each call, so a language change reaches the labels with the next shown card.
    // For a language other than these two the labels keep their text.
    const Languages language = LocalizationManager::GameLanguage;
    if (language != Languages::Russian && language != Languages::English) return;
    const bool russian = language == Languages::Russian;
    if (_trapName) _trapName->text = russian ? rusTrapName[i] : trapName[i];
    if (_trapDescription) _trapDescription->text = russian ? rusTrapDescription[i] : trapDescription[i];
}

void SwipeMenu::showLock(int card) {
    if (!pm) return;
    // Same limit as neededLevel: playerLvl < card - 2. At level 1, card 3 is open (4 < 4 fails)
    // and card 4 is locked (4 < 5), with 2 written as the level needed.
    const bool locked = pm->playerLvl + 3 < static_cast<float>(card + 1);
    if (lockerImg) lockerImg->setActive(locked);
    if (lockerInInventoryImg) lockerInInventoryImg->setActive(locked);
    if (locked && numberLock) numberLock->text = std::to_string(neededLevel(card));
}

void SwipeMenu::Next() {
    if (_as) _as->play();
    const int n = cardCount();
    if (n == 0) return selectNothing("the trap chooser has no cards to step through");
    // Wraps from the last card to the first, and a negative index also restarts at 0. With five
    // cards, stepping from 1 gives card 2 and scroll_pos 0.5.
    currentPos = currentPos >= n - 1 || currentPos < 0 ? 0 : currentPos + 1;
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

void SwipeMenu::Backwards() {
    if (_as) _as->play();
    const int n = cardCount();
    if (n == 0) return selectNothing("the trap chooser has no cards to step through");
    // Wraps from the first card to the last. The min pulls an index beyond the list back into it:
    // 9 with five cards becomes 4, not 8.
    currentPos = currentPos <= 0 ? n - 1 : std::min(currentPos - 1, n - 1);
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

WG_REGISTER(SwipeMenu) {
    type.field("scrollbar", &SwipeMenu::scrollbar)
        .field("scroll_pos", &SwipeMenu::scroll_pos)
        .field("pos", &SwipeMenu::pos)
        .field("currentPos", &SwipeMenu::currentPos)
        .field("_as", &SwipeMenu::_as)
        .field("trapBtnImg", &SwipeMenu::trapBtnImg)
        .field("trapBtnImageArea", &SwipeMenu::trapBtnImageArea)
        .field("trapTypeSprites", &SwipeMenu::trapTypeSprites)
        .field("colorOfTrapBtn", &SwipeMenu::colorOfTrapBtn)
        .field("trapsPref", &SwipeMenu::trapsPref)
        .field("bTrap", &SwipeMenu::bTrap)
        .field("priceTrapText", &SwipeMenu::priceTrapText)
        .field("priceTrapAmount", &SwipeMenu::priceTrapAmount)
        .field("trapName", &SwipeMenu::trapName)
        .field("rusTrapName", &SwipeMenu::rusTrapName)
        .field("trapDescription", &SwipeMenu::trapDescription)
        .field("rusTrapDescription", &SwipeMenu::rusTrapDescription)
        .field("_trapName", &SwipeMenu::_trapName)
        .field("_trapDescription", &SwipeMenu::_trapDescription)
        .field("numberLock", &SwipeMenu::numberLock)
        .field("lockerImg", &SwipeMenu::lockerImg)
        .field("lockerInInventoryImg", &SwipeMenu::lockerInInventoryImg)
        .field("pm", &SwipeMenu::pm)
        .method("Next", &SwipeMenu::Next)
        .method("Backwards", &SwipeMenu::Backwards);
}
