/*
 * Checks the sing-along of the credits: the pose worked out for a frame number, and the table of
 * rows the song uses. The pose tests pass their own small table, so their numbers do not depend on
 * the song. A row's mouth holds until the next row, and the move between two rows is the later
 * row's, ending at its x.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/screens/credits_lyrics.h"

namespace
{

// Two frames per row: a pause, a drop onto 100, a bounce to 200, a run off the screen, a pause, an
// entry onto 300 and the end.
const std::vector<CreditsLyricRow> kRows = {
    {10, 2, 0, LYRIC_MOVE_NONE},  {12, 1, 100, LYRIC_MOVE_DROP}, {14, 4, 200, LYRIC_MOVE_BOUNCE},
    {16, 2, 0, LYRIC_MOVE_EXIT},  {18, 4, 0, LYRIC_MOVE_NONE},   {20, 3, 300, LYRIC_MOVE_ENTER},
    {22, 4, 0, LYRIC_MOVE_NONE},
};

// The brain is placed 15 left of a row's x. The drop goes from 50 to 85, so 67.5 half-way; the
// bounce from 85 to 185 gives 135; the exit to 850 gives 517.5; the entry from -50 to 285 gives
// 117.5.
TEST(CreditsLyricsTest, TheBrainAndTheMouthFollowTheRows)
{
    struct Case
    {
        const char* name;
        float k;
        bool brain;
        float x;
        float y;
        int32_t mouth;
    };
    // Half-way through a row the eased move is half-way too.
    const Case cases[] = {
        {"before the first row", 9.9f, false, 0, 0, 0},
        {"on a row: the move's start, the closing mouth", 10.0f, true, 50.0f, 485.0f, 1},
        {"a drop half-way", 11.0f, true, 67.5f, 495.0f, 4},
        {"a bounce from a drop, at its top", 13.0f, true, 135.0f, 485.0f, 3},
        {"near a syllable's end the mouth closes", 13.9f, true, 0, 0, 1},
        {"the run off the screen, own head", 15.0f, true, 517.5f, 485.0f, 0},
        {"after an exit there is no brain; the mouth still sings", 17.0f, false, 0, 0, 4},
        {"an entry from the left edge", 19.0f, true, 117.5f, 485.0f, 0},
        {"the last row and after", 22.0f, false, 0, 0, 0},
        {"long after", 1000.0f, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LyricPose pose = LyricPoseAt(kRows, c.k);
        // The pose's mouth is not the row's number: a row's 2 shows as 4, its 1 as 3 and its 4 as
        // 0.
        EXPECT_EQ(pose.drawBrain, c.brain);
        EXPECT_EQ(pose.mouth, c.mouth);
        // A case with x and y both 0 leaves the place unchecked, as at 13.9, where only the mouth
        // matters.
        if (c.brain && (c.x != 0 || c.y != 0))
        {
            EXPECT_NEAR(pose.brainX, c.x, 1e-3f);
            EXPECT_NEAR(pose.brainY, c.y, 1e-3f);
        }
    }
}

// A pose lies between two rows, so a single row gives none even on its own frame.
TEST(CreditsLyricsTest, ATableOfFewerThanTwoRowsShowsNothing)
{
    const std::vector<CreditsLyricRow> one = {{10, 2, 100, LYRIC_MOVE_BOUNCE}};
    EXPECT_FALSE(LyricPoseAt(one, 10.0f).drawBrain);
    EXPECT_EQ(LyricPoseAt({}, 10.0f).mouth, 0);
}

TEST(CreditsLyricsTest, TheSongsRowsKeepTheirForm)
{
    const auto rows = CreditsLyricRows();
    // Fatal on a mismatch, because rows up to 267 are read by fixed index below.
    ASSERT_EQ(rows.size(), 268u);
    for (size_t i = 1; i < rows.size(); ++i)
    {
        // Frames must rise strictly, also from one part's rows to the next, with no two rows on
        // the same frame.
        EXPECT_LT(rows[i - 1].frame, rows[i].frame) << i;
        EXPECT_GE(rows[i].mouth, 0);
        EXPECT_LE(rows[i].mouth, 4);
        if (rows[i].kind == LYRIC_MOVE_HOP_OFF || rows[i].kind == LYRIC_MOVE_EXIT || rows[i].kind == LYRIC_MOVE_NONE)
        {
            EXPECT_EQ(rows[i].x, 0) << i;
        }
    }
    const std::array<CreditsLyricRow, 3> opening = {
        CreditsLyricRow{128.5f, 2, 0, LYRIC_MOVE_NONE}, {140.0f, 4, 0, LYRIC_MOVE_NONE}, {175.0f, 2, 297, LYRIC_MOVE_BOUNCE}};
    // The places in the table of the three rows above, in the same order.
    const size_t openingAt[] = {0, 3, 15};
    for (size_t i = 0; i < opening.size(); ++i)
    {
        const CreditsLyricRow& row = rows[openingAt[i]];
        EXPECT_EQ(row.frame, opening[i].frame);
        EXPECT_EQ(row.mouth, opening[i].mouth);
        EXPECT_EQ(row.x, opening[i].x);
        EXPECT_EQ(row.kind, opening[i].kind);
    }
    // Each part's lyric: 116, 108 and 44 rows.
    EXPECT_EQ(rows[115].frame, 394.5f);
    EXPECT_EQ(rows[116].frame, 522.0f);
    EXPECT_EQ(rows[117].x, 214);
    EXPECT_EQ(rows[117].kind, LYRIC_MOVE_DROP);
    EXPECT_EQ(rows[223].frame, 777.0f);
    EXPECT_EQ(rows[224].frame, 907.0f);
    EXPECT_EQ(rows[225].kind, LYRIC_MOVE_DROP);
    EXPECT_EQ(rows[267].frame, 1033.0f);
    EXPECT_EQ(rows[267].mouth, 4);
    EXPECT_EQ(rows[267].kind, LYRIC_MOVE_NONE);
    // The moves, kind by kind, as the song has them.
    const std::array<size_t, 6> expected = {5, 20, 192, 6, 20, 25};
    std::array<size_t, 6> counted{};
    for (const CreditsLyricRow& row : rows)
    {
        // The kind is used as an index into six counters, so one out of range must stop the test
        // before the count.
        ASSERT_GE(row.kind, LYRIC_MOVE_ENTER);
        ASSERT_LE(row.kind, LYRIC_MOVE_NONE);
        ++counted[size_t(row.kind)];
    }
    // The counts add up to the 268 rows, so a row whose kind changed shows up in two of them.
    EXPECT_EQ(counted, expected);
}

} // namespace
