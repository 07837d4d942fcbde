// The next-wave preview against what the doors really release: level 2 (a boss level) played wave
// by wave with the hero parked out of the way, each enemy that comes out counted by its kind, and
// the preview shown before the wave compared with that count — boss and mark included.
#include <map>
#include <set>
#include <string>

#include "engine/platform/InputCommands.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyHp.h"
#include "game/waves/WavePreview.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

using nlohmann::json;
using Kinds = std::map<std::string, int>;  // portrait sprite name -> count

std::string portraitName(const GameObject& enemyOrIcon) {
    const Image* image = enemyOrIcon.getComponent<Image>();
    return image && image->sprite ? image->sprite->name : "";
}

// What the strip shows: by portrait, and which portraits carry the boss mark.
Kinds previewed(ConsoleHarness& run, std::set<std::string>& bosses) {
    Kinds shown;
    for (int i = 1; i <= 4; ++i) {
        GameObject* slot = run.scene().find("HUD/WavePreview/Strip/Slot" + std::to_string(i));
        if (!slot || !slot->activeInHierarchy()) continue;
        const std::string kind =
            portraitName(*run.scene().find("HUD/WavePreview/Strip/Slot" + std::to_string(i) + "/Icon"));
        const std::string count =
            run.scene().find("HUD/WavePreview/Strip/Slot" + std::to_string(i) + "/Count")->getComponent<Text>()->text;
        shown[kind] += std::stoi(count.substr(std::string("\u00d7").size()));
        if (run.scene().find("HUD/WavePreview/Strip/Slot" + std::to_string(i) + "/Boss")->activeSelf())
            bosses.insert(kind);
    }
    return shown;
}

bool stripShown(ConsoleHarness& run) { return run.scene().find("HUD/WavePreview/Strip")->activeInHierarchy(); }

// Runs the started wave to its end, counting each enemy that comes out by its portrait.
Kinds released(ConsoleHarness& run) {
    Kinds seen;
    std::set<std::uint64_t> counted;
    for (int frame = 0; frame < 60 * 240; frame += 10) {
        run.ok({{"cmd", "step"}, {"frames", 10}});
        for (GameObject* enemy : run.scene().findAllWithTag("Enemy")) {
            if (!counted.insert((static_cast<std::uint64_t>(enemy->handle().index) << 32) | enemy->handle().generation)
                     .second)
                continue;
            const EnemyHp* hp = enemy->getComponent<EnemyHp>();
            seen[hp && hp->iconEnemy ? hp->iconEnemy->name : "?"] += 1;
        }
        if (stripShown(run)) return seen;
        if (run.ok({{"cmd", "get"},
                    {"object", "tag:Player"},
                    {"component", "PlayerMotor"},
                    {"field", "finish"}})["value"]
                .get<bool>())
            return seen;
    }
    ADD_FAILURE() << "the wave never ended";
    return seen;
}

}  // namespace

TEST(WavePreviewScenario, ListsExactlyWhatTheDoorsReleaseInEachWaveOfABossLevel) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level2"}});
    run.ok({{"cmd", "set"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"field", "portalLifeCount"},
            {"value", 100000}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "PlayerMotor"},
            {"field", "hpPlayer"},
            {"value", 1000000}});
    run.ok({{"cmd", "step"}, {"frames", 2}});

    for (int wave = 1; wave <= 3; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        ASSERT_TRUE(stripShown(run));
        std::set<std::string> bosses;
        const Kinds shown = previewed(run, bosses);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(bosses.empty(), wave != 3) << "only the last wave of a boss level has the boss mark";

        run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
        run.ok({{"cmd", "step"}, {"frames", 2}});
        EXPECT_FALSE(stripShown(run)) << "hidden while the wave runs";
        const Kinds out = released(run);
        EXPECT_EQ(out, shown);
    }
    EXPECT_FALSE(stripShown(run)) << "no fourth wave is previewed";
}

}  // namespace wg::test
