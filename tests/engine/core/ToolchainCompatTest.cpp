// The number-text fallbacks the web build uses, held to the standard library's own functions here
// (native builds have both): the same characters, the same errors, the same end pointers.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ToolchainCompat.h"

namespace {

// Gives the standard library's text for a value, which is the reference the fallback is measured
// against. With fixed false it uses the plain to_chars overload, which picks the shortest form.
template <class T>
std::string stdText(T v, bool fixed) {
    // Fixed notation can be long: the largest double has 309 digits before the point, and 5e-324
    // needs 324 places after it. 512 characters hold both with a sign.
    char buf[512];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end pointer sets the length. A failure becomes a
    // marker text, which makes a refusal by only one side show up as a mismatch.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

// Must use the same buffer size as stdText, or the two sides could run out of room on different
// values.
template <class T>
std::string compatText(T v, bool fixed) {
    char buf[512];
    auto r = fixed ? wg::compat::toCharsFixed(buf, buf + sizeof buf, v)
                   : wg::compat::toCharsShortest(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

// Compares both notations for one value. The casts to double serve only the failure message.
template <class T>
void expectSameText(T v) {
    EXPECT_EQ(compatText(v, false), stdText(v, false)) << "shortest of " << static_cast<double>(v);
    EXPECT_EQ(compatText(v, true), stdText(v, true)) << "fixed of " << static_cast<double>(v);
}

template <class T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216 there and stays
    // exact as a double. Infinities and NaN are included because their text has to match too.
    std::vector<T> values = {T(0.1),        T(0.3),         T(1),
                             T(100),        T(1e-5),        T(9.9999e-6),
                             T(123456.789), T(1e15),        T(1e16),
                             T(2.5),        T(0.125),       T(1) / T(3),
                             T(16777216),   T(16777217),    T(1234567890123.0),
                             L::max(),      L::min(),       L::denorm_min(),
                             L::epsilon(),  T(-0.0),        T(0),
                             L::infinity(), -L::infinity(), L::quiet_NaN()};
    // Some of these lie outside the range of float. 9007199254740993 is 2^53 + 1 and rounds to
    // 9007199254740992, and 1e22 is the last power of ten that a double holds exactly.
    if constexpr (std::is_same_v<T, double>) {
        for (double v : {1e21, 1e22, 1e23, 5e-324, 9007199254740993.0, 1.7976931348623157e308, 2.2250738585072014e-308})
            values.push_back(v);
    }
    // Powers of two, where the rounding interval is lopsided and the nearest short text can lie above.
    for (int e = L::min_exponent - 1; e < L::max_exponent; e += 7) values.push_back(std::ldexp(T(1), e));
    // The size is taken before the loop because each pass appends an element. Testing
    // values.size() instead would never end.
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) values.push_back(-values[i]);
    return values;
}

TEST(ToolchainCompat, EdgeValuesFormatLikeTheStandard) {
    for (double v : edgeValues<double>()) expectSameText(v);
    for (float v : edgeValues<float>()) expectSameText(v);
}

// Random bit patterns cover every exponent and the digit counts in between.
TEST(ToolchainCompat, RandomValuesFormatLikeTheStandard) {
    // The seed is fixed and the engine's output is set by the C++ standard, so a failing value
    // comes up again on the next run.
    std::mt19937_64 random(20261224);
    int checkedDoubles = 0, checkedFloats = 0;
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(random());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Random bits also produce NaN and infinity, which are skipped here. The counters prove
        // after the loop that it did not skip everything.
        if (std::isfinite(d)) expectSameText(d), ++checkedDoubles;
        if (std::isfinite(f)) expectSameText(f), ++checkedFloats;
        // Expectations do not stop a test by themselves, so without this one fault could print
        // thousands of messages.
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(checkedDoubles, 0);
    EXPECT_GT(checkedFloats, 0);
}

// Values the game writes: coins, positions, timers with a few decimals.
TEST(ToolchainCompat, GameSizedValuesFormatLikeTheStandard) {
    std::mt19937 random(7);
    // The standard does not fix how this distribution maps engine output to floats, so the values
    // may differ between standard libraries despite the seed.
    std::uniform_real_distribution<float> position(-500.0f, 500.0f);
    for (int i = 0; i < 20000 && !testing::Test::HasFailure(); ++i) {
        const float f = position(random);
        expectSameText(f);
        // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
        expectSameText(std::round(f * 100.0f) / 100.0f);
        // The same number as a double usually needs more digits: 0.1f widened is
        // 0.10000000149011612.
        expectSameText(static_cast<double>(f));
    }
}

TEST(ToolchainCompat, ShortBufferIsRefusedLikeTheStandard) {
    char buf[4];
    // The text "123.456" takes seven characters and the buffer has four. On this error the
    // standard returns the end of the buffer as its pointer, and the fallback must do the same.
    auto mine = wg::compat::toCharsShortest(buf, buf + sizeof buf, 123.456);
    auto theirs = std::to_chars(buf, buf + sizeof buf, 123.456);
    EXPECT_EQ(mine.ec, std::errc::value_too_large);
    EXPECT_EQ(mine.ec, theirs.ec);
    EXPECT_EQ(mine.ptr, theirs.ptr);
}

// Parses one text with both readers and compares error, characters consumed and value. Both
// results start at 42 because std::from_chars leaves its output alone on failure, so a fallback
// that writes anyway is caught.
template <class T>
void expectSameReading(const std::string& text) {
    T mine = T(42), theirs = T(42);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto a = wg::compat::fromChars(first, last, mine);
    const auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    // NaN never equals itself, so it is tested by kind. Other values are compared by their bits,
    // which tells -0 from 0 where == would not.
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(mine)) << '"' << text << '"';
    else
        EXPECT_EQ(std::bit_cast<Bits>(mine), std::bit_cast<Bits>(theirs)) << '"' << text << '"';
}

TEST(ToolchainCompat, ReadsTheSamePatternsAsTheStandard) {
    // Many of these stop early or fail. "1e+x" reads as 1 and stops at the "e", "0x10" reads as 0
    // and stops at the "x", and "+1" and " 1" are refused because from_chars accepts neither a
    // plus sign nor leading space. "3.4028236e38" fits a double but is just too large for a float.
    const std::vector<std::string> texts = {"1.5",
                                            "-0",
                                            "0",
                                            ".5",
                                            "5.",
                                            "-.5",
                                            "1e5",
                                            "1E-5",
                                            "1e",
                                            "1e+",
                                            "1e+x",
                                            "2.5e3junk",
                                            "+1",
                                            " 1",
                                            "-",
                                            "",
                                            ".",
                                            "abc",
                                            "0x10",
                                            "-0x1p3",
                                            "inf",
                                            "-Infinity",
                                            "INFINITE",
                                            "nan",
                                            "-nan",
                                            "nan(123)",
                                            "nan(",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "1e-310",
                                            "3.4028236e38",
                                            "1.17549435e-38",
                                            "0.1000000000000000055511151231257827",
                                            "123456789012345678901234567890",
                                            "00012.5000",
                                            "1..2",
                                            "1e5.5",
                                            "4.9406564584124654e-324"};
    for (const auto& t : texts) {
        expectSameReading<double>(t);
        expectSameReading<float>(t);
    }
}

TEST(ToolchainCompat, ShortestTextReadsBackExactly) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 5000; ++i) {
        const double d = std::bit_cast<double>(random());
        if (!std::isfinite(d)) continue;
        // The longest shortest-form double, such as -2.2250738585072014e-308, has 24 characters,
        // so 64 is ample.
        char buf[64];
        const auto w = wg::compat::toCharsShortest(buf, buf + sizeof buf, d);
        double back = 0;
        // Reading ends at the last character written, so an equal end pointer below means that the
        // whole text was used.
        const auto r = wg::compat::fromChars(buf, w.ptr, back);
        ASSERT_EQ(r.ec, std::errc());
        ASSERT_EQ(r.ptr, w.ptr);
        ASSERT_EQ(back, d) << std::string(buf, w.ptr);
    }
}

}  // namespace
