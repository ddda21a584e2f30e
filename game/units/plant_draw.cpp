/*
 * Draws a plant on the board, and the still picture of a seed type. Plant::Draw asks
 * PlantDrawHeightOffset how far the plant is shifted, then either hands a squished plant to
 * DrawSeedType or paints pumpkin back, shadow, body and magnet items in that order, later ones
 * covering earlier ones. It moves and scales the caller's graphics for a while and puts the values
 * back before going on. DrawSeedType works from cached images and the values passed to it, and
 * uses no plant's fields.
 */
#include <cmath>
#include <numbers>

#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/izombie_layouts.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

// Where a type's shadow goes, in pixels from the plant's origin, and its scale. The height offset
// of the plant is added to mY when drawing, except that the squash replaces mY altogether.
struct ShadowPlace
{
    int32_t mSeedType;
    float mX;
    float mY;
    float mScale;
};

// clang-format off
constexpr ShadowPlace kShadowPlaces[] = {
    {PUFF_SHROOM, -3, 42, 0.5f}, {SUN_SHROOM, -3, 42, 0.5f}, {UMBRELLA_LEAF, -7, 52, 0.5f},
    {FUME_SHROOM, -3, 47, 1.3f}, {GLOOM_SHROOM, -3, 47, 1.3f}, {CABBAGE_PULT, -3, 47, 1},
    {MELON_PULT, -3, 47, 1}, {WINTER_MELON, -3, 47, 1}, {KERNEL_PULT, 0, 47, 1}, {SCAREDY_SHROOM, -9, 55, 1},
    {CHOMPER, -21, 57, 1}, {PLANTERN, -3, 57, 1}, {FLOWER_POT, -4, 46, 1}, {TALL_NUT, -3, 54, 1.3f},
    {PUMPKIN, -3, 46, 1.4f}, {CACTUS, -8, 50, 1}, {COFFEE_BEAN, -3, 81, 1}, {GIANT_WALLNUT, -33, 56, 1.7f},
};
// clang-format on
constexpr ShadowPlace kDefaultShadow{SEED_NONE, -3, 51, 1};

const ShadowPlace& ShadowOf(int32_t seedType)
{
    for (const ShadowPlace& place : kShadowPlaces)
    {
        if (place.mSeedType == seedType)
            return place;
    }
    // Types missing from the table share the default, so a new plant needs a row just when its
    // shadow differs.
    return kDefaultShadow;
}

bool CastsNoShadow(int32_t seedType)
{
    return IsAmongTypes(seedType, {GRAVE_BUSTER, LILY_PAD, TANGLE_KELP, SPIKEWEED, SEA_SHROOM, STARFRUIT, CATTAIL,
                                   SPIKEROCK, COB_CANNON});
}

// The board's own ticks drive the bobbing where there is a board; otherwise the host's update
// count does. With neither the clock stays at 0 and the picture stands still.
int32_t BobClock(const Board* board)
{
    if (board != nullptr)
        return board->mPlayTicks;
    return gBoardHost != nullptr ? gBoardHost->GetUpdateCount() : 0;
}

bool IsWaterCell(const Board* board, int32_t column, int32_t row)
{
    // The range tests come before the array access, so a cell off the grid is simply not water.
    return board != nullptr && column >= 0 && column < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY &&
           board->mGridSquares[column][row] == GRIDSQUARE_POOL;
}

// The extra drop in pixels for spikeweed and spikerock, which depends on the ground under them.
// The tests run from special to general: pot, roof, water, last row, then plain ground.
float SpikesOffset(const Board* board, int32_t column, int32_t row)
{
    if (board == nullptr)
        return 15.0f;
    if (FindFlowerPotAt(board, column, row) != nullptr && board->Mode() != GAMEMODE_ZEN_GARDEN)
        return 5.0f;
    const BackgroundType background = board->mBackground;
    if (background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF)
        return 15.0f;
    if (IsWaterCell(board, column, row))
        return 0.0f;
    const bool sixRows = background == BACKGROUND_POOL || background == BACKGROUND_FOG;
    // The last row is 5 on the six-row lawns and 4 elsewhere. On six rows its columns from 7 on
    // get 1, the others 12.
    if (row == (sixRows ? 5 : 4))
        return sixRows && column >= 7 ? 1.0f : 12.0f;
    return 15.0f;
}

// The body with its heads and blinks, one render group.
void DrawBody(Tavo::Graphics* g, Reanimation& body, int32_t group)
{
    body.DrawRenderGroup(g, group);
}
} // namespace

// Returns the shift in pixels, positive being downwards. Both board and plant may be null, for a
// picture that stands on no lawn; the bobbing and the pot's lift then follow the seed type or are
// left out.
float PlantDrawHeightOffset(const Board* board, const Plant* plant, int32_t seedType, int32_t column, int32_t row)
{
    float offset = 0.0f;
    bool bobs = false;
    if (seedType != COFFEE_BEAN)
    {
        // With a board the cell decides, so whatever stands on water bobs; without one the water
        // plants do so by type.
        if (board != nullptr)
            bobs = IsWaterCell(board, column, row) || (board->mBackground == BACKGROUND_AQUARIUM && plant != nullptr);
        else
            bobs = IsAmongTypes(seedType, {LILY_PAD, TANGLE_KELP, SEA_SHROOM, CATTAIL});
    }
    if (bobs)
    {
        // 200 ticks times 0.0314159 is one full turn, so the wrap of the clock does not show.
        // Neighbouring columns are an eighth of a turn apart and neighbouring rows half a turn:
        // column 2, row 0 at clock 0 gives a quarter turn, an offset of 2.
        const float phase = float(column) * 0.25f * kPi + float(row) * kPi + float(BobClock(board) % 200) * 0.0314159f;
        offset += 2.0f * std::sin(phase);
    }

    // Returns before the lift below, which is meant for what stands in the pot and not for the
    // pot.
    if (seedType == FLOWER_POT)
        return offset + 26.0f;
    if (board != nullptr && (plant == nullptr || !plant->mSquished))
    {
        if (FindFlowerPotAt(board, column, row) != nullptr)
        {
            // The chomper and the plantern are raised by 10, the scaredy-shroom not at all and the
            // rest by 5.
            if (seedType == CHOMPER || seedType == PLANTERN)
                offset -= 10.0f;
            else if (seedType != SCAREDY_SHROOM)
                offset -= 5.0f;
        }
    }

    switch (seedType)
    {
    case PUFF_SHROOM:
        return offset + 5.0f;
    case GRAVE_BUSTER:
        return offset - 40.0f;
    case SCAREDY_SHROOM:
        return offset - 14.0f;
    case LILY_PAD:
        return offset + 25.0f;
    case TANGLE_KELP:
        return offset + 24.0f;
    case SEA_SHROOM:
        return offset + 28.0f;
    case STARFRUIT:
        return offset + 10.0f;
    case PUMPKIN:
        return offset + 15.0f;
    case COFFEE_BEAN:
        return offset - 20.0f;
    case SPIKEROCK:
        // A spikerock in a pot outside the zen garden gets -5 + 6 + 5 = 6; on a bare roof tile it
        // gets 6 + 15 = 21.
        return offset + 6.0f + SpikesOffset(board, column, row);
    case SPIKEWEED:
        return offset + SpikesOffset(board, column, row);
    default:
        return offset;
    }
}

void Plant::Draw(Tavo::Graphics* g) const
{
    // For a plant that is not squished this moves the shadow alone; the body is drawn at the
    // graphics' current position.
    float y = PlantDrawHeightOffset(mBoard, this, mSeedType, mColumn, mRow);
    if (mSquished)
    {
        if (mSeedType == COFFEE_BEAN)
            y += 30.0f - 20.0f;
        else if (mSeedType == FLOWER_POT)
            y -= 15.0f;
        // The flattened picture is a quarter of the height and set 60 pixels lower. DrawSeedType
        // reads the scale from the graphics, so it is set there and restored afterwards.
        const float scaleX = g->scaleX;
        const float scaleY = g->scaleY;
        g->scaleX = 1.0f;
        g->scaleY = 0.25f;
        DrawSeedType(g, mSeedType, mImitaterType, VARIATION_NORMAL, 0.0f, y + 60.0f);
        g->scaleX = scaleX;
        g->scaleY = scaleY;
        return;
    }

    Reanimation* body = BodyReanim();
    // The pumpkin's back goes behind the plant inside it, or behind the pumpkin itself when no plant
    // inside is drawn first.
    if (mBoard != nullptr)
    {
        const Plant* pumpkin = nullptr;
        if (mSeedType == PUMPKIN)
        {
            const Plant* main = FindMainPlantAt(mBoard, mColumn, mRow);
            // This is the mirror of the test the main plant makes below. The two must change
            // together, or the back would be drawn twice or not at all.
            const bool mainDrawsIt = main != nullptr && main->mRenderOrder <= mRenderOrder && main->mBungeeState != 1;
            if (!mainDrawsIt)
                pumpkin = this;
        }
        else if (FindMainPlantAt(mBoard, mColumn, mRow) == this && mBungeeState != 1)
        {
            const Plant* candidate = FindPumpkinAt(mBoard, mColumn, mRow);
            if (candidate != nullptr && mRenderOrder <= candidate->mRenderOrder)
                pumpkin = candidate;
        }
        if (Reanimation* back = pumpkin != nullptr ? pumpkin->BodyReanim() : nullptr)
        {
            // The graphics stand at this plant's position, so the difference between the two
            // plants puts the back where the pumpkin is.
            const float dx = float(pumpkin->mX - mX);
            const float dy = float(pumpkin->mY - mY);
            g->translateX += dx;
            g->translateY += dy;
            DrawBody(g, *back, kPlantRenderGroupPumpkinBack);
            g->translateX -= dx;
            g->translateY -= dy;
        }
    }
    else if (mSeedType == PUMPKIN && body != nullptr)
        DrawBody(g, *body, kPlantRenderGroupPumpkinBack);

    const GameMode mode = CurrentMode();
    bool shadow = !IsCarriedOff() && !CastsNoShadow(mSeedType);
    if (mBoard != nullptr && mode == GAMEMODE_ZEN_GARDEN && mBoard->mBackground == BACKGROUND_GREENHOUSE)
        shadow = false;
    if (mSeedType == COFFEE_BEAN && mBoard != nullptr &&
        (FindMainPlantAt(mBoard, mColumn, mRow) != nullptr || FindPumpkinAt(mBoard, mColumn, mRow) != nullptr))
        shadow = false;
    if (shadow)
    {
        const ShadowPlace& place = ShadowOf(mSeedType);
        float dy = place.mY;
        float scale = place.mScale;
        // Keeps the shadow on the ground while the squash is in the air: 30 pixels above its cell,
        // dy is 56 + 30 = 86.
        if (mSeedType == SQUASH && mBoard != nullptr)
            dy = 56.0f + float(mBoard->GridToPixelY(mColumn, mRow) - mY);
        else if (mSeedType == SUN_SHROOM)
        {
            // The shadow grows with the clip, from the table's 0.5 up to 1: at mAnimTime 0.5 the
            // scale is 0.75.
            if (mState == PLANT_STATE_SUN_SHROOM_BIG)
                scale = 1.0f;
            else if (mState == PLANT_STATE_SUN_SHROOM_GROWING && body != nullptr)
                scale = 0.5f + 0.5f * body->mAnimTime;
        }
        const int32_t background = mBoard != nullptr ? int32_t(mBoard->mBackground) : -1;
        Tavo::Image* image = IsNightBackground(background) ? IMAGE_PLANTSHADOW2 : IMAGE_PLANTSHADOW;
        DrawImageCelScaledF(g, image, place.mX, dy + y, 0, scale, scale);
    }

    if (body == nullptr)
        return;
    float bob = 0.0f;
    if (mSeedType == COFFEE_BEAN)
    {
        // Column and row shift the angle so that beans on different cells do not bob together. The
        // swing is 2 pixels either way, and it is undone after the body is drawn.
        const float angle = float(mColumn * 61 + mRow * 97 + BobClock(mBoard)) * 0.03f;
        bob = 2.0f * std::sin(std::fmod(angle, 2.0f * kPi));
    }
    g->translateY += bob;
    if (mBoard != nullptr && IsIZombieMode(mode))
    {
        // A cut-out: a dark and a light edge under the flat face colour.
        struct Pass
        {
            Tavo::Color mColor;
            float mX;
            float mY;
        };
        // The order matters: the face comes last and covers the middle of the edges. The loop
        // knows it as entry 3, so adding or moving a pass means changing that index too.
        constexpr Pass kPasses[] = {{{122, 86, 58, 255}, 4, 4},
                                    {{171, 135, 107, 255}, 2, 2},
                                    {{171, 135, 107, 255}, -2, -2},
                                    {{255, 201, 160, 255}, 0, 0}};
        for (const Pass& pass : kPasses)
        {
            // The heads are drawn with the body: every animation of the plant takes the filter.
            mBoard->mChallenge->SetPlantReanimsFilter(*this, &pass == &kPasses[3] ? -1 : 2);
            // The colour has to be passed on before drawing for the attached parts to take it as
            // well.
            body->mColorOverride = pass.mColor;
            body->PropagateColors();
            g->translateX += pass.mX;
            g->translateY += pass.mY;
            DrawBody(g, *body, kPlantRenderGroupNormal);
            g->translateX -= pass.mX;
            g->translateY -= pass.mY;
        }
    }
    else
        DrawBody(g, *body, kPlantRenderGroupNormal);
    g->translateY -= bob;
    // Items on their way are the board's to draw, above the zombies they came from.
    if (mSeedType == MAGNET_SHROOM && !HasMovingMagnetItems())
        DrawMagnetItems(g);
}

void Plant::DrawSeedType(Tavo::Graphics* g, int32_t seedType, int32_t imitaterType, int32_t drawVariation, float x,
                         float y)
{
    ReanimImageCache* cache = gBoardHost != nullptr ? gBoardHost->GetReanimImageCache() : nullptr;
    if (cache == nullptr)
        return;
    // A zombie packet shows the zombie it buys.
    if (const int32_t zombie = IZombieSeedToZombieType(seedType); zombie >= 0)
    {
        if (zombie != DANCING_ZOMBIE)
        {
            cache->DrawZombie(g, x, y, zombie);
            return;
        }
        // Scaling a copy leaves the caller's graphics as they were.
        Tavo::Graphics smaller(*g);
        smaller.scaleX *= 0.8f;
        smaller.scaleY *= 0.8f;
        cache->DrawZombie(&smaller, x + 20.0f, y + 42.0f, zombie);
        return;
    }

    int32_t type = seedType;
    int32_t variation = drawVariation;
    // An imitater with a chosen plant is shown as that plant in an imitater variation. From here
    // on type, not seedType, decides; for other seeds imitaterType is ignored.
    if (seedType == IMITATER && imitaterType != SEED_NONE)
    {
        type = imitaterType;
        variation = IsAmongTypes(type, {POTATO_MINE, HYPNO_SHROOM, SQUASH, GARLIC, LILY_PAD}) ? VARIATION_IMITATER_LESS
                                                                                              : VARIATION_IMITATER;
    }
    else if (seedType == TANGLE_KELP && drawVariation == VARIATION_NORMAL)
        variation = VARIATION_AQUARIUM;
    if (FindPlantDefinition(type) == nullptr)
        return;

    // Local copies: the changes below reach the draw calls as arguments and never the graphics.
    float scaleX = g->scaleX;
    float scaleY = g->scaleY;
    if (AppGameMode() == GAMEMODE_BIG_TIME && GrowsOnBigTime(type))
    {
        scaleX *= 1.5f;
        scaleY *= 1.5f;
        x -= 20.0f;
        y -= 40.0f;
    }
    // The giant nut has no cached picture of its own here; it is the wall-nut's body enlarged 1.4
    // times, on top of any scale set above.
    if (type == GIANT_WALLNUT)
    {
        DrawImageScaled(g, IMAGE_REANIM_WALLNUT_BODY, x - 53.0f, y - 56.0f, scaleX * 1.4f, scaleY * 1.4f);
        return;
    }
    // A negative scale mirrors the picture, so x first moves 80 scaled pixels to the right to keep
    // it over the same place.
    if (type == REPEATER_LEFT)
    {
        x += 80.0f * scaleX;
        scaleX = -scaleX;
    }
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The image starts up and left of the plant's origin by this offset, which is scaled like the
    // picture. When mirrored the sign turns with it: x 80, offset 10 and scale -1 give 90.
    ReanimImageCache::GetPlantImageOffset(type, offsetX, offsetY);
    if (Tavo::MemoryImage* image = cache->GetPlantImage(type, variation))
        DrawImageScaled(g, image, x - offsetX * scaleX, y - offsetY * scaleY, scaleX, scaleY);
}
