/*
 * Paints the seed bank and its packets, and offers packet and icon drawing to other callers.
 * SeedBank::Draw lays down the backdrop, then hands each filled, visible slot a shifted copy of
 * the Graphics; SeedPacket::Draw turns that slot's state into a refresh fraction and a grey level,
 * and DrawSeedPacket layers background, picture, shade and cost. Tints, clips and shifts are made
 * on copies of the Graphics, so they end with the layer that set them. A missing image or font
 * drops its own layer and leaves the others standing.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "effects/draw/draw_helpers.h"
#include "effects/draw/filtered_images.h"
#include "framework/fonts/image_font.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/matrix.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/level_rules.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"
#include "game/units/plant.h"

namespace
{
// Upper bound, inclusive, of the types IsKnownPacketType accepts; types beyond it get neither
// picture nor cost.
constexpr int32_t kLastPacketType = ZOMBIE_SEED_IMP;
constexpr int kPacketWidth = 50;
// Height of the dark shade at a refresh fraction of 1, before the two extra rows DrawSeedPacket
// adds.
constexpr float kRefreshShadeHeight = 68.0f;

// The values go straight to the sheet IMAGE_SEEDS as cel numbers, so renumbering one shows another
// background.
enum PacketBackground : int
{
    BACKGROUND_IMITATER = 0,
    BACKGROUND_UPGRADE = 1,
    BACKGROUND_PLANT = 2,
    BACKGROUND_CRATER = 3,
    BACKGROUND_SHUFFLE = 4,
    BACKGROUND_SLOT_SUN = 5,
    BACKGROUND_SLOT_DIAMOND = 6,
    BACKGROUND_SNORKEL = 7,
    BACKGROUND_TROPHY = 8,
};

// Offsets are in unscaled packet units: DrawPacketPicture multiplies them by the Graphics scale,
// but not by mScale, which sizes the plant alone.
struct IconPlacement
{
    float mScale;
    float mOffsetX;
    float mOffsetY;
};

// The lookup takes the first row whose type matches, so a second row for the same type would have
// no effect. Types without a row get the default placement.
struct PlacementRow
{
    int32_t mSeedType;
    IconPlacement mPlacement;
};

// clang-format off
constexpr PlacementRow kPlacements[] = {
    {4, {0.4f, 8, 12}}, {6, {0.4f, 8, 12}}, {10, {0.4f, 8, 12}}, {12, {0.4f, 8, 12}},
    {15, {0.4f, 8, 12}}, {17, {0.4f, 8, 12}}, {19, {0.4f, 8, 12}}, {21, {0.4f, 8, 12}},
    {22, {0.4f, 8, 12}}, {25, {0.4f, 8, 12}}, {30, {0.4f, 8, 12}}, {46, {0.4f, 8, 12}},
    {11, {0.4f, 10, 15}},
    {18, {0.5f, 5, 10}}, {37, {0.5f, 5, 10}},
    {23, {0.3f, 12, 22}},
    {26, {0.5f, 9, 13}},
    {27, {0.4f, 8, 17}},
    {28, {0.45f, 12, 12}},
    {29, {0.5f, 6, 8}},
    {31, {0.5f, 5, 12}},
    {32, {0.4f, 15, 14}},
    {34, {0.4f, 13, 14}},
    {35, {0.55f, 0, 9}},
    {39, {0.35f, 18, 19}}, {44, {0.35f, 18, 19}},
    {40, {0.5f, 2, 8}},
    {41, {0.45f, 7, 14}}, {42, {0.45f, 7, 14}},
    {43, {0.45f, 8, 13}},
    {47, {0.26f, 6, 22}},
    {GIANT_WALLNUT, {0.375f, 52, 58}},
    {60, {0.35f, -3, -7}}, {61, {0.35f, -3, -7}}, {63, {0.35f, -3, -7}},
    {62, {0.35f, -8, -12}},
    {64, {0.35f, -3, -10}}, {65, {0.35f, -3, -10}}, {69, {0.35f, -3, -10}}, {71, {0.35f, -3, -10}},
    {66, {0.3f, 1, -1}},
    {67, {0.33f, -7, -9}},
    {68, {0.35f, -3, -5}},
    {70, {0.23f, 12, 3}},
    {72, {0.375f, -19, -40}},
    {73, {0.23f, 4, 3}},
    {74, {0.4f, -12, -17}},
};

// The thirteen plants whose packet picture is a ready-drawn cel of the sheet, in cel order.
constexpr int32_t kReadyDrawnCels[] = {
    POTATO_MINE, CHOMPER, HYPNO_SHROOM, TALL_NUT, BLOVER, PUMPKIN, TWIN_SUNFLOWER, COB_CANNON,
    CABBAGE_PULT, KERNEL_PULT, MELON_PULT, WINTER_MELON, SPIKEROCK,
};

// clang-format on

bool IsKnownPacketType(int32_t seedType)
{
    return seedType >= 0 && seedType <= kLastPacketType;
}

// A range test on the enum: it holds as long as the upgrade plants stay contiguous from
// GATLING_PEA to COB_CANNON, both included.
bool IsUpgradePlant(int32_t seedType)
{
    return seedType >= GATLING_PEA && seedType <= COB_CANNON;
}

// An imitater with a chosen plant counts as that plant; one without a choice stays IMITATER, and
// other types ignore imitaterType.
int32_t EffectiveType(int32_t seedType, int32_t imitaterType)
{
    return seedType == IMITATER && imitaterType != SEED_NONE ? imitaterType : seedType;
}

// Packets can be drawn with no host; adventure then stands in, which keeps the special cases for
// other modes out of play.
GameMode CurrentMode()
{
    return gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
}

bool HasBoard()
{
    return gBoardHost != nullptr && gBoardHost->GetCurrentBoard() != nullptr;
}

int PacketBackgroundCel(int32_t seedType, int32_t imitaterType)
{
    // Tested on the raw type, before EffectiveType swaps in the copied plant. An imitater of an
    // upgrade plant therefore keeps the imitater background.
    if (seedType == IMITATER)
        return BACKGROUND_IMITATER;
    const int32_t type = EffectiveType(seedType, imitaterType);
    if (IsUpgradePlant(type))
        return BACKGROUND_UPGRADE;
    switch (type)
    {
    case GEMROT_CRATER:
        return BACKGROUND_CRATER;
    case GEMROT_SHUFFLE:
        return BACKGROUND_SHUFFLE;
    case SLOT_MACHINE_SUN:
        return BACKGROUND_SLOT_SUN;
    case SLOT_MACHINE_DIAMOND:
        return BACKGROUND_SLOT_DIAMOND;
    case FISHCRYPT_SNORKEL:
        return BACKGROUND_SNORKEL;
    case FISHCRYPT_TROPHY:
        return BACKGROUND_TROPHY;
    default:
        return BACKGROUND_PLANT;
    }
}

// Where the plant sits on the packet; empty for the packets that show no plant.
std::optional<IconPlacement> PacketIconPlacement(int32_t type)
{
    // With no placement DrawPacketPicture returns at once, so these packets show their background
    // alone.
    if (!IsKnownPacketType(type) || (type >= GEMROT_SHUFFLE && type <= FISHCRYPT_TROPHY))
        return std::nullopt;
    // Comes before the table and the default, which would otherwise decide the place of these
    // three plants in this mode too.
    if (CurrentMode() == GAMEMODE_BIG_TIME && (type == SUNFLOWER || type == WALL_NUT || type == MARIGOLD))
        return IconPlacement{0.5f, 16, 34};
    for (const PlacementRow& row : kPlacements)
    {
        if (row.mSeedType == type)
            return row.mPlacement;
    }
    return IconPlacement{0.5f, 5, 8};
}

// The cost text of a packet; empty for types that have no cost.
std::string PacketCostText(int32_t seedType, int32_t imitaterType, bool useCurrentCost)
{
    const int32_t type = EffectiveType(seedType, imitaterType);
    const GameMode mode = CurrentMode();
    // Here the price can differ from the base cost. With useCurrentCost the board supplies today's
    // figure; without it the base cost gets a plus sign, so a base of 200 reads "200+". Without a
    // board the plain base cost below is used.
    if (IsUpgradePlant(type) && IsSurvivalEndlessMode(mode) && HasBoard())
    {
        if (useCurrentCost)
            return std::to_string(gBoardHost->GetCurrentBoard()->GetSeedCost(seedType, imitaterType));
        return fmt::format("{}+", Plant::GetCost(seedType, imitaterType));
    }
    // The match-three prices, the fixed prices of the packets that are no plant and the plants'
    // own costs.
    return std::to_string(Plant::GetCost(seedType, imitaterType));
}

void DrawPacketBackground(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType)
{
    // Above unit scale the larger sheet is drawn at half the scale, so a packet at scale 2 draws
    // it at 1. Its cel 0 serves all types, and there is no fall back to IMAGE_SEEDS if it is
    // missing.
    if (g->scaleX > 1.0f)
    {
        if (IMAGE_SEEDPACKET_LARGER != nullptr)
            DrawImageCelGridScaled(g, IMAGE_SEEDPACKET_LARGER, x, y, 0, 0, g->scaleX * 0.5f, g->scaleY * 0.5f);
        return;
    }
    if (IMAGE_SEEDS != nullptr)
        DrawImageCelGridScaled(g, IMAGE_SEEDS, x, y, PacketBackgroundCel(seedType, imitaterType), 0, g->scaleX,
                               g->scaleY);
}

void DrawPacketPicture(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType)
{
    const std::optional<IconPlacement> placement = PacketIconPlacement(EffectiveType(seedType, imitaterType));
    if (!placement)
        return;
    const float offsetX = placement->mOffsetX * g->scaleX;
    // The extra unit is added before scaling and so grows with the packet: the default placement
    // (5, 8) at scale 2 gives offsets of 10 and 18.
    const float offsetY = (placement->mOffsetY + 1.0f) * g->scaleY;
    DrawSeedPacketIcon(g, x, y, seedType, imitaterType, offsetX, offsetY, placement->mScale);
}

void DrawPacketCost(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType, bool useCurrentCost)
{
    auto* font = FONT_TIKO129;
    if (font == nullptr)
        return;
    const std::string text = PacketCostText(seedType, imitaterType, useCurrentCost);
    if (text.empty())
        return;
    const int width = font->StringWidth(text);
    const int ascent = font->GetAscent();
    const Tavo::Color black(0, 0, 0, 255);
    // At unit scale the font can draw by itself. The text is right-aligned to x + 32: a cost 21
    // wide starts at x + 11.
    if (g->scaleX == 1.0f && g->scaleY == 1.0f)
    {
        font->DrawString(g, int(x) + 32 - width, int(y) + ascent + 54, text, black);
        return;
    }
    // The transformed draw needs an ImageFont, so with another kind of font a scaled packet has no
    // cost.
    auto* imageFont = dynamic_cast<Tavo::ImageFont*>(font);
    if (imageFont == nullptr)
        return;
    Tavo::Matrix3 matrix;
    matrix.m[0][0] = g->scaleX;
    matrix.m[1][1] = g->scaleY;
    // The matrix holds the final position, so the translation is added here by hand. The inset is
    // scaled along with the glyphs, which keeps the right edge at 32 packet units: at scale 2 a
    // text 21 wide starts 22 past x and ends 64 past it.
    matrix.m[0][2] = x + float(32 - width) * g->scaleX + g->translateX;
    matrix.m[1][2] = y + float(ascent + 54) * g->scaleY + g->translateY;
    // Big packets keep their figures crisp.
    if (g->scaleX > 1.8f)
        g->linearFilter = false;
    DrawStringTransformed(g, imageFont, matrix, text, black);
    // The filter is switched on whatever it was before; DrawSeedPacket passes its own copy, so its
    // caller's setting is untouched.
    g->linearFilter = true;
}

void DrawPacketFace(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType)
{
    DrawPacketBackground(g, x, y, seedType, imitaterType);
    DrawPacketPicture(g, x, y, seedType, imitaterType);
}
} // namespace

// Has two ways to draw: a finished cel at the packet's own position, for which the offsets and
// scale are ignored, or the plant itself, shrunk by scale and moved by the offsets. The offsets
// must already include the Graphics scale.
void DrawSeedPacketIcon(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType,
                        float offsetX, float offsetY, float scale)
{
    if (!IsKnownPacketType(seedType))
        return;
    Tavo::Image* sheet = IMAGE_PACKET_PLANTS;
    int32_t drawn = seedType;
    if (seedType == IMITATER && imitaterType != SEED_NONE)
    {
        drawn = imitaterType;
        // These five copied plants take filter 1 and the rest filter 0. The filtered sheet matters
        // for the cel path alone; Plant::DrawSeedType receives both types and no sheet.
        const bool light = drawn == POTATO_MINE || drawn == HYPNO_SHROOM || drawn == SQUASH || drawn == GARLIC ||
                           drawn == LILY_PAD;
        if (sheet != nullptr)
            sheet = GetFilteredImage(sheet, light ? 1 : 0);
    }
    // Enlarged packets skip the cels and have the plant drawn instead.
    if (g->scaleX <= 1.0f)
    {
        // The array index is the cel number, so the order of kReadyDrawnCels must follow the
        // sheet.
        for (size_t cel = 0; cel < std::size(kReadyDrawnCels); ++cel)
        {
            if (kReadyDrawnCels[cel] != drawn)
                continue;
            if (sheet != nullptr)
                DrawImageCelGridScaled(g, sheet, x, y, int(cel), 0, g->scaleX, g->scaleY);
            // Returns even when the sheet is missing, so a listed plant is not drawn the other way
            // at this scale.
            return;
        }
    }
    Tavo::Graphics scaled(*g);
    scaled.scaleX *= scale;
    scaled.scaleY *= scale;
    Plant::DrawSeedType(&scaled, seedType, imitaterType, 0, x + offsetX, y + offsetY);
}

// A grey of 255 means no tint was asked for; other values win over the half-bright tint of a
// refreshing packet. The shade depends on refreshFraction alone and can lie over either tint.
void DrawSeedPacket(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType,
                    float refreshFraction, int32_t grey, bool drawCost, bool useCurrentCost)
{
    Tavo::Graphics packet(*g);
    if (grey != 255)
    {
        packet.color = Tavo::Color(grey, grey, grey, 255);
        packet.colorizeImages = true;
    }
    else if (refreshFraction > 0.0f)
    {
        packet.color = Tavo::Color(128, 128, 128, 255);
        packet.colorizeImages = true;
    }
    DrawPacketFace(&packet, x, y, seedType, imitaterType);

    if (refreshFraction > 0.0f)
    {
        // The face is drawn again, darker, through a clip that starts at the top. A fraction of
        // 0.5 gives 34, so 36 rows are dark, and the shade draws back upwards as the fraction
        // falls.
        const int shade = int(std::round(refreshFraction * kRefreshShadeHeight));
        Tavo::Graphics dark(packet);
        dark.color = Tavo::Color(64, 64, 64, 255);
        dark.colorizeImages = true;
        dark.ClipRect(int(x), int(y), kPacketWidth, shade + 2);
        DrawPacketFace(&dark, x, y, seedType, imitaterType);
    }
    // Drawn after the shade so that the dark second face does not cover the figures.
    if (drawCost && IsKnownPacketType(seedType))
        DrawPacketCost(&packet, x, y, seedType, imitaterType, useCurrentCost);
}

void SeedPacket::Draw(Tavo::Graphics* g) const
{
    const Board& board = *mBoard;
    const SeedBank& bank = *board.mSeedBank;
    float fraction = 0.0f;
    // The share of the wait still left: 250 of 750 done gives about 0.67. An inactive packet with
    // no refresh time counts as fully shaded, which also avoids dividing by zero.
    if (!mActive)
        fraction = mRefreshTime == 0 ? 1.0f : float(mRefreshTime - mRefreshCounter) / float(mRefreshTime);

    if (mReelCountdown > 0)
    {
        Tavo::Graphics reel(*g);
        reel.ClipRect(0, 0, mWidth, mHeight);
        // The current and the next picture are stacked one packet height apart and slide up
        // together behind the clip. With a height of 70 and a position of 0.25 they start at -18
        // and 52; at position 1 the next one fills the window.
        const float top = std::round(-float(mHeight) * mReelPosition);
        DrawSeedPacket(&reel, 0.0f, top, mSeedType, SEED_NONE, 0.0f, 128, false, false);
        DrawSeedPacket(&reel, 0.0f, top + float(mHeight), mReelNextType, SEED_NONE, 0.0f, 128, false, false);
        return;
    }

    const GameMode mode = board.Mode();
    const bool conveyor = board.HasConveyorBeltSeedBank();
    // Without a shown cost the packet is also exempt from the price test below.
    const bool drawCost = !conveyor && mode != GAMEMODE_SLOT_MACHINE;
    const TutorialState tutorial = board.mTutorialState;
    // The first two cases pulse one plant's packet; the last does not look at the seed type, so it
    // pulses whichever packet is drawn.
    const bool pulses = (tutorial == TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER && board.mTutorialCountdown == -1 &&
                         mSeedType == PEASHOOTER) ||
                        ((tutorial == TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER || tutorial == TUTORIAL_MORESUN_PICK_UP_SUNFLOWER) &&
                         mSeedType == SUNFLOWER) ||
                        tutorial == TutorialState(29);
    int32_t grey = 255;
    // The order of this chain is a priority: the first case that applies settles the grey level,
    // and the affordability test is reached only in ordinary play.
    if ((mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST) && !mActive)
        grey = 64;
    else if (board.mHost.GetGameScene() != SCENE_PLAYING)
    {
        grey = bank.mIntroBrightness;
        fraction = 0.0f;
    }
    else if (pulses)
        grey = TutorialPulse(board.mPlayTicks);
    else if (board.mHost.IsEasyPlantingCheat())
        fraction = 0.0f;
    else
    {
        // Sun on its way to the counter already counts: 75 in hand and 25 in flight pay for a
        // packet of 100. The sum is widened first so that it cannot overflow.
        const int64_t spendable = int64_t(board.mSun) + board.CountSunBeingCollected();
        const bool dear = drawCost && board.GetSeedCost(mSeedType, mImitaterType) > spendable;
        if (dear || fraction > 1.0f || !board.PlantingRequirementsMet(EffectiveType()))
            grey = 128;
    }
    DrawSeedPacket(g, float(mConveyorOffset), 0.0f, mSeedType, mImitaterType, fraction, grey, drawCost, true);
}

void SeedBank::Draw(Tavo::Graphics* g) const
{
    const Board& board = *mBoard;
    const GameScene scene = board.mHost.GetGameScene();
    // The intro keeps the bank above the screen until it slides it in.
    if (scene == SCENE_LEVEL_INTRO && mY <= -ImageHeight(IMAGE_SEEDBANK))
        return;
    Tavo::Graphics bank(*g);
    // Out of play the ziro pans under a bank that stays put.
    if (scene != SCENE_PLAYING)
    {
        bank.translateX -= float(board.x);
        bank.translateY -= float(board.y);
    }
    const GameMode mode = board.Mode();
    const bool slotMachine = mode == GAMEMODE_SLOT_MACHINE;
    const bool conveyor = board.HasConveyorBeltSeedBank();
    // Copied after the shift above, and apart from bank, so the conveyor's clip holds the packets
    // but not what is drawn through bank later.
    Tavo::Graphics packets(bank);
    if (slotMachine)
    {
        if (IMAGE_SUNBANK != nullptr)
            bank.DrawImage(IMAGE_SUNBANK, 0, 0);
    }
    else if (conveyor)
    {
        if (IMAGE_CONVEYORBELT_BACKDROP != nullptr)
            bank.DrawImage(IMAGE_CONVEYORBELT_BACKDROP, 83, 0);
        if (Tavo::Image* belt = IMAGE_CONVEYORBELT; belt != nullptr)
        {
            // The belt picture changes every 4 counts and repeats after 24: a counter of 13 gives
            // cel 3, which a sheet two columns wide holds at column 1, row 1. The column count is
            // held at 1 or more because it divides.
            const int cel = (mConveyorCounter / 4) % 6;
            const int columns = std::max(belt->celColumns, 1);
            bank.DrawImageCel(belt, 90, 63, cel % columns, cel / columns);
        }
        packets.ClipRect(90, 0, 501, 600);
    }
    else if (Tavo::Image* image = IMAGE_SEEDBANK; image != nullptr)
    {
        bank.DrawImage(image, 0, 0);
        // The right end is drawn again further right, so a wider bank keeps its end undistorted.
        const int columns = SeedBankExtension(mNumPackets) + 12;
        // The strip covers the last 12 columns and runs on by the extension: with an extension of
        // 20, 32 columns start at width - 12 and end 20 past the image. With none, the end is
        // redrawn onto itself.
        const int width = ImageWidth(image);
        bank.DrawImageSrc(image, width - 12, 0, Tavo::Rect{width - columns, 0, columns, ImageHeight(image)});
    }

    for (int32_t i = 0; i < mNumPackets && i < kNumSeedPackets; ++i)
    {
        const SeedPacket& packet = mSeedPackets[size_t(i)];
        if (packet.mSeedType == SEED_NONE || !packet.mVisible)
            continue;
        // A fresh copy for each slot keeps one packet's shift from adding to the next.
        Tavo::Graphics at(packets);
        at.translateX += float(packet.mX);
        at.translateY += float(packet.mY);
        packet.Draw(&at);
    }

    // Drawn after the packets so that it lies over the reels.
    if (slotMachine && mY > -ImageHeight(IMAGE_SEEDBANK) && IMAGE_SLOTMACHINE_OVERLAY != nullptr)
        bank.DrawImage(IMAGE_SLOTMACHINE_OVERLAY, 189, -2);
    if (!conveyor && FONT_KELVARBOLD14 != nullptr)
    {
        const std::string sun = std::to_string(std::max(board.mSun, 0));
        Tavo::Color colour(0, 0, 0, 255);
        // Red for the lower half of each 20 counts: a countdown of 45 shows red, 35 black.
        if (board.mSunFlashCountdown > 0 && board.mSunFlashCountdown % 20 < 10)
            colour.red = 255;
        // Centred on x = 34: a number 30 wide starts at 19.
        FONT_KELVARBOLD14->DrawString(&bank, 34 - FONT_KELVARBOLD14->StringWidth(sun) / 2, 78, sun, colour);
    }
}
