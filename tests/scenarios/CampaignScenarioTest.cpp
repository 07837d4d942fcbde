// The ten campaign levels, one table: each loads from a fresh save, passes the level checks, and
// with the hero parked out of the way three waves run until the portal falls in the third — a level
// left to its enemies is lost. Boss levels release their boss in the third wave first.
#include <string>
#include <vector>

#include "engine/platform/InputCommands.h"
#include "game/level/LevelCheck.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

struct CampaignLevel {
    int index;
    float parkX, parkZ;  // a corner far from every path, where no enemy comes near the hero
    const char* boss;    // the boss's template root name, or null
};

std::ostream& operator<<(std::ostream& out, const CampaignLevel& l) { return out << "Level" << l.index; }

const CampaignLevel kLevels[] = {
    {1, -29, 29, nullptr}, {2, 29, 29, "Boss"},       {3, -29, 29, nullptr}, {4, 27, -27, nullptr},
    {5, -29, 29, "Boss"},  {6, -29, 29, nullptr},     {7, -29, 29, nullptr}, {8, 29, 29, nullptr},
    {9, 29, 29, nullptr},  {10, -29, 29, "Colossus"},
};

class Campaign : public ::testing::TestWithParam<CampaignLevel> {
protected:
    Campaign() { InputCommands::install(run.console(), run.scene(), {}); }

    std::string name() const { return "Level" + std::to_string(GetParam().index); }

    json get(const char* object, const char* component, const char* field) {
        return run.ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", field}})["value"];
    }
    bool shown(const char* object) { return get(object, "GameObject", "active").get<bool>(); }
    int portalLife() { return get("GameController", "GameController", "portalLifeCount").get<int>(); }
    bool waveButtonReady() { return shown("HUD/StartWave") && get("HUD/StartWave", "Button", "interactable"); }

    void parkHeroAside() {
        const CampaignLevel& l = GetParam();
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "Transform"},
                {"field", "position"},
                {"value", {l.parkX, 0, l.parkZ}}});
        // Out of the enemies' way, and never down: a fallen hero would stop the doors, not the portal.
        run.ok({{"cmd", "set"},
                {"object", "tag:Player"},
                {"component", "PlayerMotor"},
                {"field", "immortality"},
                {"value", true}});
    }

    bool bossOnField() {
        const json found = run.ok({{"cmd", "find"}, {"tag", "Enemy"}});  // kept: the loop reads into it
        for (const json& e : found["objects"])
            if (e["name"].get<std::string>() == GetParam().boss) return true;
        return false;
    }

    // Steps a second at a time until `done`, at most `limit` seconds; false if it never came.
    template <class Done>
    bool stepUntil(Done done, int limit = 400) {
        for (int second = 0; second < limit; ++second) {
            if (done()) return true;
            run.ok({{"cmd", "step"}, {"seconds", 1.0}});
        }
        return done();
    }

    ConsoleHarness run;
};

TEST_P(Campaign, PassesTheLevelChecksAndStartsTheHeroAtItsLevel) {
    for (const auto& problem : LevelCheck::problems(run.content(), name())) ADD_FAILURE() << problem.text();
    ASSERT_EQ(run.ok({{"cmd", "load"}, {"scene", name()}})["index"], GetParam().index);
    run.ok({{"cmd", "step"}, {"frames", 2}});
    // A fresh save opened straight into the level plays at the level a player has reached there.
    EXPECT_EQ(get("tag:Player", "PlayerMotor", "playerLvl").get<float>(), static_cast<float>(GetParam().index));
    const bool last = GetParam().index == 10;
    EXPECT_EQ(run.scene().find("HUD/Finish/FinishCinematicButton") != nullptr, last);
    EXPECT_EQ(run.scene().find("HUD/Finish/NextLevelButton") != nullptr, !last);
}

TEST_P(Campaign, LeftToItsEnemiesThePortalFallsInTheThirdWave) {
    run.ok({{"cmd", "load"}, {"scene", name()}});
    parkHeroAside();
    run.ok({{"cmd", "step"}, {"frames", 2}});
    const int life = portalLife();
    ASSERT_GT(life, 0);
    for (int wave = 1; wave <= 2; ++wave) {
        ASSERT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}})["clicked"].get<bool>()) << "wave " << wave;
        run.ok({{"cmd", "step"}, {"seconds", 2.0}});
        ASSERT_TRUE(stepUntil([&] { return waveButtonReady() || shown("HUD/PortalLost"); })) << "wave " << wave;
        ASSERT_FALSE(shown("HUD/PortalLost")) << "the portal must outlast wave " << wave;
    }
    const int beforeThird = portalLife();
    EXPECT_LT(beforeThird, life) << "idle waves must cost the portal";
    ASSERT_TRUE(run.ok({{"cmd", "click"}, {"object", "HUD/StartWave"}})["clicked"].get<bool>());
    bool bossSeen = false;
    EXPECT_TRUE(stepUntil([&] {
        if (GetParam().boss && !bossSeen) bossSeen = bossOnField();
        return shown("HUD/PortalLost");
    })) << "the portal still stands at "
        << portalLife();
    EXPECT_LE(portalLife(), 0);
    EXPECT_FALSE(shown("HUD/Finish"));
    if (GetParam().boss) EXPECT_TRUE(bossSeen) << GetParam().boss << " never came out";
}

INSTANTIATE_TEST_SUITE_P(Shipped, Campaign, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.index); });

}  // namespace
}  // namespace wg::test
