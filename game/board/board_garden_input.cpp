/*
 * Puts zen garden tools in the player's hand and carries out the click that uses them.
 * PickUpGardenTool looks a button up in a table, checks the profile's stock and stores the tool in
 * the cursor object's mCursorType; MouseDownWithGardenTool reads that field to choose what a click
 * does. The cursors from watering can to chocolate are handed on to ZenGarden, while the others
 * act on the potted plant under the pointer, or set down the one in a loaded wheelbarrow.
 */
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/message_banner.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/data/store_item.h"
#include "game/units/plant.h"

namespace
{
// Stock items hold 1000 plus the count once bought.
constexpr int32_t kStockBase = 1000;
constexpr int32_t kChocolateItem = 26;
constexpr int32_t kSoundTap2 = 9;

struct GardenTool
{
    HitKind mKind;
    int32_t mCursor;
    // The profile's stock entry, -1 for a tool that never runs out.
    int32_t mStock;
};

constexpr GardenTool kGardenTools[] = {
    {HIT_WATERING_CAN, CURSOR_WATERING_CAN, -1},
    {HIT_FERTILIZER, CURSOR_FERTILIZER, STORE_ITEM_FERTILIZER},
    {HIT_BUG_SPRAY, CURSOR_BUG_SPRAY, STORE_ITEM_BUG_SPRAY},
    {HIT_PHONOGRAPH, CURSOR_PHONOGRAPH, -1},
    {HIT_CHOCOLATE, CURSOR_CHOCOLATE, kChocolateItem},
    {HIT_GLOVE, CURSOR_GLOVE, -1},
    {HIT_MONEY_SIGN, CURSOR_MONEY_SIGN, -1},
    {HIT_WHEELBARROW, CURSOR_WHEELBARROW, -1},
};
} // namespace

bool Board::PickUpGardenTool(HitKind kind)
{
    const GardenTool* tool = nullptr;
    for (const GardenTool& candidate : kGardenTools)
    {
        if (candidate.mKind == kind)
            tool = &candidate;
    }
    if (tool == nullptr)
        return false;
    const PlayerProfile* profile = mHost.GetProfile();
    // A count of 1000 is an empty stock and 1001 is one left, so the test is "at or below the
    // base". Without a profile, only tools marked -1 can be taken.
    if (tool->mStock != -1 && (profile == nullptr || profile->mPurchases[tool->mStock] <= kStockBase))
    {
        mHost.PlaySample(SOUND_BUZZER);
        return false;
    }
    mCursorObject->mCursorType = tool->mCursor;
    mHost.PlaySoundEffect(kSoundTap2);
    if (tool->mCursor == CURSOR_WATERING_CAN && mTutorialState == TUTORIAL_ZEN_GARDEN_PICKUP_WATER)
    {
        RemoveTutorialArrow();
        DisplayAdvice("[ADVICE_ZEN_GARDEN_WATER_PLANT]", MESSAGE_STYLE_ZEN_GARDEN_LONG, -1);
        mTutorialState = TUTORIAL_ZEN_GARDEN_WATER_PLANT;
    }
    return true;
}

void Board::MouseDownWithGardenTool(int32_t x, int32_t y)
{
    ZenGarden* garden = mHost.GetZenGarden();
    CursorObject& cursor = *mCursorObject;
    const int32_t cursorType = cursor.mCursorType;
    if (garden == nullptr)
    {
        ClearCursor();
        return;
    }
    // This leans on the order of the cursor values: a new value placed between these two would
    // also be sent to the garden.
    if (cursorType >= CURSOR_WATERING_CAN && cursorType <= CURSOR_CHOCOLATE)
    {
        garden->MouseDownWithTool(x, y, cursorType);
        return;
    }
    // A loaded wheelbarrow is handled before the hit test, because its target may be a spot with
    // no plant on it.
    if (cursorType == CURSOR_WHEELBARROW && garden->GetPottedPlantInWheelbarrow() != nullptr)
    {
        garden->PlacePlantFromWheelbarrow(x, y);
        ClearCursor();
        return;
    }
    Plant* plant = ToolHitTest(x, y);
    if (plant == nullptr || plant->mPottedPlantIndex == -1)
    {
        // Nothing to take: the tool goes back to its button.
        mHost.PlaySoundEffect(kSoundTap2);
        ClearCursor();
        return;
    }
    switch (cursorType)
    {
    case CURSOR_GLOVE:
        // The glove stays in hand as a carrying cursor and names the plant by its pool id, not by
        // a pointer.
        cursor.mCursorType = CURSOR_GLOVE_PLANT;
        cursor.mGlovePlantId = mPlants.IdOf(plant);
        cursor.mSeedType = plant->mSeedType;
        cursor.mImitaterType = SEED_NONE;
        mHost.PlaySample(SOUND_TAP);
        return;
    case CURSOR_MONEY_SIGN:
        garden->OfferToSellPlant(*plant);
        return;
    case CURSOR_WHEELBARROW:
        garden->PutPlantInWheelbarrow(*plant);
        ClearCursor();
        return;
    default:
        ClearCursor();
        return;
    }
}
