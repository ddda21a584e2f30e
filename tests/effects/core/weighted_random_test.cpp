/*
 * Checks weighted picks by their results and by how many numbers they take from the global
 * gRandom, since an extra or missing draw would shift later random results. DrawsMadeBy runs a
 * pick and measures its draws, while SeedRandom makes the outcome repeatable. The smart picks also
 * change the counters in their items, so successive calls on one array influence each other.
 */
#include "effects/core/weighted_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/util/random.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"

namespace
{
// The number of values a call drew from gRandom: how far a copy taken before must be stepped to
// continue exactly where gRandom now stands.
template <typename F>
int DrawsMadeBy(F call)
{
    // The generator is copied by value, so the comparison steps copies and leaves gRandom where
    // the call put it.
    const Tavo::MersenneTwister before = gRandom;
    call();
    // Tries 0 to 9 draws. A count is accepted when the next 8 numbers agree, because a single
    // equal number could be chance; -1 means that no count fitted.
    for (int draws = 0; draws < 10; ++draws)
    {
        Tavo::MersenneTwister expected = before;
        for (int i = 0; i < draws; ++i)
            expected.Next();
        Tavo::MersenneTwister actual = gRandom;
        bool same = true;
        for (int i = 0; i < 8 && same; ++i)
            same = expected.Next() == actual.Next();
        if (same)
            return draws;
    }
    return -1;
}
} // namespace

TEST(WeightedPick, ZeroWeightsAreNeverChosenAndOneNumberIsDrawn)
{
    TestSupport::ScopedRandomState keep;
    int items[3] = {1, 2, 3};
    // The sum is 5, so a draw of 0 must pass over the first entry, whose weight of 0 covers no
    // values.
    WeightedItem<int> entries[3] = {{&items[0], 0}, {&items[1], 5}, {&items[2], 0}};
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        SeedRandom(seed);
        int* chosen = nullptr;
        EXPECT_EQ(DrawsMadeBy([&] { chosen = PickWeightedRandom(entries, 3); }), 1);
        EXPECT_EQ(chosen, &items[1]);
    }
}

TEST(WeightedPick, FollowsTheDrawThroughTheRunningSum)
{
    TestSupport::ScopedRandomState keep;
    WeightedEntry entries[] = {{0, 0, 3}, {1, 0, 1}, {2, 0, 6}};
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        SeedRandom(seed);
        // The copy foretells the pick's draw without using it up. With running sums 3, 4 and 10,
        // draws 0..2 give entry 0, 3 gives entry 1 and 4..9 give entry 2.
        Tavo::MersenneTwister copy = gRandom;
        const uint32_t r = copy.NextRange(10);
        const int32_t expected = r < 3 ? 0 : (r < 4 ? 1 : 2);
        WeightedEntry* chosen = PickWeightedRandomEntry(entries, 3);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->mX, expected);
    }
}

TEST(WeightedPick, NoEntriesGiveNullWithoutADraw)
{
    TestSupport::ScopedRandomState keep;
    WeightedRecord<int64_t> records[1] = {{7, 1}};
    // A count of 0 or below returns before the draw, and a null array is accepted with it.
    EXPECT_EQ(DrawsMadeBy([&] { EXPECT_EQ(PickWeightedRandomRecord(records, 0), nullptr); }), 0);
    EXPECT_EQ(DrawsMadeBy([&] { EXPECT_EQ(PickWeightedRandomEntry(nullptr, -1), nullptr); }), 0);
    EXPECT_EQ(PickWeightedRandomRecord(records, 1), &records[0]);
}

TEST(WeightedPick, ASumOutsideTheDrawableRangeDrawsOnceLogsAndGivesNoEntry)
{
    TestSupport::ScopedRandomState keep;
    int items[2] = {1, 2};
    struct Case
    {
        const char* name;
        int32_t first;
        int32_t second;
    };
    // The sums are 0, -3 and 2147483648; the last does not fit in int32_t. The draw still happens,
    // so the random sequence advances as in a normal pick.
    const Case cases[] = {{"zero", 0, 0}, {"negative", -4, 1}, {"past 31 bits", INT32_MAX, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        WeightedItem<int> pointers[2] = {{&items[0], c.first}, {&items[1], c.second}};
        WeightedEntry entries[2] = {{0, 0, c.first}, {1, 0, c.second}};
        int* chosen = nullptr;
        EXPECT_EQ(DrawsMadeBy([&] { chosen = PickWeightedRandom(pointers, 2); }), 1);
        // The two picks fail differently: this one falls back to the first item, while the entry
        // version returns null. Each logs one line, which makes two.
        EXPECT_EQ(chosen, &items[0]);
        EXPECT_EQ(DrawsMadeBy([&] { EXPECT_EQ(PickWeightedRandomEntry(entries, 2), nullptr); }), 1);
        EXPECT_EQ(log.Lines().size(), 2u);
    }
}

TEST(SmoothedWeight, FavoursEntriesNotChosenForAWhile)
{
    struct Case
    {
        float since;
        float gap;
        float weight;
    };
    // Relative to the plain weight of 1/6 the factors are 0.01 just after a pick, about 1.04 at 6
    // and 2.5 at 11.
    const Case cases[] = {{0, 0, 1.0f / 600}, {6, 6, 0.173611f}, {11, 11, 0.416667f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.since) + ", " + std::to_string(c.gap));
        EXPECT_NEAR(SmoothedWeight(1.0f / 6, c.since, c.gap), c.weight, 1e-6f);
    }
    // A tiny weight gives exactly 0 even after a long wait, and the factor stops at 100: 0.5 * 100
    // = 50.
    EXPECT_EQ(SmoothedWeight(0.0000001f, 50, 50), 0);
    EXPECT_NEAR(SmoothedWeight(0.5f, 1000, 1000), 50.0f, 1e-4f);
}

TEST(PickSmartRandom, UpdatesTheCountersOfTheChosenAndTheWeightedEntries)
{
    TestSupport::ScopedRandomState keep;
    SeedRandom(7);
    // The values are item, weight, mLastPicked and mSecondLastPicked. Item 12 has no weight, so
    // its counter must stay at 4 while the others age by one.
    SmartRandomItem items[6] = {{10, 1, 0, 0}, {11, 1, 0, 0}, {12, 0, 4, 4}, {13, 1, 0, 0}, {14, 1, 0, 0}, {15, 1, 0, 0}};
    int picked = 0;
    EXPECT_EQ(DrawsMadeBy([&] { picked = PickSmartRandom(items); }), 1);
    ASSERT_GE(picked, 10);
    ASSERT_LE(picked, 15);
    ASSERT_NE(picked, 12);
    for (const SmartRandomItem& item : items)
    {
        SCOPED_TRACE(item.mItem);
        if (item.mItem == picked)
        {
            EXPECT_EQ(item.mLastPicked, 0);
            EXPECT_EQ(item.mSecondLastPicked, 1);
        }
        else if (item.mWeight > 0)
        {
            EXPECT_EQ(item.mLastPicked, 1);
            EXPECT_EQ(item.mSecondLastPicked, 1);
        }
        else
        {
            EXPECT_EQ(item.mLastPicked, 4);
        }
    }
}

TEST(PickSmartRandom, AnEntryWithoutWeightIsNeverChosen)
{
    TestSupport::ScopedRandomState keep;
    SeedRandom(11);
    // Item numbers equal their positions, so a pick can index counts directly. The counters carry
    // over through the 2000 calls; the item of weight 2 must still win more often than the one of
    // weight 1.
    SmartRandomItem items[6] = {{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}};
    int counts[6] = {};
    for (int i = 0; i < 2000; ++i)
        ++counts[PickSmartRandom(items)];
    EXPECT_EQ(counts[0] + counts[2] + counts[4] + counts[5], 0);
    EXPECT_GT(counts[1], counts[3]);
    EXPECT_GT(counts[3], 0);
}

TEST(PickSmartRandom, AllWeightsZeroDrawOnceTakeTheLastEntryAndLog)
{
    TestSupport::ScopedRandomState keep;
    TestSupport::LogCapture log;
    SmartRandomItem items[6] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}};
    int picked = -1;
    EXPECT_EQ(DrawsMadeBy([&] { picked = PickSmartRandom(items); }), 1);
    EXPECT_EQ(picked, 5);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Dividing by a weight sum of 0 could produce NaN, which would stay in the counters and spoil
    // later picks.
    for (const SmartRandomItem& item : items)
    {
        EXPECT_FALSE(std::isnan(item.mLastPicked));
        EXPECT_FALSE(std::isnan(item.mSecondLastPicked));
    }
}
