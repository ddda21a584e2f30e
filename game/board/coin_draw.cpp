/*
 * Paints one dropped pickup by its type, in layers that go from back to front. Draw takes the
 * pickup's own colour, lays the glow, then the attached effect, and then a still picture on top.
 * Some types stop after the effect, because their body has no still picture here. The helpers skip
 * images that are null, so a missing resource leaves a gap in the drawing and nothing more.
 * Wherever a scale or another drawing state is needed for one item, it is set on a copy of the
 * graphics, which keeps it out of what is drawn next.
 */
#include <cmath>
#include <cstdlib>

#include "effects/core/attachment.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/modes/player_progress.h"

namespace
{
constexpr int32_t kPulsePeriod = 75;
constexpr int32_t kPulseHalf = 37;
// A packet blinks in its last updates before it vanishes.
constexpr int32_t kBlinkTicks = 300;

// The plant the adventure level unlocks, on the first play-through only; -1 draws no plant.
int32_t AwardSeedType(const Board* board)
{
    // The board and the host are tested first because the later conditions read through them.
    // Level 50 still gives a plant, while level 51 gives -1.
    const BoardHost* host = gBoardHost;
    if (board == nullptr || host == nullptr || host->GetGameMode() != GAMEMODE_ADVENTURE ||
        !board->IsFirstPlayThrough() || board->mLevel > 50)
        return -1;
    return UnlockedSeedCountForLevel(board->mLevel);
}

void DrawCel(Tavo::Graphics* g, Tavo::Image* image, float x, float y, float scale)
{
    if (image != nullptr)
        DrawImageCelScaledF(g, image, x, y, 0, scale, scale);
}

// The glow under the pickups that are worth a look.
void DrawGlow(Tavo::Graphics* g, const Coin& coin)
{
    // These offsets are relative to the pickup's position. A type without a case returns before
    // the image is reached, so a new glowing pickup needs its own case here.
    float dx = 0;
    float dy = 0;
    switch (coin.mType)
    {
    case COIN_DIAMOND:
        dx = -56.0f;
        dy = -66.0f;
        break;
    case COIN_PRESENT_PLANT:
        dx = -50.0f;
        dy = -64.0f;
        break;
    // Unlike the plant present above, the award present glows only once it has been collected.
    case COIN_AWARD_PRESENT:
        if (!coin.mCollected)
            return;
        dx = -50.0f;
        dy = -64.0f;
        break;
    case COIN_CHOCOLATE:
    case COIN_AWARD_CHOCOLATE:
        dx = -56.0f;
        dy = -50.0f;
        break;
    default:
        return;
    }
    if (IMAGE_AWARDPICKUPGLOW != nullptr)
        g->DrawImageF(IMAGE_AWARDPICKUPGLOW, coin.mPosX + dx, coin.mPosY + dy);
}
} // namespace

void Coin::Draw(Tavo::Graphics* g) const
{
    g->color = GetColor();
    g->colorizeImages = true;
    DrawGlow(g, *this);
    if (mAttachmentId != 0)
    {
        // The effect gets a copy, so a state it sets while drawing does not carry over to the
        // picture below.
        Tavo::Graphics copy(*g);
        DrawAttachment(mAttachmentId, &copy, false);
    }

    // Silver and gold coins stop here only while they lie uncollected; in the air or once
    // collected they go on to the still coin below. The sun test is a range, so the sun types must
    // stay next to each other in the enum.
    const bool spinning = (mType == COIN_SILVER || mType == COIN_GOLD) && mLanded && !mCollected;
    if (spinning || mType == COIN_DIAMOND || (mType >= COIN_SUN && mType <= COIN_LARGESUN))
        return;

    if (IsAward(mType) && !mCollected)
    {
        // The grey falls from 255 to 55 and climbs back over 75 updates. Age 0 gives 55 + 200 * 37
        // / 37 = 255, age 10 gives 55 + 5400 / 37 = 200, and age 37 gives 55. The multiplication
        // must come before the integer division, or nearly every step would round to 0.
        const int32_t grey = 55 + 200 * std::abs(kPulseHalf - mAge % kPulsePeriod) / kPulseHalf;
        g->color = Tavo::Color(grey, grey, grey, 255);
    }

    if (mType == COIN_SILVER || mType == COIN_GOLD)
    {
        if (IMAGE_REANIM_COINGLOW != nullptr)
            DrawImageCentredScaled(g, IMAGE_REANIM_COINGLOW, mPosX - 14.0f, mPosY - 12.0f, mScale, mScale);
        Tavo::Image* dollar = mType == COIN_SILVER ? IMAGE_REANIM_COIN_SILVER_DOLLAR : IMAGE_REANIM_COIN_GOLD_DOLLAR;
        if (dollar != nullptr)
            DrawImageCentredScaled(g, dollar, mPosX + 8.0f, mPosY + 10.0f, mScale, mScale);
        return;
    }

    switch (mType)
    {
    case COIN_AWARD_SEED_PACKET:
    {
        // Half of the size difference is added to the position to keep the packet centred while it
        // scales: a width of 50 at scale 0.5 moves it right by 12.5.
        Tavo::Graphics scaled(*g);
        scaled.scaleX = mScale;
        scaled.scaleY = mScale;
        DrawSeedPacket(&scaled, mPosX + (float(mWidth) - mScale * float(mWidth)) / 2.0f,
                       mPosY + (float(mHeight) - mScale * float(mHeight)) / 2.0f, AwardSeedType(mBoard), -1, 0.0f,
                       255, true, false);
        break;
    }
    case COIN_SEED_PACKET:
    {
        int32_t grey = 255;
        // Being collected wins over the blink. With a disappear time of 1500 the blink starts at
        // 1200: the packet is dimmed to 192 up to 1229, full from 1230 to 1259, and so on.
        if (mCollected)
            grey = 128;
        else if (mDisappearCounter >= GetDisappearTime() - kBlinkTicks && mDisappearCounter % 60 < 30)
            grey = 192;
        DrawSeedPacket(g, std::round(mPosX), std::round(mPosY), mSeedType, -1, 0.0f, grey, false, false);
        break;
    }
    case COIN_TROPHY:
        DrawCel(g, IMAGE_TROPHY_HI_RES, mPosX - float(mWidth / 2), mPosY - float(mHeight / 2), 0.5f);
        break;
    case COIN_AWARD_MONEY_BAG:
    case COIN_AWARD_BAG_DIAMOND:
        DrawCel(g, IMAGE_MONEYBAG_HI_RES, mPosX - float(mWidth / 2), mPosY - float(mHeight / 2), 0.5f);
        break;
    case COIN_SHOVEL:
        DrawCel(g, IMAGE_SHOVEL_HI_RES, mPosX - 20.0f, mPosY - 20.0f, 0.5f);
        break;
    case COIN_ALMANAC:
        DrawCel(g, IMAGE_ALMANAC, mPosX, mPosY, mScale);
        break;
    case COIN_CARKEYS:
        DrawCel(g, IMAGE_CARKEYS, mPosX, mPosY, mScale);
        break;
    case COIN_VASE:
        DrawCel(g, IMAGE_SCARY_POT, mPosX, mPosY, mScale);
        break;
    case COIN_WATERING_CAN:
        DrawCel(g, IMAGE_WATERINGCAN, mPosX, mPosY, mScale);
        break;
    case COIN_TACO:
        DrawCel(g, IMAGE_TACO, mPosX, mPosY, mScale);
        break;
    case COIN_NOTE:
        DrawCel(g, IMAGE_ZOMBIE_NOTE_SMALL, mPosX, mPosY, mScale);
        break;
    case COIN_AWARD_SUNFLOWER_TROPHY:
        DrawCel(g, IMAGE_SUNFLOWER_TROPHY, mPosX - 5.0f, mPosY, 0.6f);
        break;
    case COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY:
        // DrawCel passes one scale for both axes, so the negative horizontal scale needs this
        // direct call and its own null test.
        if (IMAGE_SUNFLOWER_TROPHY != nullptr)
            DrawImageCelScaledF(g, IMAGE_SUNFLOWER_TROPHY, mPosX - 5.0f, mPosY, 0, -0.6f, 0.6f);
        break;
    case COIN_CHOCOLATE:
    case COIN_AWARD_CHOCOLATE:
        DrawCel(g, IMAGE_CHOCOLATE, mPosX, mPosY, mScale);
        break;
    case COIN_PRESENT_PLANT:
    case COIN_AWARD_PRESENT:
        // The box shows until the pickup is collected, then the plant from inside takes its place.
        // Without a host or a garden nothing is drawn for the plant.
        if (!mCollected)
        {
            DrawCel(g, IMAGE_PRESENT, mPosX, mPosY - 20.0f, mScale);
        }
        else if (const ZenGarden* garden = gBoardHost != nullptr ? gBoardHost->GetZenGarden() : nullptr)
        {
            Tavo::Graphics scaled(*g);
            scaled.colorizeImages = true;
            garden->DrawPottedPlant(&scaled, mPosX + 10.0f, mPosY - 20.0f, mPottedPlant, 0.7f, true);
        }
        break;
    case COIN_PRESENT_MINIGAMES:
    case COIN_PRESENT_PUZZLE:
    case COIN_PRESENT_SURVIVAL:
        if (mCollected)
            DrawCel(g, IMAGE_PRESENTOPEN, mPosX - 10.0f, mPosY - 10.0f, mScale);
        else
            DrawCel(g, IMAGE_PRESENT, mPosX, mPosY - 20.0f, mScale);
        break;
    default:
        break;
    }
}
