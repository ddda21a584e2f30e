/*
 * Checks the rain as drawn, the splashes it leaves and the seed packets that fall in one of the
 * rainy modes. DrawRain paints onto an 800 by 600 software image with a small blue tile as the
 * rain picture, so tiles are found by pixel colour. The splash tests set mRainCounter, call
 * UpdateRain and read the new effects out of the shared effect pool, which must be emptied first
 * to count one burst alone. The packet tests do the like with mChallengeStateCounter and the
 * board's coins, or call the type picker directly with made-up ownership.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/board/raining_seeds.h"
#include "game/data/resource_globals.h"
#include "game/modes/player_progress.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{

constexpr int32_t kRainCircleReanim = 115;
constexpr int32_t kRainSplashReanim = 116;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Pixels are 0xAARRGGBB, so this blue has a full low byte and no red or green, which is what
// IsRain tests for.
constexpr uint32_t kBlue = 0xFF0000FF;

class RainTest : public TestSupport::ChallengeRulesFixture
{
protected:
    void SetUp() override
    {
        ChallengeRulesFixture::SetUp();
        screen.Create(800, 600);
        // At 4 by 4 the tiles leave most of the screen white, so a pixel between them can be shown
        // to be dry.
        MakeImage(IMAGE_RAIN, 4, 4, kBlue);
    }

    void DrawRain(Board& board)
    {
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kWhite);
        // The pixels were written directly, so the image is told before it is drawn on.
        screen.BitsChanged();
        Tavo::Graphics g(&screen);
        board.mChallenge->DrawRain(&g);
    }

    // The software blend may round a full channel down by one.
    static bool IsRain(uint32_t pixel) { return (pixel & 0xFF) >= 0xF8 && ((pixel >> 8) & 0xFFFF) <= 0x0404; }

    // Rows are 800 pixels long; x and y must lie on the screen, as nothing here checks them.
    bool RainAt(int x, int y) { return IsRain(screen.GetBits()[y * 800 + x]); }

    int CountBlue()
    {
        const uint32_t* bits = screen.GetBits();
        return int(std::count_if(bits, bits + 800 * 600, IsRain));
    }

    // Live splashes of earlier bursts are included, so a caller counting one burst frees the
    // effects first. The pointers lead into the pool and must not be used after a FreeAll.
    std::vector<const Reanimation*> Splashes() const
    {
        std::vector<const Reanimation*> splashes;
        for (const Reanimation& reanimation : *app.mEffectSystem->mReanimationHolder)
        {
            if (!reanimation.mDead && (reanimation.mReanimationType == kRainSplashReanim ||
                                       reanimation.mReanimationType == kRainCircleReanim))
                splashes.push_back(&reanimation);
        }
        return splashes;
    }

    // The board in its intro, before or after the intro has loaded what it shows.
    void InIntro(Board& board, bool preloaded)
    {
        app.mGameScene = SCENE_LEVEL_INTRO;
        board.mCutScene->mPreloaded = preloaded;
    }

    std::vector<Coin*> Packets(Board& board) const
    {
        std::vector<Coin*> packets;
        for (Coin& coin : board.mCoins)
        {
            if (!coin.mDead && coin.mType == COIN_SEED_PACKET)
                packets.push_back(&coin);
        }
        return packets;
    }

    Tavo::MemoryImage screen;
};

TEST_F(RainTest, DrawRain_TwoLayersOfTilesFallAndDriftWithTheBoard)
{
    struct Case
    {
        int32_t updates;
        int boardX;
        int x;
        int y;
        bool rain;
    };
    const Case cases[] = {
        // Near tiles (first layer) at (100 + 100i, 100k - 100), far ones (scaled 1.5) at (150i, 150k - 150).
        {0, 0, 101, 1, true},  {0, 0, 1, 1, true},      {0, 0, 50, 50, false}, {0, 0, 152, 152, true},
        // Ten updates on: the near layer 10 left and 50 down; the far one barely moved.
        {10, 0, 91, 51, true}, {10, 0, 101, 1, false},
        // The board stands 250 right in the intro's pan: the rain 200 left of it, on the screen.
        {0, 250, 1, 1, true}, {0, 250, 101, 1, true}, {0, 250, 51, 1, false}, {0, 250, 101, 152, true},
    };
    // The rain's position follows from mUpdates and the board's x, both set by hand, so one board
    // serves the cases in any order. At 0 updates (152, 152) lies in the far tile at 150, 6 pixels
    // wide after scaling, and clear of the near tiles at 100 and 200.
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.updates) + " " + std::to_string(c.boardX) + " (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ")");
        board.mUpdates = c.updates;
        board.x = c.boardX;
        DrawRain(board);
        EXPECT_EQ(RainAt(c.x, c.y), c.rain);
    }
}

TEST_F(RainTest, NothingRainsInTheIntroBeforeItsPreload)
{
    for (const GameMode mode : {GAMEMODE_ITS_RAINING_SEEDS, GAMEMODE_DARK_STORMY_NIGHT})
    {
        SCOPED_TRACE(mode);
        Board& board = Play(mode);
        InIntro(board, false);
        DrawRain(board);
        EXPECT_EQ(CountBlue(), 0);
        // A burst is due at once, so the five quiet updates are down to the missing preload.
        board.mChallenge->mRainCounter = 0;
        for (int i = 0; i < 5; ++i)
            board.mChallenge->UpdateRain();
        EXPECT_TRUE(Splashes().empty());
        // The counter kept running: the burst comes on the first update after the preload.
        EXPECT_EQ(board.mChallenge->mRainCounter, -5);
        board.mCutScene->mPreloaded = true;
        DrawRain(board);
        EXPECT_GT(CountBlue(), 0);
        board.mChallenge->UpdateRain();
        EXPECT_EQ(Splashes().size(), 3u);
    }
}

TEST_F(RainTest, UpdateRain_BurstsOfTwoSplashesAndARippleWithinTheirRanges)
{
    Board& board = Play(GAMEMODE_ADVENTURE, 40);
    for (int burst = 0; burst < 40; ++burst)
    {
        SCOPED_TRACE(burst);
        // Without this the previous burst could still be in the pool and be counted along with the
        // new one.
        app.mEffectSystem->FreeAll();
        board.mChallenge->mRainCounter = 0;
        board.mChallenge->UpdateRain();
        const std::vector<const Reanimation*> splashes = Splashes();
        ASSERT_EQ(splashes.size(), 3u);
        int ripples = 0;
        for (const Reanimation* splash : splashes)
        {
            const bool ripple = splash->mReanimationType == kRainCircleReanim;
            ripples += ripple ? 1 : 0;
            EXPECT_EQ(splash->mRenderOrder, 200000);
            EXPECT_EQ(splash->mLoopType, LOOP_ONCE_THEN_DIE);
            const Tavo::Color& color = splash->mColorOverride;
            // With 255 the most a channel holds, a sum of 765 means all three are full: the effect
            // is white and only its alpha varies.
            EXPECT_EQ(color.red + color.green + color.blue, 3 * 255);
            EXPECT_GE(color.alpha, ripple ? 50 : 100);
            EXPECT_LE(color.alpha, ripple ? 150 : 200);
            // The matrix holds the scale on its diagonal and the position in its third column.
            const float scale = splash->mOverlayMatrix.m[0][0];
            EXPECT_EQ(splash->mOverlayMatrix.m[1][1], scale);
            EXPECT_GE(scale, 0.7f);
            EXPECT_LE(scale, ripple ? 1.1f : 1.2f);
            const float x = splash->mOverlayMatrix.m[0][2];
            const float y = splash->mOverlayMatrix.m[1][2];
            EXPECT_GE(x, 40.0f);
            EXPECT_LE(x, 740.0f);
            if (ripple)
            {
                EXPECT_GE(y, 290.0f);
                EXPECT_LE(y, 410.0f);
            }
            else
            {
                EXPECT_GE(y, 90.0f);
                EXPECT_LE(y, 580.0f);
            }
        }
        EXPECT_EQ(ripples, 1);
        EXPECT_GE(board.mChallenge->mRainCounter, 10);
        EXPECT_LE(board.mChallenge->mRainCounter, 20);
    }
}

TEST_F(RainTest, UpdateRain_BurstsComeElevenToTwentyOneUpdatesApartAndWaitForThePause)
{
    Board& board = Play(GAMEMODE_ITS_RAINING_SEEDS);
    std::vector<int> bursts;
    int32_t last = board.mChallenge->mRainCounter;
    for (int update = 0; update < 3000; ++update)
    {
        board.mChallenge->Update();
        const int32_t counter = board.mChallenge->mRainCounter;
        // The counter falls by one per update, so a rise marks the burst that set it anew.
        if (counter > last)
            bursts.push_back(update);
        last = counter;
    }
    ASSERT_GT(bursts.size(), 100u);
    int shortest = INT32_MAX;
    int longest = 0;
    for (size_t i = 1; i < bursts.size(); ++i)
    {
        shortest = std::min(shortest, bursts[i] - bursts[i - 1]);
        longest = std::max(longest, bursts[i] - bursts[i - 1]);
    }
    // A wait of n takes n updates to reach zero and one more to burst, so waits of 10 to 20 give
    // gaps of 11 to 21. Gaps that short mean some 140 bursts or more in 3000 updates, enough for
    // both ends to turn up.
    EXPECT_EQ(shortest, 11);
    EXPECT_EQ(longest, 21);

    // Behind the pause the counter stands and nothing splashes.
    app.mEffectSystem->FreeAll();
    board.mPaused = true;
    const int32_t held = board.mChallenge->mRainCounter;
    // Fifty updates are more than twice the longest gap, so an unpaused board would have splashed.
    Tick(50);
    EXPECT_EQ(board.mChallenge->mRainCounter, held);
    EXPECT_TRUE(Splashes().empty());
}

TEST_F(RainTest, UpdateRain_AFullEffectPoolStillTakesEveryDraw)
{
    Board& board = Play(GAMEMODE_DARK_STORMY_NIGHT);
    while (app.mEffectSystem->mReanimationHolder->Alloc() != nullptr)
    {
    }
    board.mChallenge->mRainCounter = 0;
    // A copy of the generator, stepped by hand: if it agrees with gRandom after the burst, the
    // same number of draws was made though no effect could be placed. What is drawn later then
    // does not depend on how full the pool was.
    Tavo::MersenneTwister expected = gRandom;
    // Per effect: x, y, alpha and scale; then the next burst's wait.
    for (int i = 0; i < 13; ++i)
        expected.Next();
    board.mChallenge->UpdateRain();
    EXPECT_EQ(gRandom.Next(), expected.Next());
    EXPECT_GE(board.mChallenge->mRainCounter, 10);
}

TEST_F(RainTest, RainingSeeds_APacketFallsEveryFiveHundredToThousandUpdates)
{
    SetProgress(14, 0);
    Board& board = Play(GAMEMODE_ITS_RAINING_SEEDS);
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 100);
    for (int packet = 0; packet < 20; ++packet)
    {
        SCOPED_TRACE(packet);
        for (Coin* coin : Packets(board))
            coin->mDead = true;
        // From 2 the first update only counts down to 1; the second drops the packet and draws a
        // new wait of 500 to 999.
        board.mChallenge->mChallengeStateCounter = 2;
        board.mChallenge->UpdateRainingSeeds();
        EXPECT_TRUE(Packets(board).empty());
        board.mChallenge->UpdateRainingSeeds();
        const int32_t next = board.mChallenge->mChallengeStateCounter;
        EXPECT_GE(next, 500);
        EXPECT_LE(next, 999);
        const std::vector<Coin*> packets = Packets(board);
        ASSERT_EQ(packets.size(), 1u);
        const Coin& coin = *packets[0];
        EXPECT_GE(coin.mPosX, 100.0f);
        EXPECT_LE(coin.mPosX, 649.0f);
        EXPECT_EQ(coin.mPosY, 60.0f);
        // A lily pad may come in place of the drawn type, owned or not.
        EXPECT_TRUE(coin.mSeedType == LILY_PAD || HasSeedType(profile, coin.mSeedType)) << coin.mSeedType;
        for (const int32_t never : {SUNFLOWER, SUN_SHROOM, COFFEE_BEAN, UMBRELLA_LEAF})
            EXPECT_NE(coin.mSeedType, never);
    }
    // A level that is ending drops nothing and keeps its counter.
    board.mStageCleared = true;
    // At 1 the next update would otherwise drop a packet.
    board.mChallenge->mChallengeStateCounter = 1;
    board.mChallenge->UpdateRainingSeeds();
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 1);
}

TEST_F(RainTest, RainingSeeds_OnlyOwnedTypesThatMayFallAndNoneWhenNoneFits)
{
    const auto ownsBelow = [](int32_t limit) { return [limit](int32_t type) { return type < limit; }; };
    // Only sun makers and helpers owned: no type, and nothing drawn.
    const Tavo::MersenneTwister before = gRandom;
    const auto onlyHelpers = [](int32_t type) {
        return type == SUNFLOWER || type == SUN_SHROOM || type == COFFEE_BEAN || type == UMBRELLA_LEAF;
    };
    EXPECT_FALSE(AnyRainingSeedFits(49, onlyHelpers));
    // The answer for no fitting type is -1, given without touching the generator, as the
    // comparison with the copy below shows.
    EXPECT_EQ(PickRainingSeedType(49, onlyHelpers, 18), -1);
    Tavo::MersenneTwister untouched = before;
    EXPECT_EQ(gRandom.Next(), untouched.Next());
    // Upgrades never fall, even when owned.
    EXPECT_FALSE(AnyRainingSeedFits(49, [](int32_t type) { return type >= 40; }));
    EXPECT_TRUE(AnyRainingSeedFits(2, ownsBelow(2)));
    for (int i = 0; i < 200; ++i)
    {
        const int32_t type = PickRainingSeedType(10, ownsBelow(10), 18);
        EXPECT_TRUE((type < 10 && type != SUNFLOWER) || type == LILY_PAD) << type;
    }
}

TEST_F(RainTest, RainingSeeds_LilyPadsFallLessAsTheZiroFillsWithThem)
{
    struct Case
    {
        int32_t lilyPads;
        int least;
        int most;
    };
    // Out of 2000 packets of types 0 to 9: about 30 percent lily pads on an empty ziro, 1 percent
    // from 18 on.
    const Case cases[] = {{0, 540, 660}, {9, 260, 370}, {18, 5, 45}, {40, 5, 45}};
    // Nine lily pads, half of 18, belong about halfway between 30 and 1 percent: 15.5 percent of
    // 2000 is 310, inside 260 to 370. The bounds for 40 are those for 18, as the share falls no
    // further.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lilyPads);
        int lilyPads = 0;
        for (int i = 0; i < 2000; ++i)
            lilyPads += PickRainingSeedType(10, [](int32_t type) { return type < 10; }, c.lilyPads) == LILY_PAD ? 1 : 0;
        EXPECT_GE(lilyPads, c.least);
        EXPECT_LE(lilyPads, c.most);
    }
}

} // namespace
