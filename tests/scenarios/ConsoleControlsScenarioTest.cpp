// Console controls a test harness leans on: key names are checked, any component can be switched
// off and on through `enabled`, and the game language is read and switched without an object.
#include "engine/platform/InputCommands.h"
#include "game/ads/AdControllerSet.h"
#include "game/localization/LocalizationManager.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

using nlohmann::json;

// The harness installs just ConsoleCommands, so the input commands are added here, before the
// first line is sent. The two frames after loading let the scene start before a test reads or
// changes it.
void loadLevel1(ConsoleHarness& run) {
    InputCommands::install(run.console(), run.scene(), {});
    AdControllerSet::ensure(run.scene());
    run.ok({{"cmd", "load"}, {"scene", "Level1"}});
    run.ok({{"cmd", "step"}, {"frames", 2}});
}

TEST(ConsoleControls, KeyNamesTheKeyboardDoesNotHaveAreRefused) {
    ConsoleHarness run;
    loadLevel1(run);
    // Sent as "up" so that no key is left held down.
    for (const char* known : {"space", "a", "left", "f3", "return", "Escape"})
        run.ok({{"cmd", "key"}, {"key", known}, {"state", "up"}});
    // Uses send, because ok would fail the test on the refusal expected here.
    const json answer = run.send({{"cmd", "key"}, {"key", "nosuchkey"}, {"state", "down"}});
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("unknown key \"nosuchkey\""), std::string::npos);
}

TEST(ConsoleControls, EnabledSwitchesAnyComponent) {
    ConsoleHarness run;
    loadLevel1(run);
    const json motor = {{"object", "tag:Player"}, {"component", "PlayerMotor"}};
    // Works on a copy of the request, so `motor` can be reused. Without a "field" the answer's
    // value is an object holding the component's fields.
    const auto get = [&](const json& what) {
        json r = what;
        r["cmd"] = "get";
        return run.ok(r)["value"];
    };
    EXPECT_TRUE(get(json{{"object", "tag:Player"}, {"component", "PlayerMotor"}, {"field", "enabled"}}).get<bool>());
    EXPECT_TRUE(get(motor).contains("enabled")) << "listed with the component's fields";

    // A switched-off hero does not run.
    const json before = get(json{{"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"}});
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "PlayerMotor"},
            {"field", "enabled"},
            {"value", false}});
    // The axis is set once and stays pushed through both half-second steps, so the hero's standing
    // still and then moving differ only in `enabled`.
    run.ok({{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}});
    run.ok({{"cmd", "step"}, {"seconds", 0.5}});
    EXPECT_EQ(get(json{{"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"}}), before);
    run.ok({{"cmd", "set"},
            {"object", "tag:Player"},
            {"component", "PlayerMotor"},
            {"field", "enabled"},
            {"value", true}});
    run.ok({{"cmd", "step"}, {"seconds", 0.5}});
    EXPECT_NE(get(json{{"object", "tag:Player"}, {"component", "Transform"}, {"field", "position"}}), before);

    // The number 1 is not accepted in place of true: the field takes a boolean.
    EXPECT_FALSE(run.send({{"cmd", "set"},
                           {"object", "tag:Player"},
                           {"component", "PlayerMotor"},
                           {"field", "enabled"},
                           {"value", 1}})["ok"]
                     .get<bool>());
}

TEST(ConsoleControls, GameLanguageIsReadAndSwitched) {
    ConsoleHarness run;
    loadLevel1(run);
    const json language = {{"component", "LocalizationManager"}, {"field", "GameLanguage"}};
    json get = language, set = language;
    get["cmd"] = "get";
    set["cmd"] = "set";
    // English comes last, so the loop also leaves the static language as other tests expect it.
    for (int value : {1, 0}) {
        set["value"] = value;
        run.ok(set);
        EXPECT_EQ(run.ok(get)["value"].get<int>(), value);
        EXPECT_EQ(static_cast<int>(LocalizationManager::GameLanguage), value);
    }
    // A number outside the two languages, a string and a null must each be refused, and the check
    // after the loop shows that none of them changed the language.
    for (const json& bad : {json(2), json("ru"), json(nullptr)}) {
        set["value"] = bad;
        const json answer = run.send(set);
        EXPECT_FALSE(answer["ok"].get<bool>()) << bad;
        // Reading with a default turns a missing message into a failed expectation instead of an
        // access to a key that isn't there.
        EXPECT_NE(answer.value("error", "").find("0 (English) or 1 (Russian)"), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(LocalizationManager::GameLanguage, Languages::English);
}

}  // namespace
}  // namespace wg::test
