// The hero dies on level 1, is revived through the stand-in rewarded ad, and must stand and run
// upright again: the death pose must not outlive the revive.
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/InputCommands.h"
#include "game/ads/AdControllerSet.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

json field(ConsoleHarness& run, const char* object, const char* component, const char* name) {
    return run.ok({{"cmd", "get"}, {"object", object}, {"component", component}, {"field", name}})["value"];
}

// How far the body leans from vertical, in degrees (0 = standing straight).
float bodyLean(ConsoleHarness& run) {
    const json euler = field(run, "Player/Body", "Transform", "rotation");
    const Quat q = quatFromEulerDegrees({euler[0].get<float>(), euler[1].get<float>(), euler[2].get<float>()});
    const Vec3 up = q * kVecUp;
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

Vec3 heroPosition(ConsoleHarness& run) {
    const json p = field(run, "tag:Player", "Transform", "position");
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

TEST(ReviveScenario, RevivedHeroStandsAndRunsUpright) {
    ConsoleHarness run;
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});

    // A fatal hit while running: the body falls flat.
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    run.ok({{"cmd", "step"}, {"seconds", 0.3}});
    run.ok({{"cmd", "call"},
            {"object", "tag:Player"},
            {"component", "PlayerMotor"},
            {"method", "DamageToPlayer"},
            {"args", {1000, true}}});
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}});
    run.ok({{"cmd", "step"}, {"seconds", 2.0}});
    ASSERT_TRUE(field(run, "HUD/HeroDown", "GameObject", "active").get<bool>());
    ASSERT_GT(bodyLean(run), 60) << "the death pose lays the body down";

    // Watch the ad to the end and take the reward.
    bool offered = false;
    for (int s = 0; s < 10 && !offered; ++s) {
        offered = field(run, "HUD/HeroDown/ReviveButton", "Button", "interactable").get<bool>();
        if (!offered) run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    }
    ASSERT_TRUE(offered) << "the revive offer never became available";
    run.ok({{"cmd", "click"}, {"object", "HUD/HeroDown/ReviveButton"}});
    run.ok({{"cmd", "step"}, {"seconds", 5.5}});
    run.ok({{"cmd", "click"}, {"object", "AdOverlay/Close"}});
    run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    EXPECT_LT(bodyLean(run), 10) << "standing during the revive";

    // Control returns after 4 s: run and check every second that the body stays upright.
    run.ok({{"cmd", "step"}, {"seconds", 4.0}});
    ASSERT_FALSE(field(run, "tag:Player", "PlayerMotor", "finish").get<bool>());
    const Vec3 start = heroPosition(run);
    run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 1}});
    for (int s = 0; s < 3; ++s) {
        run.ok({{"cmd", "step"}, {"seconds", 0.5}});
        EXPECT_LT(bodyLean(run), 15) << "running upright, sample " << s;
    }
    run.ok({{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0}});
    EXPECT_GT(glm::distance(heroPosition(run), start), 2) << "the revived hero runs";
}

}  // namespace
}  // namespace wg::test
