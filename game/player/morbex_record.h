#pragma once

#include <array>
#include <cstdint>

#include "game/data/morbex_items.h"
#include "game/player/player_profile.h"

// The avatar editor's working form of one avatar: an item and a colour choice per category.
// Item choice 0 (skin) is always 0; colour choice 0 is the skin colour.
struct MorbexChoices
{
    std::array<int32_t, NUM_MORBEX_CATEGORIES> mItems{};
    std::array<int32_t, NUM_MORBEX_CATEGORIES> mColors{};

    bool operator==(const MorbexChoices&) const = default;
};

// Items 0, -1 (hair .. hats), the blank backdrop; colours skin 0, -1, white for the backdrop.
MorbexChoices DefaultMorbexChoices();

// Reads a record word by word, mending every value out of its range (no item, a clamped colour, a
// clamped backdrop), so a damaged or older file never reaches a table unchecked.
void DecodeMorbexRecord(const MorbexRecord& record, MorbexChoices& choices);
MorbexChoices DecodeMorbexRecord(const MorbexRecord& record);

// Word 0 is -1, the skin colour is clamped to 0..11, every other word is written as it stands.
MorbexRecord EncodeMorbexRecord(const MorbexChoices& choices);
