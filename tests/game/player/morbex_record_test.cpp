/*
 * Checks how a character's look is turned into a record of plain words and back, and the item and
 * colour tables behind it. Encoding places the item and colour choices of each category into fixed
 * words; decoding brings bad words into range, so what it returns can be used with the tables. The
 * table tests then follow a value on its way: from value to row, from row to offsets and draw
 * order, and from value to the palette it takes its colour from. The value -1 stands for none
 * throughout, and facial hair needs special care because its values and rows do not match one to
 * one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/morbex_items.h"
#include "game/player/morbex_record.h"

namespace
{
// Gives a record with the same number in each word, for inputs that no encoding of choices would
// produce.
MorbexRecord AllWords(int32_t value)
{
    MorbexRecord record{};
    for (int32_t& word : record.mFields)
        word = value;
    return record;
}

// One damaged word and the choice it should decode to. mWord is an index into the record, while
// mCategory is an index into the decoded choices; mColor tells whether to look among the colours
// or the items.
struct DecodeCase
{
    const char* mName;
    int32_t mWord;
    int32_t mValue;
    int32_t mCategory;
    bool mColor;
    int32_t mExpected;
};

// The repair depends on the kind of word. Skin colour and backdrop have no "none", so they clamp
// to 0 to 11 and 0 to 4. Other colours become 47 when too high and -1 when negative. Other items
// become -1 on either side, so hair 16 is dropped and not turned into hair 15.
TEST(MorbexRecord, DecodeMendsEveryWordOutOfRange)
{
    // clang-format off
    const DecodeCase cases[] = {
        {"skin 30 clamps to the last skin colour", MORBEX_WORD_SKIN_COLOR, 30, MORBEX_CATEGORY_SKIN, true, 11},
        {"negative skin gives the first", MORBEX_WORD_SKIN_COLOR, -5, MORBEX_CATEGORY_SKIN, true, 0},
        {"colour 60 reads as white", MORBEX_WORD_HAIR_COLOR, 60, MORBEX_CATEGORY_HAIR, true, 47},
        {"colour -7 is none", MORBEX_WORD_HAT_COLOR, -7, MORBEX_CATEGORY_HATS, true, -1},
        {"colour 47 stays", MORBEX_WORD_EYEWEAR_COLOR, 47, MORBEX_CATEGORY_EYEWEAR, true, 47},
        {"hair 15 is the last hair", MORBEX_WORD_HAIR_ITEM, 15, MORBEX_CATEGORY_HAIR, false, 15},
        {"hair 16 is past the hair", MORBEX_WORD_HAIR_ITEM, 16, MORBEX_CATEGORY_HAIR, false, -1},
        {"facial hair 16 kept", MORBEX_WORD_FACIAL_HAIR_ITEM, 16, MORBEX_CATEGORY_FACIAL_HAIR, false, 16},
        {"facial hair 17 kept (it reads row 16)", MORBEX_WORD_FACIAL_HAIR_ITEM, 17, MORBEX_CATEGORY_FACIAL_HAIR, false, 17},
        {"facial hair 24 is the last value", MORBEX_WORD_FACIAL_HAIR_ITEM, 24, MORBEX_CATEGORY_FACIAL_HAIR, false, 24},
        {"facial hair 25 is none", MORBEX_WORD_FACIAL_HAIR_ITEM, 25, MORBEX_CATEGORY_FACIAL_HAIR, false, -1},
        {"accessory 14 kept", MORBEX_WORD_ACCESSORY_ITEM, 14, MORBEX_CATEGORY_ACCESSORY, false, 14},
        {"accessory 15 is none", MORBEX_WORD_ACCESSORY_ITEM, 15, MORBEX_CATEGORY_ACCESSORY, false, -1},
        {"clothes -3 is none", MORBEX_WORD_CLOTHES_ITEM, -3, MORBEX_CATEGORY_CLOTHES, false, -1},
        {"a huge word is none", MORBEX_WORD_TIDBIT_ITEM, 2147483647, MORBEX_CATEGORY_TIDBITS, false, -1},
        {"backdrop 9 clamps to the blank", MORBEX_WORD_BACKDROP_ITEM, 9, MORBEX_CATEGORY_BACKDROPS, false, 4},
        {"backdrop -1 clamps to the first", MORBEX_WORD_BACKDROP_ITEM, -1, MORBEX_CATEGORY_BACKDROPS, false, 0},
    };
    // clang-format on
    for (const DecodeCase& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Starts from a valid record and damages one word, so the result can be traced to that
        // word alone.
        MorbexRecord record = EncodeMorbexRecord(DefaultMorbexChoices());
        record.mFields[test.mWord] = test.mValue;
        const MorbexChoices choices = DecodeMorbexRecord(record);
        // Binding one reference to either array works because both have the same type.
        const auto& values = test.mColor ? choices.mColors : choices.mItems;
        EXPECT_EQ(values[size_t(test.mCategory)], test.mExpected);
    }
}

TEST(MorbexRecord, AllMinusOneDecodesToFirstBackdropSkinZeroAndNoItems)
{
    const MorbexChoices choices = DecodeMorbexRecord(AllWords(-1));
    EXPECT_EQ(choices.mItems[MORBEX_CATEGORY_SKIN], 0);
    EXPECT_EQ(choices.mColors[MORBEX_CATEGORY_SKIN], 0);
    EXPECT_EQ(choices.mItems[MORBEX_CATEGORY_BACKDROPS], 0);
    EXPECT_EQ(choices.mColors[MORBEX_CATEGORY_BACKDROPS], -1);
    // Relies on the category order: the span from hair to hats must not include skin or backdrops,
    // since both decode to item 0 and not to -1.
    for (int32_t category = MORBEX_CATEGORY_HAIR; category <= MORBEX_CATEGORY_HATS; ++category)
    {
        EXPECT_EQ(choices.mItems[size_t(category)], -1) << category;
        EXPECT_EQ(choices.mColors[size_t(category)], -1) << category;
    }
}

// Fixes the position of each word, which stored records depend on. The values set here all differ,
// so two swapped words would show up. They are also within range, because decoding would otherwise
// change them and the comparison with the original choices would fail.
TEST(MorbexRecord, EncodeWritesTheWordTableAndDecodeReadsItBack)
{
    MorbexChoices choices = DefaultMorbexChoices();
    choices.mColors[MORBEX_CATEGORY_SKIN] = 7;
    choices.mItems[MORBEX_CATEGORY_HAIR] = 3;
    choices.mColors[MORBEX_CATEGORY_HAIR] = 20;
    choices.mItems[MORBEX_CATEGORY_FACIAL_HAIR] = 18;
    choices.mColors[MORBEX_CATEGORY_FACIAL_HAIR] = 12;
    choices.mItems[MORBEX_CATEGORY_TIDBITS] = 1;
    choices.mColors[MORBEX_CATEGORY_TIDBITS] = 31;
    choices.mItems[MORBEX_CATEGORY_EYEWEAR] = 5;
    choices.mColors[MORBEX_CATEGORY_EYEWEAR] = 40;
    choices.mItems[MORBEX_CATEGORY_CLOTHES] = 11;
    choices.mItems[MORBEX_CATEGORY_ACCESSORY] = 9;
    choices.mColors[MORBEX_CATEGORY_ACCESSORY] = 33;
    choices.mItems[MORBEX_CATEGORY_HATS] = 13;
    choices.mColors[MORBEX_CATEGORY_HATS] = 44;
    choices.mItems[MORBEX_CATEGORY_BACKDROPS] = 2;

    const MorbexRecord record = EncodeMorbexRecord(choices);
    const std::vector<int32_t> words(std::begin(record.mFields), std::end(record.mFields));
    // The words come in pairs of item and colour: skin, clothes, tidbits, accessory, facial hair,
    // hair, eyewear, hat, backdrop. This is not the order of the categories. The clothes colour -1
    // and the backdrop colour 47 are not set above and come from the defaults.
    EXPECT_EQ(words, (std::vector<int32_t>{-1, 7, 11, -1, 1, 31, 9, 33, 18, 12, 3, 20, 5, 40, 13, 44, 2, 47}));
    EXPECT_EQ(DecodeMorbexRecord(record), choices);
}

// Skin colour 40 is written as 11, but 99 for the clothes goes out unchanged. A written record can
// therefore hold colours out of range, and it is decoding that corrects them.
TEST(MorbexRecord, EncodeClampsOnlyTheSkinColour)
{
    MorbexChoices choices = DefaultMorbexChoices();
    choices.mColors[MORBEX_CATEGORY_SKIN] = 40;
    choices.mColors[MORBEX_CATEGORY_CLOTHES] = 99;
    const MorbexRecord record = EncodeMorbexRecord(choices);
    EXPECT_EQ(record.mFields[MORBEX_WORD_SKIN_COLOR], 11);
    EXPECT_EQ(record.mFields[MORBEX_WORD_CLOTHES_COLOR], 99);
}

// Facial hair has 25 values for 24 rows. Values up to 16 are their own row, 17 shares row 16, and
// from 18 on the row is the value less one, so 24 reads row 23. Using the value directly as a row
// would go past the end at 24. Skin has no rows, and a category outside the list gives -1 as well.
TEST(MorbexItems, ValuesSelectRowsWithSeventeenLeftOutForFacialHair)
{
    struct Case
    {
        int32_t mCategory;
        int32_t mValue;
        int32_t mRow;
    };
    // clang-format off
    const Case cases[] = {
        {MORBEX_CATEGORY_FACIAL_HAIR, 0, 0}, {MORBEX_CATEGORY_FACIAL_HAIR, 16, 16}, {MORBEX_CATEGORY_FACIAL_HAIR, 17, 16},
        {MORBEX_CATEGORY_FACIAL_HAIR, 18, 17}, {MORBEX_CATEGORY_FACIAL_HAIR, 24, 23}, {MORBEX_CATEGORY_FACIAL_HAIR, 25, -1},
        {MORBEX_CATEGORY_HAIR, 15, 15}, {MORBEX_CATEGORY_HAIR, 16, -1}, {MORBEX_CATEGORY_HAIR, -1, -1},
        {MORBEX_CATEGORY_SKIN, 0, -1}, {MORBEX_CATEGORY_BACKDROPS, 4, 4}, {9, 0, -1}, {-1, 0, -1},
    };
    // clang-format on
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mCategory) + " value " + std::to_string(test.mValue));
        EXPECT_EQ(MorbexValueToRow(test.mCategory, test.mValue), test.mRow);
    }
}

// Facial hair 18 and 24 are included because they pass through the shifted rows, where an error of
// one would return a neighbour's offsets.
TEST(MorbexItems, ItemRowsGiveTheirOffsetsAndLayers)
{
    struct Case
    {
        int32_t mCategory;
        int32_t mValue;
        MorbexItemDef mDef;
    };
    const Case cases[] = {
        {MORBEX_CATEGORY_HAIR, 0, {23, 0, 8, 1, 8}},
        {MORBEX_CATEGORY_FACIAL_HAIR, 18, {58, 96, 1, 3, 6}},
        {MORBEX_CATEGORY_FACIAL_HAIR, 24, {38, 108, 4, 2, 6}},
        {MORBEX_CATEGORY_TIDBITS, 13, {113, 115, 0, 0, 2}},
        {MORBEX_CATEGORY_EYEWEAR, 4, {30, 75, -1, -1, 10}},
        {MORBEX_CATEGORY_CLOTHES, 11, {79, 112, 0, 0, 0}},
        {MORBEX_CATEGORY_ACCESSORY, 13, {133, 70, 0, 0, 4}},
        {MORBEX_CATEGORY_ACCESSORY, 14, {13, 40, 0, 0, 10}},
        {MORBEX_CATEGORY_HATS, 6, {53, 17, 0, 15, 12}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mCategory) + " value " + std::to_string(test.mValue));
        const MorbexItemDef* def = GetMorbexItemDef(test.mCategory, test.mValue);
        // Ends the whole test on null, since the lines below read through the pointer.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->mOffsetX, test.mDef.mOffsetX);
        EXPECT_EQ(def->mOffsetY, test.mDef.mOffsetY);
        EXPECT_EQ(def->mMaskOffsetX, test.mDef.mMaskOffsetX);
        EXPECT_EQ(def->mMaskOffsetY, test.mDef.mMaskOffsetY);
        EXPECT_EQ(def->mDrawOrder, test.mDef.mDrawOrder);
    }
    EXPECT_EQ(GetMorbexItemDef(MORBEX_CATEGORY_SKIN, 0), nullptr);
    // Backdrop values do have rows, as the test above expects row 4 for value 4, but they have no
    // item definition. Callers need the null check even for a valid backdrop.
    EXPECT_EQ(GetMorbexItemDef(MORBEX_CATEGORY_BACKDROPS, 0), nullptr);
    EXPECT_EQ(GetMorbexItemDef(MORBEX_CATEGORY_HATS, 14), nullptr);
    EXPECT_EQ(GetMorbexItemDef(MORBEX_CATEGORY_FACIAL_HAIR, 25), nullptr);
}

// Whether an item can be coloured is decided for each value and not only by category: hair takes
// the hair palette except for value 2, and hats take the general one except for value 12. Each
// value is looked up in both lists, and one found in neither must give no colour.
TEST(MorbexItems, ColourKindsByCategoryAndValue)
{
    struct Case
    {
        int32_t mCategory;
        std::vector<int32_t> mGeneral;
        std::vector<int32_t> mHair;
    };
    // For each category the values (0 .. bound - 1) taking the general and the hair palette; all
    // others take none.
    const Case cases[] = {
        {MORBEX_CATEGORY_HAIR, {}, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {MORBEX_CATEGORY_FACIAL_HAIR, {}, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {MORBEX_CATEGORY_TIDBITS, {0, 1, 2, 9, 10, 11}, {}},
        {MORBEX_CATEGORY_EYEWEAR, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}},
        {MORBEX_CATEGORY_CLOTHES, {}, {}},
        {MORBEX_CATEGORY_ACCESSORY, {7, 9, 11, 12}, {}},
        {MORBEX_CATEGORY_HATS, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}, {}},
        {MORBEX_CATEGORY_BACKDROPS, {4}, {}},
    };
    for (const Case& test : cases)
    {
        // Tries at least the values 0 to 4, even where a category's bound is lower, so small
        // categories are also asked about values past their end.
        for (int32_t value = 0; value < std::max(MorbexValueBound(test.mCategory), 5); ++value)
        {
            SCOPED_TRACE(std::to_string(test.mCategory) + " value " + std::to_string(value));
            const bool general = std::find(test.mGeneral.begin(), test.mGeneral.end(), value) != test.mGeneral.end();
            const bool hair = std::find(test.mHair.begin(), test.mHair.end(), value) != test.mHair.end();
            const MorbexColorKind expected = general ? MORBEX_COLOR_GENERAL : hair ? MORBEX_COLOR_HAIR : MORBEX_COLOR_NONE;
            EXPECT_EQ(GetMorbexColorKind(test.mCategory, value), expected);
        }
    }
    // Skin is left out of the table because it has a colour kind of its own. The unknown category
    // 9 has to give none.
    EXPECT_EQ(GetMorbexColorKind(MORBEX_CATEGORY_SKIN, 0), MORBEX_COLOR_SKIN);
    EXPECT_EQ(GetMorbexColorKind(9, 0), MORBEX_COLOR_NONE);
}

// An index outside the palette gives white on both sides, so -1 for none can be passed in without
// a check. The result alone does not tell a missing colour from a chosen white.
TEST(MorbexItems, PaletteEntriesAndWhiteForNone)
{
    EXPECT_EQ(MorbexColorOf(0), Tavo::Color(134, 147, 122, 255));
    EXPECT_EQ(MorbexColorOf(12), Tavo::Color(151, 33, 33, 255));
    EXPECT_EQ(MorbexColorOf(30), Tavo::Color(238, 19, 24, 255));
    EXPECT_EQ(MorbexColorOf(46), Tavo::Color(159, 17, 20, 255));
    EXPECT_EQ(MorbexColorOf(1000), Tavo::kColorWhite);
    EXPECT_EQ(MorbexColorOf(-1), Tavo::kColorWhite);
}
} // namespace
