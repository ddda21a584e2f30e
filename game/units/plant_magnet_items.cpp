/*
 * Finds slots for the items a magnet plant has pulled, tells whether some are still on their way,
 * and draws them. Items are stored in board coordinates with a rest offset relative to the plant,
 * so distances and drawing both go through the plant's position. ItemPicture maps the stored type
 * to its art, and an item without a picture is skipped.
 */
#include <cmath>

#include "effects/draw/draw_helpers.h"
#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"

namespace
{
// An item nearer its rest point than this rests on the plant.
constexpr float kRestDistance = 20.0f;
constexpr float kItemScale = 0.8f;

float DistanceToRest(const Plant& plant, const MagnetItem& item)
{
    return std::hypot(float(plant.mX) + item.mRestOffsetX - item.mX, float(plant.mY) + item.mRestOffsetY - item.mY);
}

// The picture of an item and the cel it shows; null for an empty slot or an unknown type.
Tavo::Image* ItemPicture(int32_t itemType, int& cel)
{
    cel = 0;
    switch (itemType)
    {
    case MAGNET_ITEM_PAIL_1:
        return IMAGE_REANIM_ZOMBIE_BUCKET1;
    case MAGNET_ITEM_PAIL_2:
        return IMAGE_REANIM_ZOMBIE_BUCKET2;
    case MAGNET_ITEM_PAIL_3:
        return IMAGE_REANIM_ZOMBIE_BUCKET3;
    case MAGNET_ITEM_FOOTBALL_HELMET_1:
        return IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET;
    case MAGNET_ITEM_FOOTBALL_HELMET_2:
        return IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET2;
    case MAGNET_ITEM_FOOTBALL_HELMET_3:
        return IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET3;
    case MAGNET_ITEM_DOOR_1:
        return IMAGE_REANIM_ZOMBIE_SCREENDOOR1;
    case MAGNET_ITEM_DOOR_2:
        return IMAGE_REANIM_ZOMBIE_SCREENDOOR2;
    case MAGNET_ITEM_DOOR_3:
        return IMAGE_REANIM_ZOMBIE_SCREENDOOR3;
    case MAGNET_ITEM_POGO_1:
    case MAGNET_ITEM_POGO_2:
    case MAGNET_ITEM_POGO_3:
        // The pogo sticks share one image strip, so the cel is the distance from the first type:
        // the third gives 2. This needs the three types to have consecutive values.
        cel = itemType - MAGNET_ITEM_POGO_1;
        return IMAGE_ZOMBIEPOGO;
    case MAGNET_ITEM_JACK_IN_THE_BOX:
        return IMAGE_REANIM_ZOMBIE_JACKBOX_BOX;
    case MAGNET_ITEM_LADDER_1:
        return IMAGE_REANIM_ZOMBIE_LADDER_1;
    case MAGNET_ITEM_LADDER_2:
        return IMAGE_REANIM_ZOMBIE_LADDER_1_DAMAGE1;
    case MAGNET_ITEM_LADDER_3:
        return IMAGE_REANIM_ZOMBIE_LADDER_1_DAMAGE2;
    case MAGNET_ITEM_LADDER_PLACED:
        return IMAGE_REANIM_ZOMBIE_LADDER_5;
    case MAGNET_ITEM_SILVER_COIN:
        return IMAGE_REANIM_COIN_SILVER_DOLLAR;
    case MAGNET_ITEM_GOLD_COIN:
        return IMAGE_REANIM_COIN_GOLD_DOLLAR;
    case MAGNET_ITEM_DIAMOND:
        return IMAGE_REANIM_DIAMOND;
    case MAGNET_ITEM_PICKAXE:
        return IMAGE_REANIM_ZOMBIE_DIGGER_PICKAXE;
    default:
        return nullptr;
    }
}

bool IsMoneyItem(int32_t itemType)
{
    return itemType == MAGNET_ITEM_SILVER_COIN || itemType == MAGNET_ITEM_GOLD_COIN ||
           itemType == MAGNET_ITEM_DIAMOND;
}
} // namespace

// A magnet-shroom gets its first slot even when that is occupied, so its result is never null and
// a new item replaces the old one. Other plants get null when every slot is taken.
MagnetItem* Plant::FindEmptyMagnetSlot()
{
    if (mSeedType == MAGNET_SHROOM)
        return &mMagnetItems[0];
    for (MagnetItem& item : mMagnetItems)
    {
        if (item.mItemType == MAGNET_ITEM_NONE)
            return &item;
    }
    return nullptr;
}

bool Plant::HasMovingMagnetItems() const
{
    for (const MagnetItem& item : mMagnetItems)
    {
        if (item.mItemType == MAGNET_ITEM_NONE)
            continue;
        // For a gold magnet every held item counts as moving, however close it is; for others only
        // those more than 20 px from rest.
        if (mSeedType == GOLD_MAGNET || DistanceToRest(*this, item) > kRestDistance)
            return true;
    }
    return false;
}

void Plant::DrawMagnetItems(Tavo::Graphics* g) const
{
    const float lift = PlantDrawHeightOffset(mBoard, this, mSeedType, mColumn, mRow);
    for (const MagnetItem& item : mMagnetItems)
    {
        int cel = 0;
        Tavo::Image* picture = ItemPicture(item.mItemType, cel);
        if (picture == nullptr)
            continue;
        // Drawing is relative to the plant, so its position is taken off, and the lift makes items
        // rise and sink with it.
        const float x = item.mX - float(mX);
        const float y = item.mY - float(mY) + lift;
        // Coins and diamonds are drawn at full size; metal gear is shrunk to 0.8 and may use a cel
        // other than 0.
        if (IsMoneyItem(item.mItemType))
            DrawImageCelF(g, picture, x, y, 0);
        else
            DrawImageCelScaledF(g, picture, x, y, cel, kItemScale, kItemScale);
    }
}
