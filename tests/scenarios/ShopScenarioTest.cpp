// A hero with money in the bank clears level 1, spends it in the shop on the wolf and a pack of
// rifle rounds, leaves, and plays level 2 with the wolf beside it and every pickaxe hit 3 harder —
// all through the console, from fresh prefs.
#include <cmath>

#include "tests/scenarios/PlayerHands.h"

namespace wg::test {
namespace {

using nlohmann::json;

struct Player : PlayingHarness {
    void seconds(double s) { ok({{"cmd", "step"}, {"seconds", s}}); }
    std::string where() { return ok({{"cmd", "scene"}})["scene"]; }
    json prefs(const char* key, const char* type) {
        return ok({{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", type}})["value"];
    }
    // Opens a shop panel, steps its carousel to the entry and buys what is in focus.
    void buy(const char* tab, const char* panel, int steps) {
        press(std::string("Canvas/") + tab);
        seconds(0.5);
        for (int i = 0; i < steps; ++i) press(std::string("Canvas/") + panel + "/Next");
        press("Canvas/BuyButton");
    }
    json position(const std::string& object) { return get(object, "Transform", "position"); }
    static double flat(const json& a, const json& b) {
        return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
    }
};

TEST(ShopScenario, TheWolfAndTheRiflePackBoughtAfterLevelOneGoIntoLevelTwo) {
    Player run;
    run.ok({{"cmd", "prefs"}, {"op", "clear"}});
    run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "MoneyPolice"}, {"value", 1000}});
    run.ok({{"cmd", "load"}, {"index", 0}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    for (int step = 0; step < 3; ++step) run.press("MenuCanvas/NextButton");  // PoliceGirl keeps her money
    run.press("MenuCanvas/StartButton");
    ASSERT_EQ(run.where(), "Level1");
    run.winTheRound();
    run.press("HUD/Finish/ShopButton");
    ASSERT_EQ(run.where(), "Shop");
    const int purse = run.get("Canvas/Shop", "ShopSystem", "coinScore").get<int>();
    EXPECT_GT(purse, 1000) << "the level's coins joined the money";

    run.buy("PetsTab", "PetPanel", 3);     // pet 4, the wolf
    run.buy("EquipTab", "EquipPanel", 3);  // rifle rounds
    EXPECT_EQ(run.get("Canvas/Shop", "ShopSystem", "coinScore").get<int>(), purse - 800 - 120);
    EXPECT_EQ(run.get("Canvas/Shop", "ShopSystem", "selectedPet"), 4);
    run.press("Canvas/BackButton");
    ASSERT_EQ(run.where(), "Level2");
    EXPECT_EQ(run.prefs("MoneyPolice", "int"), purse - 920);

    EXPECT_EQ(run.get("GameController", "GameController", "petDamagetoEnemy"), 3);
    EXPECT_EQ(run.get("GameController", "GameController", "ammoCount")[3], 10);
    const json wolves = run.ok({{"cmd", "find"}, {"name", "Wolf"}})["objects"];
    ASSERT_EQ(wolves.size(), 1u);
    const std::string wolf = wolves[0]["id"];
    run.seconds(3);
    EXPECT_LE(Player::flat(run.position(wolf), run.position("tag:Player")), 2.5) << "the wolf stays at the hero's side";

    // The first enemy of the wave comes; the hero walks up and strikes it with the pickaxe.
    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    json enemies;
    for (int s = 0; s < 30 && enemies.empty(); ++s) {
        run.seconds(1);
        enemies = run.ok({{"cmd", "find"}, {"tag", "Enemy"}})["objects"];
    }
    ASSERT_FALSE(enemies.empty());
    const std::string enemy = enemies[0]["id"];
    json at = run.position(enemy);
    at[0] = at[0].get<double>() + 1.5;
    run.ok(
        {{"cmd", "set"}, {"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"}, {"value", at}});
    run.seconds(0.5);  // the hero's aim picks the nearest enemy
    ASSERT_EQ(run.get("tag:Player", "PlayerMotor", "followGO"), enemies[0]["id"]);
    const double before = run.get(enemy, "EnemyHp", "hpEnemy").get<double>();
    run.ok({{"cmd", "call"}, {"object", "tag:Player"}, {"component", "PlayerMotor"}, {"method", "PickAxeAttack"}});
    const double hit = before - run.get(enemy, "EnemyHp", "hpEnemy").get<double>();
    const double base = run.get("tag:Player", "PlayerMotor", "playerDamage").get<double>();
    EXPECT_TRUE(hit == base + 3 || hit == 2 * (base + 3)) << "a hit of " << hit << " with base damage " << base;
}

}  // namespace
}  // namespace wg::test
