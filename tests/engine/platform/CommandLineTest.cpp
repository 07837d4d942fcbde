/*
 * Checks how launch arguments become a LaunchOptions and how a language is chosen from the
 * environment. The parser tests hand argument lists to CommandLine::parse and look at the filled
 * options or at the error text, one of the two for each list. The language test passes its own
 * lookup function to SystemLanguage, so the result does not depend on the machine that runs it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/CommandLine.h"
#include "engine/platform/SystemLanguage.h"

namespace wg {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    CommandLine cli;
    // "--seconds=2.5" is joined to its value while the other valued options take the next
    // argument; both forms have to work in one call.
    auto r = cli.parse({"--headless", "--scene", "Level1", "--seed", "42", "--dt", "0.02", "--frames", "10",
                        "--seconds=2.5", "--prefs", "/tmp/p.json", "--lang", "ru", "--console", "--script", "s.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.frameStep, 0.02f);
    EXPECT_EQ(o.frames, 10);
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    EXPECT_EQ(o.prefsPath, "/tmp/p.json");
    EXPECT_EQ(o.lang, "ru");
    EXPECT_TRUE(o.console);
    EXPECT_EQ(o.script, "s.txt");
    // Not among the arguments, so it has to keep its default.
    EXPECT_FALSE(o.validate);
}

TEST(CommandLine, BadInputGetsAOneLineError) {
    // Each text is looked for inside the message, so wording around it may change. "5x" catches a
    // reader that takes the leading digits and drops the rest, and "nan" one that accepts whatever
    // converts to a float.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"extra"}, "unknown option \"extra\""},
        {{"--seed"}, "--seed needs a value (N)"},
        {{"--seed", "-3"}, "--seed expects a whole number"},
        {{"--frames", "ten"}, "--frames expects a whole number of frames"},
        {{"--frames", "5x"}, "--frames expects a whole number of frames"},
        {{"--dt", "0"}, "--dt expects a number of seconds above 0"},
        {{"--seconds", "nan"}, "--seconds expects a number of seconds"},
        {{"--lang", "de"}, "--lang expects en or ru, got \"de\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
    };
    CommandLine cli;
    for (const auto& [args, expected] : cases) {
        auto r = cli.parse(args);
        EXPECT_FALSE(r.ok()) << args[0];
        EXPECT_NE(r.error.find(expected), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLine, ModulesAddOptionsByAddingARow) {
    CommandLine cli;
    int width = 0;
    // The handler reports success with an empty string. std::stoi stops at the first character
    // that is not a digit, so "800x600" gives 800.
    cli.add({"--window", "WxH", "window size", [&](LaunchOptions&, const std::string& v) {
                 width = std::stoi(v);
                 return std::string();
             }});
    ASSERT_TRUE(cli.parse({"--window", "800x600"}).ok());
    EXPECT_EQ(width, 800);
    EXPECT_NE(cli.usage().find("--window WxH"), std::string::npos);
}

TEST(SystemLanguage, FirstSetVariableWins) {
    using Env = std::map<std::string, std::string>;
    // The rows fix the precedence: LC_ALL and LC_MESSAGES each beat LANG, and LANG beats LANGUAGE.
    // An empty variable counts as unset, so the row with LC_ALL "" falls through to "ru_UA" and
    // gives ru, while LANG "C" counts as set and keeps LANGUAGE from being asked.
    const std::vector<std::pair<Env, std::string>> cases = {
        {{}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ru_UA"}, {"LANG", "en_GB"}}, "ru"},
        {{{"LANGUAGE", "ru:en"}}, "ru"},
        {{{"LANG", "C"}, {"LANGUAGE", "ru"}}, "en"},
        {{{"LANG", "russian"}}, "ru"},
    };
    for (const auto& [env, expected] : cases) {
        // Answers as getenv does: null for a variable that is not there, an empty string for one
        // that is set to nothing. The pointer belongs to env, which outlives the call.
        auto get = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SystemLanguage::detect(get), expected) << (env.empty() ? "empty" : env.begin()->second);
    }
    auto ru = [](const char*) -> const char* { return "ru_RU"; };
    // A language given outright wins over the system's; an empty one means the system is asked.
    EXPECT_EQ(SystemLanguage::choose("en", ru), "en");
    EXPECT_EQ(SystemLanguage::choose("", ru), "ru");
}

}  // namespace
}  // namespace wg
