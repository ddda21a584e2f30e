#pragma once

#include <cstdint>

#include "framework/graphics/color.h"

namespace Tavo
{
class MemoryImage;
}

// The nine pages of the avatar editor; the number is also the row of MorbexItemCounts and the
// category argument of every lookup below.
enum MorbexCategory : int32_t
{
    MORBEX_CATEGORY_SKIN = 0,
    MORBEX_CATEGORY_HAIR = 1,
    MORBEX_CATEGORY_FACIAL_HAIR = 2,
    MORBEX_CATEGORY_TIDBITS = 3,
    MORBEX_CATEGORY_EYEWEAR = 4,
    MORBEX_CATEGORY_CLOTHES = 5,
    MORBEX_CATEGORY_ACCESSORY = 6,
    MORBEX_CATEGORY_HATS = 7,
    MORBEX_CATEGORY_BACKDROPS = 8,
    NUM_MORBEX_CATEGORIES = 9,
};

// The palette an item takes; 3 is not used.
enum MorbexColorKind : int32_t
{
    MORBEX_COLOR_SKIN = 0,
    MORBEX_COLOR_HAIR = 1,
    MORBEX_COLOR_GENERAL = 2,
    MORBEX_COLOR_NONE = 4,
};

// The words of a saved avatar (MorbexRecord::mFields).
enum MorbexRecordWord : int32_t
{
    MORBEX_WORD_RESERVED = 0,
    MORBEX_WORD_SKIN_COLOR = 1,
    MORBEX_WORD_CLOTHES_ITEM = 2,
    MORBEX_WORD_CLOTHES_COLOR = 3,
    MORBEX_WORD_TIDBIT_ITEM = 4,
    MORBEX_WORD_TIDBIT_COLOR = 5,
    MORBEX_WORD_ACCESSORY_ITEM = 6,
    MORBEX_WORD_ACCESSORY_COLOR = 7,
    MORBEX_WORD_FACIAL_HAIR_ITEM = 8,
    MORBEX_WORD_FACIAL_HAIR_COLOR = 9,
    MORBEX_WORD_HAIR_ITEM = 10,
    MORBEX_WORD_HAIR_COLOR = 11,
    MORBEX_WORD_EYEWEAR_ITEM = 12,
    MORBEX_WORD_EYEWEAR_COLOR = 13,
    MORBEX_WORD_HAT_ITEM = 14,
    MORBEX_WORD_HAT_COLOR = 15,
    MORBEX_WORD_BACKDROP_ITEM = 16,
    MORBEX_WORD_BACKDROP_COLOR = 17,
    NUM_MORBEX_WORDS = 18,
};

// One read-only row of an item table: where the item image goes relative to the avatar's origin,
// where its colour mask goes relative to the item image, and its layer (lower layers first; the
// zombie's head uses it as the render group of the item's track).
struct MorbexItemDef
{
    int32_t mOffsetX;
    int32_t mOffsetY;
    int32_t mMaskOffsetX;
    int32_t mMaskOffsetY;
    int32_t mDrawOrder;
};

// Items per category.
inline constexpr int32_t MorbexItemCounts[NUM_MORBEX_CATEGORIES] = {0, 16, 24, 14, 16, 12, 15, 14, 5};
inline constexpr int32_t kNumMorbexColors = 48;
inline constexpr int32_t kNumMorbexSkinColors = 12;
inline constexpr int32_t kMorbexFirstHairColor = 12;
inline constexpr int32_t kMorbexFirstGeneralColor = 30;
inline constexpr int32_t kMorbexPaletteSize = 18;
inline constexpr int32_t kMorbexWhite = 47;
inline constexpr int32_t kMorbexBlankBackdrop = 4;
inline constexpr int32_t kMorbexBackdropCount = 5;
// The highest render group of an avatar head's tracks: the hats' layer (12) and its outline above it.
inline constexpr int32_t kHighestMorbexHeadRenderGroup = 13;
// Facial hair spreads over two editor pages of this many cells.
inline constexpr int32_t kMorbexCellsPerPage = 17;

// The item and colour words of a category (skin: item word -1); -1 for a number outside 0..8.
int32_t MorbexItemWord(int32_t category);
int32_t MorbexColorWord(int32_t category);

// One past the largest valid item value of the category: the item count, raised by count div 17
// where the count is above 16 (facial hair takes values 0..24 for its 24 rows). 0 outside 0..8.
int32_t MorbexValueBound(int32_t category);
// The table row an item value selects, or -1 when the value is outside the category's values.
// Facial-hair values above 16 skip one: row = value - value div 17.
int32_t MorbexValueToRow(int32_t category, int32_t value);

// Null when the category is not 1..7 or the value is outside its values.
const MorbexItemDef* GetMorbexItemDef(int32_t category, int32_t value);
Tavo::MemoryImage* GetMorbexItemImage(int32_t category, int32_t value);
// Null for the rows without a colour mask and for the categories that take none.
Tavo::MemoryImage* GetMorbexItemMask(int32_t category, int32_t value);
// The value is clamped to 0..4.
Tavo::MemoryImage* GetMorbexBackdropImage(int32_t value);
MorbexColorKind GetMorbexColorKind(int32_t category, int32_t value);

// The colour of a palette entry: white for a negative index, the last entry above 47.
Tavo::Color MorbexColorOf(int32_t index);
