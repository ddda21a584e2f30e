/*
 * Draws the store and builds its captions. Draw paints from back to front: background, car, sign,
 * guide's speech, shelf items with price tags, then the coin bank and page caption. It reads the
 * state that Update and the input methods leave behind, such as mHatchTimer, mShakeY, mPage and
 * mMouseOverItem, and in turn sets mDrawnOnce, which Update waits for before the guide enters.
 * Coins are drawn apart from this by DrawOverlay, which the overlay widget calls after the buttons
 * have been painted.
 */
#include "effects/core/curves.h"
#include "effects/text/text_table.h"
#include "effects/text/wrapped_text.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/data/coin_bank_layout.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/money_text.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/store_screen.h"
#include "game/screens/store_screen_host.h"

namespace
{
constexpr int32_t kJustifyCentreWrap = 5;
// The bank's top-left corner; the money text in Draw is placed from it.
constexpr int32_t kCoinBankX = 650;
constexpr int32_t kCoinBankY = 559;

// Each row keeps the address of an image variable, not its value, since the table exists before
// the store's pictures are loaded. The pointer is read at drawing time and may still be null then.
const StoreItemPicture kPictures[] = {
    {STORE_ITEM_PLANT_IMITATER, &IMAGE_IMITATERSEED, 0, 0},
    {STORE_ITEM_GOLD_WATERINGCAN, &IMAGE_WATERINGCANGOLD, -14, -4},
    {STORE_ITEM_FERTILIZER, &IMAGE_FERTILIZER, -11, -2},
    {STORE_ITEM_BUG_SPRAY, &IMAGE_BUG_SPRAY, -12, 3},
    {STORE_ITEM_PHONOGRAPH, &IMAGE_PHONOGRAPH, -12, 3},
    {STORE_ITEM_GARDENING_GLOVE, &IMAGE_ZEN_GARDENGLOVE, -12, 3},
    {STORE_ITEM_MUSHROOM_GARDEN, &IMAGE_STORE_MUSHROOMGARDENICON, -8, 2},
    {STORE_ITEM_WHEEL_BARROW, &IMAGE_ZEN_WHEELBARROW, -12, 3},
    {STORE_ITEM_SNORVEL_THE_SNAIL, &IMAGE_REANIM_SNORVEL_TURN3, -24, 14},
    {STORE_ITEM_PACKET_UPGRADE, &IMAGE_STORE_PACKETUPGRADE, -7, 7},
    {STORE_ITEM_POOL_CLEANER, &IMAGE_ICON_POOLCLEANER, 1, 7},
    {STORE_ITEM_ROOF_CLEANER, &IMAGE_ICON_ROOFCLEANER, 0, 28},
    {STORE_ITEM_RAKE, &IMAGE_ICON_RAKE, -5, 10},
    {STORE_ITEM_AQUARIUM_GARDEN, &IMAGE_STORE_AQUARIUMGARDENICON, -8, 2},
    {STORE_ITEM_TREE_OF_WISDOM, &IMAGE_STORE_TREEOFWISDOMICON, -8, 2},
    {STORE_ITEM_TREE_FOOD, &IMAGE_TREEFOOD, -8, -2},
    {STORE_ITEM_FIRSTAID, &IMAGE_STORE_FIRSTAIDWALLNUTICON, -1, 13},
};

// The upgrade plants' packets, by item 0..7.
constexpr int32_t kPacketSeeds[] = {GATLING_PEA,  TWIN_SUNFLOWER, GLOOM_SHROOM, CATTAIL,
                                    WINTER_MELON, GOLD_MAGNET,    SPIKEROCK,    COB_CANNON};

// Levels 11 to 20, 31 to 40 and 50 are night; 10, 30 and 41 to 49 are day.
bool IsNightLevel(int32_t level)
{
    return (level >= 11 && level <= 20) || (level >= 31 && level <= 40) || level == 50;
}

// The text ends at the right edge, so a growing number spreads to the left: a width of 30 with a
// right edge of 700 starts at 670. Without a font nothing is drawn.
void DrawRight(Tavo::Graphics* g, Tavo::_Font* font, const std::string& text, int32_t right, int32_t y,
               const Tavo::Color& colour)
{
    if (font != nullptr)
        font->DrawString(g, right - font->StringWidth(text), y, text, colour);
}

void DrawCentred(Tavo::Graphics* g, Tavo::_Font* font, const std::string& text, int32_t centre, int32_t y,
                 const Tavo::Color& colour)
{
    // Half the width is rounded down, so a text 31 wide starts 15 left of the centre.
    if (font != nullptr)
        font->DrawString(g, centre - font->StringWidth(text) / 2, y, text, colour);
}
} // namespace

std::span<const StoreItemPicture> StoreScreen::ItemPictures()
{
    // The span points at the constant table above, so it stays valid for the whole run.
    return kPictures;
}

void StoreScreen::DrawItem(Tavo::Graphics* g, int32_t slot, int32_t item, bool highlighted) const
{
    const int32_t left = SlotX(slot);
    const int32_t top = SlotY(slot);
    // Drawing modes are set on a copy, so the caller's graphics keep their own mode and colour for
    // the tags and texts that follow.
    Tavo::Graphics copy(*g);
    if (highlighted)
    {
        // A highlight is a second, additive pass over the item already drawn, which brightens it.
        // The seed bank upgrade gets a weaker one, 32 instead of 96.
        copy.drawMode = Tavo::DRAWMODE_ADDITIVE;
        copy.colorizeImages = true;
        copy.color = Tavo::Color{255, 255, 255, item == STORE_ITEM_PACKET_UPGRADE ? 32 : 96};
    }
    if (item >= STORE_ITEM_PLANT_GATLING_PEA && item <= STORE_ITEM_PLANT_COB_CANNON)
    {
        // The item number is used directly as the index, so the range test above is what keeps it
        // inside the eight entries.
        DrawSeedPacket(&copy, float(left), float(top), kPacketSeeds[item], SEED_NONE, 0.0f, 255, false, false);
        return;
    }
    if (item >= STORE_ITEM_POTTED_MARIGOLD_1 && item <= STORE_ITEM_POTTED_MARIGOLD_3)
    {
        // Shows the same plant that PurchaseItem will add to the garden. With no garden the slot's
        // picture stays empty.
        if (const ZenGarden* garden = const_cast<StoreScreenHost&>(mHost).GetZenGarden())
            garden->DrawPottedPlant(&copy, float(left), float(top), mPottedPlantSpecs, 0.7f, true);
        return;
    }
    for (const StoreItemPicture& picture : kPictures)
    {
        if (picture.item != item)
            continue;
        if (*picture.image != nullptr)
            copy.DrawImage(*picture.image, left + picture.offsetX, top + picture.offsetY);
        break;
    }
    // The captions below were drawn by the first pass; drawing them again would lay the same text
    // over itself.
    if (highlighted)
        return;
    const Tavo::Color white{255, 255, 255, 255};
    // This amount must agree with the five that PurchaseItem adds for these two items.
    if (item == STORE_ITEM_FERTILIZER || item == STORE_ITEM_BUG_SPRAY)
        DrawRight(g, FONT_GRIMHALL16, "x5", left + 56, top + 62, white);
    if (item == STORE_ITEM_PACKET_UPGRADE)
    {
        const PlayerProfile* profile = mHost.GetProfile();
        // Without a profile the caption counts from no upgrades and reads 7.
        const int32_t value = profile != nullptr ? profile->mPurchases[item] : 0;
        const Tavo::Rect box = kUpgradeCaptionBox;
        DrawTextInRect(g, UpgradeCaption(value), Tavo::Rect{left + box.x, top + box.y, box.width, box.height},
                       FONT_GRIMHALL16, kUpgradeCaptionColour, kJustifyCentreWrap);
    }
}

void StoreScreen::Draw(Tavo::Graphics* g)
{
    // Update holds the guide back until this is set, except in a demo.
    mDrawnOnce = true;
    const PlayerProfile* profile = mHost.GetProfile();
    const bool night = profile != nullptr && IsNightLevel(profile->mLevel);
    if (Tavo::Image* background = night ? IMAGE_STORE_BACKGROUNDNIGHT : IMAGE_STORE_BACKGROUND)
        g->DrawImage(background, 0, 0);

    // Parts of the car go through this helper so that they shake together, in step with the
    // buttons that MoveButtons shifts. The background and sign are drawn without it and stay
    // still.
    auto draw = [&](Tavo::Image* image, int32_t imageX, int32_t imageY) {
        if (image != nullptr)
            g->DrawImage(image, imageX + mShakeX, imageY + mShakeY);
    };
    // The closed car covers both a hatch that has not been opened yet and one whose timer is still
    // running. The shelves below are drawn under exactly the opposite condition, so items never
    // show on a closed car.
    if (mHatchTimer > 0 || !mHatchOpen)
    {
        draw(IMAGE_STORE_CARCLOSED, 196, 138);
        if (night)
        {
            draw(IMAGE_STORE_CAR_NIGHT, 688, 193);
            draw(IMAGE_STORE_CARCLOSED_NIGHT, 337, 187);
        }
    }
    else
    {
        draw(IMAGE_STORE_CAR, 196, 138);
        draw(IMAGE_STORE_HATCHBACKOPEN, 299, 0);
        if (night)
            draw(IMAGE_STORE_CAR_NIGHT, 688, 193);
    }
    if (IMAGE_STORE_SIGN != nullptr)
        g->DrawImage(IMAGE_STORE_SIGN, 285, CurveAnimateInt(50, 110, mStoreTime, -150, 0, CURVE_EASE_IN_OUT));

    // The shift applies to the guide's bubble alone, so it is made on a copy.
    Tavo::Graphics bubble(*g);
    bubble.translateX -= 42.0f;
    bubble.translateY += 68.0f;
    mHost.GuideDrawMessage(&bubble);

    if (mHatchOpen && mHatchTimer <= 0)
    {
        const Tavo::Color black{0, 0, 0, 255};
        const Tavo::Color red{255, 0, 0, 255};
        for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
        {
            const int32_t item = GetStoreItemType(mPage, slot);
            // UpdateHover skips the same slots, so whatever the pointer can pick is also on show.
            if (item == STORE_ITEM_NONE || IsItemUnavailable(item))
                continue;
            const int32_t left = SlotX(slot);
            const int32_t top = SlotY(slot);
            DrawItem(g, slot, item, false);
            if (IMAGE_STORE_PRICETAG != nullptr)
                g->DrawImage(IMAGE_STORE_PRICETAG, left + kPriceTagOffsetX, top + kPriceTagOffsetY);
            // The tag and price are drawn for coming-soon and sold-out items too; their red labels
            // are added over the item afterwards.
            DrawCentred(g, FONT_FENWABEX12, FormatMoney(GetItemCost(item)), left + 23, top + 85, black);
            // Coming soon is tested before sold out, so an item that is both shows only the first
            // label. Either label also rules out the highlight, even with the pointer on the item.
            if (IsComingSoon(item))
                DrawTextInRect(g, "[COMING_SOON]", Tavo::Rect{left, top, 60, 70}, FONT_GRIMHALL16, red,
                               kJustifyCentreWrap);
            else if (IsItemSoldOut(item))
                DrawTextInRect(g, "[SOLD_OUT]", Tavo::Rect{left, top, 50, 70}, FONT_GRIMHALL16, red,
                               kJustifyCentreWrap);
            else if (item == mMouseOverItem)
            {
                // Seed packets have a ready-made flash picture; other items are brightened by
                // drawing them a second time.
                if (item <= STORE_ITEM_PLANT_IMITATER)
                {
                    if (IMAGE_SEEDPACKETFLASH != nullptr)
                        g->DrawImage(IMAGE_SEEDPACKETFLASH, left, top);
                }
                else
                    DrawItem(g, slot, item, true);
            }
        }
    }

    if (IMAGE_COINBANK != nullptr)
        g->DrawImage(IMAGE_COINBANK, kCoinBankX, kCoinBankY);
    // With no profile the bank shows an amount of 0.
    DrawRight(g, FONT_KELVARBOLD14, FormatMoney(profile != nullptr ? profile->mMoney : 0),
              kCoinBankX + kCoinBankMoneyRight, kCoinBankY + kCoinBankMoneyBaseline, kCoinBankMoneyColour);
    // A disabled back arrow hides the caption. That covers a store with one page and also the time
    // after a page turn until the hatch has opened again.
    if (!mPrevButton->disabled)
        DrawCentred(g, FONT_FENWABEX12, PageCaption(mPage, CountPages()), kPageCaptionCentreX, kPageCaptionBaseline,
                    kPageCaptionColour);
}

// Two upgrades already bought read as 9, the same number PurchaseItem announces once the third is
// paid for (3 + 6). Clamping keeps a damaged record from showing a number outside 7 to 11.
std::string StoreScreen::UpgradeCaption(int32_t upgradesBought)
{
    // The bank starts with six slots; each upgrade adds one, and the caption reads the next size.
    return TranslateWithInt("[STORE_UPGRADE_SLOTS]", "{SLOTS}", std::clamp(upgradesBought, 0, kMaxUpgrades) + 7);
}

std::string StoreScreen::PageCaption(int32_t page, int32_t pageCount)
{
    // The page comes in counted from 0 and is shown from 1. The two placeholders are filled one
    // after the other, so a translation may put them in either order.
    return ReplaceFirstPlaceholder(TranslateWithInt("[STORE_PAGE]", "{PAGE}", page + 1), "{NUM_PAGES}",
                                   std::to_string(pageCount));
}

void StoreScreen::DrawOverlay(Tavo::Graphics* g)
{
    for (const Coin& coin : mCoins)
    {
        // Dead coins are passed over here just as in Update, so a coin stops moving and vanishes
        // together.
        if (!coin.mDead)
            coin.Draw(g);
    }
}
