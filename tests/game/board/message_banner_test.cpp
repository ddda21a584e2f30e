/*
 * Drives a board's message banner one update at a time and reads its fields back, after first
 * checking the function that cuts a text to what the banner can hold. A test builds a board, hands
 * its banner a text and a style with SetText, and lets time pass by calling Update itself. Band
 * text gives way at once to a new text or to ClearText. The letters of a huge wave have to leave
 * first, so a new text waits in the queued fields until the countdown is out. The closing tests
 * reach the banner through the granting of achievements.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/core/effect_lookup.h"
#include "game/board/message_banner.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"

namespace
{
using TestSupport::BoardFixture;

class MessageBannerTest : public BoardFixture
{
protected:
    MessageBanner& Banner(Board& board) { return *board.mMessageBanner; }

    // Steps the banner alone, without the board's own update, so the counts passed in are exact
    // numbers of banner updates.
    void Run(MessageBanner& banner, int updates)
    {
        for (int i = 0; i < updates; ++i)
            banner.Update();
    }
};

// Two limits apply together, 127 bytes and five lines, and the cut falls before a character that
// would not fit whole.
TEST(CutBannerText, KeepsWholeCharactersOfFiveLines)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::string kept;
    };
    const std::string twoByte = "\xC3\xA9";
    const std::string threeByte = "\xE2\x82\xAC";
    std::string twoBytes200;
    std::string threeBytes201;
    for (int i = 0; i < 100; ++i)
        twoBytes200 += twoByte;
    // 67 * 3 = 201 bytes. The cut keeps 42 whole characters, 126 bytes, because the 43rd would end
    // at byte 129.
    for (int i = 0; i < 67; ++i)
        threeBytes201 += threeByte;
    // In the odd edge case the leading byte shifts the pairs, so 1 + 63 * 2 = 127 fills the limit
    // exactly. The line feed after a fifth line is dropped too. A malformed sequence ends the text
    // where it starts, even if plain letters follow. Its literal is written in two pieces because
    // the letters c and d would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"short", "Hello", "Hello"},
        {"200 ascii bytes", std::string(200, 'a'), std::string(127, 'a')},
        {"127 bytes stay", std::string(127, 'b'), std::string(127, 'b')},
        // 63 two-byte characters fill 126 bytes; the 64th would cross 127.
        {"two-byte characters", twoBytes200, twoBytes200.substr(0, 126)},
        {"three-byte characters", threeBytes201, threeBytes201.substr(0, 126)},
        {"odd edge", std::string("a").append(twoBytes200), std::string("a").append(twoBytes200.substr(0, 126))},
        {"six lines", "1\n2\n3\n4\n5\n6", "1\n2\n3\n4\n5"},
        {"five lines", "1\n2\n3\n4\n5", "1\n2\n3\n4\n5"},
        {"trailing line feed", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\n5"},
        {"malformed sequence", "ab\xC3" "cd", "ab"},
        {"stray continuation", "ab\x80zz", "ab"},
        {"empty", "", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CutBannerText(test.text), test.kept);
    }
}

TEST_F(MessageBannerTest, SetTextShowsTheCutTextForTheStylesTime)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    // Indexed by the style's number, with entry 0 as filler. A new style needs its entry here at
    // the same position, or the loop reads the wrong time.
    const int32_t durations[] = {0,   500, 10000, 500, 500, 10000, 1500, 500, 10000, 500,
                                 500, 1500, 1500, 500, 250, 750,   750,  1500, 250};
    for (int32_t style = MESSAGE_STYLE_ADVICE; style <= MESSAGE_STYLE_ACHIEVEMENT; ++style)
    {
        SCOPED_TRACE(style);
        // This style lays out letters, so mLetterAnimation would not be -1, and the next SetText
        // of the loop would be queued instead of shown.
        if (style == MESSAGE_STYLE_HUGE_WAVE)
            continue;
        banner.SetText(std::string(200, 'x'), style);
        EXPECT_EQ(banner.mStyle, style);
        EXPECT_EQ(banner.mCountdown, durations[style]);
        EXPECT_EQ(banner.mDuration, durations[style]);
        EXPECT_EQ(std::string(banner.mText), std::string(127, 'x'));
        EXPECT_EQ(banner.mLetterAnimation, -1);
    }
}

TEST_F(MessageBannerTest, StylesOutsideTheTableChangeNothing)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    banner.SetText("Kept", MESSAGE_STYLE_ADVICE);
    Run(banner, 3);
    // 0 and 19 lie just outside the two ends of the table. The countdown of 497 is 500 less the
    // three updates above: a refused text neither restarts the time nor gets queued.
    for (int32_t style : {0, -1, 19, 1000})
    {
        SCOPED_TRACE(style);
        banner.SetText("Lost", style);
        EXPECT_EQ(std::string(banner.mText), "Kept");
        EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_ADVICE);
        EXPECT_EQ(banner.mCountdown, 497);
        EXPECT_EQ(banner.mQueuedStyle, MESSAGE_STYLE_OFF);
    }
}

TEST_F(MessageBannerTest, CountdownRunsOutAndStayingStylesStay)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    banner.SetText("Brief", MESSAGE_STYLE_HINT_FAST);
    // One update short of the 500 of this style, the message still stands. The style is switched
    // off by the same update that brings the countdown to 0.
    Run(banner, 499);
    EXPECT_EQ(banner.mCountdown, 1);
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_HINT_FAST);
    Run(banner, 1);
    EXPECT_EQ(banner.mCountdown, 0);
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_OFF);

    for (int32_t style : {MESSAGE_STYLE_TUTORIAL_LEVEL1, MESSAGE_STYLE_TUTORIAL_LATER_STAY, MESSAGE_STYLE_HINT_STAY})
    {
        SCOPED_TRACE(style);
        banner.SetText("Stays", style);
        // Twice the longest time in the table of durations, so a countdown that ran at all would
        // be out by now. Such a message goes only when it is cleared or replaced.
        Run(banner, 20000);
        EXPECT_EQ(banner.mCountdown, kMessageStays);
        EXPECT_EQ(banner.mStyle, style);
        banner.ClearText();
        EXPECT_EQ(banner.mCountdown, 0);
    }
}

TEST_F(MessageBannerTest, ABandMessageIsReplacedAtOnce)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    banner.SetText("First", MESSAGE_STYLE_ADVICE);
    Run(banner, 10);
    banner.SetText("Second", MESSAGE_STYLE_HINT_LONG);
    EXPECT_EQ(std::string(banner.mText), "Second");
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_HINT_LONG);
    EXPECT_EQ(banner.mCountdown, 1500);
    EXPECT_EQ(banner.mQueuedStyle, MESSAGE_STYLE_OFF);
}

// Follows one warning through its whole life: letters laid out, a second message queued, the
// countdown shortened, the letters sent off and the queued message shown with its full time.
TEST_F(MessageBannerTest, TheHugeWaveWarningLaysOutLettersAndQueuesTheNextMessage)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    const std::string warning = "A huge\nwave";
    banner.SetText(warning, MESSAGE_STYLE_HUGE_WAVE);
    EXPECT_EQ(banner.mCountdown, 750);
    EXPECT_EQ(banner.mLetterAnimation, 98);
    // The space and the line feed count as letters here. The warning has 11 bytes, so the leave
    // time is 111 and the offsets run from 0 to 10.
    EXPECT_EQ(banner.mLetterLeaveTime, int32_t(warning.size()) + 100);
    ASSERT_EQ(banner.mLetterCount, int32_t(warning.size()));
    for (int32_t i = 0; i < banner.mLetterCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(banner.mLetterOffsets[i], i);
        const Reanimation* letter = FindReanimationById(banner.mLetterIds[i]);
        ASSERT_NE(letter, nullptr);
        EXPECT_TRUE(letter->mManualUpdate);
    }
    Run(banner, 10);
    EXPECT_EQ(FindReanimationById(banner.mLetterIds[0])->mAnimRate, 60.0f);

    // A message while the letters play waits; the letters are sent out within 101 updates.
    banner.SetText("Next", MESSAGE_STYLE_ADVICE);
    EXPECT_EQ(std::string(banner.mText), warning);
    EXPECT_EQ(banner.mQueuedStyle, MESSAGE_STYLE_ADVICE);
    EXPECT_EQ(std::string(banner.mQueuedText), "Next");
    // Queuing shortens the wait: the countdown drops from 740 to 111 + 101 = 212. After 101 more
    // updates it stands at the leave time, which is when the letters are told to go.
    const int32_t leave = banner.mLetterLeaveTime;
    EXPECT_EQ(banner.mCountdown, leave + 101);

    Run(banner, 101);
    EXPECT_EQ(banner.mCountdown, leave);
    // Told to leave, the letters stand for that update, then leave at full speed.
    EXPECT_FLOAT_EQ(FindReanimationById(banner.mLetterIds[0])->mAnimRate, 0.0f);
    Run(banner, 1);
    EXPECT_FLOAT_EQ(FindReanimationById(banner.mLetterIds[0])->mAnimRate, 40.0f);
    EXPECT_FLOAT_EQ(FindReanimationById(banner.mLetterIds[10])->mAnimRate, 40.0f);

    // The countdown is at 110 here, so 109 updates bring it to 1, the last moment at which the
    // warning is still the current text.
    Run(banner, leave - 2);
    EXPECT_EQ(banner.mCountdown, 1);
    EXPECT_EQ(std::string(banner.mText), warning);
    // Taken before the switch, since the banner's own record of its letters need not survive it.
    // Afterwards the letter may be gone or only marked dead, and both count as removed.
    const uint32_t firstLetter = banner.mLetterIds[0];
    Run(banner, 1);
    EXPECT_EQ(std::string(banner.mText), "Next");
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_ADVICE);
    EXPECT_EQ(banner.mCountdown, 500);
    EXPECT_EQ(banner.mQueuedStyle, MESSAGE_STYLE_OFF);
    EXPECT_EQ(banner.mLetterAnimation, -1);
    EXPECT_TRUE(FindReanimationById(firstLetter) == nullptr || FindReanimationById(firstLetter)->mDead);
}

TEST_F(MessageBannerTest, ClearTextLetsTheLettersLeave)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    banner.SetText("Band", MESSAGE_STYLE_ADVICE);
    banner.ClearText();
    EXPECT_EQ(banner.mCountdown, 0);

    banner.SetText("Wave", MESSAGE_STYLE_HUGE_WAVE);
    banner.ClearText();
    // With four letters the leave time is 104, so the countdown becomes 205 and 200 updates leave
    // 5. A second ClearText must keep that 5, because setting 205 again would hold the letters on
    // screen longer.
    EXPECT_EQ(banner.mCountdown, banner.mLetterLeaveTime + 101);
    Run(banner, 200);
    const int32_t shorter = banner.mCountdown;
    banner.ClearText();
    EXPECT_EQ(banner.mCountdown, shorter);
}

TEST_F(MessageBannerTest, APausedBoardHoldsTheBanner)
{
    Board& board = NewAdventureBoard(5, 1);
    MessageBanner& banner = Banner(board);
    banner.SetText("Wave", MESSAGE_STYLE_HUGE_WAVE);
    // The pause is read from the board, not set on the banner. Updates made during it are not
    // caught up later: 750 stays 750, then 50 running updates give 700.
    board.mPaused = true;
    Run(banner, 50);
    EXPECT_EQ(banner.mCountdown, 750);
    board.mPaused = false;
    Run(banner, 50);
    EXPECT_EQ(banner.mCountdown, 700);
}

TEST_F(MessageBannerTest, AnAchievementInPlayShowsInTheBannerWithItsSound)
{
    Board& board = NewAdventureBoard(5, 1);
    app.samples.clear();
    app.GrantAchievement(12, true);
    const MessageBanner& banner = Banner(board);
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_ACHIEVEMENT);
    EXPECT_EQ(banner.mCountdown, 250);
    EXPECT_EQ(std::string(banner.mText), app.GetAchievementMessage(12));
    EXPECT_EQ(std::string(banner.mText), std::string(AchievementTable[12].mName) + " Achievement!");
    // The message goes to the banner without being noted as the advice shown.
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_TRUE(profile->mAchievements[12]);
    EXPECT_TRUE(profile->mAchievementsShown[12]);
    EXPECT_EQ(app.samples, std::vector<int>{int(SOUND_ACHIEVEMENT)});

    // Granted again, nothing more is announced.
    app.samples.clear();
    // Lets the first announcement run out, so that a style of OFF after the second grant proves
    // that no new text was set.
    Run(*board.mMessageBanner, 250);
    app.GrantAchievement(12, true);
    EXPECT_EQ(banner.mStyle, MESSAGE_STYLE_OFF);
    EXPECT_TRUE(app.samples.empty());
}

// The achievement is earned all the same, but it is not marked as shown, because there was no
// banner to show it in.
TEST_F(MessageBannerTest, AnAchievementWithoutABoardStaysUnannounced)
{
    app.samples.clear();
    app.GrantAchievement(11, true);
    EXPECT_TRUE(profile->mAchievements[11]);
    EXPECT_FALSE(profile->mAchievementsShown[11]);
    EXPECT_TRUE(app.samples.empty());
}
} // namespace
