/*
 * Checks when the rating prompt stays on screen and what following its link leaves behind. Each
 * check writes saved values through Prefs first, then builds a prompt in the fixture's scene,
 * because the prompt decides from those values when it starts. The outcome is read after one
 * frame, as a prompt that removes itself is gone only once the frame ends. Prefs are wiped before
 * and after each test, so no saved level or rating reaches the next one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/presentation/RateGame.h"

namespace {

class RateGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        wg::Prefs::reset();
        wg::Log::clear();
    }
    void TearDown() override { wg::Prefs::reset(); }

    // The prompt after its first activation; null when it removed itself.
    RateGame* prompt() {
        wg::GameObject* o = scene.createObject("RatePrompt");
        auto* rate = o->addComponent<RateGame>();
        // Holds the prompt through a Ref rather than the raw pointer, so that after the frame it
        // reads null if the component was removed.
        wg::Ref<RateGame> kept(rate);
        // Start it without ending a frame: a prompt that removes itself is still readable until the frame ends.
        scene.runPendingStarts();
        // Copied into the fixture here because the component may no longer exist after the frame
        // below.
        heroLevel = rate->heroLVl;
        scene.frame(1.0f / 60.0f);
        return kept.get();
    }

    wg::Scene scene;
    float heroLevel = -1;
};

TEST_F(RateGameTest, ShownOnlyToAHeroOfLevelThreeWhoHasNotRatedYet) {
    struct Case {
        const char* name;
        std::optional<int> choice;  // "ChoiceHero"; none = never chosen (Noob)
        const char* levelKey;
        float level;
        int rate;
        bool kept;
        float heroLVl;
    };
    const Case cases[] = {
        {"Noob at level 3", std::nullopt, "NoobLvl", 3, 0, true, 3},
        {"Noob at level 2", 0, "NoobLvl", 2, 0, false, 2},
        {"already rated", 0, "NoobLvl", 7, 1, false, 7},
        {"PoliceGirl at level 4", 3, "PoliceGirlLvl", 4, 0, true, 4},
        {"PoliceGirl chosen, only Noob levelled", 3, "NoobLvl", 9, 0, false, 0},
        {"EnderGirl at level 3", 5, "EnderGirlLvl", 3, 0, true, 3},
        {"hero index 9", 9, "NoobLvl", 9, 0, false, 0},
        {"hero index -1", -1, "NoobLvl", 9, 0, false, 0},
    };
    for (const Case& c : cases) {
        wg::Prefs::reset();
        // Tests whether a choice is present, not its value: index 0 is still written, while
        // nullopt leaves the key absent.
        if (c.choice) wg::Prefs::setInt("ChoiceHero", *c.choice);
        wg::Prefs::setFloat(c.levelKey, c.level);
        if (c.rate) wg::Prefs::setInt("Rate", c.rate);
        EXPECT_EQ(prompt() != nullptr, c.kept) << c.name;
        EXPECT_EQ(heroLevel, c.heroLVl) << c.name;
    }
}

TEST_F(RateGameTest, FollowingTheLinkRemembersItOpensTheStorePageAndRemovesThePrompt) {
    wg::Prefs::setFloat("NoobLvl", 4);
    RateGame* rate = prompt();
    ASSERT_NE(rate, nullptr);
    wg::Ref<RateGame> kept(rate);
    rate->WebLink();
    scene.frame(1.0f / 60.0f);
    EXPECT_FALSE(kept);
    EXPECT_EQ(wg::Prefs::getInt("Rate", 0), 1);
    EXPECT_TRUE(wg::Log::contains(std::string("open link (not started in a headless run): ") + RateGame::storeLink()));
    EXPECT_EQ(prompt(), nullptr);  // for good
}

}  // namespace
