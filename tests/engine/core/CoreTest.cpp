/*
 * Checks three independent pieces of the core: number text, the seeded random generator, and Ref
 * handles that turn null when their target is deleted.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace wg {
namespace {

TEST(NumberFormat, ShortestGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign. The float 0.1f must give "0.1" and not the longer digits it
    // shows once widened to double, while 2/3 needs seven digits.
    const Case cases[] = {{10, "10"},   {7.5f, "7.5"},     {-3, "-3"},     {37.5f, "37.5"}, {0.1f, "0.1"},
                          {0, "0"},     {-0.0f, "0"},      {1.25f, "1.25"}, {100000, "100000"},
                          {0.3f, "0.3"}, {2.0f / 3.0f, "0.6666667"}};
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(formatNumber(42), "42");
    EXPECT_EQ(formatNumber(-40), "-40");
    EXPECT_EQ(formatNumber(0.1), "0.1");
}

TEST(Random, SameSeedSameRun) {
    Random a(1234), b(1234), c(99);
    bool differs = false;
    // a and b make the same calls in the same order, which keeps their sequences in step. c only
    // has to differ in one of the 200 draws.
    for (int i = 0; i < 200; ++i) {
        const int x = a.range(0, 360);
        EXPECT_EQ(x, b.range(0, 360));
        differs |= x != c.range(0, 360);
        EXPECT_EQ(a.value(), b.value());
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInBounds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = r.range(-2, 3);
        ASSERT_GE(x, -2);
        ASSERT_LT(x, 3);
        seen.insert(x);
        // Unlike the int range, the float range is allowed to return its upper end.
        const float f = r.range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen.size(), 5u);       // every value of the half-open range comes up
    EXPECT_EQ(r.range(5, 5), 5);      // empty range gives its low end
    EXPECT_EQ(r.range(5, 2), 5);
}

struct Thing : Object {};

TEST(Ref, DiesWithTargetAndSlotReuseKeepsOldRefsNull) {
    auto* a = new Thing;
    Ref<Thing> ra(a);
    // Copied now because a cannot be read after the delete.
    const HandleId oldId = a->handle();
    EXPECT_TRUE(ra);
    EXPECT_EQ(ra.get(), a);
    delete a;
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.get(), nullptr);

    // If refs compared the index alone, ra would now resolve to b.
    auto* b = new Thing;  // takes the freed slot with a new generation
    EXPECT_EQ(b->handle().index, oldId.index);
    EXPECT_NE(b->handle().generation, oldId.generation);
    EXPECT_EQ(ra.get(), nullptr);
    Ref<Thing> rb(b);
    EXPECT_EQ(rb.get(), b);
    delete b;
    EXPECT_EQ(rb.get(), nullptr);
    EXPECT_EQ(Ref<Thing>().get(), nullptr);
    EXPECT_EQ(Ref<Thing>(nullptr).get(), nullptr);
}

}  // namespace
}  // namespace wg
