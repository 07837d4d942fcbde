/*
 * Runs the carousel from scroll_pos. Each frame update() finds the card for that value, records it
 * in currentPos, and passes it on to the scrollbar, the card scaling and the texts. Next and
 * Backwards do not draw anything: they move scroll_pos to a neighbouring card's entry in pos, and
 * the following update() does the rest.
 */
#include "game/menus/SwipeMenuEmpty.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/CarouselMotion.h"

// Filling pos here gives the arrows positions to work with before the first update().
void SwipeMenuEmpty::start() {
    _as = getComponent<wg::AudioSource>();
    CarouselMotion::spread(pos, transform().childCount());
}

// currentPos is overwritten from scroll_pos here, so code that wants to change the card must set
// scroll_pos too.
void SwipeMenuEmpty::update() {
    if (!CarouselMotion::spread(pos, transform().childCount())) return;
    const int card = CarouselMotion::entryAt(pos, scroll_pos);
    if (card < 0) return;
    currentPos = card;
    CarouselMotion::glide(scrollbar.get(), pos[static_cast<std::size_t>(card)]);
    CarouselMotion::scaleEntries(transform(), card);
    showTexts(card);
}

// Returns a reference, so the fallback must be static to outlive the call. The field name is the
// key for reporting: showTexts runs every frame, and without reported_ the same warning would fill
// the log.
const std::string& SwipeMenuEmpty::entry(const std::vector<std::string>& list, int card, const char* field) {
    static const std::string kNone;
    if (card >= 0 && static_cast<std::size_t>(card) < list.size()) return list[static_cast<std::size_t>(card)];
    if (std::find(reported_.begin(), reported_.end(), field) == reported_.end()) {
        reported_.emplace_back(field);
        wg::Log::warning(std::string("SwipeMenuEmpty: ") + field + " has no entry for card " + std::to_string(card));
    }
    return kNone;
}

// In a language other than Russian or English the name and description stay as they are. The
// recipe has a single list for all languages.
void SwipeMenuEmpty::showTexts(int card) {
    const Languages language = LocalizationManager::GameLanguage;
    if (language == Languages::Russian) {
        if (_trapName) _trapName->text = entry(rusTrapName, card, "rusTrapName");
        if (_trapDescription) _trapDescription->text = entry(rusTrapDescription, card, "rusTrapDescription");
    } else if (language == Languages::English) {
        if (_trapName) _trapName->text = entry(trapName, card, "trapName");
        if (_trapDescription) _trapDescription->text = entry(trapDescription, card, "trapDescription");
    }
    if (receptText) receptText->text = entry(receptCraft, card, "receptCraft");
}

// With 5 cards, a press on card 4 asks for 5 and is clamped back to 4; the sound plays all the
// same. The empty case must leave first, since clamp needs its upper bound, n - 1, to be no lower
// than 0.
void SwipeMenuEmpty::Next() {
    if (_as) _as->play();
    const int n = cardCount();
    if (n == 0) return;
    currentPos = std::clamp(currentPos + 1, 0, n - 1);
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

// The same steps as Next, held at card 0.
void SwipeMenuEmpty::Backwards() {
    if (_as) _as->play();
    const int n = cardCount();
    if (n == 0) return;
    currentPos = std::clamp(currentPos - 1, 0, n - 1);
    scroll_pos = pos[static_cast<std::size_t>(currentPos)];
}

WG_REGISTER(SwipeMenuEmpty) {
    type.field("scrollbar", &SwipeMenuEmpty::scrollbar)
        .field("scroll_pos", &SwipeMenuEmpty::scroll_pos)
        .field("pos", &SwipeMenuEmpty::pos)
        .field("currentPos", &SwipeMenuEmpty::currentPos)
        .field("_as", &SwipeMenuEmpty::_as)
        .field("trapName", &SwipeMenuEmpty::trapName)
        .field("rusTrapName", &SwipeMenuEmpty::rusTrapName)
        .field("trapDescription", &SwipeMenuEmpty::trapDescription)
        .field("rusTrapDescription", &SwipeMenuEmpty::rusTrapDescription)
        .field("receptCraft", &SwipeMenuEmpty::receptCraft)
        .field("_trapName", &SwipeMenuEmpty::_trapName)
        .field("_trapDescription", &SwipeMenuEmpty::_trapDescription)
        .field("receptText", &SwipeMenuEmpty::receptText)
        .method("Next", &SwipeMenuEmpty::Next)
        .method("Backwards", &SwipeMenuEmpty::Backwards);
}
