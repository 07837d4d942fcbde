// The shipped scenes and templates, driven through the automation console like a player would.
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/InputCommands.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/Emoji.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

// The console with the player's commands (click, pointer, keys) as well as the scene ones.
struct Player : ConsoleHarness {
    // Installs on the harness's own console and scene, so clicks and scene commands act on the
    // same running game.
    Player() { InputCommands::install(console(), scene(), {}); }
};

// Searches again on each call and keeps no pointer, so it can be used across scene loads and after
// an object is gone.
bool exists(ConsoleHarness& run, const std::string& path) { return run.scene().find(path) != nullptr; }

// The preferences must be written before the load, because the menu decides on its prompt as it
// starts. Hero 0 keeps his level under NoobLvl, and it is stored as a float. The single step lets
// the fresh scene start.
void menuWithHeroLevel(ConsoleHarness& run, float level) {
    run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "ChoiceHero"}, {"value", 0}});
    run.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "NoobLvl"}, {"value", level}, {"type", "float"}});
    run.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    run.ok({{"cmd", "step"}, {"frames", 1}});
}

TEST(PresentationContent, TheMenuAsksALevelThreeHeroToRateOnceAndNeverALowerOne) {
    Player run;
    menuWithHeroLevel(run, 2);
    EXPECT_FALSE(exists(run, "MenuCanvas/RatePrompt"));

    menuWithHeroLevel(run, 3);
    ASSERT_TRUE(exists(run, "MenuCanvas/RatePrompt"));
    // Clears the log so that the link line found below must come from this click.
    Log::clear();
    EXPECT_TRUE(run.ok({{"cmd", "click"}, {"object", "MenuCanvas/RatePrompt"}})["clicked"].get<bool>());
    run.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_FALSE(exists(run, "MenuCanvas/RatePrompt"));
    EXPECT_EQ(run.ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "Rate"}, {"type", "int"}})["value"], 1);
    EXPECT_TRUE(Log::contains("open link (not started in a headless run): https://"));

    // The preferences carry over within the run, so the stored Rate of 1 keeps the prompt away
    // even though level 8 is past the limit.
    menuWithHeroLevel(run, 8);
    EXPECT_FALSE(exists(run, "MenuCanvas/RatePrompt"));
}

TEST(PresentationContent, LeaderboardButtonsJumpTheCameraAndLeadBackToTheMenu) {
    Player run;
    run.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    run.ok({{"cmd", "click"}, {"object", "MenuCanvas/LeaderboardButton"}});
    // The click only asks for the new scene; the frames let the change happen. The camera is
    // looked up afterwards, in the scene that is then current.
    run.ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(run.scene().name, "LiderBoard");

    GameObject* camera = run.scene().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    for (const char* view : {"Podium", "Trophy", "Hall"}) {
        run.ok({{"cmd", "click"}, {"object", std::string("BoardCanvas/") + view + "Button"}});
        const GameObject* marker = run.scene().find(std::string("Views/") + view);
        ASSERT_NE(marker, nullptr) << view;
        // No frame runs after the click, so the camera has to be at the marker at once; a gliding
        // camera would fail here. The next check compares the viewing direction as well.
        EXPECT_LT(glm::distance(camera->transform().position(), marker->transform().position()), 1e-4f) << view;
        EXPECT_GT(glm::dot(camera->transform().forward(), marker->transform().forward()), 0.9999f) << view;
    }
    run.ok({{"cmd", "click"}, {"object", "BoardCanvas/BackButton"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(run.scene().name, "MainMenu");
}

// Each door's emoji is wired end to end: its timer plays "Swap", whose clip event puts on one of
// its faces (the face is first set to a look outside the list, so any change shows).
TEST(PresentationContent, EveryDoorEmojiFlipsToAFaceFromItsList) {
    ConsoleHarness run;
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    const auto emojis = run.scene().findObjectsOfType<Emoji>();
    // Without a minimum, a scene that had lost its emojis would pass, since both loops would have
    // nothing to check.
    ASSERT_GE(emojis.size(), 2u);
    const auto stranger = std::make_shared<Material>();
    for (Emoji* e : emojis) {
        ASSERT_TRUE(e->meshRen && e->anim && !e->matEmoji.empty()) << e->gameObject()->path();
        e->meshRen->material.asset = stranger;
        // Less than one frame at sixty a second, so the swap comes almost at once instead of after
        // several seconds. The second that follows leaves time for the clip to reach its event.
        e->timer = 0.01f;
    }
    run.ok({{"cmd", "step"}, {"seconds", 1}});
    for (Emoji* e : emojis) {
        std::set<const Material*> faces;
        for (const auto& m : e->matEmoji) faces.insert(m.get());
        EXPECT_TRUE(faces.count(e->meshRen->material.get())) << e->gameObject()->path();
    }
}

}  // namespace
}  // namespace wg::test
