/*
 * Paints a player's avatar from a saved record, back to front. The record is decoded into one item
 * and one colour per category; backdrop and head go first, then the remaining items are collected,
 * sorted by draw order and painted. Tinting works through the shared Graphics state, which is put
 * back after each tinted image so that the next plain one keeps its own colours.
 */
#include "game/screens/morbex_avatar_draw.h"

#include <array>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/data/morbex_items.h"
#include "game/data/resource_globals.h"
#include "game/player/morbex_record.h"

namespace
{
// One chosen item waiting to be sorted; the draw order is copied in so that the sort needs no
// further lookups.
struct MorbexDrawRecord
{
    int32_t mCategory;
    int32_t mValue;
    int32_t mColor;
    int32_t mDrawOrder;
};

void EndTint(Tavo::Graphics* g)
{
    g->colorizeImages = false;
    g->color = Tavo::kColorWhite;
}
} // namespace

void DrawMorbexTinted(Tavo::Graphics* g, Tavo::Image* image, int32_t x, int32_t y, int32_t colorIndex)
{
    if (image == nullptr)
        return;
    g->colorizeImages = true;
    g->color = MorbexColorOf(colorIndex);
    g->DrawImage(image, x, y);
    EndTint(g);
}

void DrawMorbexAvatar(Tavo::Graphics* g, int32_t x, int32_t y, const MorbexRecord& record)
{
    const MorbexChoices choices = DecodeMorbexRecord(record);

    const int32_t backdrop = choices.mItems[MORBEX_CATEGORY_BACKDROPS];
    if (Tavo::MemoryImage* image = GetMorbexBackdropImage(backdrop))
    {
        // The blank backdrop alone takes the player's colour; the others are painted as they are.
        if (backdrop == kMorbexBlankBackdrop)
            DrawMorbexTinted(g, image, x, y, choices.mColors[MORBEX_CATEGORY_BACKDROPS]);
        else
            g->DrawImage(image, x, y);
    }

    int32_t headX = x;
    int32_t headY = y;
    if (IMAGE_MORBEX_BACKGROUND_BLANK != nullptr && IMAGE_MORBEX_ZOMBIE_BLANK != nullptr)
    {
        // The size difference pushes the head into the lower right corner: a backdrop 50 wider
        // than the head moves it 50 to the right. If either image is missing, the head stays at
        // (x, y).
        headX = x + (IMAGE_MORBEX_BACKGROUND_BLANK->width - IMAGE_MORBEX_ZOMBIE_BLANK->width);
        headY = y + (IMAGE_MORBEX_BACKGROUND_BLANK->height - IMAGE_MORBEX_ZOMBIE_BLANK->height);
    }
    // The tinted skin goes under the untinted head image, so the skin colour does not stain the
    // head's details.
    if (IMAGE_MORBEX_ZOMBIE_BLANK_SKIN != nullptr)
    {
        g->colorizeImages = true;
        g->color = MorbexColorOf(choices.mColors[MORBEX_CATEGORY_SKIN]);
        g->DrawImage(IMAGE_MORBEX_ZOMBIE_BLANK_SKIN, headX, headY);
        EndTint(g);
    }
    if (IMAGE_MORBEX_ZOMBIE_BLANK != nullptr)
        g->DrawImage(IMAGE_MORBEX_ZOMBIE_BLANK, headX, headY);

    std::array<MorbexDrawRecord, NUM_MORBEX_CATEGORIES> records{};
    size_t count = 0;
    // Backdrop and skin are already painted. A negative value means nothing is chosen in the
    // category, and an item without a definition sorts as layer 0.
    for (int32_t category = MORBEX_CATEGORY_HAIR; category <= MORBEX_CATEGORY_HATS; ++category)
    {
        const int32_t value = choices.mItems[size_t(category)];
        if (value < 0)
            continue;
        const MorbexItemDef* def = GetMorbexItemDef(category, value);
        records[count++] = {category, value, choices.mColors[size_t(category)], def != nullptr ? def->mDrawOrder : 0};
    }
    // Insertion sort: stable, so equal layers keep the category order (accessory row 14 after the
    // eyewear it shares a layer with).
    for (size_t i = 1; i < count; ++i)
    {
        const MorbexDrawRecord moving = records[i];
        size_t j = i;
        // The strict comparison is what keeps equal layers in place. Orders 3, 1, 3 become 1, 3,
        // 3, and the last 3 never passes the first.
        while (j > 0 && records[j - 1].mDrawOrder > moving.mDrawOrder)
        {
            records[j] = records[j - 1];
            --j;
        }
        records[j] = moving;
    }

    for (size_t i = 0; i < count; ++i)
    {
        const MorbexDrawRecord& item = records[i];
        Tavo::MemoryImage* image = GetMorbexItemImage(item.mCategory, item.mValue);
        if (image == nullptr)
            continue;
        Tavo::MemoryImage* mask = GetMorbexItemMask(item.mCategory, item.mValue);
        const MorbexItemDef* def = GetMorbexItemDef(item.mCategory, item.mValue);
        // Item offsets count from the avatar's corner, not from the head's position.
        const int32_t itemX = def != nullptr ? x + def->mOffsetX : x;
        const int32_t itemY = def != nullptr ? y + def->mOffsetY : y;
        if (GetMorbexColorKind(item.mCategory, item.mValue) == MORBEX_COLOR_NONE)
        {
            g->DrawImage(image, itemX, itemY);
        }
        else if (mask != nullptr)
        {
            const int32_t maskX = def != nullptr ? def->mMaskOffsetX : 0;
            const int32_t maskY = def != nullptr ? def->mMaskOffsetY : 0;
            // The mask carries the colour and the plain image covers it, so the order matters. Its
            // offset adds to the item's: 10 and 4 put the mask at x + 14.
            DrawMorbexTinted(g, mask, itemX + maskX, itemY + maskY, item.mColor);
            g->DrawImage(image, itemX, itemY);
        }
        else
        {
            // Without a mask the whole image takes the colour.
            DrawMorbexTinted(g, image, itemX, itemY, item.mColor);
        }
    }
}
