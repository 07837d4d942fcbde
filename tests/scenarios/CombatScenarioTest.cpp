// The hero stands in the first enemy's path with the pickaxe, swings through the action button
// whenever the enemy is in reach, and kills it: the payout arrives as the enemy's ending says.
#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "game/enemies/ZombieMotor.h"
#include "game/level/GameController.h"
#include "game/player/PlayerMotor.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

TEST(CombatScenario, TheHeroKillsAnEnemyWithThePickaxeAndIsPaid) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    const json waypoint = run.ok({{"cmd", "find"}, {"object", "Waves/Paths/MainDoorA/MainDoorA_1"}})["objects"][0];
    run.ok({{"cmd", "set"}, {"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"},
            {"value", waypoint["position"]}});
    run.ok({{"cmd", "step"}, {"frames", 2}});

    GameController& gc = *run.scene().findWithTag("GameController")->getComponent<GameController>();
    PlayerMotor& pm = *run.scene().findWithTag("Player")->getComponent<PlayerMotor>();
    const int coinsBefore = gc.coinScoreForTraps;
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});

    Ref<ZombieMotor> victim;
    int swings = 0;
    for (int tick = 0; tick < 600 && !(victim && victim->dieBool); ++tick) {
        run.ok({{"cmd", "step"}, {"seconds", 0.1}});
        GameObject* target = pm.followGO.get();
        if (!target) continue;
        const float reach = glm::distance(target->transform().position(), pm.transform().position());
        if (reach <= 4 && !pm.actionAttack) {
            victim = target->getComponent<ZombieMotor>();
            EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/ActionButton"}})["clicked"].get<bool>());
            ++swings;
        }
    }
    ASSERT_TRUE(victim && victim->dieBool) << "the enemy never died after " << swings << " swings";
    EXPECT_GT(swings, 1);
    EXPECT_GT(pm.hpPlayer, 0);
    // Killed: its coins at once; experience and the count at the end of its death animation.
    EXPECT_EQ(gc.coinScoreForTraps, coinsBefore + victim->coinsReward);
    const float expBefore = pm.currentExpLvl;
    const float countBefore = gc.enemyCount;
    const float reward = victim->expReward;
    run.ok({{"cmd", "step"}, {"seconds", 2.0}});
    EXPECT_FALSE(victim);  // removed after the animation
    EXPECT_EQ(pm.currentExpLvl, expBefore + reward);
    EXPECT_LE(gc.enemyCount, countBefore - 1);

    // The console reads the hero's vitals.
    const json hp = run.ok({{"cmd", "get"}, {"object", "tag:Player"}, {"component", "PlayerMotor"}, {"field", "hpPlayer"}});
    EXPECT_EQ(hp["value"].get<float>(), pm.hpPlayer);
}

}  // namespace
}  // namespace wg::test
