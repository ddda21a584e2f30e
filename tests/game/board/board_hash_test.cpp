#include <gtest/gtest.h>

#include <cstdint>

#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "tests/support/board_fixture.h"

namespace
{

using TestSupport::BoardFixture;

class BoardHashTest : public BoardFixture
{
protected:
    // One run from a fresh generator and effect system: a night level played for a while, with a
    // record in each pool.
    uint64_t Run(bool changeOneCellLook)
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        SeedRandom(kSeed);
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        Board& board = NewAdventureBoard(14, 1);
        if (changeOneCellLook)
            board.mCellLook[4][2] = (board.mCellLook[4][2] + 1) % 20;
        BeginPlay();
        Zombie* zombie = board.mZombies.Alloc();
        zombie->mPosX = 700.5f;
        board.mCoins.Alloc()->mPosY = 33.25f;
        board.mPlants.Alloc()->mSeedType = SUNFLOWER;
        Tick(120);
        return StateHash();
    }
};

TEST_F(BoardHashTest, TwoRunsGiveOneHashAndOneChangedCellLookAnother)
{
    const uint64_t first = Run(false);
    const uint64_t second = Run(false);
    EXPECT_EQ(first, second);
    EXPECT_NE(Run(true), first);
}

// The value both builds reach: the plain and the sanitized build must play a level alike.
TEST_F(BoardHashTest, APlayedLevelHashesToTheRecordedValueInEveryBuild)
{
    constexpr uint64_t kRecorded = 0xd04e12defcf4ac84ull;
    const uint64_t value = Run(false);
    EXPECT_EQ(value, kRecorded) << std::hex << value;
}

TEST_F(BoardHashTest, TheFrameRateAndClockFieldsDoNotCount)
{
    Board& board = NewAdventureBoard(3);
    const uint64_t before = StateHash();
    board.mFramesDrawn += 10;
    board.mLowestFrameRate = 12.0f;
    board.mStartTime += 99;
    board.mLastFrameSample += 5000;
    EXPECT_EQ(StateHash(), before);
    board.mSun += 25;
    EXPECT_NE(StateHash(), before);
    board.mSun -= 25;
    gRandom.Next();
    EXPECT_NE(StateHash(), before);
}

// Fills the stack below the caller with one byte, so that whatever the next call leaves
// unwritten in its frame holds that byte.
[[gnu::noinline]] void FillStack(uint8_t value)
{
    volatile uint8_t bytes[64 * 1024];
    for (volatile uint8_t& byte : bytes)
        byte = value;
}

// A record holds padding between its fields (a mower's two flags before its kind), zero in the
// pool's slot. A copy of a record need not copy its padding, so a hash that read a copy's bytes
// read whatever the stack held there before: another record's copy, or here what the filler left.
TEST_F(BoardHashTest, WhatTheStackHeldBeforeDoesNotCount)
{
    Board& board = NewAdventureBoard(3);
    BeginPlay();
    board.mZiroMowers.Alloc()->mPosX = -160.0f;
    for (const uint8_t value : {0x5A, 0xFF})
    {
        SCOPED_TRACE(int(value));
        FillStack(0x00);
        const uint64_t overZeros = StateHash();
        FillStack(value);
        EXPECT_EQ(StateHash(), overZeros);
    }
}

TEST_F(BoardHashTest, FnvOfKnownBytes)
{
    ::StateHash empty;
    EXPECT_EQ(empty.Value(), 14695981039346656037ull);
    ::StateHash letter;
    letter.AddBytes("a", 1);
    EXPECT_EQ(letter.Value(), 0xAF63DC4C8601EC8Cull);
}

} // namespace
