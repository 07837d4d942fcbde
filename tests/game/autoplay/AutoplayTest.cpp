// The bot on level 1 as shipped: it wins with the default hero and seed, its report holds the three
// waves, one seed gives one end state, and it watches an ad to continue only when allowed to.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/autoplay/AutoplaySession.h"
#include "tests/game/autoplay/AutoplayRun.h"

namespace wg::test {
namespace {

constexpr int kLevelFrames = 60 * 60 * 15;  // a quarter hour: far past any level's end

TEST(Autoplay, WinsLevel1WithTheDefaultHeroAndSeedAndOneSeedGivesOneRun) {
    std::string firstHash;
    for (int run = 0; run < 2; ++run) {
        AutoplayRun level;
        AutoplaySession bot(level.app(), AutoplaySettings{}, 0);
        level.run(kLevelFrames);
        ASSERT_TRUE(bot.over());
        EXPECT_TRUE(bot.won()) << bot.summary(0);
        EXPECT_EQ(bot.bot().continuesTaken(), 0);
        if (run == 1) {
            EXPECT_EQ(level.hash(), firstHash) << "the same seed played differently";
            break;
        }
        firstHash = level.hash();
        EXPECT_GT(bot.bot().trapsPlaced(), 0);
        const nlohmann::json report = bot.report(0);
        ASSERT_EQ(report["waves"].size(), 3u);
        for (const auto& wave : report["waves"]) EXPECT_GT(wave["end"].get<float>(), wave["start"].get<float>());
        EXPECT_GT(report["kills"]["hero"].get<int>() + report["kills"]["traps"].get<int>(), 0);
        EXPECT_GT(report["coinsSpent"].get<int>(), 0);
        // One sample a second of game time, the last one at the end.
        EXPECT_NEAR(report["perSecond"].size(), report["gameSeconds"].get<float>() + 1, 2);
        EXPECT_EQ(report["endState"], firstHash);
        // Played to the end, not cut off by the limit.
        EXPECT_LT(level.app().framesRun(), kLevelFrames);
    }
}

// Idle, the hero falls or the portal does: the rewarded ad is for a bot allowed to take it only.
TEST(Autoplay, TakesAnAdContinueOnlyWhenAllowed) {
    for (const bool continues : {false, true}) {
        AutoplayRun level;
        AutoplaySession bot(level.app(), AutoplaySettings{1, continues, true}, 0);
        bool adShown = false;
        level.app().addFrameEndHook([&] {
            const GameObject* overlay = level.scene().find("AdOverlay");
            adShown = adShown || (overlay && overlay->activeInHierarchy());
        });
        level.run(kLevelFrames);
        EXPECT_EQ(adShown, continues) << "continues " << continues;
        if (!continues) {
            EXPECT_EQ(bot.bot().outcome(), Autoplay::Outcome::Lost);
            EXPECT_EQ(bot.bot().continuesTaken(), 0);
        } else {
            EXPECT_GE(bot.bot().continuesTaken(), 1);
        }
    }
}

}  // namespace
}  // namespace wg::test
