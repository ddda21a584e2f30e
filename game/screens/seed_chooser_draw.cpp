/*
 * Paints the chooser from back to front, so that order alone decides what covers what: the
 * background and grid cells first, then packets at rest, packets in flight, the buttons, and the
 * tooltip on top. Each packet is placed from its record in mChosenSeeds, and its state decides
 * which pass draws it. Grid and flying packets move with the sliding widget, while bank packets
 * and the menu button have the widget's offset taken out.
 */
#include "effects/text/text_table.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/screens/seed_chooser.h"
#include "game/screens/seed_chooser_host.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr int32_t kBackgroundY = 87;
constexpr int32_t kImitaterAddOnX = 459;
constexpr int32_t kImitaterAddOnY = 503;
constexpr int32_t kTitleCentreX = 229;
constexpr int32_t kTitleY = 110;
constexpr int32_t kPlaceHolderGrey = 55;
constexpr int32_t kUnsuitableGrey = 115;
constexpr int32_t kFullBrightness = 255;
constexpr int32_t kStoreItemImitater = 8;
} // namespace

// The position comes from the caller and not from the record, because Draw shifts bank packets by
// the widget's offset.
void SeedChooserScreen::DrawPacket(Tavo::Graphics* g, const ChosenSeed& seed, float packetX, float packetY,
                                   int32_t grey) const
{
    DrawSeedPacket(g, packetX, packetY, seed.mSeedType, seed.mImitaterType, 0.0f, grey, true, false);
}

void SeedChooserScreen::Draw(Tavo::Graphics* g)
{
    // The null test must stay first, as the last condition calls into the board.
    if (mBoard == nullptr || mHost.IsDialogOpen(DIALOG_STORE) || mHost.IsDialogOpen(DIALOG_ALMANAC) ||
        !mBoard->ChooseSeedsOnThisLevel())
        return;
    if (mHost.GetGameScene() == SCENE_LEVEL_INTRO && !mBoard->mCutScene->mPreloaded)
        return;
    g->linearFilter = true;

    g->DrawImage(IMAGE_SEEDCHOOSER_BACKGROUND, 0, kBackgroundY);
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile != nullptr && profile->mPurchases[kStoreItemImitater] != 0)
        g->DrawImage(IMAGE_SEEDCHOOSER_IMITATERADDON, kImitaterAddOnX, kImitaterAddOnY);

    if (FONT_DERADAVOZIRIDIZ18YELLOW != nullptr)
    {
        const std::string title = LookupText("[CHOOSE_YOUR_PLANTS]");
        // Half the text width is taken off the centre: a title 200 wide starts at 229 - 100 = 129.
        const int titleX = kTitleCentreX - FONT_DERADAVOZIRIDIZ18YELLOW->StringWidth(title) / 2;
        FONT_DERADAVOZIRIDIZ18YELLOW->DrawString(g, titleX, kTitleY, title, Tavo::Color{255, 255, 255, 255});
    }

    // Eight cells a row, six rows or five. The imitater, the 49th type, has no cell and is covered
    // by its button.
    const int32_t cells = HasSixRows() ? 48 : 40;
    for (int32_t i = 0; i < cells; ++i)
    {
        int32_t cellX = 0;
        int32_t cellY = 0;
        GetSeedPositionInChooser(i, cellX, cellY);
        if (!mHost.HasSeedType(i))
            g->DrawImage(IMAGE_SEEDPACKETSILHOUETTE, cellX, cellY);
        else if (mChosenSeeds[i].mSeedState != SEED_IN_CHOOSER)
            DrawSeedPacket(g, float(cellX), float(cellY), i, SEED_NONE, 0.0f, kPlaceHolderGrey, true, false);
    }

    for (int32_t slot = 0; slot < NumBankSlots(); ++slot)
    {
        // A packet still in flight does not count as in the bank, so its slot shows the silhouette
        // until it lands.
        if (FindSeedInBank(slot) != SEED_NONE)
            continue;
        int32_t slotX = 0;
        int32_t slotY = 0;
        GetBankSlotPosition(slot, slotX, slotY);
        g->DrawImage(IMAGE_SEEDPACKETSILHOUETTE, slotX, slotY);
    }

    // CloseSeedChooser clears this flag after filling the real seed bank; from then on the chooser
    // no longer paints the bank's packets.
    const bool bankShown = mBoard->mCutScene->mSeedChoosing;
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (!mHost.HasSeedType(i))
            continue;
        if (seed.mSeedState == SEED_IN_CHOOSER)
        {
            const bool unsuitable = SeedNotRecommended(i) != NOT_RECOMMENDED_NONE || IsSeedForbidden(i);
            DrawPacket(g, seed, float(seed.mX), float(seed.mY), unsuitable ? kUnsuitableGrey : kFullBrightness);
        }
        else if (seed.mSeedState == SEED_IN_BANK && bankShown)
        {
            // Taking out the widget's offset keeps bank packets still on screen during the slide:
            // with y at 100, a packet with mY 8 is drawn at -92 and appears at 8.
            DrawPacket(g, seed, float(seed.mX - x), float(seed.mY - y), kFullBrightness);
        }
    }

    mImitaterButton->Draw(g);

    // A second pass, so that a flying packet passes over resting ones and the imitater button.
    for (int32_t i = 0; i < kNumChooserSeeds; ++i)
    {
        const ChosenSeed& seed = mChosenSeeds[i];
        if (mHost.HasSeedType(i) &&
            (seed.mSeedState == SEED_FLYING_TO_BANK || seed.mSeedState == SEED_FLYING_TO_CHOOSER))
            DrawPacket(g, seed, float(seed.mX), float(seed.mY), kFullBrightness);
    }

    mStartButton->Draw(g);
    mViewZiroButton->Draw(g);
    mAlmanacButton->Draw(g);
    mStoreButton->Draw(g);

    // The menu button is placed in screen coordinates while the chooser slides.
    Tavo::Graphics screen(*g);
    // Shifting the copy leaves g's own translation intact for the tooltip.
    screen.translateX -= float(x);
    screen.translateY -= float(y);
    mMenuButton->Draw(&screen);

    mToolTip->Draw(g);
}
