/*
 * Keeps one hero index, currecntCounter, and makes the model, texts, level label, Continue button
 * and stored choice agree with it. start() loads the level and progress of each hero into two
 * arrays, brings the index into range and then shows everything; the arrows move the index and
 * call showStep() to do the showing again. The save keys are read just at start, so later steps
 * use the arrays. Per-hero content goes through entry(), while the two arrays are indexed directly
 * and depend on the range check and on their fixed size.
 */
#include "game/menus/PlayerChose.h"

#include <cstddef>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizedString.h"

namespace {

// Content arrays may be shorter than the six heroes: a missing entry reads as absent, never past the end.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// An unset label is skipped, so a scene may leave it out.
void setLabel(const wg::Ref<wg::Text>& label, const std::string& text) {
    if (wg::Text* t = label.get()) t->text = text;
}

}  // namespace

// The % operator keeps the sign of the dividend, so a negative remainder is moved up by one ring:
// -7 % 6 is -1, which becomes 5.
int PlayerChose::wrapHero(int index) {
    const int wrapped = index % kHeroCount;
    return wrapped < 0 ? wrapped + kHeroCount : wrapped;
}

// The order matters: the arrays must be filled and the counter in range before showLevel and
// updateContinue index with it, and before storeChoice saves it. The counter comes from the
// component's field, and storing it replaces the choice saved earlier.
void PlayerChose::start() {
    readSaveKeys();
    keepCounterInRange();
    warnAboutShortContent();
    storeChoice();
    showOnlyChosenModel();
    showLevel();
    updateContinue();
    showTexts();
}

// The ends are tested before adding, so even the largest int goes to 0 without overflowing. A
// negative counter still lands in range: -3 steps to -2, which wraps to 4.
void PlayerChose::NextPlayerGo() {
    currecntCounter = currecntCounter >= kHeroCount - 1 ? 0 : wrapHero(currecntCounter + 1);
    showStep();
}

// Mirrors NextPlayerGo: 0 or less goes to hero 5, so the subtraction cannot overflow, and 9 steps
// to 8, which wraps to 2.
void PlayerChose::PrevPlayerGo() {
    currecntCounter = currecntCounter <= 0 ? kHeroCount - 1 : wrapHero(currecntCounter - 1);
    showStep();
}

// Every part that depends on the counter is refreshed here, so anything new that varies by hero
// belongs in this method as well as in start().
void PlayerChose::showStep() {
    showOnlyChosenModel();
    if (wg::AudioSource* click = asNextGo.get()) click->play();
    showTexts();
    showLevel();
    storeChoice();
    updateContinue();
}

// assign() sets both arrays to six entries whatever size the content gave them, which is what lets
// the other methods index them without a bounds check.
void PlayerChose::readSaveKeys() {
    playerLvlsl.assign(kHeroCount, 0.0f);
    playerLvlProgress.assign(kHeroCount, 0);
    for (int hero = 0; hero < kHeroCount; ++hero) {
        const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero);
        playerLvlsl[static_cast<std::size_t>(hero)] = wg::Prefs::getFloat(keys->level, 0);
        playerLvlProgress[static_cast<std::size_t>(hero)] = wg::Prefs::getInt(keys->progress, 0);
    }
}

// A starting index outside the six would be stored under "ChoiceHero" and leave every per-hero key
// unreadable, so it is brought round the ring first.
void PlayerChose::keepCounterInRange() {
    const int wrapped = wrapHero(currecntCounter);
    if (wrapped == currecntCounter) return;
    wg::Log::warning("PlayerChose: hero index " + std::to_string(currecntCounter) + " is outside 0.." +
                     std::to_string(kHeroCount - 1) + ", showing hero " + std::to_string(wrapped));
    currecntCounter = wrapped;
}

// Just reports; no list is padded. A list with six or more entries passes silently.
void PlayerChose::warnAboutShortContent() {
    const auto check = [&](std::size_t size, const char* field) {
        if (size < static_cast<std::size_t>(kHeroCount))
            wg::Log::warning("PlayerChose: " + std::string(field) + " has " + std::to_string(size) +
                             " entries for six heroes; the missing ones are left out");
    };
    check(playerGO.size(), "playerGO");
    check(playerInfo.size(), "playerInfo");
    check(rusPlayerInfo.size(), "rusPlayerInfo");
    check(playerWish.size(), "playerWish");
    check(rusPlayerWish.size(), "rusPlayerWish");
}

// All models are hidden first, including extras past the sixth, so a hero without a model shows
// none rather than the previous one.
void PlayerChose::showOnlyChosenModel() {
    for (const wg::Ref<wg::GameObject>& model : playerGO)
        if (wg::GameObject* go = model.get()) go->setActive(false);
    if (const wg::Ref<wg::GameObject>* chosen = entry(playerGO, currecntCounter))
        if (wg::GameObject* go = chosen->get()) go->setActive(true);
}

// The language picks the list here, so localized() gets the same string for its first two
// arguments and the label's present text as the third. If the list has no entry for this hero, the
// label keeps what it showed before.
void PlayerChose::showTexts() {
    const std::string* info =
        entry(LocalizationManager::GameLanguage == Languages::Russian ? rusPlayerInfo : playerInfo, currecntCounter);
    const std::string* wish =
        entry(LocalizationManager::GameLanguage == Languages::Russian ? rusPlayerWish : playerWish, currecntCounter);
    if (wg::Text* t = playerInfoText.get(); t && info) t->text = localized(*info, *info, t->text);
    if (wg::Text* t = playerWishText.get(); t && wish) t->text = localized(*wish, *wish, t->text);
}

void PlayerChose::showLevel() {
    setLabel(playerLvlCountText, wg::formatNumber(playerLvlsl[static_cast<std::size_t>(currecntCounter)]));
}

// MenuButton reads this same key when a new game starts, so the choice must be stored before that
// button can be pressed.
void PlayerChose::storeChoice() { wg::Prefs::setInt(GameController::kChoiceHeroKey, currecntCounter); }

// Progress 0 is also what a hero without a save reads as, so Continue stays off until a game has
// been started; StartNewGame saves 1, which is enough to turn it on.
void PlayerChose::updateContinue() {
    if (wg::Button* button = continueGame.get())
        button->interactable = playerLvlProgress[static_cast<std::size_t>(currecntCounter)] > 0;
}

WG_REGISTER(PlayerChose) {
    type.field("asNextGo", &PlayerChose::asNextGo)
        .field("playerGO", &PlayerChose::playerGO)
        .field("playerInfo", &PlayerChose::playerInfo)
        .field("rusPlayerInfo", &PlayerChose::rusPlayerInfo)
        .field("playerWish", &PlayerChose::playerWish)
        .field("rusPlayerWish", &PlayerChose::rusPlayerWish)
        .field("playerInfoText", &PlayerChose::playerInfoText)
        .field("playerWishText", &PlayerChose::playerWishText)
        .field("playerLvlCountText", &PlayerChose::playerLvlCountText)
        .field("playerLvlsl", &PlayerChose::playerLvlsl)
        .field("playerLvlProgress", &PlayerChose::playerLvlProgress)
        .field("continueGame", &PlayerChose::continueGame)
        .field("currecntCounter", &PlayerChose::currecntCounter)
        .method("NextPlayerGo", &PlayerChose::NextPlayerGo)
        .method("PrevPlayerGo", &PlayerChose::PrevPlayerGo);
}
