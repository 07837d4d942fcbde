// The play HUD of both levels as a player reads it at 720p: texts big enough, the level centred on
// its bar, the portal's life and the enemies left kept up to date, and a discard cross only where
// there is something to throw away.
#include "engine/input/Screen.h"
#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

void load(ConsoleHarness& run, const char* scene) {
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", scene}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
}

json field(ConsoleHarness& run, const std::string& object, const char* component, const char* name) {
    return run.ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", name}})["value"];
}

TEST(HudScenario, TextsAreReadableAndTheLevelIsCentredOnItsBar) {
    Screen::setSize(1280, 720);
    for (const char* scene : {"Level1", "Level2"}) {
        ConsoleHarness run;
        load(run, scene);
        GameObject* hud = run.scene().find("HUD");
        ASSERT_TRUE(hud);
        const float scale = hud->getComponent<Canvas>()->scaleFactor(1280, 720);
        for (const Text* t : hud->getComponentsInChildren<Text>(true)) {
            // The workbench panel is a template of its own, sized by its own layout.
            if (t->gameObject()->path().rfind("HUD/Workbench/", 0) == 0) continue;
            EXPECT_GE(t->fontSize * scale, 18 - 1e-3f) << scene << ": " << t->gameObject()->path();
        }

        const auto centre = [&](const char* path) {
            return run.scene().find(path)->getComponent<RectTransform>()->screenRect().center();
        };
        const Vec2 bar = centre("HUD/HeroPanel/ExpBar"), text = centre("HUD/HeroPanel/LevelText");
        EXPECT_NEAR(text.x, bar.x, 1) << scene;
        EXPECT_NEAR(text.y, bar.y, 1) << scene;
        EXPECT_EQ(run.scene().find("HUD/HeroPanel/LevelText")->getComponent<Text>()->alignment,
                  TextAnchor::MiddleCenter);
    }
}

TEST(HudScenario, PortalLifeAndEnemiesLeftFollowThePlay) {
    ConsoleHarness run;
    load(run, "Level1");
    const auto shown = [&] {
        return std::pair{field(run, "HUD/PortalStatus/Life", "Text", "text").get<std::string>(),
                         field(run, "HUD/PortalStatus/Enemies", "Text", "text").get<std::string>()};
    };
    const std::string life =
        std::to_string(field(run, "GameController", "GameController", "portalLifeCount").get<int>());
    EXPECT_EQ(shown(), std::pair(life, std::string("0"))) << "between waves no enemy is left";

    run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    const float wave = field(run, "GameController", "GameController", "enemyCount").get<float>();
    ASSERT_GT(wave, 0);
    EXPECT_EQ(shown().second, std::to_string(static_cast<int>(wave)));
    run.ok({{"cmd", "call"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"method", "PortalLifeCountMinus"},
            {"args", {3}}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(shown().first, std::to_string(std::stoi(life) - 3));
}

TEST(HudScenario, DiscardCrossOnlyOnAFilledSlot) {
    ConsoleHarness run;
    load(run, "Level1");
    const auto crosses = [&] {
        std::string pattern;
        for (int i = 1; i <= 5; ++i)
            pattern += field(run, "HUD/InventorySlots/Slot" + std::to_string(i) + "/Discard", "GameObject", "active")
                               .get<bool>()
                           ? 'x'
                           : '.';
        return pattern;
    };
    EXPECT_EQ(crosses(), ".....");
    run.ok({{"cmd", "set"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"field", "ammoCount"},
            {"value", {15, 16, 8, 25, 1, 1}}});
    run.ok({{"cmd", "call"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"method", "InstantiateInvSlot"},
            {"args", {2, 3}}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(crosses(), "x....");
    run.ok({{"cmd", "click"}, {"object", "HUD/InventorySlots/Slot1/Discard"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(crosses(), ".....") << "thrown away: the slot is empty again";
}

}  // namespace
}  // namespace wg::test
