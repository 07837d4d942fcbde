// Selling traps in level 1 as a player does it: tap near a placed trap once its undo window is
// over, and the sell button over it gives back half the price, rounded down. While the trap can
// still be undone a tap offers nothing, and the undo gives back the whole price.
#include <string>

#include "engine/platform/InputCommands.h"
#include "engine/render/Camera.h"
#include "tests/scenarios/PlayerHands.h"

namespace wg::test {

namespace {

using nlohmann::json;

Vec2 screenOf(ConsoleHarness& run, const Vec3& world) {
    const Vec3 s = Camera::main(run.scene())->worldToScreenPoint(world);
    return {s.x, s.y};
}

// Places the chooser's current trap so that it stands on `world` and returns its id.
json placeTrap(ConsoleHarness& run, const Vec3& world) {
    pressBuildButton(run);
    dragPreviewTo(run, world);
    return field(run, "TrapBuilder", "BuildTrapSiystem", "lastBuildedTrap");
}

void tap(ConsoleHarness& run, Vec2 at, Vec2 liftAt) {
    pointer(run, at, "down");
    step(run, 1);
    pointer(run, liftAt, "up");
    step(run, 1);
}

bool sellOffered(ConsoleHarness& run) { return field(run, "HUD/TrapSell/SellButton", "GameObject", "active"); }

bool alive(ConsoleHarness& run, const json& id) {
    return run.send({{"cmd", "find"}, {"object", id}}).value("ok", false);
}

}  // namespace

TEST(TrapSellScenario, ATapNearAPlacedTrapSellsItForHalfItsPriceOnceItsUndoWindowIsOver) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {10, 0, -12}}});
    run.ok(
        {{"cmd", "set"}, {"object", "tag:Player"}, {"component", "PlayerMotor"}, {"field", "playerLvl"}, {"value", 5}});
    step(run, 90);
    // The poison vat: an odd price, so the half is rounded down.
    for (int i = 0; i < 4; ++i) run.ok({{"cmd", "click"}, {"object", "HUD/TrapChooser/Next"}});
    step(run, 1);
    const int price = -field(run, "TrapBuilder", "BuildTrapSiystem", "priceAmountOfCurrentTrap").get<int>();
    ASSERT_EQ(price % 2, 1) << "the check needs an odd price";
    run.ok({{"cmd", "set"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"field", "coinScoreForTraps"},
            {"value", 3 * price}});

    const Vec3 spot{10, 0, 2};
    const json first = placeTrap(run, spot);
    ASSERT_FALSE(first.is_null());
    ASSERT_EQ(coins(run), 2 * price);

    // Within the undo window a tap offers nothing; the undo keeps its full refund.
    tap(run, screenOf(run, spot), screenOf(run, spot));
    EXPECT_FALSE(sellOffered(run));

    run.ok({{"cmd", "step"}, {"seconds", 3.5}});
    // A drag across the trap turns the camera, it does not offer a sale.
    tap(run, screenOf(run, spot), screenOf(run, spot) + Vec2(120, 0));
    EXPECT_FALSE(sellOffered(run));

    tap(run, screenOf(run, spot) + Vec2(20, 10), screenOf(run, spot) + Vec2(20, 10));
    ASSERT_TRUE(sellOffered(run));
    EXPECT_EQ(field(run, "HUD/TrapSell/SellButton/Price", "Text", "text"), "+" + std::to_string(price / 2));
    EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/TrapSell/SellButton"}})["clicked"].get<bool>());
    step(run, 1);
    EXPECT_EQ(coins(run), 2 * price + price / 2);
    EXPECT_FALSE(alive(run, first));
    EXPECT_FALSE(sellOffered(run));
    // The sold trap was the last one placed: the undo must not refund it a second time.
    run.ok({{"cmd", "call"},
            {"object", "TrapBuilder"},
            {"component", "BuildTrapSiystem"},
            {"method", "DestroyCreatedTrap"}});
    step(run, 1);
    EXPECT_EQ(coins(run), 2 * price + price / 2);

    // An offer that is not taken goes after 3 s, and the trap stays.
    const json second = placeTrap(run, spot);
    ASSERT_FALSE(second.is_null());
    run.ok({{"cmd", "step"}, {"seconds", 3.5}});
    tap(run, screenOf(run, spot), screenOf(run, spot));
    ASSERT_TRUE(sellOffered(run));
    run.ok({{"cmd", "step"}, {"seconds", 3.2}});
    EXPECT_FALSE(sellOffered(run));
    EXPECT_TRUE(alive(run, second));
}

}  // namespace wg::test
