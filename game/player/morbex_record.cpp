/*
 * Converts between the stored words of an avatar record and the per-category choices the editor
 * works with. Range checks sit mainly on the decoding side: encoding clamps only the skin colour
 * and copies the other choices, so values are mended when the record is decoded again. In both
 * directions skin is handled apart from the loop, because only its colour is stored.
 */
#include "game/player/morbex_record.h"

#include <algorithm>

MorbexChoices DefaultMorbexChoices()
{
    MorbexChoices choices;
    choices.mItems.fill(-1);
    choices.mColors.fill(-1);
    choices.mItems[MORBEX_CATEGORY_SKIN] = 0;
    choices.mColors[MORBEX_CATEGORY_SKIN] = 0;
    choices.mItems[MORBEX_CATEGORY_BACKDROPS] = kMorbexBlankBackdrop;
    choices.mColors[MORBEX_CATEGORY_BACKDROPS] = kMorbexWhite;
    return choices;
}

void DecodeMorbexRecord(const MorbexRecord& record, MorbexChoices& choices)
{
    choices.mItems.fill(-1);
    choices.mColors.fill(-1);
    choices.mItems[MORBEX_CATEGORY_SKIN] = 0;
    choices.mColors[MORBEX_CATEGORY_SKIN] =
        std::clamp(record.mFields[MORBEX_WORD_SKIN_COLOR], 0, kNumMorbexSkinColors - 1);
    for (int32_t category = MORBEX_CATEGORY_HAIR; category < NUM_MORBEX_CATEGORIES; ++category)
    {
        const int32_t value = record.mFields[MorbexItemWord(category)];
        int32_t item = value < 0 ? -1 : value;
        // A backdrop is always present, so -1 becomes 0 and a value too high becomes the last one.
        // In the other categories a value at or past the bound becomes -1, no item.
        if (category == MORBEX_CATEGORY_BACKDROPS)
            item = std::clamp(value, 0, kMorbexBackdropCount - 1);
        else if (item >= MorbexValueBound(category))
            item = -1;
        choices.mItems[size_t(category)] = item;
        const int32_t color = record.mFields[MorbexColorWord(category)];
        // Any negative colour becomes -1, and one above kMorbexWhite is lowered to it.
        choices.mColors[size_t(category)] = color < 0 ? -1 : std::min(color, kMorbexWhite);
    }
}

MorbexChoices DecodeMorbexRecord(const MorbexRecord& record)
{
    MorbexChoices choices;
    DecodeMorbexRecord(record, choices);
    return choices;
}

MorbexRecord EncodeMorbexRecord(const MorbexChoices& choices)
{
    MorbexRecord record{};
    record.mFields[MORBEX_WORD_RESERVED] = -1;
    record.mFields[MORBEX_WORD_SKIN_COLOR] = std::clamp(choices.mColors[MORBEX_CATEGORY_SKIN], 0, kNumMorbexSkinColors - 1);
    for (int32_t category = MORBEX_CATEGORY_HAIR; category < NUM_MORBEX_CATEGORIES; ++category)
    {
        record.mFields[MorbexItemWord(category)] = choices.mItems[size_t(category)];
        record.mFields[MorbexColorWord(category)] = choices.mColors[size_t(category)];
    }
    return record;
}
