// The play HUD of both levels as a player reads it at 720p: texts big enough, the level centred on
// its bar, the portal's life and the enemies left kept up to date, and a discard cross only where
// there is something to throw away.
#include "engine/ads/AdViewBuilder.h"
#include "engine/input/Screen.h"
#include "engine/platform/InputCommands.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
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

bool overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

// Round buttons are drawn as the disc inside their rectangle: two of them may share corners.
bool round(const GameObject& o) {
    const auto* image = o.getComponent<Image>();
    return image && image->sprite && image->sprite->name == "HudDot";
}

bool overlaps(const GameObject& a, const GameObject& b) {
    const UiRect ra = a.getComponent<RectTransform>()->screenRect(), rb = b.getComponent<RectTransform>()->screenRect();
    if (!round(a) || !round(b)) return overlaps(ra, rb);
    return glm::distance(ra.center(), rb.center()) < (ra.size().x + rb.size().x) / 2 - 0.5f;
}

bool fullScreen(const RectTransform& rt) { return rt.anchorMin == Vec2(0, 0) && rt.anchorMax == Vec2(1, 1); }

// The pieces a player sees on the play HUD: each child of the canvas, or of a full-screen group
// (the workbench, the pause controls). The joystick's rectangle is the zone it may float in, not
// something drawn.
std::vector<const GameObject*> hudPieces(const GameObject& parent) {
    std::vector<const GameObject*> pieces;
    for (const GameObject* child : parent.transform().children()) {
        const GameObject& o = *child;
        const auto* rt = o.getComponent<RectTransform>();
        if (!o.activeSelf() || !rt || o.name() == "Joystick") continue;
        if (!fullScreen(*rt)) {
            pieces.push_back(&o);
        } else if (&parent == parent.scene().find("HUD")) {
            for (const GameObject* inner : hudPieces(o)) pieces.push_back(inner);
        }
    }
    return pieces;
}

// With every button that comes and goes shown at once, no two pieces of the HUD share a pixel and
// none lies under the ad banner, on a 16:9 and a 20:9 phone.
TEST(HudScenario, NoPieceOverlapsAnotherOrTheAdBanner) {
    for (const auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        Screen::setSize(w, h);
        for (const char* scene : {"Level1", "Level2"}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            ConsoleHarness run;
            load(run, scene);
            for (const char* shown :
                 {"HUD/TrapUndoButton", "HUD/HandButton", "HUD/TakeAmmoButton", "HUD/LevelUpBanner"})
                run.scene().find(shown)->setActive(true);
            run.ok({{"cmd", "step"}, {"frames", 1}});
            const auto pieces = hudPieces(*run.scene().find("HUD"));
            ASSERT_GT(pieces.size(), 10u);
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_FALSE(overlaps(*pieces[i], *pieces[j])) << pieces[i]->path() << " and " << pieces[j]->path();

            // The strip a level's banner shows in, as the ad layer lays it out.
            const GameObject* banner = AdViewBuilder::buildBanner(run.scene(), AdSize::banner(), AdPosition::Top);
            run.ok({{"cmd", "step"}, {"frames", 1}});
            const UiRect strip = banner->transform().children()[0]->getComponent<RectTransform>()->screenRect();
            ASSERT_GT(strip.size().x, 0);
            for (const GameObject* piece : pieces)
                EXPECT_FALSE(overlaps(piece->getComponent<RectTransform>()->screenRect(), strip)) << piece->path();
        }
    }
    Screen::setSize(1280, 720);
}

// However a round ends, the trap chooser and the build button go with the rest of the HUD: a
// preview must not be dragged out from behind a result panel.
TEST(HudScenario, TrapControlsHideBehindEveryResultPanel) {
    const json dieHero = {{"cmd", "call"},
                          {"object", "tag:Player"},
                          {"component", "PlayerMotor"},
                          {"method", "DamageToPlayer"},
                          {"args", {1000, true}}};
    const auto end = [](const char* method) {
        return json{{"cmd", "call"}, {"object", "GameController"}, {"component", "GameController"}, {"method", method}};
    };
    const std::pair<json, const char*> ends[] = {
        {dieHero, "HUD/HeroDown"}, {end("PortalDieNoHp"), "HUD/PortalLost"}, {end("FinishRound"), "HUD/Finish"}};
    for (const auto& [how, panel] : ends) {
        ConsoleHarness run;
        load(run, "Level1");
        run.ok(how);
        run.ok({{"cmd", "step"}, {"frames", 2}});
        ASSERT_TRUE(field(run, panel, "GameObject", "active").get<bool>()) << panel;
        for (const char* control : {"HUD/TrapChooser", "HUD/TrapBuildButton"})
            EXPECT_FALSE(field(run, control, "GameObject", "activeInHierarchy").get<bool>())
                << panel << ": " << control;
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
