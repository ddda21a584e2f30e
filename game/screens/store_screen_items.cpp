/*
 * Works out what the store offers: which item is in a page's slot, where the slot is drawn, what
 * the item costs, what the guide says about it and whether it can be bought. Almost every answer
 * rests on ItemValue, the number the profile keeps per item, whose meaning depends on the item: a
 * flag, an upgrade count, a day number or a count offset by 1000. IsBuyable combines three
 * separate refusals: sold out, unavailable and coming soon. Without a profile the player counts as
 * level 1 with the adventure unfinished and nothing bought.
 */
#include <algorithm>

#include "game/services/day_number.h"
#include "game/board/zen_garden.h"
#include "game/data/store_catalogue.h"
#include "game/data/game_mode.h"
#include "game/screens/store_screen.h"
#include "game/screens/store_screen_host.h"

namespace
{
constexpr int32_t kConsumableBase = 1000;
constexpr int32_t kFirstUpgradeTalk = 2011;

const StoreCatalogueRow* FindRow(int32_t item)
{
    for (const StoreCatalogueRow& row : kStoreCatalogue)
    {
        if (row.item == item)
            return &row;
    }
    return nullptr;
}
} // namespace

int32_t StoreScreen::GetStoreItemType(int32_t page, int32_t slot)
{
    if (page < 0 || page >= kNumPages || slot < 0 || slot >= kSlotsPerPage)
        return STORE_ITEM_NONE;
    return kStorePageTable[page][slot];
}

int32_t StoreScreen::SlotX(int32_t slot)
{
    // The lower row starts 50 pixels further left than the upper one: slot 0 is at 422, slot 4 at
    // 76 + 296 = 372.
    return slot < 4 ? 422 + 74 * slot : 76 + 74 * slot;
}

int32_t StoreScreen::SlotY(int32_t slot)
{
    return slot < 4 ? 206 : 310;
}

int32_t StoreScreen::ItemValue(int32_t item) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || item < 0 || item >= PlayerProfile::kNumPurchases)
        return 0;
    return profile->mPurchases[item];
}

int32_t StoreScreen::GetItemCost(int32_t item) const
{
    // The price depends on how many upgrades are owned. The clamp keeps the index inside the table
    // once all are bought, so the last price is then returned.
    if (item == STORE_ITEM_PACKET_UPGRADE)
        return kPacketUpgradePrices[std::clamp(ItemValue(item), 0, kMaxUpgrades - 1)];
    const StoreCatalogueRow* row = FindRow(item);
    return row != nullptr ? row->price : 0;
}

int32_t StoreScreen::ItemTalk(int32_t item) const
{
    if (item == STORE_ITEM_PACKET_UPGRADE)
        return kFirstUpgradeTalk + std::clamp(ItemValue(item), 0, kMaxUpgrades - 1);
    const StoreCatalogueRow* row = FindRow(item);
    return row != nullptr ? row->talk : -1;
}

bool StoreScreen::IsItemSoldOut(int32_t item) const
{
    const int32_t value = ItemValue(item);
    switch (item)
    {
    case STORE_ITEM_POTTED_MARIGOLD_1:
    case STORE_ITEM_POTTED_MARIGOLD_2:
    case STORE_ITEM_POTTED_MARIGOLD_3:
    {
        // The host's GetZenGarden is not const, so this const method casts before calling it and
        // then only reads through a pointer to const.
        const ZenGarden* garden = const_cast<StoreScreenHost&>(mHost).GetZenGarden();
        // Without the garden object nothing can take a plant.
        if (garden == nullptr || garden->IsZenGardenFull(true))
            return true;
        // For marigolds the stored value is a day number, so each one is sold out only while its
        // value equals today's and comes back without any reset.
        return value == GetDayNumber(mHost.GetCurrentTime());
    }
    case STORE_ITEM_FERTILIZER:
    case STORE_ITEM_BUG_SPRAY:
        // Values carry the 1000 offset: 1015 can still be bought, 1016 is sold out.
        return value > kConsumableBase + 15;
    case STORE_ITEM_TREE_FOOD:
        return value > kConsumableBase + 9;
    case STORE_ITEM_PACKET_UPGRADE:
        return value >= kMaxUpgrades;
    default:
        return value != 0;
    }
}

bool StoreScreen::IsComingSoon(int32_t item) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    switch (item)
    {
    case STORE_ITEM_POTTED_MARIGOLD_1:
    case STORE_ITEM_POTTED_MARIGOLD_2:
    case STORE_ITEM_POTTED_MARIGOLD_3:
        return !finished;
    case STORE_ITEM_WHEEL_BARROW:
        return ItemValue(STORE_ITEM_MUSHROOM_GARDEN) == 0 && ItemValue(STORE_ITEM_AQUARIUM_GARDEN) == 0;
    case STORE_ITEM_TREE_FOOD:
        // Below 1000 the food's counter has not been started, so the food stays "coming soon" even
        // when the tree is owned.
        return ItemValue(STORE_ITEM_TREE_OF_WISDOM) == 0 || ItemValue(STORE_ITEM_TREE_FOOD) < kConsumableBase;
    default:
        return false;
    }
}

bool StoreScreen::IsItemUnavailable(int32_t item) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    const int32_t level = profile != nullptr ? profile->mLevel : 1;
    switch (item)
    {
    case STORE_ITEM_PLANT_GLOOM_SHROOM:
    case STORE_ITEM_PLANT_CATTAIL:
        return !finished && level < 35;
    case STORE_ITEM_PLANT_WINTER_MELON:
    case STORE_ITEM_PLANT_COB_CANNON:
    case STORE_ITEM_PLANT_IMITATER:
    case STORE_ITEM_FIRSTAID:
        return !finished;
    case STORE_ITEM_PLANT_GOLD_MAGNET:
    case STORE_ITEM_PLANT_SPIKEROCK:
        return !finished && level < 41;
    case STORE_ITEM_ROOF_CLEANER:
        return !finished && level < 42;
    default:
        // An item without a catalogue row has no price or talk, so it must not be sold.
        return FindRow(item) == nullptr;
    }
}

bool StoreScreen::IsBuyable(int32_t item) const
{
    return !IsItemSoldOut(item) && !IsItemUnavailable(item) && !IsComingSoon(item);
}

bool StoreScreen::IsPageShown(int32_t page) const
{
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    const int32_t level = profile != nullptr ? profile->mLevel : 1;
    switch (page)
    {
    case 0:
        return true;
    case 1:
        return finished || level >= 42;
    case 2:
        return finished || level >= 45;
    case 3:
        return finished;
    default:
        return false;
    }
}

int32_t StoreScreen::CountPages() const
{
    int32_t count = 0;
    for (int32_t page = 0; page < kNumPages; ++page)
        count += IsPageShown(page) ? 1 : 0;
    // The conditions get stricter from page to page, so the shown pages are always the first ones:
    // level 43 with the adventure unfinished gives 2, pages 0 and 1.
    return count;
}
