/*
 * Tests the board's debug display, whose text and rectangles depend on mDebugDisplay: 1 for
 * spawning, 2 for music, 3 for pool counts and 4 for collisions. The text tests put chosen values
 * straight into the board and the music player, then compare what DebugText returns. The drawing
 * tests make a Graphics over an 800 by 600 image that the fixture fills with opaque black, and
 * read single pixels back. Tests that draw text point the global FONT_TIKO129 at a local test font
 * first and clear it before that font goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_font.h"
#include "tools/writers/png_writer.h"

namespace
{

using TestSupport::BoardPlayFixture;
using TestSupport::TestFont;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;

class BoardDebugTest : public BoardPlayFixture
{
protected:
    // The bits are written directly, so BitsChanged has to follow to tell the image about it.
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        screen.Create(800, 600);
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kBlack);
        screen.BitsChanged();
    }

    // Rows lie one after another, 800 pixels each: (130, 180) is index 144130. Nothing checks the
    // range, so x must stay within 0 to 799 and y within 0 to 599.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // The position goes in twice, as integers and as floats, and the two must agree. Both
    // rectangles are relative to it: at (300, 300) the hit rectangle runs from (300, 300) to (340,
    // 400) and the attack rectangle from (360, 310) to (390, 360).
    Zombie& PutZombie(Board& board, int32_t x, int32_t y)
    {
        Zombie* zombie = board.mZombies.Alloc();
        zombie->mZombieType = ZOMBIE;
        zombie->mHasHead = true;
        zombie->mX = x;
        zombie->mY = y;
        zombie->mPosX = float(x);
        zombie->mPosY = float(y);
        zombie->mWidth = 120;
        zombie->mHeight = 120;
        zombie->mFromWave = 1;
        zombie->mHitRect = {0, 0, 40, 100};
        zombie->mAttackRect = {60, 10, 30, 50};
        return *zombie;
    }

    Tavo::MemoryImage screen;
};

struct SpawningCase
{
    // Becomes the last part of the test's name, so it must be unique and valid there.
    const char* mName;
    int32_t mCountdownStart;
    int32_t mCountdown;
    int32_t mCurrentWave;
    int32_t mThreshold;
    int32_t mWaveHealth;
    int32_t mHugeWave;
    const char* mExpected;
};

class BoardSpawningTextTest : public BoardDebugTest, public testing::WithParamInterface<SpawningCase>
{
};

TEST_P(BoardSpawningTextTest, TheZombieSpawningDisplayReadsAsWritten)
{
    const SpawningCase& c = GetParam();
    Board& board = PlayAdventure(3);
    // The expected lines give the current zombie health as 0, which needs a pool without zombies.
    ASSERT_EQ(board.mZombies.LiveCount(), 0u);
    board.mDebugDisplay = 1;
    board.mNumWaves = 10;
    board.mZombieCountdownStart = c.mCountdownStart;
    board.mZombieCountdown = c.mCountdown;
    board.mCurrentWave = c.mCurrentWave;
    board.mWaveHealthThreshold = c.mThreshold;
    board.mWaveHealth = c.mWaveHealth;
    // Only the case with a nonzero value here, 300, expects a HugeWaveCountDown line.
    board.mHugeWaveCountdown = c.mHugeWave;
    EXPECT_EQ(board.DebugText(), c.mExpected);
}

// Elapsed time is the start less the countdown: 600 - 590 = 10, and 10/600 is shown rounded as 2%.
// A start of 0 must give 0% instead of dividing by zero. "before first wave" is expected at wave 0
// and also at wave 3 with a threshold of -1. Both health percentages fit a difference raised by
// one above and below the line: 1001/501 rounds to 200%, and 801/1 is 80100%.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardSpawningTextTest,
    testing::Values(
        SpawningCase{"TenTicksIsTooSoon", 600, 590, 0, 0, 0, 0,
                     "ZOMBIE SPAWNING DEBUG\nCurrentWave: 0 of 10\nTimeSinseLastSpawn: 10 (too soon)\n"
                     "ZombieCountDown: 590/600 (2%)\nZombieHealth: before first wave\n"},
        SpawningCase{"At401TheLineEndsInABlank", 2500, 2099, 2, 500, 1000, 300,
                     "ZOMBIE SPAWNING DEBUG\nCurrentWave: 2 of 10\nTimeSinseLastSpawn: 401 \n"
                     "ZombieCountDown: 2099/2500 (16%)\nZombieHealth: CurZombieHealth 0 trigger 500 (200%)\n"
                     "HugeWaveCountDown: 300\n"},
        SpawningCase{"ACountdownThatNeverStartedIsNoWayIn", 0, 0, 0, -1, 0, 0,
                     "ZOMBIE SPAWNING DEBUG\nCurrentWave: 0 of 10\nTimeSinseLastSpawn: 0 (too soon)\n"
                     "ZombieCountDown: 0/0 (0%)\nZombieHealth: before first wave\n"},
        SpawningCase{"NoThresholdYet", 600, 100, 3, -1, 700, 0,
                     "ZOMBIE SPAWNING DEBUG\nCurrentWave: 3 of 10\nTimeSinseLastSpawn: 500 \n"
                     "ZombieCountDown: 100/600 (83%)\nZombieHealth: before first wave\n"},
        SpawningCase{"ThresholdAtTheWaveHealthDividesByOne", 600, 590, 1, 800, 800, 0,
                     "ZOMBIE SPAWNING DEBUG\nCurrentWave: 1 of 10\nTimeSinseLastSpawn: 10 (too soon)\n"
                     "ZombieCountDown: 590/600 (2%)\nZombieHealth: CurZombieHealth 0 trigger 800 (80100%)\n"}),
    [](const testing::TestParamInfo<SpawningCase>& info) { return std::string(info.param.mName); });

struct MusicCase
{
    // Both states are plain integers so that a case can hold 9, for which the display has no
    // words.
    int32_t mBurstState;
    int32_t mDrumState;
    const char* mLine;
};

class BoardMusicTextTest : public BoardDebugTest, public testing::WithParamInterface<MusicCase>
{
};

// Both counters are set in every case, so the expected line also shows which states print them:
// burst states 1 and 3 count to 400, state 2 to 800, and only drum state 4 prints its counter, out
// of 50. Burst state 9 leaves the line bare after its heading, without the drums.
TEST_P(BoardMusicTextTest, TheMusicDisplayNamesTheBurstAndDrumStates)
{
    const MusicCase& c = GetParam();
    Board& board = PlayAdventure(3);
    board.mDebugDisplay = 2;
    board.mCurrentWave = 4;
    board.mNumWaves = 10;
    MusicPlayer& music = MakeMusicPlayer();
    // With no song chosen the display would say "No music" in place of the state line.
    music.mCurMainSong = MUSIC_SONG_MAIN;
    music.mBurstState = MusicBurstState(c.mBurstState);
    music.mBurstCounter = 123;
    music.mDrumState = MusicDrumState(c.mDrumState);
    music.mDrumCounter = 7;
    EXPECT_EQ(board.DebugText(), std::string("MUSIC DEBUG\nCurrentWave: 4 of 10\n") + c.mLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(States, BoardMusicTextTest,
                         testing::Values(MusicCase{0, 0, "Music Burst: Off, Drums off"},
                                         MusicCase{1, 1, "Music Burst: Starting 123/400, Drums queued on"},
                                         MusicCase{2, 2, "Music Burst: On at least until 123/800, Drums on"},
                                         MusicCase{3, 3, "Music Burst: Finishing 123/400, Drums queued off"},
                                         MusicCase{0, 4, "Music Burst: Off, Drums fading off 7/50"},
                                         MusicCase{9, 9, "Music Burst: "}));

TEST_F(BoardDebugTest, WithoutMusicTheMusicDisplayEndsWithoutABreak)
{
    Board& board = PlayAdventure(3);
    board.mDebugDisplay = 2;
    board.mNumWaves = 10;
    MusicPlayer& music = MakeMusicPlayer();
    music.mCurMainSong = MUSIC_SONG_NONE;
    // A running burst is set on purpose: the missing song has to win over it.
    music.mBurstState = MUSIC_BURST_ON;
    EXPECT_EQ(board.DebugText(), "MUSIC DEBUG\nCurrentWave: 0 of 10\nNo music");
}

TEST_F(BoardDebugTest, TheMemoryDisplayCountsEveryPoolInItsOrder)
{
    Board& board = PlayAdventure(3);
    board.mDebugDisplay = 3;
    PutPlant(board, PEASHOOTER, 1, 1);
    PutPlant(board, PEASHOOTER, 2, 1);
    PutZombie(board, 300, 200);
    const std::string text = board.DebugText();
    const char* const kOrder[] = {"MEMORY DEBUG\n", "attachments ", "emitters ", "particles ", "particle systems ",
                                  "trails ", "reanimation ", "zombies 1\n", "plants 2\n", "projectiles 0\n",
                                  "coins 0\n", "ziro mowers ", "grid items 0\n"};
    // Each search starts just past the previous find, so a pool listed out of order fails even
    // though its name is in the text.
    size_t at = 0;
    for (const char* part : kOrder)
    {
        const size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " after " << at << " in\n" << text;
        at = found + 1;
    }
    // The level decides how many mowers there are, so this count is compared with the pool instead
    // of a fixed number.
    EXPECT_NE(text.find("ziro mowers " + std::to_string(board.mZiroMowers.LiveCount()) + "\n"), std::string::npos);
}

TEST_F(BoardDebugTest, TheTextIsWrittenWithItsShadowAndTheFontIsSetEvenWhenEmpty)
{
    TestFont font(10, 8, 12, 2);
    FONT_TIKO129 = &font;
    Board& board = PlayAdventure(3);
    Tavo::Graphics g(&screen);
    board.DrawDebugText(&g);
    EXPECT_EQ(g.font, &font) << "display 0 still chooses the font";
    EXPECT_TRUE(font.calls.empty());

    board.mDebugDisplay = 4;
    board.DrawDebugText(&g);
    // Four black copies around (10, 90) come first and the white text last, so that the shadow
    // cannot cover it.
    const int kPositions[][2] = {{10, 89}, {11, 91}, {9, 90}, {11, 90}, {10, 90}};
    ASSERT_EQ(font.calls.size(), std::size(kPositions));
    for (size_t i = 0; i < std::size(kPositions); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(font.calls[i].text, "COLLISION DEBUG");
        EXPECT_EQ(font.calls[i].x, kPositions[i][0]);
        EXPECT_EQ(font.calls[i].y, kPositions[i][1]);
        const int shade = i + 1 < std::size(kPositions) ? 0 : 255;
        EXPECT_EQ(font.calls[i].color.red, shade);
        EXPECT_EQ(font.calls[i].color.green, shade);
    }
    EXPECT_EQ(g.color.red, 255);
    // The global must not keep pointing at a font that ends with this test.
    FONT_TIKO129 = nullptr;
}

TEST_F(BoardDebugTest, CollisionRectanglesOutlineBodiesAndReaches)
{
    Board& board = PlayAdventure(3);
    // Leaves the plant and the zombie placed below as the things to outline.
    board.mZiroMowers.FreeAll();
    PutPlant(board, PEASHOOTER, 1, 1);
    PutZombie(board, 300, 300);
    Tavo::Graphics g(&screen);

    board.DrawDebugRects(&g);
    EXPECT_EQ(Pixel(130, 180), kBlack) << "only the collision display outlines";

    board.mDebugDisplay = 4;
    board.DrawDebugRects(&g);
    // The plant's body: 10 in from each side of its cell, the outline one pixel wider and taller.
    EXPECT_EQ(Pixel(130, 180), kGreen);
    EXPECT_EQ(Pixel(190, 260), kGreen);
    // One pixel further left is still black, so the outline starts at exactly x = 130.
    EXPECT_EQ(Pixel(129, 180), kBlack);
    // The zombie's hit rectangle in green and its attack rectangle in red.
    EXPECT_EQ(Pixel(300, 300), kGreen);
    // The far corners are hit because of the extra pixel: 300 + 40 and 300 + 100 here, 360 + 30
    // and 310 + 50 for the attack rectangle.
    EXPECT_EQ(Pixel(340, 400), kGreen);
    EXPECT_EQ(Pixel(360, 310), kRed);
    EXPECT_EQ(Pixel(390, 360), kRed);
}

TEST_F(BoardDebugTest, AnAttackRectangleClippedAwayDrawsNothing)
{
    Board& board = PlayAdventure(3);
    board.mZiroMowers.FreeAll();
    board.mDebugDisplay = 4;
    Zombie& zombie = PutZombie(board, 300, 300);
    // Rising from below: clipped 240 pixels, more than either rectangle is tall.
    zombie.mPhase = PHASE_RISING;
    zombie.mPhaseCountdown = 40;
    zombie.mAltitude = -200.0f;
    Tavo::Graphics g(&screen);
    board.DrawDebugRects(&g);
    // Counts over the whole image, so a red outline in an unexpected place is caught too.
    int red = 0;
    for (int i = 0; i < 800 * 600; ++i)
        red += screen.GetBits()[i] == kRed ? 1 : 0;
    EXPECT_EQ(red, 0);
    // The hit rectangle, moved down as the body is, keeps a height of 0: a line one pixel tall.
    EXPECT_EQ(Pixel(300, 500), kGreen);
    // The altitude of -200 moves the top from 300 to 500; the 100 pixels of height less the 240
    // clipped stop at 0, and the outline's extra pixel leaves just row 500.
    EXPECT_EQ(Pixel(300, 501), kBlack);
}

// The same plant corner as in the rectangle test, but reached through Draw, which shows that a
// full board drawing includes the outlines and does not cover them there.
TEST_F(BoardDebugTest, TheCollisionDisplayDrawnWithTheBoard)
{
    TestFont font(8, 8, 12, 2);
    font.drawBoxes = true;
    FONT_TIKO129 = &font;
    Board& board = PlayAdventure(3);
    board.mDebugDisplay = 4;
    PutPlant(board, PEASHOOTER, 1, 1);
    PutPlant(board, WALL_NUT, 4, 2);
    PutZombie(board, 500, 250);
    Tavo::Graphics g(&screen);
    board.Draw(&g);
    // The writer takes a vector, so the pixels are copied out; the picture goes to a temporary
    // folder and only the success of writing it is checked.
    std::vector<uint32_t> pixels(screen.GetBits(), screen.GetBits() + 800 * 600);
    const TestSupport::TempFolder shots;
    EXPECT_TRUE(Writers::WritePng(shots.Join("collision_debug_screenshot.png"), 800, 600, pixels));
    EXPECT_EQ(Pixel(130, 180), kGreen);
    FONT_TIKO129 = nullptr;
}

} // namespace
