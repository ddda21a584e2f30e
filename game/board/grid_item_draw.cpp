/*
 * Draws one item from its current state, without advancing the game. GridItem::Draw paints the
 * picture belonging to the item's type first, then the item's animation and last its particles, so
 * effects lie on top; types with no picture of their own are drawn through those effects alone.
 * The helpers work from the counters kept by the item, turning them into heights, frames or alpha.
 * Tints, scales and blend modes are set on copies of the graphics context, which keeps them from
 * leaking into whatever the caller draws next.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/draw/draw_helpers.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int32_t kGraveBusterEatingState = 9;
constexpr int32_t kCraterFadeUpdates = 25;
constexpr int32_t kCraterFreshUpdates = 9000;
constexpr int32_t kEatAllBrainsAdvice = 56;
constexpr ReanimType kSunReanim = ReanimType(22);
// The suns shown in a see-through vase, from the first; a vase shows no more than these.
constexpr float kVaseSunOffsets[][2] = {{42, 62}, {45, 42}, {36, 52}, {48, 57}, {47, 47}};
constexpr int32_t kMaxVaseSuns = int32_t(std::size(kVaseSunOffsets));
constexpr uint8_t kHighlightAlpha = 196;

Reanimation* LiveReanimation(uint32_t id)
{
    Reanimation* reanim = FindReanimationById(id);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

// The night roof counts as night only when withRoof is set. DrawCrater sets it for water; for
// plain ground it passes false, and there both roofs have already been handled by their own
// branch.
bool IsNightBackdrop(BackgroundType background, bool withRoof)
{
    switch (background)
    {
    case BACKGROUND_NIGHT:
    case BACKGROUND_FOG:
    case BACKGROUND_MUSHROOM_GARDEN:
    case BACKGROUND_AQUARIUM:
        return true;
    case BACKGROUND_NIGHT_ROOF:
        return withRoof;
    default:
        return false;
    }
}

// How far a grave sinks while a grave buster eats it: 10 to 40 pixels over its 400 updates.
int32_t GraveSink(const Board& board, int32_t col, int32_t row)
{
    const Plant* buster = board.GetTopPlantAt(col, row, TOPPLANT_ONLY_NORMAL_POSITION);
    if (buster == nullptr || buster->mState != kGraveBusterEatingState)
        return 0;
    // The countdown runs down from 400, so t climbs from 0 to 1. At 200 left, t is 0.5 and the
    // result is 10 + 15 = 25 pixels.
    const float t = float(buster->mStateCountdown - 400) / -400.0f;
    if (t <= 0.0f)
        return 10;
    if (t >= 1.0f)
        return 40;
    return int32_t(10.0f + 30.0f * t);
}

void DrawGraveStone(Tavo::Graphics* g, const GridItem& item, const Board& board)
{
    // A counter of zero or less means the stone has not begun to rise, so not even the mound is
    // drawn.
    if (item.mCounter <= 0)
        return;
    Tavo::MemoryImage* stones = IMAGE_TOMBSTONES;
    if (stones == nullptr)
        return;
    const bool inGrid = item.mColumn >= 0 && item.mColumn < kMaxGridSizeX && item.mRow >= 0 &&
                        item.mRow < kMaxGridSizeY;
    const int32_t look = inGrid ? board.mCellLook[item.mColumn][item.mRow] : 0;
    const int32_t offsetX = inGrid ? board.mCellOffset[item.mColumn][item.mRow][0] : 0;
    const int32_t offsetY = inGrid ? board.mCellOffset[item.mColumn][item.mRow][1] : 0;
    const int32_t width = stones->GetCelWidth();
    const int32_t height = stones->GetCelHeight();
    // The sheet has five columns, and ordinary stones use rows 2 and 3: look 7 gives column 2, row
    // 3. Items in lawn row 0 take sheet row 1 even in the special state, because that test comes
    // first.
    const int32_t celColumn = look % 5;
    int32_t celRow = 2 + look % 2;
    if (item.mRow == 0)
        celRow = 1;
    else if (item.mState == kGraveStoneSpecialState)
        celRow = 0;

    // Progress runs backwards, from 1000 at counter 0 to 0 at counter 100, and the three heights
    // below are curves over it. The stone reaches full height at progress 0, while the mound is
    // already full at 500, so the earth is up before the stone. The trim hides up to 14 rows at
    // the foot of the stone and vanishes over the last 50 steps.
    const int32_t progress = CurveAnimateInt(0, 100, item.mCounter, 1000, 0, CURVE_EASE_IN_OUT);
    const int32_t stoneHeight = CurveAnimateInt(0, 1000, progress, height, 0, CURVE_EASE_IN_OUT);
    const int32_t trim = CurveAnimateInt(0, 50, progress, 0, 14, CURVE_EASE_IN_OUT);
    const int32_t moundHeight = CurveAnimateInt(500, 1000, progress, height, 0, CURVE_EASE_IN_OUT);
    const int32_t sink = inGrid ? GraveSink(board, item.mColumn, item.mRow) : 0;
    const int32_t x = board.GridToPixelX(item.mColumn, item.mRow) + offsetX - 4;
    // The common bottom edge of stone and mound; both grow upwards from it.
    const int32_t base = board.GridToPixelY(item.mColumn, item.mRow) - 9 + offsetY + height;

    // A stone sunk or trimmed past its risen height has nothing left to show; the mound still shows.
    const int32_t shown = stoneHeight - sink - trim;
    // Source and target both start sink rows lower, so the stone loses rows from its top while the
    // rest stays where it was. A fully risen stone 100 high with a sink of 25 shows rows 25 to 99,
    // still ending at the bottom edge.
    if (shown > 0)
        g->DrawImageSrc(stones, x, base - stoneHeight + sink,
                        Tavo::Rect{celColumn * width, celRow * height + sink, width, shown});
    if (moundHeight > 0)
        g->DrawImageSrc(IMAGE_TOMBSTONE_MOUNDS, x, base - moundHeight,
                        Tavo::Rect{celColumn * width, celRow * height, width, moundHeight});
}

void DrawCrater(Tavo::Graphics* g, const GridItem& item, const Board& board)
{
    float x = float(board.GridToPixelX(item.mColumn, item.mRow) - 8);
    float y = float(board.GridToPixelY(item.mColumn, item.mRow) + 40);
    Tavo::Graphics crater(*g);
    // Over its last 25 updates the crater fades out linearly: 10 updates left give an alpha of 255
    // * 10 / 25 = 102.
    if (item.mCounter < kCraterFadeUpdates)
    {
        crater.colorizeImages = true;
        crater.color = Tavo::Color(255, 255, 255,
                                   CurveAnimateInt(kCraterFadeUpdates, 0, item.mCounter, 255, 0, CURVE_LINEAR));
    }
    const bool fresh = item.mCounter >= kCraterFreshUpdates;
    const bool inGrid = item.mColumn >= 0 && item.mColumn < kMaxGridSizeX && item.mRow >= 0 &&
                        item.mRow < kMaxGridSizeY;
    const bool roof = board.mBackground == BACKGROUND_ROOF || board.mBackground == BACKGROUND_NIGHT_ROOF;
    Tavo::MemoryImage* image = nullptr;
    // On water and roof the age of the crater picks the frame. Plain ground has a separate image
    // for each age instead, and there the frame is replaced by the choice of day or night.
    int cel = fresh ? 0 : 1;
    if (inGrid && board.mGridSquares[item.mColumn][item.mRow] == GRIDSQUARE_POOL)
    {
        image = IsNightBackdrop(board.mBackground, true) ? IMAGE_CRATER_WATER_NIGHT : IMAGE_CRATER_WATER_DAY;
        const double pi = std::numbers::pi;
        // The crater bobs by up to 2 pixels in a cycle of 200 ticks. Neighbouring columns are an
        // eighth of a cycle apart and neighbouring rows half a cycle: at tick 0, column 2 of row 0
        // has phase pi / 2 and sits 2 pixels low.
        const double phase = item.mColumn * pi / 4.0 + item.mRow * pi + (board.mRunningTicks % 200) * pi / 100.0;
        y += float(2.0 * std::sin(phase));
    }
    else if (roof)
    {
        // Columns 0 to 4 and the columns after them have their own roof picture, each with its own
        // shift.
        if (item.mColumn <= 4)
        {
            image = IMAGE_CRATER_ROOF_LEFT;
            x += 16.0f;
            y -= 16.0f;
        }
        else
        {
            image = IMAGE_CRATER_ROOF_CENTER;
            x += 18.0f;
            y -= 9.0f;
        }
    }
    else
    {
        image = fresh ? IMAGE_CRATER : IMAGE_CRATER_FADING;
        cel = IsNightBackdrop(board.mBackground, false) ? 1 : 0;
    }
    DrawImageCelF(&crater, image, x, y, cel);
}

void DrawVaseContent(Tavo::Graphics* g, const GridItem& item, const Board& board, int32_t px, int32_t py)
{
    switch (item.mVaseContent)
    {
    case SCARY_POT_SEED:
    {
        Tavo::Graphics packet(*g);
        packet.scaleX = 0.7f;
        packet.scaleY = 0.7f;
        DrawSeedPacket(&packet, float(px + 23), float(py + 33), item.mSeedType, SEED_NONE, 0.0f, 255, false, false);
        break;
    }
    case SCARY_POT_ZOMBIE:
    {
        // A host may have no image cache, and the vase then shows no zombie.
        ReanimImageCache* cache = board.mHost.GetReanimImageCache();
        if (cache == nullptr)
            break;
        Tavo::Graphics zombie(*g);
        float scale = 0.4f;
        float x = float(px + 6);
        float y = float(py + 19);
        // These two types get their own position, and the gargantuar a smaller scale too; other
        // zombies keep the defaults above.
        if (item.mZombieType == FOOTBALL_ZOMBIE)
        {
            x = float(px + 1);
            y = float(py + 16);
        }
        else if (item.mZombieType == GARGANTUAR)
        {
            scale = 0.3f;
            x = float(px + 15);
            y = float(py + 26);
        }
        zombie.scaleX = scale;
        zombie.scaleY = scale;
        cache->DrawZombie(&zombie, x, y, item.mZombieType);
        break;
    }
    case SCARY_POT_SUN:
    {
        // An animation of its own, outside the effect pools: drawing leaves no trace in the game.
        Reanimation sun{};
        sun.Reset();
        sun.InitType(0.0f, 0.0f, kSunReanim);
        sun.mOverlayMatrix.m[0][0] = 0.5f;
        sun.mOverlayMatrix.m[1][1] = 0.5f;
        // Limits the loop to the rows of the offset table; a count of zero or less draws nothing.
        const int32_t count = std::min(item.mSunCount, kMaxVaseSuns);
        for (int32_t i = 0; i < count; ++i)
        {
            // One animation serves for all the suns: just its translation changes between draws,
            // and the half-size scale set above stays.
            sun.mOverlayMatrix.m[0][2] = float(px) + kVaseSunOffsets[i][0];
            sun.mOverlayMatrix.m[1][2] = float(py) + kVaseSunOffsets[i][1];
            sun.Draw(g);
        }
        // The local animation's track states are released by hand, after the last draw that needs
        // them.
        sun.FreeTrackStates();
        break;
    }
    default:
        break;
    }
}

void DrawScaryPot(Tavo::Graphics* g, const GridItem& item, const Board& board)
{
    const int32_t px = board.GridToPixelX(item.mColumn, item.mRow) - 5;
    const int32_t py = board.GridToPixelY(item.mColumn, item.mRow) - 15;
    DrawImageScaled(g, IMAGE_PLANTSHADOW2, float(px - 5), float(py + 72), 1.3f, 1.3f);
    Tavo::MemoryImage* vase = IMAGE_SCARY_POT;
    // The item's state doubles as the choice of vase column. A state outside the sheet draws no
    // vase, though the shadow and any visible content still appear.
    const int32_t look = item.mState - kScaryPotFirstLook;
    const bool hasCel = vase != nullptr && look >= 0 && look < vase->celColumns;
    Tavo::Graphics front(*g);
    // The layers must go down in this order: back of the vase, content, then the front half over
    // it. The front's alpha falls from 255 to 58 as the counter rises, so the content shows
    // through; at counter 0 back and content are skipped.
    if (item.mSeeThroughCounter > 0)
    {
        if (hasCel)
            g->DrawImageCel(vase, px, py, look, 0);
        DrawVaseContent(g, item, board, px, py);
        front.colorizeImages = true;
        front.color = Tavo::Color(255, 255, 255,
                                  CurveAnimateInt(0, kScaryPotSeeThroughMax, item.mSeeThroughCounter, 255, 58,
                                                  CURVE_LINEAR));
    }
    if (hasCel)
        front.DrawImageCel(vase, px, py, look, 1);
    if (item.mHighlighted && hasCel)
    {
        front.drawMode = Tavo::DRAWMODE_ADDITIVE;
        front.colorizeImages = true;
        // A see-through vase is highlighted with the alpha its front already has, so the glow does
        // not cover the content again.
        front.color = Tavo::Color(255, 255, 255, item.mSeeThroughCounter > 0 ? front.color.alpha : kHighlightAlpha);
        front.DrawImageCel(vase, px, py, look, 1);
    }
}

void DrawSnail(Tavo::Graphics* g, const GridItem& item)
{
    Reanimation* snail = LiveReanimation(item.mAnimationId);
    if (snail == nullptr)
        return;
    // The trail borrows the snail's one animation and sets its time to that of past points. The
    // real time must be put back afterwards, or the final draw and the next update would go on
    // from a trail pose.
    const float time = snail->mAnimTime;
    // A length past the record's points would read beyond them.
    const int32_t length = std::clamp(item.mTrailLength, 0, kSnailTrailPoints);
    for (int32_t i = length - 1; i >= 0; --i)
    {
        // Only odd points are drawn, from the highest index down, so the strongest copies land on
        // top: index 11 has alpha 16 and index 1 has alpha 60.
        if (i % 2 == 0)
            continue;
        const GridItemTrailPoint& point = item.mMotionTrail[i];
        Tavo::Graphics trail(*g);
        trail.colorizeImages = true;
        trail.color = Tavo::Color(255, 255, 255, int(std::lround(64.0 - 48.0 * i / 11.0)));
        // The animation is placed at the snail's current position, so a copy is shifted by the
        // difference to the recorded point.
        trail.translateX += point.mX - item.mPosX;
        trail.translateY += point.mY - item.mPosY;
        snail->mAnimTime = point.mAnimTime;
        snail->Draw(&trail);
    }
    snail->mAnimTime = time;
    if (item.mHighlighted)
    {
        // The highlight is switched on for this one draw and the previous settings are restored,
        // since the same animation is drawn again at the end of GridItem::Draw.
        const bool enabled = snail->mEnableExtraAdditiveDraw;
        const Tavo::Color additive = snail->mExtraAdditiveColor;
        snail->mEnableExtraAdditiveDraw = true;
        snail->mExtraAdditiveColor = Tavo::Color(255, 255, 255, kHighlightAlpha);
        snail->Draw(g);
        snail->mEnableExtraAdditiveDraw = enabled;
        snail->mExtraAdditiveColor = additive;
    }
}

void DrawBrain(Tavo::Graphics* g, const GridItem& item, const Board& board)
{
    if (item.mState == kBrainStateSquished)
    {
        // A squished brain is flattened to a quarter of its height, moved 20 pixels down, and gets
        // neither pulse nor flash.
        DrawImageScaled(g, IMAGE_BRAIN, item.mPosX, item.mPosY + 20.0f, 1.0f, 0.25f);
        return;
    }
    Tavo::Graphics brain(*g);
    if (board.mMessageBanner != nullptr && board.mMessageBanner->mCountdown > 0 &&
        board.mAdviceShown == kEatAllBrainsAdvice)
    {
        // Brightness swings between 255 and 55 in a cycle of 75 ticks while the advice is on
        // screen: tick 0 gives 37 * 200 / 37 + 55 = 255, tick 37 gives 55, and tick 74 is back at
        // 255.
        const int32_t v = std::clamp(std::abs(37 - board.mRunningTicks % 75) * 200 / 37 + 55, 0, 255);
        brain.colorizeImages = true;
        brain.color = Tavo::Color(v, v, v, 255);
    }
    brain.DrawImageF(IMAGE_BRAIN, item.mPosX, item.mPosY);
    if (item.mSeeThroughCounter > 0)
    {
        Tavo::Graphics flash(*g);
        flash.drawMode = Tavo::DRAWMODE_ADDITIVE;
        flash.colorizeImages = true;
        // The flash holds full strength while the counter is 85 or more, then fades; at 30 its
        // alpha is 90.
        flash.color = Tavo::Color(255, 255, 255, std::min(255, 3 * item.mSeeThroughCounter));
        flash.DrawImageF(IMAGE_BRAIN, item.mPosX, item.mPosY);
    }
}
} // namespace

void GridItem::Draw(Tavo::Graphics* g) const
{
    if (mBoard == nullptr)
        return;
    const Board& board = *mBoard;
    switch (mType)
    {
    case GRIDITEM_GRAVESTONE:
        DrawGraveStone(g, *this, board);
        break;
    case GRIDITEM_CRATER:
        DrawCrater(g, *this, board);
        break;
    case GRIDITEM_LADDER:
        DrawImageScaled(g, IMAGE_REANIM_ZOMBIE_LADDER_5, float(board.GridToPixelX(mColumn, mRow) + 25),
                        float(board.GridToPixelY(mColumn, mRow) - 4), 0.8f, 0.8f);
        break;
    case GRIDITEM_AQUARIUM_BRAIN:
        g->DrawImageF(IMAGE_BRAIN, mPosX, mPosY);
        break;
    case GRIDITEM_SCARY_POT:
        DrawScaryPot(g, *this, board);
        break;
    case GRIDITEM_SQUIRREL:
        DrawSquirrel(g);
        break;
    case GRIDITEM_SNORVEL:
        DrawSnail(g, *this);
        break;
    case GRIDITEM_IZOMBIE_BRAIN:
        DrawBrain(g, *this, board);
        break;
    default:
        break;
    }
    if (Reanimation* reanim = LiveReanimation(mAnimationId))
        reanim->DrawRenderGroup(g, 0);
    if (ParticleSystem* system = FindParticleSystemById(mParticleSystemId); system != nullptr && !system->mDead)
        system->Draw(g);
}
