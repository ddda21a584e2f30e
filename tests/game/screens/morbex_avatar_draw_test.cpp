// Paints avatars into memory with flat pictures and checks where their pieces land, which are
// tinted and which keep their own colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/morbex_items.h"
#include "game/data/resource_globals.h"
#include "game/player/morbex_record.h"
#include "game/screens/morbex_avatar_draw.h"
#include "tests/game/data/resource_globals_guard.h"

namespace
{
// Pixel values hold alpha in the top byte, then red, green and blue. kClear has alpha 0 and so
// leaves what lies under it visible; the other colours are opaque.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kGreen = 0xFF00C000;
constexpr uint32_t kBlue = 0xFF0000C0;
constexpr uint32_t kRed = 0xFFC00000;
// Clear fills the screen with this colour, which no picture in these tests uses, so a pixel that
// still holds it was not painted.
constexpr uint32_t kGround = 0xFF404040;

uint32_t Argb(const Tavo::Color& color)
{
    return color.ToInt();
}

// A test puts flat pictures into the IMAGE globals with Make, paints a record with Draw and probes
// single pixels with Near. What is drawn depends on which of those globals are set, so each
// picture a test expects has to be made before its Draw.
class MorbexAvatarDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.Create(400, 400);
        Clear();
    }

    // Tests that draw more than once call this in between, as otherwise pixels of the earlier
    // drawing could satisfy the next check.
    void Clear()
    {
        for (int i = 0; i < 400 * 400; ++i)
            screen.GetBits()[i] = kGround;
        screen.BitsChanged();
    }

    // The fixture keeps the picture alive in images; the global and the returned pointer merely
    // borrow it. Callers that change pixels through the returned pointer call BitsChanged again
    // afterwards, as is done here after the fill.
    Tavo::MemoryImage* Make(Tavo::MemoryImage*& global, int width, int height, uint32_t argb)
    {
        auto image = std::make_unique<Tavo::MemoryImage>();
        image->Create(width, height);
        for (int i = 0; i < width * height; ++i)
            image->GetBits()[i] = argb;
        image->BitsChanged();
        global = image.get();
        images.push_back(std::move(image));
        return global;
    }

    void Draw(const MorbexRecord& record, int x = 0, int y = 0)
    {
        // A fresh context for each drawing keeps tint or other state from one call out of the
        // next.
        Tavo::Graphics g(&screen);
        DrawMorbexAvatar(&g, x, y, record);
        // Every tinted picture leaves the context untinted.
        EXPECT_FALSE(g.colorizeImages);
    }

    // The pixels lie row by row, 400 to a row, and nothing checks the range: x and y must both
    // stay within 0 to 399.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 400 + x]; }

    ::testing::AssertionResult Near(int x, int y, uint32_t expected)
    {
        const uint32_t actual = Pixel(x, y);
        // Compares one byte at a time, alpha included, and lets each differ by up to 2, which
        // leaves room for rounding in the tinting. Against 0xFF404040 a pixel of 0xFF424040 passes
        // and one of 0xFF434040 fails.
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = int((actual >> shift) & 0xFF);
            const int b = int((expected >> shift) & 0xFF);
            if (std::abs(a - b) > 2)
                return ::testing::AssertionFailure() << std::hex << "pixel (" << std::dec << x << ", " << y << ") is "
                                                     << std::hex << actual << ", expected " << expected;
        }
        return ::testing::AssertionSuccess();
    }

    // The pairs are a word's index and its raw value. They are written after the encoding, so
    // values that are no valid choice reach the drawing unchanged; if a word is listed twice, the
    // later value wins.
    static MorbexRecord Record(std::initializer_list<std::pair<int32_t, int32_t>> words)
    {
        MorbexChoices choices = DefaultMorbexChoices();
        // The blank backdrop is the default; tests that want none move it to the first.
        choices.mItems[MORBEX_CATEGORY_BACKDROPS] = 0;
        MorbexRecord record = EncodeMorbexRecord(choices);
        for (const auto& [word, value] : words)
            record.mFields[word] = value;
        return record;
    }

    // Members are destroyed in reverse order, so this guard outlives the pictures declared below
    // it.
    TestSupport::ScopedResourceGlobals globals;
    std::vector<std::unique_ptr<Tavo::MemoryImage>> images;
    Tavo::MemoryImage screen;
};

TEST_F(MorbexAvatarDrawTest, BlankBackdropIsTintedByItsColourAndWhiteWithout)
{
    // Drawn at (10, 10), the picture covers x 10 to 59 and y 10 to 69, so (30, 30) lies inside it
    // and (5, 5) outside.
    Make(IMAGE_MORBEX_BACKGROUND_BLANK, 50, 60, kWhite);
    Draw(Record({{MORBEX_WORD_BACKDROP_ITEM, 4}, {MORBEX_WORD_BACKDROP_COLOR, -1}}), 10, 10);
    EXPECT_TRUE(Near(30, 30, kWhite));
    EXPECT_TRUE(Near(5, 5, kGround));

    Clear();
    Draw(Record({{MORBEX_WORD_BACKDROP_ITEM, 4}, {MORBEX_WORD_BACKDROP_COLOR, 30}}), 10, 10);
    // On a white picture the tint comes out as the palette colour itself, which is why flat white
    // is used wherever a tint is checked.
    EXPECT_TRUE(Near(30, 30, Argb(MorbexColorOf(30))));

    // The other backdrops ignore the colour.
    Clear();
    Make(IMAGE_MORBEX_BACKGROUND_ROOF, 50, 60, kWhite);
    Draw(Record({{MORBEX_WORD_BACKDROP_ITEM, 3}, {MORBEX_WORD_BACKDROP_COLOR, 30}}), 10, 10);
    EXPECT_TRUE(Near(30, 30, kWhite));
}

TEST_F(MorbexAvatarDrawTest, HeadSitsInTheBlankBackdropsCornerInItsSkinColour)
{
    // The record below does not choose this backdrop, so its black is not expected anywhere. Its
    // size still places the head: 50 - 10 = 40 across and 60 - 10 = 50 down from the avatar's
    // origin.
    Make(IMAGE_MORBEX_BACKGROUND_BLANK, 50, 60, kBlack);
    Make(IMAGE_MORBEX_ZOMBIE_BLANK_SKIN, 10, 10, kWhite);
    // The face is clear but for its top-left pixel.
    Tavo::MemoryImage* face = Make(IMAGE_MORBEX_ZOMBIE_BLANK, 10, 10, kClear);
    face->GetBits()[0] = kBlue;
    face->BitsChanged();

    // Every word -1: the first backdrop (no picture here), skin colour 0, no items.
    MorbexRecord record{};
    for (int32_t& word : record.mFields)
        word = -1;
    Draw(record, 100, 100);
    EXPECT_TRUE(Near(100 + 40, 100 + 50, kBlue));
    // The face is clear here, so the tinted skin drawn beneath it shows through.
    EXPECT_TRUE(Near(100 + 45, 100 + 55, Argb(MorbexColorOf(0))));
    // One pixel to the left of the head, which pins its left edge at 140.
    EXPECT_TRUE(Near(100 + 39, 100 + 55, kGround));

    // Without the blank backdrop the head goes to the avatar's origin.
    Clear();
    IMAGE_MORBEX_BACKGROUND_BLANK = nullptr;
    // The skin palette ends at 11, so 30 is drawn as 11, just as -1 was drawn as 0 above.
    record.mFields[MORBEX_WORD_SKIN_COLOR] = 30;
    Draw(record, 100, 100);
    EXPECT_TRUE(Near(100, 100, kBlue));
    EXPECT_TRUE(Near(105, 105, Argb(MorbexColorOf(11))));
}

TEST_F(MorbexAvatarDrawTest, MaskTakesThePaletteColourUnderTheUntintedItem)
{
    // Eyewear row 0 sits at (28, 73), its mask at (0, 0) from it.
    Tavo::MemoryImage* item = Make(IMAGE_MORBEX_EYEWEAR_1, 4, 4, kClear);
    // One black pixel on an otherwise clear item shows both facts at once: the item is painted
    // over its mask, and the mask's tint does not touch it.
    item->GetBits()[0] = kBlack;
    item->BitsChanged();
    Make(IMAGE_MORBEX_EYEWEAR_1_MASK, 4, 4, kWhite);
    Draw(Record({{MORBEX_WORD_EYEWEAR_ITEM, 0}, {MORBEX_WORD_EYEWEAR_COLOR, 30}}));
    EXPECT_TRUE(Near(28, 73, kBlack));
    // This is pixel (1, 1) of the item, which is clear, so the tinted mask shows.
    EXPECT_TRUE(Near(29, 74, Argb(MorbexColorOf(30))));

    // A colour of -1 paints the mask white.
    Clear();
    Draw(Record({{MORBEX_WORD_EYEWEAR_ITEM, 0}, {MORBEX_WORD_EYEWEAR_COLOR, -1}}));
    EXPECT_TRUE(Near(29, 74, kWhite));

    // Without a mask the item itself is tinted (tidbit row 0 takes the general palette).
    Clear();
    Make(IMAGE_MORBEX_TIDBITS_1, 4, 4, kWhite);
    Draw(Record({{MORBEX_WORD_TIDBIT_ITEM, 0}, {MORBEX_WORD_TIDBIT_COLOR, 41}}));
    EXPECT_TRUE(Near(28 + 1, 63 + 1, Argb(MorbexColorOf(41))));

    // Items that take no colour keep their own whatever the record holds (hair value 2).
    Clear();
    Make(IMAGE_MORBEX_HAIR_3, 4, 4, kWhite);
    Draw(Record({{MORBEX_WORD_HAIR_ITEM, 2}, {MORBEX_WORD_HAIR_COLOR, 12}}));
    EXPECT_TRUE(Near(23 + 1, 30 + 1, kWhite));
}

TEST_F(MorbexAvatarDrawTest, ValuesDrawTheirRowsPictures)
{
    // mImage is the address of the global, so that the loop can fill it and empty it again. mX and
    // mY are the picture's offset from the avatar's origin.
    struct Case
    {
        int32_t mWord;
        int32_t mValue;
        Tavo::MemoryImage** mImage;
        int mX;
        int mY;
    };
    // Values and picture numbers do not run in step: facial hair 16 and 17 share picture 17, and
    // accessory 6 draws picture 8 while 5 draws picture 6.
    const Case cases[] = {
        {MORBEX_WORD_FACIAL_HAIR_ITEM, 16, &IMAGE_MORBEX_FACIALHAIR_17, 43, 110},
        {MORBEX_WORD_FACIAL_HAIR_ITEM, 17, &IMAGE_MORBEX_FACIALHAIR_17, 43, 110},
        {MORBEX_WORD_FACIAL_HAIR_ITEM, 18, &IMAGE_MORBEX_FACIALHAIR_18, 58, 96},
        {MORBEX_WORD_FACIAL_HAIR_ITEM, 24, &IMAGE_MORBEX_FACIALHAIR_24, 38, 108},
        {MORBEX_WORD_ACCESSORY_ITEM, 6, &IMAGE_MORBEX_ACCESSORY_8, 104, 111},
        {MORBEX_WORD_ACCESSORY_ITEM, 5, &IMAGE_MORBEX_ACCESSORY_6, 131, 100},
        {MORBEX_WORD_CLOTHES_ITEM, 0, &IMAGE_MORBEX_CLOTHES_1, 88, 110},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mWord) + " value " + std::to_string(test.mValue));
        Clear();
        Make(*test.mImage, 3, 3, kRed);
        Draw(Record({{test.mWord, test.mValue}}), 5, 7);
        // Checks the middle of the 3 by 3 picture. For facial hair 16 that is (5 + 43 + 1, 7 + 110
        // + 1) = (49, 118).
        EXPECT_TRUE(Near(5 + test.mX + 1, 7 + test.mY + 1, kRed));
        *test.mImage = nullptr;
    }
    // Facial hair 25 is no item: its picture is never drawn.
    Clear();
    // This is the picture of the last valid value, 24, checked at the place where that value would
    // put it.
    Make(IMAGE_MORBEX_FACIALHAIR_24, 3, 3, kRed);
    Draw(Record({{MORBEX_WORD_FACIAL_HAIR_ITEM, 25}}));
    EXPECT_TRUE(Near(38 + 1, 108 + 1, kGround));
}

TEST_F(MorbexAvatarDrawTest, LayersStackByDrawOrderAndAccessory14FollowsEyewear)
{
    // Large pictures that all cover (150, 150): the last layer drawn shows there.
    Make(IMAGE_MORBEX_CLOTHES_1, 200, 200, kBlack);     // layer 0
    Make(IMAGE_MORBEX_HAIR_3, 200, 200, kRed);          // layer 8
    Make(IMAGE_MORBEX_EYEWEAR_13, 200, 200, kBlue);     // layer 10
    Make(IMAGE_MORBEX_ACCESSORY_16, 200, 200, kGreen);  // row 14, layer 10 too
    // Accessory 14 shares layer 10 with the eyewear and has to be painted after it, so green is
    // expected on top.
    const MorbexRecord all = Record({{MORBEX_WORD_CLOTHES_ITEM, 0},
                                     {MORBEX_WORD_HAIR_ITEM, 2},
                                     {MORBEX_WORD_EYEWEAR_ITEM, 12},
                                     {MORBEX_WORD_ACCESSORY_ITEM, 14}});
    Draw(all);
    EXPECT_TRUE(Near(150, 150, kGreen));

    Clear();
    // Each further drawing leaves out the topmost item, and the one below it must appear: blue
    // without the accessory, then red without the eyewear.
    Draw(Record({{MORBEX_WORD_CLOTHES_ITEM, 0}, {MORBEX_WORD_HAIR_ITEM, 2}, {MORBEX_WORD_EYEWEAR_ITEM, 12}}));
    EXPECT_TRUE(Near(150, 150, kBlue));

    Clear();
    Draw(Record({{MORBEX_WORD_CLOTHES_ITEM, 0}, {MORBEX_WORD_HAIR_ITEM, 2}}));
    EXPECT_TRUE(Near(150, 150, kRed));
}

TEST_F(MorbexAvatarDrawTest, MissingPicturesAndWildWordsDrawNothing)
{
    // The largest 32-bit value lies above every table row and palette entry, so using a word as an
    // index without a range check would read far outside the tables.
    MorbexRecord wild{};
    for (int32_t& word : wild.mFields)
        word = 0x7FFFFFFF;
    Draw(wild);
    // These are valid values, but this test makes no pictures, so there is nothing to paint for
    // them.
    Draw(Record({{MORBEX_WORD_HAIR_ITEM, 0}, {MORBEX_WORD_HAT_ITEM, 0}}));
    // Sampling every seventh pixel both ways gives 58 by 58 probes over the whole screen.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 400; x += 7)
            ASSERT_EQ(Pixel(x, y), kGround);
}
} // namespace
