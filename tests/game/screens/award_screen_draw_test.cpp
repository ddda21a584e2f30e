// Draws award screens into memory with flat-coloured pictures and boxed test fonts, checks where
// their pieces land and saves the screens, so that their layout can be checked by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "tests/game/screens/award_screen_fixture.h"
#include "tests/support/pattern_image.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_font.h"
#include "tools/writers/png_writer.h"

namespace
{

using TestSupport::TestFont;

// Flat, opaque colours, one to a picture, so that a single pixel tells which piece lies at a
// point. The trophy has two, one for each of its cels.
constexpr uint32_t kBack = 0xFFD8C890;
constexpr uint32_t kLawn = 0xFF3C8C3C;
constexpr uint32_t kPaper = 0xFFF0E6C8;
constexpr uint32_t kNote = 0xFFB4A078;
constexpr uint32_t kSilver = 0xFFC0C0C8;
constexpr uint32_t kGold = 0xFFE0B020;
constexpr uint32_t kPacket = 0xFF8CB45A;
constexpr uint32_t kChallenge = 0xFF283C50;
constexpr uint32_t kIcon = 0xFFA03C3C;
constexpr uint32_t kButton = 0xFF6E5032;

// Points the picture and font globals at flat pictures and recording fonts, and keeps a screen in
// memory to draw on and read back.
class AwardScreenDrawTest : public TestSupport::AwardScreenFixture
{
protected:
    void SetUp() override
    {
        AwardScreenFixture::SetUp();
        MakeImage(IMAGE_AWARDSCREEN_BACK, 800, 600, kBack);
        MakeImage(IMAGE_BACKGROUND1, 1400, 600, kLawn);
        MakeImage(IMAGE_ZOMBIE_NOTE, 640, 440, kPaper);
        MakeImage(IMAGE_ZOMBIE_NOTE1, 540, 320, kNote);
        // The trophy's two cels side by side: silver left, gold right.
        Tavo::MemoryImage* trophy = MakeImage(IMAGE_SUNFLOWER_TROPHY, 300, 300, kSilver, 2);
        for (int y = 0; y < 300; ++y)
            for (int x = 150; x < 300; ++x)
                trophy->GetBits()[y * 300 + x] = kGold;
        trophy->BitsChanged();
        MakeImage(IMAGE_SEEDPACKET_LARGER, 100, 140, kPacket);
        MakeImage(IMAGE_CHALLENGE_BACKGROUND, 800, 600, kChallenge);
        // Seven columns of 490 / 7 = 70 pixels, the icon width the list test measures.
        MakeImage(IMAGE_ACHEESEMENTS_ICONS, 490, 210, kIcon, 7);
        MakeImage(IMAGE_SEEDCHOOSER_BUTTON, 156, 42, kButton);
        for (TestFont* font : {&titleFont, &nameFont, &bodyFont, &buttonFont})
            font->drawBoxes = true;
        // Two sizes share titleFont and two share bodyFont, so a font's recorded calls can come
        // from either global, and a search through them does not tell which size was asked for.
        FONT_DERADAVOZIRIDIZ24 = &titleFont;
        FONT_DERADAVOZIRIDIZ18YELLOW = &nameFont;
        FONT_FENWABEX16 = &bodyFont;
        FONT_DERADAVOZIRIDIZ15 = &buttonFont;
        FONT_DERADAVOZIRIDIZ12 = &bodyFont;
        FONT_GRIMHALL28 = &titleFont;
        screen.Create(800, 600);
    }

    // The screen once its fade is over, saved under the name in the test's own folder.
    void Shoot(AwardScreen& award, const std::string& name)
    {
        // The fade lasts 180 updates; fewer would leave a veil over the colours that the tests
        // compare.
        Updates(award, 180);
        Tavo::Graphics g(&screen);
        award.Draw(&g);
        std::vector<uint32_t> pixels(screen.GetBits(), screen.GetBits() + 800 * 600);
        EXPECT_TRUE(Writers::WritePng(shots.Join(name), 800, 600, pixels));
    }

    // Rows of 800 pixels from the top, so (20, 1) is element 820. The point is not range-checked
    // and must lie inside 800 by 600.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }
    // The software drawing paths may round a level off, a scaled picture a few.
    bool Near(int x, int y, uint32_t colour, int tolerance = 2)
    {
        return TestSupport::ChannelsWithin(Pixel(x, y), colour, tolerance);
    }

    // The first text the font drew that reads the text.
    static const TestFont::DrawCall* Find(const TestFont& font, const std::string& text)
    {
        // The result points into font.calls, so clearing that list or drawing more text with the
        // font may leave it dangling.
        for (const TestFont::DrawCall& call : font.calls)
            if (call.text == text)
                return &call;
        return nullptr;
    }

    TestSupport::TempFolder shots;
    TestFont titleFont{12, 16, 20, 2};
    TestFont nameFont{10, 12, 16, 2};
    TestFont bodyFont{7, 9, 12, 2};
    TestFont buttonFont{8, 10, 14, 2};
    Tavo::MemoryImage screen;
};

TEST_F(AwardScreenDrawTest, TheFirstNoteLiesOnItsPaperOverTheLawn)
{
    // The kind is an ordinary level award; level 10 in the adventure is what turns it into a note.
    auto award = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 10, 0);
    Shoot(*award, "award_note_screenshot.png");
    EXPECT_TRUE(Near(20, 20, kLawn));
    EXPECT_TRUE(Near(90, 90, kPaper));
    EXPECT_TRUE(Near(135, 136, kNote));
    // Five pixels left of the last point and still paper, so the note's left edge lies between x
    // 130 and 135.
    EXPECT_TRUE(Near(130, 136, kPaper));
    const TestFont::DrawCall* title = Find(titleFont, LookupText("[FOUND_NOTE]"));
    ASSERT_NE(title, nullptr);
    // The recorded x is the left end of the text, so a title centred on the 800-pixel screen
    // starts half its width left of 400.
    EXPECT_EQ(title->x, 400 - titleFont.StringWidth(title->text) / 2);
    EXPECT_EQ(title->y, 70);
    EXPECT_EQ(title->color, (Tavo::Color{255, 200, 0, 255}));
    // No award background and no name under a note.
    EXPECT_TRUE(nameFont.calls.empty());
}

TEST_F(AwardScreenDrawTest, TheSilverTrophyStandsScaledAboutItsCentre)
{
    // Level 1 with one finish behind it is how the game stands just after the adventure is won,
    // and that gives the silver trophy.
    auto award = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 1, 1);
    Shoot(*award, "award_trophy_screenshot.png");
    // The 150 by 300 cel at (325, 65) scaled 0.7 about its centre (400, 215): 105 by 210 from
    // (347.5, 110).
    EXPECT_TRUE(Near(400, 215, kSilver, 4));
    // The scaled cel spans x 347.5 to 452.5 and y 110 to 320. This point is just inside its top
    // left corner, while 340, 460 and the height 100 fall just outside and show the background, so
    // the gold cel is not drawn beside it either.
    EXPECT_TRUE(Near(355, 125, kSilver, 4));
    EXPECT_TRUE(Near(340, 215, kBack));
    EXPECT_TRUE(Near(460, 215, kBack));
    EXPECT_TRUE(Near(400, 100, kBack));
    const TestFont::DrawCall* title = Find(titleFont, LookupText("[WIN_MESSAGE1]"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 58);
    EXPECT_EQ(title->color, (Tavo::Color{213, 159, 43, 255}));
    const TestFont::DrawCall* name = Find(nameFont, LookupText("[SILVER_SUNFLOWER_TROPHY]"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 400 - nameFont.StringWidth(name->text) / 2);
    EXPECT_EQ(name->y, 326);
    EXPECT_EQ(name->color, (Tavo::Color{255, 255, 255, 255}));
}

// A trophy won outside the adventure says what it opened: on the survival page by the trophies held
// there (up to 7 a new survival level, 10 the endless one, 8, 9 and 11 on more to earn), a vase
// level or an I-zombie level for the puzzles, on the mini-game page a new challenge up to 17 trophies
// and more to earn after. With every trophy held the gold sunflower shows instead.
TEST_F(AwardScreenDrawTest, TheTrophysDescriptionSaysWhatItOpened)
{
    struct Case
    {
        GameMode mode;
        int32_t survivalTrophies;
        int32_t miniGameTrophies;
        bool all;
        const char* title;
        const char* name;
        const char* description;
    };
    const char* got = "[GOT_TROPHY]";
    const char* trophy = "[TROPHY]";
    // Both sides of each limit are tried: 7 and 8, then 9 and 11 around 10, then 17 and 18. The
    // puzzle rows hold 30 mini-game trophies, a count that asks for more trophies on the mini-game
    // page, so their text has to come from the mode. The last two rows differ in the all-trophies
    // flag and the texts it brings.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 1, 0, false, got, trophy, "[YOU_UNLOCKED_A_SURVIVAL]"},
        {GAMEMODE_SURVIVAL_POOL_HARD, 7, 0, false, got, trophy, "[YOU_UNLOCKED_A_SURVIVAL]"},
        {GAMEMODE_SURVIVAL_POOL_HARD, 8, 0, false, got, trophy, "[EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL]"},
        {GAMEMODE_SURVIVAL_POOL_HARD, 9, 0, false, got, trophy, "[EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL]"},
        {GAMEMODE_SURVIVAL_POOL_HARD, 10, 0, false, got, trophy, "[YOU_UNLOCKED_ENDLESS_SURVIVAL]"},
        {GAMEMODE_SURVIVAL_POOL_HARD, 11, 0, false, got, trophy, "[EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL]"},
        {GAMEMODE_SPOOKY_POTS_1, 0, 30, false, got, trophy, "[UNLOCKED_ZOZIRUVORIR_LEVEL]"},
        {GAMEMODE_I_ZOMBIE_1, 0, 30, false, got, trophy, "[UNLOCKED_I_ZOMBIE_LEVEL]"},
        {GAMEMODE_SLOT_MACHINE, 10, 17, false, got, trophy, "[CHALLENGE_UNLOCKED]"},
        {GAMEMODE_SLOT_MACHINE, 10, 18, false, got, trophy, "[GET_MORE_TROPHIES]"},
        {GAMEMODE_SLOT_MACHINE, 10, 18, true, "[BEAT_GAME_MESSAGE1]", "[GOLD_SUNFLOWER_TROPHY]",
         "[BEAT_GAME_MESSAGE2]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " trophies " << c.survivalTrophies << "/"
                                        << c.miniGameTrophies << (c.all ? " all" : ""));
        // Indexed by page: 0 is survival and 1 the mini-games; pages 2 and 3 stay at zero.
        host.trophies = {c.survivalTrophies, c.miniGameTrophies, 0, 0};
        host.allTrophies = c.all;
        auto award = MakeScreen(AWARD_KIND_LEVEL, c.mode, 30, 1);
        // The fonts outlive the round, so without this a text drawn for the case before could
        // satisfy a search, and its description would be joined to this one.
        for (TestFont* font : {&titleFont, &nameFont, &bodyFont})
            font->calls.clear();
        Updates(*award, 180);
        Tavo::Graphics g(&screen);
        award->Draw(&g);
        EXPECT_NE(Find(titleFont, LookupText(c.title)), nullptr);
        EXPECT_NE(Find(nameFont, LookupText(c.name)), nullptr);
        // The description is wrapped into its box, a long word broken where it must: its lines, spaces
        // aside, read it whole.
        const auto withoutSpaces = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        // Joins the lines in the order they were drawn. Other text drawn in bodyFont would be
        // joined in too and fail the comparison.
        std::string description;
        for (const TestFont::DrawCall& call : bodyFont.calls)
            description += call.text;
        EXPECT_EQ(withoutSpaces(description), withoutSpaces(LookupText(c.description)));
    }
}

TEST_F(AwardScreenDrawTest, TheNewPlantsPacketIsDrawnLargeUnderItsTitle)
{
    auto award = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 2, 0);
    Shoot(*award, "award_new_plant_screenshot.png");
    EXPECT_TRUE(Near(20, 20, kBack));
    // A 100-pixel packet centred on the 800-pixel screen starts at x 350, so 355 falls on it and
    // 345 on the background.
    EXPECT_TRUE(Near(355, 135, kPacket));
    EXPECT_TRUE(Near(345, 135, kBack));
    ASSERT_NE(Find(titleFont, LookupText("[NEW_PLANT]")), nullptr);
    const TestFont::DrawCall* name = Find(nameFont, Plant::GetNameString(1, SEED_NONE));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 326);
    // The main button at the bottom, centred.
    EXPECT_TRUE(Near(330, 505, kButton));
}

TEST_F(AwardScreenDrawTest, TheFadeCoversTheFirstFrameAndClearsOverItsUpdates)
{
    struct Case
    {
        const char* name;
        AwardKind kind;
        int32_t level;
        uint32_t veil;
    };
    const Case cases[] = {{"new plant from white", AWARD_KIND_LEVEL, 2, 0xFFFFFFFF},
                          {"note from black", AWARD_KIND_LEVEL, 10, 0xFF000000},
                          {"help from black", AWARD_KIND_HELP, 2, 0xFF000000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto award = MakeScreen(c.kind, GAMEMODE_ADVENTURE, c.level, 0);
        Tavo::Graphics g(&screen);
        award->Draw(&g);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}})
            EXPECT_EQ(Pixel(x, y), c.veil);
        Updates(*award, 90);
        award->Draw(&g);
        const uint32_t half = Pixel(20, 20);
        EXPECT_NE(half, c.veil);
        Updates(*award, 90);
        // Update paints nothing, so the screen still holds the frame from the middle of the fade.
        const uint32_t before = Pixel(20, 20);
        award->Draw(&g);
        EXPECT_NE(Pixel(20, 20), before);
        const uint32_t clear = Pixel(20, 20);
        // A second draw with no update between has to repeat the pixel.
        award->Draw(&g);
        EXPECT_EQ(Pixel(20, 20), clear);
        // Level 10 is a note and lies over the lawn, the new plant over the award background. The
        // help note's colour is not compared.
        EXPECT_TRUE(Near(20, 20, c.level == 10 ? kLawn : kBack) || c.kind == AWARD_KIND_HELP);
    }
}

TEST_F(AwardScreenDrawTest, TheListDrawsIconsNamesAndTheTitleOverTheChallengeBackground)
{
    // Earned, and not yet shown because the fixture clears both sets of flags, so the list gets
    // two lines.
    profile->mAchievements[ACHIEVEMENT_SUNNY_DAYS] = true;
    profile->mAchievements[ACHIEVEMENT_GROUNDED] = true;
    auto award = MakeScreen(AWARD_KIND_LEVEL, GAMEMODE_ADVENTURE, 8, 0, true);
    // The first line slides from tick 150 to 250 and the second from 250 to 350, so both rest by
    // now.
    Updates(*award, 350);
    Tavo::Graphics g(&screen);
    award->Draw(&g);
    std::vector<uint32_t> pixels(screen.GetBits(), screen.GetBits() + 800 * 600);
    EXPECT_TRUE(Writers::WritePng(shots.Join("award_list_screenshot.png"), 800, 600, pixels));
    // Two lines around 284, 76 apart: 208 and 284; their icons 70 pixels square at x 220.
    EXPECT_TRUE(Near(225, 208 + 15, kIcon));
    EXPECT_TRUE(Near(285, 284 + 75, kIcon));
    EXPECT_TRUE(Near(215, 223, kChallenge));
    // Ten pixels above the first point and background again: the icon begins between 5 and 15
    // pixels below its line's y.
    EXPECT_TRUE(Near(225, 208 + 5, kChallenge));
    const TestFont::DrawCall* title = Find(titleFont, "ACHIEVEMENTS");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 58);
    EXPECT_EQ(title->color, (Tavo::Color{220, 220, 220, 255}));
    const TestFont::DrawCall* name = Find(buttonFont, "Sunny Days Earned!");
    ASSERT_NE(name, nullptr);
    // Names are centred on x 450 instead of 400, to the right of the icons.
    EXPECT_EQ(name->x, 450 - buttonFont.StringWidth(name->text) / 2);
    // Sunny Days stands on the second line although it was set first above: the profile keeps
    // flags, not an order of earning.
    EXPECT_EQ(name->y, 284 + 25);
    EXPECT_EQ(name->color, (Tavo::Color{224, 187, 98, 255}));
    ASSERT_NE(Find(buttonFont, "Grounded Earned!"), nullptr);
}

} // namespace
