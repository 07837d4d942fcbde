/*
 * Checks that the ad flags given to CommandLine::parse end up in its options, and that a bad value
 * is turned down with a message that starts with the flag's name.
 */
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

namespace wg {
namespace {

TEST(AdOptions, NetworkAndUnitIdsFromTheCommandLine) {
    const CommandLine cli;
    const auto defaults = cli.parse({});
    EXPECT_EQ(defaults.options.adsFill, "fill");
    EXPECT_FLOAT_EQ(defaults.options.adsLatency, 1);
    EXPECT_NE(defaults.options.adUnitRewarded, defaults.options.adUnitInterstitial);
    EXPECT_NE(defaults.options.adUnitInterstitial, defaults.options.adUnitBanner);

    // One of the flags is joined to its value with an equals sign while the others take the next
    // argument, so both spellings are covered.
    const auto set = cli.parse({"--ads", "rate:0.25", "--ads-latency", "0", "--ad-unit-rewarded", "r-1",
                                "--ad-unit-interstitial=i-1", "--ad-unit-banner", "b-1"});
    ASSERT_TRUE(set.ok()) << set.error;
    EXPECT_EQ(set.options.adsFill, "rate");
    EXPECT_FLOAT_EQ(set.options.adsFillRate, 0.25f);
    EXPECT_FLOAT_EQ(set.options.adsLatency, 0);
    EXPECT_EQ(set.options.adUnitRewarded, "r-1");
    EXPECT_EQ(set.options.adUnitInterstitial, "i-1");
    EXPECT_EQ(set.options.adUnitBanner, "b-1");
    EXPECT_EQ(cli.parse({"--ads", "nofill"}).options.adsFill, "nofill");
}

TEST(AdOptions, BadValuesAreRefusedByName) {
    const CommandLine cli;
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--ads", "sometimes"}, "--ads expects fill, nofill or rate:X"},
        {{"--ads", "rate:1.5"}, "--ads expects fill, nofill or rate:X"},
        {{"--ads", "rate:"}, "--ads expects fill, nofill or rate:X"},
        {{"--ads-latency", "-1"}, "--ads-latency expects a number of seconds from 0 to 600"},
        {{"--ads-latency", "nan"}, "--ads-latency expects a number of seconds from 0 to 600"},
        {{"--ad-unit-banner", ""}, "--ad-unit-banner needs a non-empty value"},
    };
    for (const auto& c : cases) {
        const auto r = cli.parse(c.args);
        // rfind with position 0 can only match at the start, so this is a prefix test: the message
        // may go on after the listed text, but an error that is empty or names another flag fails.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace wg
