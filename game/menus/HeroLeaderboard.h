// HeroLeaderboard: the local leaderboard. Reads every hero's level and progress from the save keys,
// ranks the six by the furthest level reached (then by hero level), puts the best three on the podium
// and fills one row per hero, best first.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/Model.h"
#include "engine/scene/Component.h"

namespace wg {
class GameObject;
class Text;
}  // namespace wg

class HeroLeaderboard : public wg::Component {
public:
    struct Entry {
        int hero = 0;
        float level = 0;
        int furthest = 0;  // the build index the hero's progress points at; 0 never played
    };

    std::vector<std::string> heroNames;                 // per hero index
    std::vector<wg::AssetRef<wg::Model>> heroModels;    // per hero index
    std::vector<wg::Ref<wg::GameObject>> podiumHeroes;  // where the best three stand, best first
    std::vector<wg::Ref<wg::Text>> podiumNames;
    std::vector<wg::Ref<wg::Text>> rowNames;  // the table, best first
    std::vector<wg::Ref<wg::Text>> rowLevels;
    std::vector<wg::Ref<wg::Text>> rowFurthest;
    std::string finishedText;  // shown as the furthest level once the last level is cleared
    std::string rusFinishedText;

    void start() override;

    // The six heroes from the save keys, best first.
    static std::vector<Entry> ranking();
    // The furthest level as the table shows it: "-" never played, the level number, or `finished`
    // once the progress points past the last of `levelCount` levels.
    static std::string furthestText(int furthest, int levelCount, const std::string& finished);

private:
    void fillPodium(const std::vector<Entry>& ranked);
    void fillRows(const std::vector<Entry>& ranked, int levelCount);
    std::string heroName(int hero) const;
};
