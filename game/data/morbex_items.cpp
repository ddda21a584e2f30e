/*
 * Holds the read-only tables behind the avatar editor's items and turns a category and an item
 * value into a placement, an image, a colour mask or a palette kind. The item lookups for
 * categories 1 to 7 go the same way: CategoryTable picks the tables, MorbexValueToRow turns the
 * value into a row, and that row indexes parallel arrays, so a category's arrays must keep the
 * same order. The image arrays hold addresses of the resource globals and not the images
 * themselves, so a lookup returns whatever the global holds at the time of the call. Backdrops go
 * round these tables and clamp their value, where the item lookups return null for a bad one.
 */
#include "game/data/morbex_items.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "game/data/resource_globals.h"

namespace
{
// clang-format off
constexpr MorbexItemDef kHairDefs[] = {
    {23, 0, 8, 1, 8},
    {23, 25, 2, 3, 8},
    {23, 30, 0, 0, 8},
    {30, 15, 0, 0, 8},
    {36, 37, 0, 0, 8},
    {39, 13, 0, 0, 8},
    {51, 22, 0, 0, 8},
    {28, 15, 0, 0, 8},
    {128, 55, 0, 0, 8},
    {22, 32, 0, 0, 8},
    {25, 19, 2, 2, 8},
    {51, -5, 2, 2, 8},
    {33, 13, 2, 2, 8},
    {9, -2, 1, 5, 8},
    {45, 4, 0, -1, 8},
    {26, 20, 0, 0, 8},
};
// Rows 16 to 23 are reached through values 17 to 24, so an editor value above 16 is not the row
// number here. The rows with mask offsets other than 0, 0 are the ones with an entry in
// kFacialHairMasks; a new mask needs both places changed.
constexpr MorbexItemDef kFacialHairDefs[] = {
    {35, 107, 1, 0, 6},
    {51, 110, 0, 0, 6},
    {45, 110, 0, 0, 6},
    {38, 105, 3, 2, 6},
    {69, 145, 0, 0, 6},
    {48, 112, 0, 0, 6},
    {13, 107, 0, 0, 6},
    {45, 105, 1, 1, 6},
    {41, 105, 1, 1, 6},
    {44, 112, 1, 2, 6},
    {43, 88, 1, 4, 6},
    {28, 105, 8, 1, 6},
    {45, 110, 0, 0, 6},
    {18, 103, 1, 1, 6},
    {63, 145, 2, 1, 6},
    {63, 140, 1, 1, 6},
    {43, 110, 0, 0, 6},
    {58, 96, 1, 3, 6},
    {46, 92, 0, 0, 6},
    {114, 80, 0, 0, 6},
    {118, 83, 1, 1, 6},
    {13, 87, 3, 4, 6},
    {58, 145, 1, 1, 6},
    {38, 108, 4, 2, 6},
};
// Rows 0, 11 and 12 carry mask offsets, but the category has no mask table, so GetMorbexItemMask
// gives null for them as well.
constexpr MorbexItemDef kTidbitDefs[] = {
    {28, 63, 18, 48, 2},
    {28, 63, 0, 0, 2},
    {46, 111, 0, 0, 2},
    {31, 62, 0, 0, 2},
    {31, 58, 0, 0, 2},
    {28, 66, 0, 0, 2},
    {28, 72, 0, 0, 2},
    {33, 55, 0, 0, 2},
    {21, 76, 0, 0, 2},
    {36, 71, 0, 0, 2},
    {36, 70, 0, 0, 2},
    {86, 91, 0, 6, 2},
    {88, 50, 0, 8, 2},
    {113, 115, 0, 0, 2},
};
// Only the first twelve rows have a mask, the same twelve values that GetMorbexColorKind lets take
// a colour.
constexpr MorbexItemDef kEyewearDefs[] = {
    {28, 73, 0, 0, 10},
    {31, 85, 0, -1, 10},
    {28, 69, 0, 1, 10},
    {28, 78, 0, -1, 10},
    {30, 75, -1, -1, 10},
    {30, 78, -1, -1, 10},
    {50, 90, -1, -1, 10},
    {32, 70, -1, -1, 10},
    {36, 100, -1, -1, 10},
    {31, 75, -1, -1, 10},
    {31, 67, -1, -1, 10},
    {38, 95, -1, -1, 10},
    {30, 81, 0, 0, 10},
    {35, 64, 0, 0, 10},
    {42, 65, 0, 0, 10},
    {35, 65, 0, 0, 10},
};
// Layer 0 puts clothes beneath every other item category; tidbits follow at 2, accessories at 4,
// facial hair at 6, hair at 8, eyewear at 10 and hats at 12.
constexpr MorbexItemDef kClothesDefs[] = {
    {88, 110, 0, 0, 0},
    {75, 100, 0, 0, 0},
    {85, 112, 0, 0, 0},
    {76, 110, 0, 0, 0},
    {89, 115, 0, 0, 0},
    {93, 110, 0, 0, 0},
    {78, 105, 0, 0, 0},
    {88, 110, 0, 0, 0},
    {88, 102, 0, 0, 0},
    {85, 110, 0, 0, 0},
    {85, 110, 0, 0, 0},
    {79, 112, 0, 0, 0},
};
// Row 14 sits in the eyewear layer.
constexpr MorbexItemDef kAccessoryDefs[] = {
    {103, 110, 0, 0, 4},
    {108, 110, 0, 0, 4},
    {86, 113, 0, 0, 4},
    {131, 95, 0, 0, 4},
    {131, 100, 0, 0, 4},
    {131, 100, 0, 0, 4},
    {104, 111, 0, 0, 4},
    {118, 65, 0, 0, 4},
    {61, 118, 0, 0, 4},
    {43, 100, 0, 0, 4},
    {135, 92, 0, 0, 4},
    {78, 130, 0, 0, 4},
    {68, 145, 0, 0, 4},
    {133, 70, 0, 0, 4},
    {13, 40, 0, 0, 10},
};
// Shares its row order with kHatImages and kHatMasks; inserting a row in one of the three alone
// would pair the later hats with the wrong picture or mask.
constexpr MorbexItemDef kHatDefs[] = {
    {28, 5, 2, 1, 12},
    {47, 12, 0, 0, 12},
    {36, 20, 15, -1, 12},
    {11, 10, 0, 0, 12},
    {41, 16, 0, 0, 12},
    {18, 3, 4, -2, 12},
    {53, 17, 0, 15, 12},
    {3, 0, 0, -2, 12},
    {38, 0, -1, -2, 12},
    {13, 45, 0, 0, 12},
    {63, 8, 1, 14, 12},
    {43, 15, 0, 0, 12},
    {18, 0, 0, 0, 12},
    {23, 5, 0, 0, 12},
};
// Addresses of the globals, one per row of kHairDefs. Storing the pointers' values instead would
// freeze whatever they held when the table was built.
Tavo::MemoryImage** const kHairImages[] = {
    &IMAGE_MORBEX_HAIR_1,
    &IMAGE_MORBEX_HAIR_2,
    &IMAGE_MORBEX_HAIR_3,
    &IMAGE_MORBEX_HAIR_4,
    &IMAGE_MORBEX_HAIR_5,
    &IMAGE_MORBEX_HAIR_6,
    &IMAGE_MORBEX_HAIR_7,
    &IMAGE_MORBEX_HAIR_8,
    &IMAGE_MORBEX_HAIR_9,
    &IMAGE_MORBEX_HAIR_10,
    &IMAGE_MORBEX_HAIR_11,
    &IMAGE_MORBEX_HAIR_12,
    &IMAGE_MORBEX_HAIR_13,
    &IMAGE_MORBEX_HAIR_14,
    &IMAGE_MORBEX_HAIR_15,
    &IMAGE_MORBEX_HAIR_16,
};
// A nullptr keeps the place of a row without a mask, so that the later masks stay on their rows:
// hair 11's mask has to sit at index 10.
Tavo::MemoryImage** const kHairMasks[] = {
    &IMAGE_MORBEX_HAIR_1_MASK,
    &IMAGE_MORBEX_HAIR_2_MASK,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &IMAGE_MORBEX_HAIR_11_MASK,
    &IMAGE_MORBEX_HAIR_12_MASK,
    &IMAGE_MORBEX_HAIR_13_MASK,
    &IMAGE_MORBEX_HAIR_14_MASK,
    &IMAGE_MORBEX_HAIR_15_MASK,
    nullptr,
};
Tavo::MemoryImage** const kFacialHairImages[] = {
    &IMAGE_MORBEX_FACIALHAIR_1,
    &IMAGE_MORBEX_FACIALHAIR_2,
    &IMAGE_MORBEX_FACIALHAIR_3,
    &IMAGE_MORBEX_FACIALHAIR_4,
    &IMAGE_MORBEX_FACIALHAIR_5,
    &IMAGE_MORBEX_FACIALHAIR_6,
    &IMAGE_MORBEX_FACIALHAIR_7,
    &IMAGE_MORBEX_FACIALHAIR_8,
    &IMAGE_MORBEX_FACIALHAIR_9,
    &IMAGE_MORBEX_FACIALHAIR_10,
    &IMAGE_MORBEX_FACIALHAIR_11,
    &IMAGE_MORBEX_FACIALHAIR_12,
    &IMAGE_MORBEX_FACIALHAIR_13,
    &IMAGE_MORBEX_FACIALHAIR_14,
    &IMAGE_MORBEX_FACIALHAIR_15,
    &IMAGE_MORBEX_FACIALHAIR_16,
    &IMAGE_MORBEX_FACIALHAIR_17,
    &IMAGE_MORBEX_FACIALHAIR_18,
    &IMAGE_MORBEX_FACIALHAIR_19,
    &IMAGE_MORBEX_FACIALHAIR_20,
    &IMAGE_MORBEX_FACIALHAIR_21,
    &IMAGE_MORBEX_FACIALHAIR_22,
    &IMAGE_MORBEX_FACIALHAIR_23,
    &IMAGE_MORBEX_FACIALHAIR_24,
};
// Needs all 24 places, null ones included, because it is indexed by the same row as the images.
Tavo::MemoryImage** const kFacialHairMasks[] = {
    &IMAGE_MORBEX_FACIALHAIR_1_MASK,
    nullptr,
    nullptr,
    &IMAGE_MORBEX_FACIALHAIR_4_MASK,
    nullptr,
    nullptr,
    nullptr,
    &IMAGE_MORBEX_FACIALHAIR_8_MASK,
    &IMAGE_MORBEX_FACIALHAIR_9_MASK,
    &IMAGE_MORBEX_FACIALHAIR_10_MASK,
    &IMAGE_MORBEX_FACIALHAIR_11_MASK,
    &IMAGE_MORBEX_FACIALHAIR_12_MASK,
    nullptr,
    &IMAGE_MORBEX_FACIALHAIR_14_MASK,
    &IMAGE_MORBEX_FACIALHAIR_15_MASK,
    &IMAGE_MORBEX_FACIALHAIR_16_MASK,
    nullptr,
    &IMAGE_MORBEX_FACIALHAIR_18_MASK,
    nullptr,
    nullptr,
    &IMAGE_MORBEX_FACIALHAIR_21_MASK,
    &IMAGE_MORBEX_FACIALHAIR_22_MASK,
    &IMAGE_MORBEX_FACIALHAIR_23_MASK,
    &IMAGE_MORBEX_FACIALHAIR_24_MASK,
};
Tavo::MemoryImage** const kTidbitImages[] = {
    &IMAGE_MORBEX_TIDBITS_1,
    &IMAGE_MORBEX_TIDBITS_2,
    &IMAGE_MORBEX_TIDBITS_3,
    &IMAGE_MORBEX_TIDBITS_4,
    &IMAGE_MORBEX_TIDBITS_5,
    &IMAGE_MORBEX_TIDBITS_6,
    &IMAGE_MORBEX_TIDBITS_7,
    &IMAGE_MORBEX_TIDBITS_8,
    &IMAGE_MORBEX_TIDBITS_9,
    &IMAGE_MORBEX_TIDBITS_10,
    &IMAGE_MORBEX_TIDBITS_11,
    &IMAGE_MORBEX_TIDBITS_12,
    &IMAGE_MORBEX_TIDBITS_13,
    &IMAGE_MORBEX_TIDBITS_14,
};
Tavo::MemoryImage** const kEyewearImages[] = {
    &IMAGE_MORBEX_EYEWEAR_1,
    &IMAGE_MORBEX_EYEWEAR_2,
    &IMAGE_MORBEX_EYEWEAR_3,
    &IMAGE_MORBEX_EYEWEAR_4,
    &IMAGE_MORBEX_EYEWEAR_5,
    &IMAGE_MORBEX_EYEWEAR_6,
    &IMAGE_MORBEX_EYEWEAR_7,
    &IMAGE_MORBEX_EYEWEAR_8,
    &IMAGE_MORBEX_EYEWEAR_9,
    &IMAGE_MORBEX_EYEWEAR_10,
    &IMAGE_MORBEX_EYEWEAR_11,
    &IMAGE_MORBEX_EYEWEAR_12,
    &IMAGE_MORBEX_EYEWEAR_13,
    &IMAGE_MORBEX_EYEWEAR_14,
    &IMAGE_MORBEX_EYEWEAR_15,
    &IMAGE_MORBEX_EYEWEAR_16,
};
// The four closing nulls stand for rows 12 to 15, which take no colour.
Tavo::MemoryImage** const kEyewearMasks[] = {
    &IMAGE_MORBEX_EYEWEAR_1_MASK,
    &IMAGE_MORBEX_EYEWEAR_2_MASK,
    &IMAGE_MORBEX_EYEWEAR_3_MASK,
    &IMAGE_MORBEX_EYEWEAR_4_MASK,
    &IMAGE_MORBEX_EYEWEAR_5_MASK,
    &IMAGE_MORBEX_EYEWEAR_6_MASK,
    &IMAGE_MORBEX_EYEWEAR_7_MASK,
    &IMAGE_MORBEX_EYEWEAR_8_MASK,
    &IMAGE_MORBEX_EYEWEAR_9_MASK,
    &IMAGE_MORBEX_EYEWEAR_10_MASK,
    &IMAGE_MORBEX_EYEWEAR_11_MASK,
    &IMAGE_MORBEX_EYEWEAR_12_MASK,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
Tavo::MemoryImage** const kClothesImages[] = {
    &IMAGE_MORBEX_CLOTHES_1,
    &IMAGE_MORBEX_CLOTHES_2,
    &IMAGE_MORBEX_CLOTHES_3,
    &IMAGE_MORBEX_CLOTHES_4,
    &IMAGE_MORBEX_CLOTHES_5,
    &IMAGE_MORBEX_CLOTHES_6,
    &IMAGE_MORBEX_CLOTHES_7,
    &IMAGE_MORBEX_CLOTHES_8,
    &IMAGE_MORBEX_CLOTHES_9,
    &IMAGE_MORBEX_CLOTHES_10,
    &IMAGE_MORBEX_CLOTHES_11,
    &IMAGE_MORBEX_CLOTHES_12,
};
// The accessory pictures skip the number 7.
Tavo::MemoryImage** const kAccessoryImages[] = {
    &IMAGE_MORBEX_ACCESSORY_1,
    &IMAGE_MORBEX_ACCESSORY_2,
    &IMAGE_MORBEX_ACCESSORY_3,
    &IMAGE_MORBEX_ACCESSORY_4,
    &IMAGE_MORBEX_ACCESSORY_5,
    &IMAGE_MORBEX_ACCESSORY_6,
    &IMAGE_MORBEX_ACCESSORY_8,
    &IMAGE_MORBEX_ACCESSORY_9,
    &IMAGE_MORBEX_ACCESSORY_10,
    &IMAGE_MORBEX_ACCESSORY_11,
    &IMAGE_MORBEX_ACCESSORY_12,
    &IMAGE_MORBEX_ACCESSORY_13,
    &IMAGE_MORBEX_ACCESSORY_14,
    &IMAGE_MORBEX_ACCESSORY_15,
    &IMAGE_MORBEX_ACCESSORY_16,
};
Tavo::MemoryImage** const kHatImages[] = {
    &IMAGE_MORBEX_HATS_1,
    &IMAGE_MORBEX_HATS_2,
    &IMAGE_MORBEX_HATS_3,
    &IMAGE_MORBEX_HATS_4,
    &IMAGE_MORBEX_HATS_5,
    &IMAGE_MORBEX_HATS_6,
    &IMAGE_MORBEX_HATS_7,
    &IMAGE_MORBEX_HATS_8,
    &IMAGE_MORBEX_HATS_9,
    &IMAGE_MORBEX_HATS_10,
    &IMAGE_MORBEX_HATS_11,
    &IMAGE_MORBEX_HATS_12,
    &IMAGE_MORBEX_HATS_13,
    &IMAGE_MORBEX_HATS_14,
};
Tavo::MemoryImage** const kHatMasks[] = {
    &IMAGE_MORBEX_HATS_1_MASK,
    nullptr,
    &IMAGE_MORBEX_HATS_3_MASK,
    nullptr,
    nullptr,
    &IMAGE_MORBEX_HATS_6_MASK,
    &IMAGE_MORBEX_HATS_7_MASK,
    &IMAGE_MORBEX_HATS_8_MASK,
    &IMAGE_MORBEX_HATS_9_MASK,
    nullptr,
    &IMAGE_MORBEX_HATS_11_MASK,
    nullptr,
    nullptr,
    nullptr,
};
// clang-format on

// clang-format off
constexpr Tavo::Color kMorbexColors[kNumMorbexColors] = {
    {134, 147, 122}, {79, 135, 94}, {127, 135, 94}, {120, 130, 50}, {156, 163, 105}, {96, 151, 11},
    {147, 184, 77}, {82, 143, 54}, {121, 168, 99}, {65, 156, 74}, {107, 178, 114}, {104, 121, 90},
    {151, 33, 33}, {199, 53, 53}, {220, 112, 47}, {251, 251, 172}, {240, 210, 87}, {165, 126, 65},
    {106, 72, 32}, {72, 35, 5}, {50, 56, 61}, {0, 0, 10}, {197, 239, 239}, {63, 109, 242},
    {13, 202, 151}, {158, 183, 19}, {30, 210, 64}, {225, 65, 230}, {128, 47, 204}, {255, 255, 255},
    {238, 19, 24}, {247, 89, 215}, {239, 198, 253}, {160, 56, 241}, {86, 74, 241}, {74, 160, 241},
    {199, 244, 251}, {49, 238, 237}, {16, 194, 66}, {112, 192, 33}, {16, 145, 52}, {248, 247, 41},
    {227, 180, 20}, {241, 115, 25}, {248, 247, 175}, {103, 85, 54}, {159, 17, 20}, {255, 255, 255},
};

// Item and colour words by category; skin has no item word.
constexpr int32_t kItemWords[NUM_MORBEX_CATEGORIES] = {-1, 10, 8, 4, 12, 2, 6, 14, 16};
// Each colour word directly follows its category's item word, as with hair at 10 and 11; skin has
// the colour word 1 alone.
constexpr int32_t kColorWords[NUM_MORBEX_CATEGORIES] = {1, 11, 9, 5, 13, 3, 7, 15, 17};
// clang-format on

struct MorbexCategoryTable
{
    // Views of the file's constant arrays, which live as long as the program, so pointers into
    // them stay valid.
    std::span<const MorbexItemDef> mDefs;
    // Two pointers deep: the entry is the address of a global, and the global points to the image.
    std::span<Tavo::MemoryImage** const> mImages;
    // Empty for the categories whose items take no mask.
    std::span<Tavo::MemoryImage** const> mMasks;
};

// Rows 1..7; the backdrops and skin have no item rows.
const MorbexCategoryTable* CategoryTable(int32_t category)
{
    // In the order of the MorbexCategory enum from hair to hats, since the category number less 1
    // is the index. The enum, this list and MorbexItemCounts have to change together.
    static const MorbexCategoryTable kTables[] = {
        {kHairDefs, kHairImages, kHairMasks},
        {kFacialHairDefs, kFacialHairImages, kFacialHairMasks},
        {kTidbitDefs, kTidbitImages, {}},
        {kEyewearDefs, kEyewearImages, kEyewearMasks},
        {kClothesDefs, kClothesImages, {}},
        {kAccessoryDefs, kAccessoryImages, {}},
        {kHatDefs, kHatImages, kHatMasks},
    };
    // Skin (0) and backdrops (8) fall out here together with numbers that are no category, which
    // keeps the subtraction below within 0 to 6.
    if (category < MORBEX_CATEGORY_HAIR || category > MORBEX_CATEGORY_HATS)
        return nullptr;
    return &kTables[category - MORBEX_CATEGORY_HAIR];
}

// Returns the address of the global, never null, so the caller reads the current image through it.
Tavo::MemoryImage* const* BackdropGlobal(int32_t value)
{
    static Tavo::MemoryImage** const kBackdrops[kMorbexBackdropCount] = {
        &IMAGE_MORBEX_BACKGROUND_VUZARAZEZ, &IMAGE_MORBEX_BACKGROUND_MENU, &IMAGE_MORBEX_BACKGROUND_MENU_DOS,
        &IMAGE_MORBEX_BACKGROUND_ROOF, &IMAGE_MORBEX_BACKGROUND_BLANK};
    // A value of -3 gives entry 0 and 9 gives entry 4, so every number finds a backdrop.
    return kBackdrops[std::clamp(value, 0, kMorbexBackdropCount - 1)];
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}
} // namespace

int32_t MorbexItemWord(int32_t category)
{
    // The range test comes first because the category is used directly as the array index. A
    // caller has to check for -1 before using the result as a word, as skin gives it too.
    return category >= 0 && category < NUM_MORBEX_CATEGORIES ? kItemWords[category] : -1;
}

int32_t MorbexColorWord(int32_t category)
{
    return category >= 0 && category < NUM_MORBEX_CATEGORIES ? kColorWords[category] : -1;
}

int32_t MorbexValueBound(int32_t category)
{
    if (category < 0 || category >= NUM_MORBEX_CATEGORIES)
        return 0;
    const int32_t count = MorbexItemCounts[category];
    // The division is by whole numbers: 24 + 24 / 17 = 25. Hair and eyewear have exactly 16 items
    // and keep 16 as their bound.
    return count > 16 ? count + count / kMorbexCellsPerPage : count;
}

// Checks the value against the category's bound but not whether the category has tables: backdrop
// value 3 gives row 3, and only CategoryTable turns that category away. Skin has a bound of 0, so
// each of its values gives -1.
int32_t MorbexValueToRow(int32_t category, int32_t value)
{
    if (value < 0 || value >= MorbexValueBound(category))
        return -1;
    // Value 16 is row 16, 17 is 17 - 1 = 16 again, 18 is row 17 and 24 is row 23. The 25
    // facial-hair values thus cover 24 rows, with 16 and 17 sharing one.
    return value <= 16 ? value : value - value / kMorbexCellsPerPage;
}

const MorbexItemDef* GetMorbexItemDef(int32_t category, int32_t value)
{
    const MorbexCategoryTable* table = CategoryTable(category);
    const int32_t row = MorbexValueToRow(category, value);
    // The size test guards against a table shorter than its entry in MorbexItemCounts, as the
    // bound comes from the header and the size from the array. The row must be known not to be
    // negative before the cast, which would make -1 a huge number.
    if (table == nullptr || row < 0 || size_t(row) >= table->mDefs.size())
        return nullptr;
    // Points into the constant table; the caller does not own it.
    return &table->mDefs[size_t(row)];
}

Tavo::MemoryImage* GetMorbexItemImage(int32_t category, int32_t value)
{
    const MorbexCategoryTable* table = CategoryTable(category);
    const int32_t row = MorbexValueToRow(category, value);
    if (table == nullptr || row < 0 || size_t(row) >= table->mImages.size())
        return nullptr;
    // The table entry itself is never null, but the global it leads to may be, so a valid value
    // can still give null.
    return *table->mImages[size_t(row)];
}

Tavo::MemoryImage* GetMorbexItemMask(int32_t category, int32_t value)
{
    const MorbexCategoryTable* table = CategoryTable(category);
    const int32_t row = MorbexValueToRow(category, value);
    // Tidbits, clothes and accessories have an empty span, whose size of 0 turns every row away
    // here without a separate case.
    if (table == nullptr || row < 0 || size_t(row) >= table->mMasks.size())
        return nullptr;
    Tavo::MemoryImage** const global = table->mMasks[size_t(row)];
    // Unlike the image tables, this one has null entries, so the address is tested before it is
    // read.
    return global != nullptr ? *global : nullptr;
}

Tavo::MemoryImage* GetMorbexBackdropImage(int32_t value)
{
    return *BackdropGlobal(value);
}

// Works on the item value itself, not the table row, and does not check its range. The two differ
// only for facial hair, where the value plays no part. Having a colour does not mean having a
// mask: hair value 3 takes a hair colour, yet its mask entry is null.
MorbexColorKind GetMorbexColorKind(int32_t category, int32_t value)
{
    switch (category)
    {
    case MORBEX_CATEGORY_SKIN:
        return MORBEX_COLOR_SKIN;
    case MORBEX_CATEGORY_HAIR:
        return value == 2 ? MORBEX_COLOR_NONE : MORBEX_COLOR_HAIR;
    case MORBEX_CATEGORY_FACIAL_HAIR:
        return MORBEX_COLOR_HAIR;
    case MORBEX_CATEGORY_TIDBITS:
        // Tidbits have no masks at all, so this list is the only place that tells which of them
        // take a colour; the same holds for the accessories below.
        return IsOneOf(value, {0, 1, 2, 9, 10, 11}) ? MORBEX_COLOR_GENERAL : MORBEX_COLOR_NONE;
    case MORBEX_CATEGORY_EYEWEAR:
        return value < 12 ? MORBEX_COLOR_GENERAL : MORBEX_COLOR_NONE;
    case MORBEX_CATEGORY_ACCESSORY:
        return IsOneOf(value, {7, 9, 11, 12}) ? MORBEX_COLOR_GENERAL : MORBEX_COLOR_NONE;
    case MORBEX_CATEGORY_HATS:
        return value == 12 ? MORBEX_COLOR_NONE : MORBEX_COLOR_GENERAL;
    case MORBEX_CATEGORY_BACKDROPS:
        return value == kMorbexBlankBackdrop ? MORBEX_COLOR_GENERAL : MORBEX_COLOR_NONE;
    // Clothes end up here along with unknown categories, although clothes do have a colour word in
    // the record.
    default:
        return MORBEX_COLOR_NONE;
    }
}

// The index counts over the whole palette of 48, not within one kind. A position among the hair or
// general colours must first be raised by kMorbexFirstHairColor or kMorbexFirstGeneralColor:
// general position 3 is index 33.
Tavo::Color MorbexColorOf(int32_t index)
{
    if (index < 0)
        return Tavo::kColorWhite;
    // Index 60 becomes 47, the last entry, which is white too, so an index off either end gives
    // white.
    return kMorbexColors[std::min(index, kNumMorbexColors - 1)];
}
