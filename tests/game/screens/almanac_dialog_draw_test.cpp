/*
 * Draws the almanac's plant and zombie pages directly through DrawPlants and DrawZombies and
 * checks the result. Three kinds of target are used: a memory image for pixels, MeshClips for the
 * clip and raise of textured meshes, and a recording image for the list of picture draws. The
 * fixture swaps the global picture, font and style pointers for its own before a test opens the
 * dialog, then puts the style table back in TearDown. Progress and the selected entry decide what
 * a page shows, and both are changed between draws. The fonts outlive a loop pass, so their
 * recorded calls are cleared before the draw that is checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/text/text_style.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/pool_effect.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/text_styles.h"
#include "game/data/zombie_definitions.h"
#include "game/modes/player_progress.h"
#include "game/screens/almanac_dialog.h"
#include "tests/game/screens/almanac_fixture.h"
#include "tests/support/recording_image.h"
#include "tests/support/test_font.h"

namespace
{
using TestSupport::TestFont;

// Opaque colours, alpha in the top byte. Two different ones differ by at least 32 in some channel,
// so with the tolerance of 8 in Near a pixel can match only one of them. A new colour has to keep
// that distance.
constexpr uint32_t kPlantBack = 0xFF102030;
constexpr uint32_t kDayGround = 0xFF20A020;
constexpr uint32_t kNightGround = 0xFF202080;
constexpr uint32_t kPoolGround = 0xFF2080C0;
constexpr uint32_t kNightPoolGround = 0xFF104060;
constexpr uint32_t kRoofGround = 0xFFA04020;
constexpr uint32_t kDayWater = 0xFF40C0F0;
constexpr uint32_t kNightWater = 0xFF304080;

// Notes the clip and the vertical translation of every textured mesh drawn into it.
class MeshClips : public Tavo::Image
{
public:
    struct Mesh
    {
        Tavo::Rect clip;
        float translateY;
        // Lets whole vectors of meshes be compared in one expectation. The float is compared
        // exactly, which works because -145 has an exact float value.
        bool operator==(const Mesh&) const = default;
    };
    // The same size as the memory image the water test draws into, so both passes work within
    // equal screen bounds.
    MeshClips()
    {
        width = 1000;
        height = 700;
    }
    // Paints nothing: the triangles, texture and colour are dropped, and one entry is stored per
    // call, so the length of the list is the number of layers drawn.
    void DrawTrianglesTex(Tavo::Image*, const Tavo::TriVertex (*)[3], int, const Tavo::Rect& clipRect,
                          const Tavo::Color&, int, float, float translateY, bool) override
    {
        meshes.push_back({clipRect, translateY});
    }
    std::vector<Mesh> meshes;
};

// The almanac drawn into images of the test's own: plain pictures of known colours for the page
// backgrounds, grounds and water, the game's style table, and fonts that record what they write.
class AlmanacDrawTest : public TestSupport::AlmanacFixture
{
protected:
    // The base fixture goes first, then the globals the dialog draws with are replaced. A test
    // opens its dialog afterwards and so finds these fonts and pictures in place.
    void SetUp() override
    {
        AlmanacFixture::SetUp();
        gTextFormatTable = gYarvTextStyles;
        gTextFormatCount = kYarvTextStyleCount;
        for (Tavo::_Font** font : {&FONT_FENWABEX12, &FONT_GRIMHALL28, &FONT_GRIMHALL20, &FONT_DERADAVOZIRIDIZ18YELLOW,
                                   &FONT_DERADAVOZIRIDIZ24, &FONT_DERADAVOZIRIDIZ18GREENINSET})
        {
            // The global keeps a raw pointer to the font. When the vector grows it moves the
            // unique_ptrs and not the fonts, so pointers handed out earlier stay valid.
            fonts.push_back(std::make_unique<TestFont>());
            *font = fonts.back().get();
        }
        MakeImage(IMAGE_ALMANAC_PLANTBACK, 800, 600, kPlantBack);
        MakeImage(IMAGE_ALMANAC_ZOMBIEBACK, 800, 600, kPlantBack);
        MakeImage(IMAGE_ALMANAC_GROUNDDAY, 196, 160, kDayGround);
        MakeImage(IMAGE_ALMANAC_GROUNDNIGHT, 196, 160, kNightGround);
        MakeImage(IMAGE_ALMANAC_GROUNDPOOL, 196, 160, kPoolGround);
        MakeImage(IMAGE_ALMANAC_GROUNDNIGHTPOOL, 196, 160, kNightPoolGround);
        MakeImage(IMAGE_ALMANAC_GROUNDROOF, 196, 160, kRoofGround);
        // Shares the roof's colour, so a pixel test cannot tell these two grounds apart.
        MakeImage(IMAGE_ALMANAC_GROUNDICE, 196, 160, kRoofGround);
        // The cards are see-through here, so the water under them shows.
        MakeImage(IMAGE_ALMANAC_PLANTCARD, 300, 500, 0);
        MakeImage(IMAGE_ALMANAC_ZOMBIECARD, 300, 500, 0);
        MakeImage(IMAGE_POOL, 1000, 200, 0xFFFFFFFF);
        // Day and night water differ in colour while both shading pictures below have alpha 0, so
        // a water pixel stays close to its base colour and shows which base was used.
        MakeImage(IMAGE_POOL_BASE, 64, 32, kDayWater);
        MakeImage(IMAGE_POOL_BASE_NIGHT, 64, 32, kNightWater);
        MakeImage(IMAGE_POOL_SHADING, 64, 32, 0);
        MakeImage(IMAGE_POOL_SHADING_NIGHT, 64, 32, 0);
        // This picture is a local that ends with SetUp, while the effect made from it lives on
        // until TearDown.
        Tavo::MemoryImage caustic;
        caustic.Create(256, 256);
        app.mPoolEffect = MakePoolEffect(&app, &caustic);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, so
        // TearDown has to cope with a null effect.
        ASSERT_NE(app.mPoolEffect, nullptr);
        // The starting progress, level 45 with one finished adventure. Tests that depend on other
        // values set their own.
        SetProgress(45, 1);
    }

    // Order matters: the dialog is closed and the delete list processed while the pool effect and
    // portrait cache still exist, and the base fixture is taken down last. Some tests have already
    // closed their dialog, so the first call may find none open.
    void TearDown() override
    {
        app.KillDialogById(DIALOG_ALMANAC);
        app.ProcessSafeDeleteList();
        app.mPoolEffect.reset();
        app.mReanimImageCache.reset();
        gTextFormatTable = previousTable;
        gTextFormatCount = previousCount;
        AlmanacFixture::TearDown();
    }

    // The colours of a pixel and a picture agree within what filtering and blending change.
    static bool Near(uint32_t pixel, uint32_t colour)
    {
        // Blue, green and red are compared and alpha is left out. For example 0xFF104060 against
        // 0xFF304080 differs by 32 in red and gives false. An untouched pixel of 0 is not near the
        // page background either, since its red is 16 away.
        for (int shift : {0, 8, 16})
        {
            const int a = int((pixel >> shift) & 0xFF);
            const int b = int((colour >> shift) & 0xFF);
            if (a - b > 8 || b - a > 8)
                return false;
        }
        return true;
    }

    // Rows lie one after another without padding: in a picture 1000 wide, (872, 250) is index
    // 250872. Nothing checks the range, so the caller must stay inside the picture.
    static uint32_t Pixel(Tavo::MemoryImage& image, int x, int y)
    {
        return image.GetBits()[size_t(y) * size_t(image.width) + size_t(x)];
    }

    // The cast holds because SetUp points this global at a TestFont. It would be wrong before
    // SetUp has run.
    TestFont& CardFont() { return static_cast<TestFont&>(*FONT_FENWABEX12); }

    // The texts the card font wrote, in order, and the colour and line of each.
    std::vector<TestFont::DrawCall> CardTexts() { return CardFont().calls; }

    // Owns the fonts the globals point to, so it must outlive the last draw of a test.
    std::vector<std::unique_ptr<TestFont>> fonts;
    // These initialisers run when the fixture is constructed, before SetUp overwrites the globals,
    // so they hold the values TearDown restores.
    TextStyle* previousTable = gTextFormatTable;
    int previousCount = gTextFormatCount;
};

// Draws the page twice for each seed, first into pixels to see which colours end up where, then
// into MeshClips to see how the water layers were issued.
TEST_F(AlmanacDrawTest, PlantsStandOnTheirGroundAndWaterPlantsOnPoolWaterClippedToItsBand)
{
    struct Case
    {
        int32_t seed;
        uint32_t ground;
        // In the water band, left of the band, and above the water's top edge.
        uint32_t water;
    };
    // Two equal colours in a row mean that no water is expected. LILY_PAD + 1 is the dry neighbour
    // of a water plant, so a check that took in one seed too many would show here.
    const Case cases[] = {
        {SEA_SHROOM, kNightPoolGround, kNightWater}, {LILY_PAD, kPoolGround, kDayWater},
        {TANGLE_KELP, kPoolGround, kDayWater},       {CATTAIL, kPoolGround, kDayWater},
        {FLOWER_POT, kRoofGround, kRoofGround},      {PEASHOOTER, kDayGround, kDayGround},
        {PUFF_SHROOM, kNightGround, kNightGround},   {DOOM_SHROOM, kNightGround, kNightGround},
        {PLANTERN, kNightGround, kNightGround},      {GLOOM_SHROOM, kNightGround, kNightGround},
        {MAGNET_SHROOM, kNightGround, kNightGround}, {LILY_PAD + 1, kDayGround, kDayGround},
    };
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        // Written straight to the field, so no click or page switch comes in between: the next
        // draw has to pick up the new choice by itself.
        almanac.mSelectedSeed = c.seed;
        // Wider than the screen, so the band's own right edge shows.
        Tavo::MemoryImage screen;
        // The band covers x from 475 up to but not including 475 + 397 = 872, which lies beyond an
        // 800 pixel screen.
        screen.Create(1000, 700);
        Tavo::Graphics g(&screen);
        almanac.DrawPlants(&g);
        const bool water = c.water != c.ground;
        EXPECT_TRUE(Near(Pixel(screen, 700, 250), c.water)) << std::hex << Pixel(screen, 700, 250);
        EXPECT_TRUE(Near(Pixel(screen, 600, 120), c.ground)) << "the water starts 145 pixels above the board's pool";
        EXPECT_TRUE(Near(Pixel(screen, 474, 250), kPlantBack)) << "the band starts at 475";
        // The first column of the band. Without water the page background still shows here,
        // because the ground picture does not reach this far left.
        EXPECT_EQ(!Near(Pixel(screen, 475, 250), kPlantBack), water);
        // The background is 800 wide, so at x = 870 a pixel has alpha only if water was drawn over
        // it.
        EXPECT_EQ(Pixel(screen, 870, 250) >> 24 != 0, water);
        // The first column past the band stays untouched in every case, with water or without.
        EXPECT_EQ(Pixel(screen, 872, 250), 0u);

        // Every water layer goes to the screen clipped to the band, 397 pixels wide, and raised.
        MeshClips meshes;
        Tavo::Graphics recorded(&meshes);
        almanac.DrawPlants(&recorded);
        // Three equal entries for a water plant and an empty list for the others, so the
        // comparison checks the number of layers as well as their clip and raise.
        const std::vector<MeshClips::Mesh> expected(water ? 3 : 0, MeshClips::Mesh{{475, 0, 397, 500}, -145.0f});
        EXPECT_EQ(meshes.meshes, expected);
    }
}

TEST_F(AlmanacDrawTest, ThePlantCardShowsCostAndRechargeButTheImitatersHasNeither)
{
    app.SetString("COST", "Cost");
    app.SetString("WAIT_TIME", "Recharge");
    app.SetString("WAIT_TIME_SHORT", "fast");
    app.SetString("WAIT_TIME_LONG", "slow");
    app.SetString("WAIT_TIME_VERY_LONG", "very slow");
    app.SetString("PEASHOOTER_DESCRIPTION", "Shoots peas");
    // Purchases are indexed from the first upgrade seed, hence the subtraction. It makes the
    // player own the imitater.
    profile->mPurchases[IMITATER - kFirstUpgradeSeedType] = 1;
    struct Case
    {
        int32_t seed;
        std::vector<std::string> texts;
    };
    // A description without a string comes out as "<Missing KEY>", which wraps and so reaches the
    // font as two calls. The label and its value are separate calls too, and the cost keeps its
    // leading space.
    const Case cases[] = {
        {PEASHOOTER, {"Shoots peas", "Cost:", " 100", "Recharge:", "fast"}},
        {CHERRY_BOMB, {"<Missing", "CHERRY_BOMB_DESCRIPTION>", "Cost:", " 150", "Recharge:", "very slow"}},
        {IMITATER, {"<Missing", "IMITATER_DESCRIPTION>"}},
    };
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_PLANTS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        almanac.mSelectedSeed = c.seed;
        CardFont().calls.clear();
        Tavo::MemoryImage screen;
        screen.Create(800, 600);
        Tavo::Graphics g(&screen);
        almanac.DrawPlants(&g);
        std::vector<std::string> texts;
        for (const TestFont::DrawCall& call : CardFont().calls)
            texts.push_back(call.text);
        EXPECT_EQ(texts, c.texts);
    }
}

// Draws one description with a METAL run in the middle at four stages of progress, and compares
// the run's alpha, the position of the line below it, and the style row after the draw.
TEST_F(AlmanacDrawTest, MetalTextShowsOnceMoreThan31PlantsAreUnlockedAndTheTableIsPutBackAfter)
{
    app.SetString("ZOMBIE_DESCRIPTION", "Top{METAL}Metal\n{KEYWORD}Below");
    // Levels whose unlocked plant counts lie on either side of the line.
    int32_t level31 = 0;
    int32_t level32 = 0;
    // Searches for the levels instead of fixing them, so the cases follow the unlock table. The
    // first level with each count is kept, and 0 means none was found, which the assertions below
    // reject.
    for (int32_t level = 1; level <= 50; ++level)
    {
        const int32_t count = UnlockedSeedCountForLevel(level);
        if (count == 31 && level31 == 0)
            level31 = level;
        if (count == 32 && level32 == 0)
            level32 = level;
    }
    ASSERT_NE(level31, 0);
    ASSERT_NE(level32, 0);
    struct Case
    {
        int32_t level;
        int32_t finished;
        int alpha;
        // How far the line below the metal text is moved, in pixels, with negative values going
        // up.
        int belowShift;
    };
    const Case cases[] = {
        {level31, 0, 0, -17}, {level32, 0, 255, 0}, {level31, 1, 255, 0}, {51, 0, 255, 0},
    };
    // A row state the page must not leave behind.
    TextStyle& metal = gYarvTextStyles[6];
    ASSERT_STREQ(metal.mName, "METAL");
    // Neither 99 nor 3 is a value expected from the drawing itself, which uses alpha 0 or 255. If
    // the page failed to restore the row, the checks after the draw would see it.
    metal.mColor.alpha = 99;
    metal.mLineSpacingOffset = 3;
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    std::vector<int> gaps;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " finished " << c.finished);
        SetProgress(c.level, c.finished);
        CardFont().calls.clear();
        Tavo::MemoryImage screen;
        screen.Create(800, 600);
        Tavo::Graphics g(&screen);
        almanac.DrawZombies(&g);
        const std::vector<TestFont::DrawCall> calls = CardTexts();
        // The three runs Top, Metal and Below arrive as one call each. The assertion guards the
        // indexing that follows.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[1].text, "Metal");
        EXPECT_EQ(calls[1].color.alpha, c.alpha);
        EXPECT_EQ(calls[0].color.alpha, 255);
        // Takes the expected shift out again. If the plain distance is G, the hidden case draws at
        // G - 17, and subtracting -17 gives G, so the stored gaps must agree.
        gaps.push_back(calls[2].y - calls[0].y - c.belowShift);
        EXPECT_EQ(metal.mColor.alpha, 99);
        EXPECT_EQ(metal.mLineSpacingOffset, 3);
    }
    // The line below a hidden metal line moves up by 17 pixels; every gap is the same without it.
    for (int gap : gaps)
        EXPECT_EQ(gap, gaps.front());
    // TearDown restores the table pointer and not what is in the rows, so this row is reset here
    // for the tests that follow.
    metal.mColor.alpha = 255;
    metal.mLineSpacingOffset = 0;
}

// Works in two parts with one dialog: at level 30 it counts blank cards and the glow, then with
// two finished adventures it checks where the portraits land.
TEST_F(AlmanacDrawTest, ZombieGridShowsMetKindsInWindowsWithTheirPortraitsAndBlankCardsForTheRest)
{
    MakeImage(IMAGE_ALMANAC_ZOMBIEWINDOW, 76, 76, 0xFF808080);
    MakeImage(IMAGE_ALMANAC_ZOMBIEWINDOW2, 76, 76, 0x40808080);
    MakeImage(IMAGE_ALMANAC_ZOMBIEBLANK, 76, 76, 0xFF404040);
    app.mReanimImageCache = std::make_unique<ReanimImageCache>();
    struct Case
    {
        int32_t type;
        int dx;
        int dy;
    };
    // Each kind's picture moves inside its window so the face shows.
    const Case cases[] = {
        {ZOMBIE, 0, 0},          {FLAG_ZOMBIE, 2, 10},          {CONEHEAD_ZOMBIE, 0, 12},
        {POLE_VAULTING_ZOMBIE, 2, -3}, {BUCKETHEAD_ZOMBIE, 0, 9}, {NEWSPAPER_ZOMBIE, 0, 0},
        {FOOTBALL_ZOMBIE, -15, -1}, {DANCING_ZOMBIE, 0, 15},    {BACKUP_DANCER, -4, 20},
        {SNORKEL_ZOMBIE, -10, 0}, {ZOMBONI, 0, 3},              {ZOMBIE_BOBSLED_TEAM, 0, -8},
        {DOLPHIN_RIDER_ZOMBIE, -2, -10}, {POGO_ZOMBIE, 0, -3},  {ZOMBIE_YETI, 0, 4},
        {BUNGEE_ZOMBIE, -4, 3},   {LADDER_ZOMBIE, 0, -3},       {CATAPULT_ZOMBIE, -24, -1},
        {GARGANTUAR, 15, 17},     {IMP, -8, -7},                {BOSS, 0, 0},
    };
    SetProgress(30, 0);
    AlmanacDialog& almanac = Open();
    almanac.SetPage(ALMANAC_PAGE_ZOMBIES);
    // The pointer on the first card: it glows.
    Point(30, 100);
    TestSupport::RecordingImage screen(800, 600);
    Tavo::Graphics g(&screen);
    almanac.DrawZombies(&g);

    int blanks = 0;
    int glows = 0;
    for (const TestSupport::RecordingImage::Call& call : screen.calls)
    {
        // A blank picture stands for a closed card, while a window drawn additively is the
        // highlight under the pointer.
        blanks += call.source == IMAGE_ALMANAC_ZOMBIEBLANK ? 1 : 0;
        glows += call.source == IMAGE_ALMANAC_ZOMBIEWINDOW && call.drawMode == Tavo::DRAWMODE_ADDITIVE ? 1 : 0;
    }
    int shown = 0;
    for (int32_t type = 0; type < AlmanacDialog::kNumAlmanacZombies; ++type)
        shown += almanac.ZombieIsShown(type) ? 1 : 0;
    // The expected number comes from ZombieIsShown, so drawing and card rule are held to the same
    // answer.
    EXPECT_EQ(blanks, AlmanacDialog::kNumAlmanacZombies - shown);
    EXPECT_EQ(glows, 1);

    // Opens the cards of the kinds listed above. The dialog stays open, so the drawing must read
    // progress anew.
    SetProgress(1, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The pole vaulter's portrait is kept in the cache under a key of its own instead of its
        // zombie type.
        const int32_t picture = c.type == POLE_VAULTING_ZOMBIE ? kCachedZombieVaulterIdle : c.type;
        Tavo::MemoryImage* image = app.mReanimImageCache->GetZombieImage(picture);
        ASSERT_NE(image, nullptr);
        TestSupport::RecordingImage page(800, 600);
        Tavo::Graphics pageGraphics(&page);
        almanac.DrawZombies(&pageGraphics);
        const TestSupport::RecordingImage::Call* portrait = nullptr;
        // Portraits are recognised by picture pointer, so the cache must hand the page the same
        // image it handed the test. If several draws match, the last one counts.
        for (const TestSupport::RecordingImage::Call& call : page.calls)
        {
            if (call.source == image)
                portrait = &call;
        }
        ASSERT_NE(portrait, nullptr);
        const Tavo::Rect card = AlmanacDialog::ZombieCardRect(c.type);
        // Half size, its corner at the card's corner moved by (1, -6) and the kind's offset.
        const float left = portrait->matrix.m[0][2] - float(image->width) * 0.25f;
        // The matrix translation is the centre of the picture. At half size, half the drawn height
        // is a quarter of the full one: a picture 200 high is drawn 100 high, and its top lies 50
        // above the centre.
        const float top = portrait->matrix.m[1][2] - float(image->height) * 0.25f;
        EXPECT_FLOAT_EQ(portrait->matrix.m[0][0], 0.5f);
        // For the flag zombie, whose card is at (107, 86) and offset is (2, 10), the corner is at
        // x = 107 + 1 + 2 = 110 and y = 86 - 6 + 10 = 90.
        EXPECT_FLOAT_EQ(left, float(card.x + 1 + c.dx));
        EXPECT_FLOAT_EQ(top, float(card.y - 6 + c.dy));
        // Two pixels are kept free on each side of the 76 pixel card, which leaves 72 and keeps
        // large portraits inside the window frame.
        EXPECT_EQ(portrait->clipRect, (Tavo::Rect{card.x + 2, card.y + 2, 72, 72}));
    }
}

TEST_F(AlmanacDrawTest, TheYetiIsADarkNamelessSilhouetteUntilItCanBeKnown)
{
    app.mReanimImageCache = std::make_unique<ReanimImageCache>();
    app.SetString("ZOMBIE_YETI", "Yeti");
    app.SetString("ZOMBIE_YETI_DESCRIPTION", "Tall and white");
    app.SetString("NOT_ENCOUNTERED_YET", "Not met");
    struct Case
    {
        int32_t level;
        int32_t finished;
        bool card;
        bool silhouette;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {30, 0, false, false, "Yeti", "Not met"},   {41, 0, true, true, "???", "Not met"},
        {30, 1, true, true, "???", "Not met"},      {40, 1, true, false, "Yeti", "Tall and white"},
        {1, 2, true, false, "Yeti", "Tall and white"},
    };
    TestFont& nameFont = static_cast<TestFont&>(*FONT_DERADAVOZIRIDIZ18GREENINSET);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " finished " << c.finished);
        SetProgress(c.level, c.finished);
        AlmanacDialog& almanac = Open(ZOMBIE_YETI);
        EXPECT_EQ(almanac.ZombieIsShown(ZOMBIE_YETI), c.card);
        EXPECT_EQ(almanac.YetiHidden(), c.silhouette);
        nameFont.calls.clear();
        CardFont().calls.clear();
        TestSupport::RecordingImage page(800, 600);
        Tavo::Graphics g(&page);
        almanac.DrawZombies(&g);
        ASSERT_EQ(nameFont.calls.size(), 1u);
        EXPECT_EQ(nameFont.calls[0].text, c.name);
        ASSERT_FALSE(CardFont().calls.empty());
        // The description may be wrapped, so the first two calls are joined with a space before
        // comparing. The assertion above guards the first index.
        EXPECT_EQ(CardFont().calls[0].text + (CardFont().calls.size() > 1 ? " " + CardFont().calls[1].text : ""),
                  c.text);
        Tavo::MemoryImage* picture = app.mReanimImageCache->GetZombieImage(ZOMBIE_YETI);
        int dark = 0;
        int plain = 0;
        for (const TestSupport::RecordingImage::Call& call : page.calls)
        {
            if (call.source != picture)
                continue;
            // A silhouette is the portrait tinted black at alpha 40, and a known Yeti is the same
            // portrait drawn untinted in white.
            dark += call.color == Tavo::Color{0, 0, 0, 40} ? 1 : 0;
            plain += call.color == Tavo::kColorWhite ? 1 : 0;
        }
        // However many pieces the picture is drawn in, all are dark or none is.
        EXPECT_EQ(dark > 0, c.card && c.silhouette);
        EXPECT_EQ(plain > 0, c.card && !c.silhouette);
        EXPECT_FALSE(dark > 0 && plain > 0);
        // Closed inside the loop so that the next case opens a fresh dialog with its own progress.
        app.KillDialogById(DIALOG_ALMANAC);
        app.ProcessSafeDeleteList();
    }
}

// Uses the ground shadow as the sign that the big view drew its zombie, and the clip of that
// shadow as the frame's bounds.
TEST_F(AlmanacDrawTest, TheBigViewShowsTheSelectedZombieInItsFrameEvenWhenItsCardIsBlank)
{
    MakeImage(IMAGE_PLANTSHADOW, 40, 20, 0x80000000);
    MakeImage(IMAGE_ALMANAC_ZOMBIEBLANK, 76, 76, 0xFF404040);
    struct Case
    {
        int32_t level;
        int32_t finished;
        int32_t type;
        // False for the kinds that cast no shadow here, and for the Yeti while it is a silhouette.
        bool shadow;
        bool blankCard;
    };
    const Case cases[] = {
        {5, 0, BALLOON_ZOMBIE, true, true},
        {5, 0, ZOMBIE, true, false},
        {1, 2, ZOMBONI, false, false},
        {1, 2, BUNGEE_ZOMBIE, false, false},
        {1, 2, CATAPULT_ZOMBIE, false, false},
        {1, 2, BOSS, false, false},
        {1, 2, GARGANTUAR, true, false},
        // The Yeti as a silhouette has no big view at all.
        {41, 0, ZOMBIE_YETI, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        SetProgress(c.level, c.finished);
        AlmanacDialog& almanac = Open(c.type);
        TestSupport::RecordingImage page(800, 600);
        Tavo::Graphics g(&page);
        almanac.DrawZombies(&g);
        int shadows = 0;
        int blanks = 0;
        const Tavo::Rect card = AlmanacDialog::ZombieCardRect(c.type);
        for (const TestSupport::RecordingImage::Call& call : page.calls)
        {
            if (call.source == IMAGE_PLANTSHADOW)
            {
                ++shadows;
                // The frame starts 42 left of and 51 above the display zombie's position (559,
                // 175), which gives a clip at (517, 124).
                EXPECT_EQ(call.clipRect, (Tavo::Rect{559 - 42, 175 - 51, 197, 187}));
            }
            // Other closed cards use the same blank picture, so the position is compared too, to
            // count just the selected kind's card.
            if (call.source == IMAGE_ALMANAC_ZOMBIEBLANK && call.rect.x == card.x && call.rect.y == card.y)
                ++blanks;
        }
        EXPECT_EQ(shadows > 0, c.shadow);
        EXPECT_EQ(blanks, c.blankCard ? 1 : 0);
        app.KillDialogById(DIALOG_ALMANAC);
        app.ProcessSafeDeleteList();
    }
}

} // namespace
