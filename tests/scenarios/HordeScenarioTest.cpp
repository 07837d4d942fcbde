#include <algorithm>
#include <utility>
#include <vector>

#include "engine/platform/InputCommands.h"
#include "game/waves/HordeDirector.h"
#include "game/waves/HordeEntry.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

namespace {

void setDirector(ConsoleHarness& run, const char* field, const nlohmann::json& value) {
    run.ok({{"cmd", "set"}, {"object", "Waves"}, {"component", "HordeDirector"}, {"field", field}, {"value", value}});
}

}  // namespace

// The horde as shipped, loaded by name: with a portal that cannot fall and the waves hurried on,
// the field fills to its 2,000 enemies and the level goes on running at that size.
TEST(HordeScenario, TheHordeReachesTwoThousandLiveEnemiesAndKeepsRunning) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    run.ok({{"cmd", "load"}, {"scene", "Horde"}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "Transform"},
            {"field", "position"},
            {"value", {28, 0, 20}}});
    run.ok({{"cmd", "set"},
            {"object", "GameController"},
            {"component", "GameController"},
            {"field", "portalLifeCount"},
            {"value", 1000000}});
    setDirector(run, "firstWaveCount", 400);
    setDirector(run, "spawnPerSecond", 240);
    setDirector(run, "firstWaveDelay", 0);
    setDirector(run, "pauseLeft", 0);
    run.ok({{"cmd", "log"}});  // drop the load's lines

    auto live = [&] { return static_cast<int>(run.scene().findAllWithTag("Enemy").size()); };
    int seconds = 0;
    while (live() < 2000 && seconds < 60) {
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
        ++seconds;
    }
    ASSERT_GE(live(), 2000) << "after " << seconds << " s";
    const HordeDirector* director = run.scene().find("Waves")->getComponent<HordeDirector>();
    const int wave = director->wave;
    // Where each stands now, to see that the field walks on rather than stands jammed.
    std::vector<std::pair<Ref<GameObject>, Vec3>> watched;
    for (GameObject* e : run.scene().findAllWithTag("Enemy"))
        watched.emplace_back(Ref<GameObject>(e), e->transform().position());

    int fewest = live(), most = live();
    for (int s = 0; s < 10; ++s) {
        run.ok({{"cmd", "step"}, {"seconds", 1.0}});
        fewest = std::min(fewest, live());
        most = std::max(most, live());
    }
    EXPECT_LE(most, 2000) << "maxAlive holds";
    EXPECT_GT(fewest, 1900) << "the field stays full";
    // Two thousand fill the horde's field: they queue on its roads and round the portal, and only
    // their moving edges walk at any one time; a tenth walking on is a field that is alive.
    int walked = 0;
    for (const auto& [enemy, from] : watched)
        if (GameObject* e = enemy.get(); e && glm::distance(e->transform().position(), from) > 1) ++walked;
    EXPECT_GT(walked * 10, static_cast<int>(watched.size())) << walked << " of " << watched.size() << " walked on";
    EXPECT_GE(director->wave, wave);
    EXPECT_FALSE(director->over);
    const nlohmann::json logged = run.ok({{"cmd", "log"}});
    for (const auto& line : logged["lines"]) EXPECT_EQ(line.get<std::string>().find("rror"), std::string::npos) << line;
}

}  // namespace wg::test

namespace wg::test {

// What the main menu's horde button calls: the horde loads by name, at normal speed.
TEST(HordeScenario, HordeEntryLoadsTheHordeFromTheMenu) {
    ConsoleHarness run;
    run.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    run.scene().createObject("HordeButton")->addComponent<HordeEntry>();
    run.scene().time().timeScale = 0;
    run.ok({{"cmd", "call"}, {"object", "HordeButton"}, {"component", "HordeEntry"}, {"method", "PlayHorde"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(run.ok({{"cmd", "scene"}})["scene"], "Horde");
    ASSERT_NE(run.scene().find("Waves"), nullptr);
    EXPECT_NE(run.scene().find("Waves")->getComponent<HordeDirector>(), nullptr);
    EXPECT_EQ(run.scene().time().timeScale, 1);
    // The horde sends its own waves: the campaign's next-wave strip has nothing to forecast, and
    // once stood empty over the field (and over the result panel when the portal fell).
    run.ok({{"cmd", "step"}, {"seconds", 8}});
    ASSERT_NE(run.scene().find("HUD/WavePreview/Strip"), nullptr);
    EXPECT_FALSE(run.scene().find("HUD/WavePreview/Strip")->activeInHierarchy());
}

}  // namespace wg::test
