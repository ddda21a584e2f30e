/*
 * Checks the picture modes: which seed a cell asks for, which plantings are turned down and why,
 * what each wanted plant sets off, and how missing plants are drawn. The first two tests walk
 * tables of cells, and the planting table also covers the bowling, boss and zombie puzzle modes.
 * The others play the wall-nut ring, planting from kRing and then reading sounds, particles, the
 * win state or pixels. Sound counts add up over a test, so each expected number includes the
 * plantings before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/planting_reason.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
// Ids passed to CountSounds: this one is heard for each wanted plant, the next one for the
// finished picture.
constexpr int32_t kDiamondSound = 15;
constexpr int32_t kAwardSound = 4;

// The cells of the wall-nut ring.
const std::vector<std::pair<int32_t, int32_t>> kRing = {
    {4, 0}, {5, 0}, {6, 0}, {3, 1}, {7, 1}, {3, 2}, {7, 2}, {3, 3}, {7, 3}, {4, 4}, {5, 4}, {6, 4},
};

class ChallengePictureTest : public TestSupport::ChallengeRulesFixture
{
};

TEST_F(ChallengePictureTest, EachPictureModeAsksForItsPlantsOnItsCellsOnly)
{
    struct Case
    {
        GameMode mode;
        int32_t col;
        int32_t row;
        int32_t seed;
    };
    // Columns and rows count from 0. In the ring, row 1 has nuts only in columns 3 and 7, so (4,
    // 1) asks for nothing although it lies inside. The lookup has to check both bounds itself, as
    // the cells off the picture include negative ones and column 100.
    const Case cases[] = {
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 4, 0, WALL_NUT},     {GAMEMODE_ART_CHALLENGE_WALL_NUT, 3, 1, WALL_NUT},
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 4, 1, SEED_NONE},    {GAMEMODE_ART_CHALLENGE_WALL_NUT, 6, 4, WALL_NUT},
        {GAMEMODE_SEEING_STARS, 3, 0, STARFRUIT},              {GAMEMODE_SEEING_STARS, 1, 2, STARFRUIT},
        {GAMEMODE_SEEING_STARS, 6, 4, STARFRUIT},              {GAMEMODE_SEEING_STARS, 5, 4, SEED_NONE},
        {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 1, 1, STARFRUIT},   {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 3, 1, WALL_NUT},
        {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 3, 3, UMBRELLA_LEAF}, {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 4, 4, UMBRELLA_LEAF},
        {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 0, 0, SEED_NONE},
        // Off the picture, whatever the side.
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 9, 0, SEED_NONE},    {GAMEMODE_ART_CHALLENGE_WALL_NUT, -1, 0, SEED_NONE},
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 4, -1, SEED_NONE},   {GAMEMODE_ART_CHALLENGE_WALL_NUT, 4, 6, SEED_NONE},
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 100, 3, SEED_NONE},
        {GAMEMODE_ADVENTURE, 4, 0, SEED_NONE},
    };
    Board& board = Play(GAMEMODE_ART_CHALLENGE_WALL_NUT);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " cell " << c.col << ", " << c.row);
        // One board serves all cases, so the lookup must take the mode from app at each call and
        // not remember the one the board started with.
        app.mGameMode = c.mode;
        EXPECT_EQ(board.mChallenge->GetArtChallengeSeed(c.col, c.row), c.seed);
    }
}

TEST_F(ChallengePictureTest, EachModesPlantingRuleGivesItsReason)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        // Used only by the adventure rows; for the others NewBoard takes the mode alone and the 1
        // has no effect.
        int32_t level;
        int32_t col;
        int32_t row;
        int32_t seed;
        int32_t reason;
    };
    // On the ring cell (4, 0) a peashooter is the wrong picture, while a lily pad or pumpkin
    // passes because it can share the cell with the nut. Inside the ring, (4, 1) and (6, 1) refuse
    // even a pumpkin, but (5, 1) between them does not. Bowling allows column 2 and stops at
    // column 3. In the zombie puzzles most zombies need the line's column or beyond: 4 in the
    // first mode, 5 in the sixth and the endless one, and past 5 in the ninth. The bungee is the
    // reverse, so column 3 is allowed and column 4 refused.
    const Case cases[] = {
        {"the ring's own nut", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 4, 0, WALL_NUT, PLANT_OK},
        {"another plant on the ring", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 4, 0, PEASHOOTER, PLANT_WRONG_PICTURE},
        {"a lily pad on the ring", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 4, 0, LILY_PAD, PLANT_OK},
        {"a pumpkin on the ring", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 7, 3, PUMPKIN, PLANT_OK},
        {"anything off the ring", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 0, 0, PEASHOOTER, PLANT_OK},
        {"inside the ring's top, left", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 4, 1, PEASHOOTER, PLANT_REFUSED},
        {"inside the ring's top, a nut", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 6, 1, WALL_NUT, PLANT_REFUSED},
        {"inside the ring's top, a pumpkin", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 6, 1, PUMPKIN, PLANT_REFUSED},
        {"inside the ring, lower", GAMEMODE_ART_CHALLENGE_WALL_NUT, 1, 5, 1, PEASHOOTER, PLANT_OK},
        {"the star's own", GAMEMODE_SEEING_STARS, 1, 4, 1, STARFRUIT, PLANT_OK},
        {"a nut on the star", GAMEMODE_SEEING_STARS, 1, 4, 1, WALL_NUT, PLANT_WRONG_PICTURE},
        {"the flower's nut", GAMEMODE_ART_CHALLENGE_SUNFLOWER, 1, 4, 1, WALL_NUT, PLANT_OK},
        {"a star on the flower's stem", GAMEMODE_ART_CHALLENGE_SUNFLOWER, 1, 3, 3, STARFRUIT, PLANT_WRONG_PICTURE},
        {"bowling, behind the line", GAMEMODE_WALL_NUT_BOWLING, 1, 2, 3, WALL_NUT, PLANT_OK},
        {"bowling, past the line", GAMEMODE_WALL_NUT_BOWLING_EXTREME, 1, 3, 3, WALL_NUT, PLANT_PAST_LINE},
        {"the adventure's bowling", GAMEMODE_ADVENTURE, 5, 3, 0, WALL_NUT, PLANT_PAST_LINE},
        {"the boss's column", GAMEMODE_ADVENTURE, 50, 8, 0, FLOWER_POT, PLANT_REFUSED},
        {"beside the boss's column", GAMEMODE_ADVENTURE, 50, 7, 0, FLOWER_POT, PLANT_OK},
        {"the boss mode's column", GAMEMODE_FINAL_BOSS, 1, 8, 2, FLOWER_POT, PLANT_REFUSED},
        {"another adventure level", GAMEMODE_ADVENTURE, 4, 8, 2, PEASHOOTER, PLANT_OK},
        {"a zombie left of the line", GAMEMODE_I_ZOMBIE_1, 1, 3, 2, ZOMBIE_SEED_ZOMBIE, PLANT_REFUSED},
        {"a zombie on the line", GAMEMODE_I_ZOMBIE_1, 1, 4, 2, ZOMBIE_SEED_ZOMBIE, PLANT_OK},
        {"a bungee on the line", GAMEMODE_I_ZOMBIE_1, 1, 4, 2, ZOMBIE_SEED_BUNGEE_ZOMBIE, PLANT_REFUSED},
        {"a bungee left of the line", GAMEMODE_I_ZOMBIE_1, 1, 3, 2, ZOMBIE_SEED_BUNGEE_ZOMBIE, PLANT_OK},
        {"an imp left of the later line", GAMEMODE_I_ZOMBIE_6, 1, 4, 2, ZOMBIE_SEED_IMP, PLANT_REFUSED},
        {"a football on the later line", GAMEMODE_I_ZOMBIE_ENDLESS, 1, 5, 2, ZOMBIE_SEED_FOOTBALL_ZOMBIE, PLANT_OK},
        {"a zombie left of the last line", GAMEMODE_I_ZOMBIE_9, 1, 5, 2, ZOMBIE_SEED_ZOMBIE, PLANT_REFUSED},
        {"a snorkel left of the line", GAMEMODE_I_ZOMBIE_1, 1, 0, 2, FISHCRYPT_SNORKEL, PLANT_REFUSED},
        {"a plant in a zombie puzzle", GAMEMODE_I_ZOMBIE_1, 1, 0, 2, PEASHOOTER, PLANT_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh board for each row, since adventure rows differ by level as well as by mode.
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(c.level, 1) : NewBoard(c.mode);
        EXPECT_EQ(board.mChallenge->CanPlantAt(c.col, c.row, c.seed), c.reason);
        // The board's rule asks the mode's first.
        if (c.reason != PLANT_OK)
        {
            // Only refusals are compared. A mode's PLANT_OK merely passes the question on, and the
            // board may still refuse for reasons of its own.
            EXPECT_EQ(board.CanPlantAt(c.col, c.row, c.seed), c.reason);
        }
    }

    // Without a board no mode rule holds.
    Board& board = NewBoard(GAMEMODE_WALL_NUT_BOWLING);
    // Column 5 lies past the bowling line, as column 3 already does in the table, so PLANT_OK here
    // can only come from the missing board.
    app.mBoard = nullptr;
    EXPECT_EQ(board.mChallenge->CanPlantAt(5, 2, WALL_NUT), PLANT_OK);
    // Put back so that whatever runs after the check finds the board again.
    app.mBoard = &board;
}

TEST_F(ChallengePictureTest, EveryWantedPlantSparklesAndTheFinishedPictureWinsOnce)
{
    Board& board = Play(GAMEMODE_ART_CHALLENGE_WALL_NUT);
    // A pumpkin on a ring cell and plants off the ring neither sparkle nor win.
    board.AddPlant(4, 0, PUMPKIN, SEED_NONE);
    board.AddPlant(0, 2, PEASHOOTER, SEED_NONE);
    EXPECT_EQ(CountSounds(kDiamondSound), 0);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_PRESENT_PICKUP), 0);

    // The first nut goes to (4, 0), inside the pumpkin planted above, and must still count.
    for (size_t i = 0; i < kRing.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Checked before each planting, so on the last pass it shows that eleven nuts out of
        // twelve do not win.
        EXPECT_FALSE(board.mStageCleared);
        board.AddPlant(kRing[i].first, kRing[i].second, WALL_NUT, SEED_NONE);
        EXPECT_EQ(CountSounds(kDiamondSound), int(i + 1));
        // No tick runs between plantings, so earlier particle systems are still live and the count
        // climbs with the sounds: 3 after the third nut.
        EXPECT_EQ(CountLiveParticleSystems(PARTICLE_PRESENT_PICKUP), int(i + 1));
    }
    EXPECT_TRUE(board.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
    EXPECT_EQ(CountSounds(kAwardSound), 1);

    // Another nut on a finished picture sparkles but gives no second award.
    Plant* last = board.GetTopPlantAt(6, 4, TOPPLANT_ONLY_NORMAL_POSITION);
    ASSERT_NE(last, nullptr);
    // Frees the cell so the ring can be completed a second time.
    last->Die();
    board.AddPlant(6, 4, WALL_NUT, SEED_NONE);
    // Twelve nuts of the ring and the replanted one make 13 sparkles, while the award stays at 1.
    EXPECT_EQ(CountSounds(kDiamondSound), int(kRing.size()) + 1);
    EXPECT_EQ(CountSounds(kAwardSound), 1);
}

TEST_F(ChallengePictureTest, AWrongPlantOnOneCellKeepsThePictureUnfinished)
{
    Board& board = Play(GAMEMODE_ART_CHALLENGE_WALL_NUT);
    // Placed as the board lays plants out, past the planting rule.
    board.NewPlant(4, 0, TALL_NUT, SEED_NONE);
    // Starts at 1 because kRing[0] is (4, 0), where the tall nut stands. The other eleven cells
    // are right, so that one cell alone holds back the win.
    for (size_t i = 1; i < kRing.size(); ++i)
        board.AddPlant(kRing[i].first, kRing[i].second, WALL_NUT, SEED_NONE);
    EXPECT_FALSE(board.mStageCleared);
    EXPECT_EQ(CountSounds(kAwardSound), 0);
}

TEST_F(ChallengePictureTest, TheGuideShowsTheMissingPlantsFaintly)
{
    app.mReanimImageCache = std::make_unique<ReanimImageCache>();
    Board& board = Play(GAMEMODE_ART_CHALLENGE_WALL_NUT);
    // One nut is planted so that a single drawing shows both a filled cell, (5, 0), and a missing
    // one, (4, 0).
    board.AddPlant(5, 0, WALL_NUT, SEED_NONE);
    Tavo::MemoryImage canvas;
    // The width must match the 800 pixels per row that pixelAt uses to find a pixel.
    canvas.Create(800, 600);
    Tavo::Graphics g(&canvas);
    board.mChallenge->DrawBackdrop(&g);

    // Samples half a body in from the cell's corner, the middle of a drawn body, where its edges
    // cannot disturb the colour. Pixels lie row after row, so x 10, y 2 is entry 1610.
    const auto pixelAt = [&](int32_t col, int32_t row) {
        const int x = board.GridToPixelX(col, row) + kBodySize / 2;
        const int y = board.GridToPixelY(col, row) + kBodySize / 2;
        return canvas.GetBits()[y * 800 + x];
    };
    // A missing nut: the body's colour at alpha 100.
    const uint32_t guide = pixelAt(4, 0);
    // The top byte of a pixel is its alpha and bits 8 to 15 are its green. The margins leave room
    // for rounding when a faint colour is drawn.
    EXPECT_NEAR(int(guide >> 24), 100, 3);
    EXPECT_NEAR(int((guide >> 8) & 0xFF), int((kBodyColour >> 8) & 0xFF), 8);
    // A planted cell and a cell off the picture show nothing.
    EXPECT_EQ(pixelAt(5, 0) >> 24, 0u);
    EXPECT_EQ(pixelAt(0, 0) >> 24, 0u);

    // Other modes draw no guide.
    canvas.ClearBits();
    app.mGameMode = GAMEMODE_ADVENTURE;
    board.mChallenge->DrawBackdrop(&g);
    EXPECT_EQ(pixelAt(4, 0) >> 24, 0u);
}

} // namespace
