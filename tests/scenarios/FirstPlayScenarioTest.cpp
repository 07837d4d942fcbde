// What a new player meets on the shipped levels: the hero's level on a fresh start, the level-up
// banner against the result panels, and mining only by a swing.
#include <utility>

#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

json field(ConsoleHarness& run, const std::string& object, const char* component, const char* name) {
    return run.ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", name}})["value"];
}

void call(ConsoleHarness& run, const char* object, const char* component, const char* method) {
    run.ok({{"cmd", "call"}, {"object", object}, {"component", component}, {"method", method}});
}

void load(ConsoleHarness& run, const std::string& scene) {
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", scene}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
}

TEST(FirstPlayScenario, HeroWithoutSaveStartsAtTheLevelAPlayerHasThere) {
    // Level 1 has no hero level of its own (a save-less hero is level 1); level 2 is reached at level 2.
    for (const auto& [scene, level] : {std::pair{"Level1", 1}, std::pair{"Level2", 2}}) {
        ConsoleHarness run;  // fresh, empty prefs: no save of any hero
        load(run, scene);
        EXPECT_EQ(field(run, "tag:Player", "PlayerMotor", "playerLvl").get<float>(), level) << scene;
        EXPECT_EQ(field(run, "HUD/HeroPanel/LevelText", "Text", "text"), "Level " + std::to_string(level)) << scene;
    }
}

// Each way a round ends opens its panel over a level-up banner that is still running.
TEST(FirstPlayScenario, ResultPanelsHideARunningLevelUpBanner) {
    struct Case {
        const char* end;
        const char* panel;
    };
    const Case cases[] = {{"FinishRound", "HUD/Finish"}, {"PortalDieNoHp", "HUD/PortalLost"}, {"", "HUD/HeroDown"}};
    for (const Case& c : cases) {
        ConsoleHarness run;
        load(run, "Level1");
        call(run, "tag:Player", "PlayerMotor", "LevelUpCour");
        run.ok({{"cmd", "step"}, {"frames", 5}});
        ASSERT_TRUE(field(run, "HUD/LevelUpBanner", "GameObject", "active").get<bool>());
        if (*c.end)
            call(run, "GameController", "GameController", c.end);
        else
            run.ok({{"cmd", "call"},
                    {"object", "tag:Player"},
                    {"component", "PlayerMotor"},
                    {"method", "DamageToPlayer"},
                    {"args", {1000, true}}});
        run.ok({{"cmd", "step"}, {"frames", 2}});
        EXPECT_TRUE(field(run, c.panel, "GameObject", "active").get<bool>()) << c.panel;
        EXPECT_FALSE(field(run, "HUD/LevelUpBanner", "GameObject", "active").get<bool>()) << c.panel;

        // A level gained behind the panel (an enemy still reaching the portal) shows no banner,
        // and the panel sits above the banner in drawing order.
        call(run, "tag:Player", "PlayerMotor", "LevelUpCour");
        run.ok({{"cmd", "step"}, {"frames", 2}});
        EXPECT_FALSE(field(run, "HUD/LevelUpBanner", "GameObject", "active").get<bool>()) << c.panel;
        const json hud = field(run, "HUD", "Transform", "children");
        const auto at = [&](const std::string& path) {
            const json id = run.ok({{"cmd", "find"}, {"object", path}})["objects"][0]["id"];
            return std::find(hud.begin(), hud.end(), id) - hud.begin();
        };
        EXPECT_GT(at(c.panel), at("HUD/LevelUpBanner")) << c.panel;
    }
}

TEST(FirstPlayScenario, PickaxeMinesOnlyWhenItStrikes) {
    ConsoleHarness run;
    load(run, "Level1");
    const auto stone = [&] { return field(run, "GameController", "GameController", "res")[1].get<int>(); };
    const auto placeHero = [&](json position, json rotation) {
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "Transform"},
                {"field", "position"},
                {"value", position}});
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "Transform"},
                {"field", "rotation"},
                {"value", rotation}});
        run.ok({{"cmd", "step"}, {"frames", 2}});
    };
    const int before = stone();

    // Walk back and forth through the node (at 2, 0, -19) with the pickaxe in hand.
    placeHero({2, 0, -23}, {0, 0, 0});
    for (float v : {1.0f, -1.0f, 1.0f}) {
        run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", v}});
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    }
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    EXPECT_EQ(stone(), before) << "walking past the node mined it";

    // Standing at the node, each swing of the action button yields one stone.
    placeHero({2, 0, -20.6}, {0, 0, 0});
    for (int swing = 1; swing <= 2; ++swing) {
        run.ok({{"cmd", "click"}, {"object", "HUD/ActionButton"}});
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
        EXPECT_EQ(stone(), before + swing) << "swing " << swing;
    }
}

}  // namespace
}  // namespace wg::test
