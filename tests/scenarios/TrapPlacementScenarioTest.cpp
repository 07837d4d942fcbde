// Level 1 as shipped, driven through the console as a player places traps: a card picked with the
// carousel's step buttons, the build button pressed, the finger dragged, lifted over an enemy path
// (the trap stands on the half-unit grid, the coins drop by the price) or over an obstacle tagged
// "Wall" (the trap is taken back and the coins come back), and the undo button.
#include <cmath>
#include <string>

#include "engine/platform/InputCommands.h"
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {

namespace {

using nlohmann::json;

// Level 1 with the hero on the east enemy path, a few units south of its long straight, and the
// camera settled behind him.
void loadLevel1OnThePath(ConsoleHarness& run) {
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {10, 0, -12}}});
    step(run, 90);
}

// The whole gesture: press on the build button, drag to where `world` is under the preview, lift.
void dragTrapOnto(ConsoleHarness& run, const Vec3& world) {
    const json down = pressBuildButton(run);
    EXPECT_EQ(down["over"], run.ok({{"cmd", "find"}, {"name", "TrapBuildButton"}})["objects"][0]["id"]);
    EXPECT_FALSE(field(run, "TrapBuilder", "BuildTrapSiystem", "preBuildedTrapGO").is_null()) << "no preview";
    dragPreviewTo(run, world);
}

bool onHalfUnitGrid(float v) { return std::fabs(v * 2 - std::round(v * 2)) < 1e-4f; }

}  // namespace

TEST(TrapPlacementScenario, ATrapDraggedOntoTheEnemyPathIsBoughtAndOneDraggedOntoAWallIsRefunded) {
    ConsoleHarness run;
    loadLevel1OnThePath(run);
    const int before = trapsPlaced(run);

    // The second card (ice plate), picked with the step buttons.
    run.ok({{"cmd", "click"}, {"object", "HUD/TrapChooser/Next"}});
    run.ok({{"cmd", "click"}, {"object", "HUD/TrapChooser/Next"}});
    run.ok({{"cmd", "click"}, {"object", "HUD/TrapChooser/Backwards"}});
    step(run, 1);
    EXPECT_EQ(field(run, "HUD/TrapChooser/Cards", "SwipeMenu", "currentPos"), 1);
    const int price = -field(run, "TrapBuilder", "BuildTrapSiystem", "priceAmountOfCurrentTrap").get<int>();
    ASSERT_GT(price, 0);
    EXPECT_EQ(field(run, "HUD/TrapBuildButton/Price/Value", "Text", "text"), std::to_string(price));
    run.ok({{"cmd", "set"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"field", "coinScoreForTraps"},
            {"value", 3 * price}});

    dragTrapOnto(run, {10.2f, 0, 1.9f});
    EXPECT_EQ(coins(run), 2 * price);
    const json placed = field(run, "TrapBuilder", "BuildTrapSiystem", "lastBuildedTrap");
    ASSERT_FALSE(placed.is_null()) << "the trap was taken back";
    const json where = run.ok({{"cmd", "find"}, {"object", placed}})["objects"][0]["position"];
    EXPECT_NEAR(where[0].get<float>(), 10.0f, 0.01f);
    EXPECT_NEAR(where[2].get<float>(), 2.0f, 0.01f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(onHalfUnitGrid(where[i].get<float>())) << where.dump();
    EXPECT_EQ(trapsPlaced(run), before + 1);
    EXPECT_TRUE(field(run, "HUD/TrapUndoButton", "GameObject", "active").get<bool>());

    // Onto the stacked crates by the path: tagged "Wall", so the trap comes straight back.
    dragTrapOnto(run, {14.5f, 2.0f, 0.5f});
    EXPECT_EQ(coins(run), 2 * price) << "full refund";
    EXPECT_EQ(trapsPlaced(run), before + 1);
    EXPECT_FALSE(field(run, "HUD/TrapUndoButton", "GameObject", "active").get<bool>());
    EXPECT_TRUE(field(run, "TrapBuilder", "BuildTrapSiystem", "lastBuildedTrap").is_null());
}

TEST(TrapPlacementScenario, TheUndoButtonTakesTheLastTrapBackWithinThreeSeconds) {
    ConsoleHarness run;
    loadLevel1OnThePath(run);
    const int before = trapsPlaced(run);
    const int start = coins(run);
    const int price = -field(run, "TrapBuilder", "BuildTrapSiystem", "priceAmountOfCurrentTrap").get<int>();
    ASSERT_GE(start, price) << "a new hero can afford the first trap";

    dragTrapOnto(run, {10.2f, 0, 4.1f});
    ASSERT_EQ(coins(run), start - price);
    run.ok({{"cmd", "step"}, {"seconds", 2.0}});
    EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/TrapUndoButton"}})["clicked"].get<bool>());
    step(run, 1);
    EXPECT_EQ(coins(run), start);
    EXPECT_EQ(trapsPlaced(run), before);
    EXPECT_FALSE(field(run, "HUD/TrapUndoButton", "GameObject", "active").get<bool>());
}

}  // namespace wg::test
