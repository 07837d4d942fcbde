#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {

TEST(PlaceholderScenario, BuildIndexZeroLoadsAndRunsThroughTheConsole) {
    ConsoleHarness run;
    auto loaded = run.ok({{"cmd", "load"}, {"index", 0}});
    EXPECT_EQ(loaded["index"], 0);
    auto found = run.ok({{"cmd", "find"}});
    EXPECT_FALSE(found["objects"].empty());
    auto stepped = run.ok({{"cmd", "step"}, {"seconds", 1.0}});
    EXPECT_EQ(stepped["frame"], 60);
    run.ok({{"cmd", "quit"}});
    EXPECT_TRUE(run.app().quitting());
}

// Linked with every module, so every component type and asset kind the content names is known.
TEST(ShippedContent, ValidatesCleanAndHasAScene0) {
    Log::setEcho(false);
    ContentLoader content(ContentLoader::findRoot(""));
    const auto errors = content.validateAll();
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    ASSERT_FALSE(content.buildList().empty());
}

}  // namespace wg::test
