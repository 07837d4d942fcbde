#include <string>
#include <vector>

#include "engine/platform/InputCommands.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

using nlohmann::json;

json gcField(ConsoleHarness& run, const char* field) {
    return run.ok(
        {{"cmd", "get"}, {"object", "GameController"}, {"component", "GameController"}, {"field", field}})["value"];
}

json heroField(ConsoleHarness& run, const char* field) {
    return run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "PlayerMotor"}, {"field", field}})["value"];
}

bool buttonReady(ConsoleHarness& run) {
    return run.ok(
        {{"cmd", "get"}, {"object", "HUD/StartWave"}, {"component", "Button"}, {"field", "interactable"}})["value"];
}

// Level 1 with the hero parked in the north-east corner, far from both paths.
void loadLevel1WithHeroAside(ConsoleHarness& run) {
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    // Wave mechanics, not level 1's balance: a portal that outlives every enemy getting in.
    run.ok({{"cmd", "set"}, {"object", "GameController"}, {"component", "GameController"},
            {"field", "portalLifeCount"}, {"value", 20}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {28, 0, 20}}});
}

void pressStartWave(ConsoleHarness& run, int wave) {
    json clicked = run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    EXPECT_TRUE(clicked["clicked"].get<bool>()) << "wave " << wave;
}

// Steps until the running wave is over: the button is offered again, or the round is finished
// after the third. Returns the seconds that took, or -1 if it never ended.
int finishWave(ConsoleHarness& run, int wave) {
    for (int second = 1; second <= 240; ++second) {
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
        if (wave < 3 && buttonReady(run)) return second;
        if (wave == 3 && heroField(run, "finish").get<bool>()) return second;
    }
    return -1;
}

std::vector<std::string> enemySnapshot(ConsoleHarness& run) {
    std::vector<std::string> out;
    const json found = run.ok({{"cmd", "find"}, {"tag", "Enemy"}});
    for (const json& e : found["objects"]) out.push_back(e["name"].get<std::string>() + " " + e["position"].dump());
    return out;
}

}  // namespace

TEST(WavesScenario, ThreeWavesOfLevel1WalkIntoThePortalAndTheRoundFinishesOnce) {
    ConsoleHarness run;
    loadLevel1WithHeroAside(run);
    const float total = gcField(run, "totalEnemyCount").get<float>();
    const int portal = gcField(run, "portalLifeCount").get<int>();
    const int coins = gcField(run, "coinScoreForTraps").get<int>();
    ASSERT_GT(total, 0);
    ASSERT_LT(total, static_cast<float>(portal)) << "the content must let the portal outlive a round of misses";
    EXPECT_EQ(heroField(run, "nextLvlExp").get<float>(), total);
    run.ok({{"cmd", "log"}});  // drop the load's lines

    EXPECT_EQ(
        run.ok(
            {{"cmd", "get"}, {"object", "HUD/StartWave/Caption"}, {"component", "Text"}, {"field", "text"}})["value"],
        "! start wave !\n1/3");
    for (int wave = 1; wave <= 3; ++wave) {
        pressStartWave(run, wave);
        EXPECT_GT(finishWave(run, wave), 0) << "wave " << wave << " never ended";
        EXPECT_EQ(gcField(run, "enemyCount").get<float>(), 0) << wave;
    }
    run.ok({{"cmd", "step"}, {"seconds", 5.0}});

    // Every Level 1 kind takes 1 portal life and gives 1 experience on entering; no coins for that.
    EXPECT_EQ(gcField(run, "portalLifeCount").get<int>(), portal - static_cast<int>(total));
    EXPECT_EQ(gcField(run, "coinScoreForTraps").get<int>(), coins);
    EXPECT_EQ(heroField(run, "currentExpLvl").get<float>(), total);
    EXPECT_TRUE(enemySnapshot(run).empty());
    int finishes = 0;
    const json lines = run.ok({{"cmd", "log"}})["lines"];
    for (const json& line : lines) finishes += line.get<std::string>() == "FinishRound";
    EXPECT_EQ(finishes, 1) << lines.dump();
}

TEST(WavesScenario, TwoRunsWithTheSameSeedAreTheSameRun) {
    auto play = [] {
        ConsoleHarness run(1.0f / 60.0f, 42);
        loadLevel1WithHeroAside(run);
        run.ok({{"cmd", "seed"}, {"value", 42}});
        std::vector<std::string> states;
        for (int wave = 1; wave <= 3; ++wave) {
            pressStartWave(run, wave);
            run.ok({{"cmd", "step"}, {"seconds", 9.5}});
            for (const std::string& e : enemySnapshot(run)) states.push_back(e);
            states.push_back("wave ended after " + std::to_string(finishWave(run, wave)));
        }
        states.push_back("portal " + gcField(run, "portalLifeCount").dump());
        states.push_back("hero " + run.ok({{"cmd", "find"}, {"tag", "Player"}})["objects"][0]["position"].dump());
        return states;
    };
    const auto first = play();
    const auto second = play();
    EXPECT_GT(first.size(), 6u);
    EXPECT_EQ(first, second);
}

TEST(WavesScenario, TheThirdWaveOfLevel2sBossDoorBringsTheBoss) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"index", 2}});
    run.ok({{"cmd", "set"},
            {"object", "Waves"},
            {"component", "EnemySpawnSystem"},
            {"field", "currentWaveCounter"},
            {"value", 2}});
    pressStartWave(run, 3);
    run.ok({{"cmd", "step"}, {"seconds", 4.0}});
    // Tagged as an enemy: the HUD's wave preview has boss icons of the same name.
    const json bosses = run.ok({{"cmd", "find"}, {"name", "Boss"}, {"tag", "Enemy"}})["objects"];
    ASSERT_EQ(bosses.size(), 1u);
    const json hp = run.ok({{"cmd", "get"}, {"object", bosses[0]["id"]}, {"component", "EnemyHp"}})["value"];
    EXPECT_EQ(hp["maxHpEnemy"], 1480);  // 1500 less the second level's cut
    // Kill zones only hurt a boss: one removal is 200 damage and it walks on.
    run.ok({{"cmd", "call"}, {"object", bosses[0]["id"]}, {"component", "ZombieMotor"}, {"method", "DieDieZone"}});
    EXPECT_EQ(
        run.ok({{"cmd", "get"}, {"object", bosses[0]["id"]}, {"component", "EnemyHp"}, {"field", "hpEnemy"}})["value"],
        1280);
    EXPECT_EQ(
        run.ok({{"cmd", "get"}, {"object", bosses[0]["id"]}, {"component", "GameObject"}, {"field", "tag"}})["value"],
        "Enemy");
}

}  // namespace wg::test
