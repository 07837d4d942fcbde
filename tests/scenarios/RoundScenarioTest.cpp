// A round lost at the portal and continued through the stand-in rewarded ad, then played to a
// win; and a round won outright with the coins counted up and doubled.
#include "engine/platform/InputCommands.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

json gcField(ConsoleHarness& run, const char* field) {
    return run.ok(
        {{"cmd", "get"}, {"object", "GameController"}, {"component", "GameController"}, {"field", field}})["value"];
}

bool active(ConsoleHarness& run, const char* path) {
    return run.ok({{"cmd", "get"}, {"object", path}, {"component", "GameObject"}, {"field", "active"}})["value"];
}

bool interactable(ConsoleHarness& run, const char* path) {
    return run.ok({{"cmd", "get"}, {"object", path}, {"component", "Button"}, {"field", "interactable"}})["value"];
}

// Steps a second at a time until `done` holds; false if it never does within the limit.
template <class Done>
bool stepUntil(ConsoleHarness& run, Done done, int limitSeconds = 240) {
    for (int s = 0; s < limitSeconds; ++s) {
        if (done()) return true;
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    }
    return done();
}

void loadLevel1(ConsoleHarness& run) {
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    // Round mechanics, not level 1's balance: a portal that outlives every enemy getting in.
    for (const char* field : {"portalLifeCount", "maxPortalLife"})
        run.ok({{"cmd", "set"}, {"object", "GameController"}, {"component", "GameController"},
                {"field", field}, {"value", 20}});
    // The hero stands aside in the north-east corner, away from both paths.
    run.ok({{"cmd", "set"}, {"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"},
            {"value", {28, 0, 20}}});
}

void playWave(ConsoleHarness& run, int wave) {
    ASSERT_TRUE(stepUntil(run, [&] { return interactable(run, "HUD/StartWave"); })) << "wave " << wave;
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    ASSERT_TRUE(stepUntil(run, [&] { return gcField(run, "enemyCount").get<float>() <= 0; })) << "wave " << wave;
}

TEST(RoundScenario, PortalLostContinuedByAnAdThenWon) {
    ConsoleHarness run;
    loadLevel1(run);
    run.ok({{"cmd", "set"}, {"object", "GameController"}, {"component", "GameController"},
            {"field", "portalLifeCount"}, {"value", 2}});
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    ASSERT_TRUE(stepUntil(run, [&] { return active(run, "HUD/PortalLost"); })) << "the portal never fell";
    EXPECT_FALSE(active(run, "HUD/HeroPanel"));  // the play HUD is hidden

    // Enemies and doors stand still while the portal is down.
    const json before = run.ok({{"cmd", "find"}, {"tag", "Enemy"}})["objects"];
    run.ok({{"cmd", "step"}, {"seconds", 2.0}});
    const json after = run.ok({{"cmd", "find"}, {"tag", "Enemy"}})["objects"];
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i]["position"], after[i]["position"]);

    ASSERT_TRUE(stepUntil(run, [&] { return interactable(run, "HUD/PortalLost/RestoreButton"); }, 10))
        << "the offer never became available";
    run.ok({{"cmd", "click"}, {"object", "HUD/PortalLost/RestoreButton"}});
    EXPECT_FALSE(interactable(run, "HUD/PortalLost/RestoreButton"));
    run.ok({{"cmd", "step"}, {"seconds", 5.5}});  // the ad's countdown runs to its end
    run.ok({{"cmd", "click"}, {"object", "AdOverlay/Close"}});
    run.ok({{"cmd", "step"}, {"seconds", 3.0}});  // refill within 2 s, then 0.5 s, then play resumes
    EXPECT_EQ(gcField(run, "portalLifeCount").get<int>(), gcField(run, "maxPortalLife").get<int>());
    EXPECT_FALSE(active(run, "HUD/PortalLost"));
    EXPECT_TRUE(active(run, "HUD/HeroPanel"));
    EXPECT_FALSE(run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "PlayerMotor"},
                         {"field", "finish"}})["value"].get<bool>());

    // The wave goes on and the round is won.
    ASSERT_TRUE(stepUntil(run, [&] { return gcField(run, "enemyCount").get<float>() <= 0; }));
    playWave(run, 2);
    playWave(run, 3);
    ASSERT_TRUE(stepUntil(run, [&] { return active(run, "HUD/Finish"); }, 30)) << "the round never finished";
    EXPECT_GT(gcField(run, "portalLifeCount").get<int>(), 0);
}

TEST(RoundScenario, AWinCountsTheCoinsAndTheAdDoublesThem) {
    ConsoleHarness run;
    loadLevel1(run);
    for (int wave = 1; wave <= 3; ++wave) playWave(run, wave);
    ASSERT_TRUE(stepUntil(run, [&] { return active(run, "HUD/Finish"); }, 30));
    const int coins = gcField(run, "coinScoreForTraps").get<int>();
    run.ok({{"cmd", "step"}, {"seconds", 6.0}});
    EXPECT_EQ(gcField(run, "score").get<int>(), coins);
    EXPECT_EQ(run.ok({{"cmd", "get"}, {"object", "HUD/Finish/Coins"}, {"component", "Text"}, {"field", "text"}})["value"],
              std::to_string(coins));
    ASSERT_TRUE(interactable(run, "HUD/Finish/DoubleButton"));
    run.ok({{"cmd", "click"}, {"object", "HUD/Finish/DoubleButton"}});
    run.ok({{"cmd", "step"}, {"seconds", 5.5}});
    run.ok({{"cmd", "click"}, {"object", "AdOverlay/Close"}});
    run.ok({{"cmd", "step"}, {"seconds", 6.0}});
    EXPECT_EQ(gcField(run, "coinScoreForTraps").get<int>(), 2 * coins);
    EXPECT_EQ(gcField(run, "score").get<int>(), 2 * coins);
    EXPECT_FALSE(interactable(run, "HUD/Finish/DoubleButton"));  // offered once per round
}

}  // namespace
}  // namespace wg::test
