/*
 * Turns the saved hero progress into a podium and a table, once, when the component starts.
 * ranking() reads the save keys into one sorted list, and fillPodium and fillRows both work from
 * it, so a place on the podium and the same row of the table show the same hero. Content lists are
 * read through entry(), so a short list leaves a gap instead of stopping the rest. Progress saved
 * after start() does not reach the labels, since no other method here refreshes them.
 */
#include "game/menus/HeroLeaderboard.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/NumberFormat.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Prefs.h"
#include "engine/render/BlockModel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/localization/LocalizedString.h"
#include "game/menus/PlayerChose.h"

namespace {

// The pointer aims into the list itself, so use it before the list is resized.
template <class T>
const T* entry(const std::vector<T>& list, std::size_t index) {
    return index < list.size() ? &list[index] : nullptr;
}

void setLabel(const std::vector<wg::Ref<wg::Text>>& labels, std::size_t index, const std::string& text) {
    if (const wg::Ref<wg::Text>* ref = entry(labels, index))
        if (wg::Text* label = ref->get()) label->text = text;
}

}  // namespace

// Each index below kHeroCount must have a slot in heroSlotKeys, because the returned pointer is
// used without a check.
std::vector<HeroLeaderboard::Entry> HeroLeaderboard::ranking() {
    std::vector<Entry> ranked;
    for (int hero = 0; hero < PlayerChose::kHeroCount; ++hero) {
        const GameController::HeroSlotKeys* keys = GameController::heroSlotKeys(hero);
        ranked.push_back({hero, wg::Prefs::getFloat(keys->level, 0), wg::Prefs::getInt(keys->progress, 0)});
    }
    // The furthest level decides and the hero level breaks ties: progress 4 at level 2 goes before
    // progress 3 at level 9. Heroes equal in both keep their index order, because the sort is
    // stable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Entry& a, const Entry& b) {
        if (a.furthest != b.furthest) return a.furthest > b.furthest;
        return a.level > b.level;
    });
    return ranked;
}

// With 10 levels, progress 10 gives "10" and progress 11 gives the finished text.
std::string HeroLeaderboard::furthestText(int furthest, int levelCount, const std::string& finished) {
    if (furthest <= 0) return "-";
    if (furthest > levelCount) return finished;
    return wg::formatNumber(furthest);
}

void HeroLeaderboard::start() {
    const std::vector<Entry> ranked = ranking();
    // The build list holds the menu at 0 and the levels after it.
    const int levelCount = std::max(0, scene().system<wg::SceneManager>().sceneCount() - 1);
    fillPodium(ranked);
    fillRows(ranked, levelCount);
}

std::string HeroLeaderboard::heroName(int hero) const {
    const std::string* name = entry(heroNames, static_cast<std::size_t>(hero));
    return name ? *name : std::string();
}

void HeroLeaderboard::fillPodium(const std::vector<Entry>& ranked) {
    for (std::size_t place = 0; place < podiumHeroes.size() && place < ranked.size(); ++place) {
        const int hero = ranked[place].hero;
        setLabel(podiumNames, place, heroName(hero));
        wg::GameObject* stand = podiumHeroes[place].get();
        const wg::AssetRef<wg::Model>* model = entry(heroModels, static_cast<std::size_t>(hero));
        // The name is already written here, so a missing stand or model costs that place just its
        // figure.
        if (!stand || !model) continue;
        // Added here rather than set in the scene so the model's limbs are built for this hero alone.
        wg::BlockModel* figure = stand->getComponent<wg::BlockModel>();
        if (!figure) figure = stand->addComponent<wg::BlockModel>();
        figure->model = *model;
        // Has to follow the model assignment, as the limbs belong to the model just set.
        figure->buildPivots();
    }
}

// One row index serves three separate lists; where one of them is shorter, setLabel skips that
// cell and the other columns still fill.
void HeroLeaderboard::fillRows(const std::vector<Entry>& ranked, int levelCount) {
    const std::string finished = localized(rusFinishedText, finishedText, finishedText);
    for (std::size_t row = 0; row < ranked.size(); ++row) {
        setLabel(rowNames, row, heroName(ranked[row].hero));
        setLabel(rowLevels, row, wg::formatNumber(ranked[row].level));
        setLabel(rowFurthest, row, furthestText(ranked[row].furthest, levelCount, finished));
    }
}

WG_REGISTER(HeroLeaderboard) {
    type.field("heroNames", &HeroLeaderboard::heroNames)
        .field("heroModels", &HeroLeaderboard::heroModels)
        .field("podiumHeroes", &HeroLeaderboard::podiumHeroes)
        .field("podiumNames", &HeroLeaderboard::podiumNames)
        .field("rowNames", &HeroLeaderboard::rowNames)
        .field("rowLevels", &HeroLeaderboard::rowLevels)
        .field("rowFurthest", &HeroLeaderboard::rowFurthest)
        .field("finishedText", &HeroLeaderboard::finishedText)
        .field("rusFinishedText", &HeroLeaderboard::rusFinishedText);
}
