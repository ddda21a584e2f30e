/*
 * These tests check the replaceable host object behind the effects code: the built-in host's
 * answers, swapping in a fake and back again, and the conversion of counter ticks to whole
 * milliseconds.
 */
#include "effects/core/effects_host.h"

#include <gtest/gtest.h>

namespace
{
class FakeHost : public EffectsHost
{
public:
    std::string GetAppStateString() const override { return "GAMEMODE_ADVENTURE, SCENE_PLAYING"; }
    uint64_t GetCounter() const override { return mNow; }
    // At 10000 ticks a second, ten ticks make one millisecond.
    uint64_t GetCounterFrequency() const override { return 10000; }

    uint64_t mNow = 0;
};
} // namespace

TEST(EffectsHost, TheDefaultHostHasNoStateAndIsNeverStopped)
{
    EffectsHost& host = GetEffectsHost();
    EXPECT_EQ(host.GetAppStateString(), "");
    EXPECT_FALSE(host.HasUsedCheats());
    EXPECT_FALSE(host.IsLoadingStopped());
    EXPECT_GT(host.GetCounterFrequency(), 0u);
    const uint64_t start = host.GetCounter();
    EXPECT_GE(host.ElapsedMilliseconds(start), 0);
}

TEST(EffectsHost, AnInstalledHostAnswersUntilTheDefaultIsPutBack)
{
    FakeHost fake;
    SetEffectsHost(&fake);
    // A non-fatal check is used so that the reset below still runs on failure; otherwise the host
    // pointer would outlive this stack object.
    EXPECT_EQ(GetEffectsHost().GetAppStateString(), "GAMEMODE_ADVENTURE, SCENE_PLAYING");
    SetEffectsHost(nullptr);
    EXPECT_EQ(GetEffectsHost().GetAppStateString(), "");
}

TEST(EffectsHost, ElapsedMillisecondsAreTruncatedFromTheCounter)
{
    FakeHost host;
    struct Case
    {
        uint64_t start;
        uint64_t now;
        int64_t milliseconds;
    };
    // From 5 to 1014 is 1009 ticks, cut to 100 ms, and a start later than now gives a negative
    // result, not a huge unsigned one.
    const Case cases[] = {{0, 1000, 100}, {5, 1014, 100}, {0, 1010, 101}, {0, 9, 0}, {20, 10, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.now);
        host.mNow = c.now;
        EXPECT_EQ(host.ElapsedMilliseconds(c.start), c.milliseconds);
    }
}
