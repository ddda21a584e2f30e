/*
 * Decides what a plant can hit and, for area attacks, does the hitting. GetTargetFlags says which
 * kinds of zombie count and GetPlantAttackRect says where; FindTarget and HurtZombiesInRange put
 * the two together, the first to pick one zombie, the second to damage those that qualify.
 * StarfruitHasTarget takes only the flags and works out its directions itself. Rows are compared
 * by number and the attack boxes only across, so the heights of those boxes play no part in these
 * searches.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "effects/core/reanimation.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/units/plant.h"
#include "game/units/plant_internal.h"
#include "game/units/zombie.h"

namespace
{
constexpr int32_t kPortalSearches = 3;
// A portal plays its closing animation in this state and takes no shots any more.
constexpr int32_t kPortalClosingState = 2;
constexpr int32_t kCellWidth = 80;
constexpr int32_t kBoardRight = 800;
constexpr int32_t kFumeDamage = 20;
constexpr int32_t kVehicleOnSpikesDamage = 1800;
constexpr float kStarSpeed = 3.33f;

// Negative when the boxes are apart: 100 to 150 against 170 to 200 gives 150 - 170 = -20.
// FindTarget uses that to allow a gap.
int32_t OverlapX(const Tavo::Rect& a, const Tavo::Rect& b)
{
    return std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
}

// The boss stands in every row.
int32_t RowDistance(const Zombie& zombie, int32_t row)
{
    return zombie.mZombieType == BOSS ? 0 : std::abs(zombie.mRow - row);
}

bool IsPortal(const GridItem& item)
{
    return !item.mDead && (item.mType == GRIDITEM_PORTAL_CIRCLE || item.mType == GRIDITEM_PORTAL_SQUARE);
}

// The nearest open portal in the row to the right of the column.
const GridItem* NextPortalInRow(const Board& board, int32_t column, int32_t row)
{
    const GridItem* nearest = nullptr;
    for (const GridItem& item : board.mGridItems)
    {
        // The column must be strictly greater, or a search that goes on from a partner portal
        // would find that same portal again.
        if (!IsPortal(item) || item.mState == kPortalClosingState || item.mRow != row || item.mColumn <= column)
            continue;
        if (nearest == nullptr || item.mColumn < nearest->mColumn)
            nearest = &item;
    }
    return nearest;
}
} // namespace

uint32_t Plant::GetTargetFlags(int32_t shotKind) const
{
    switch (mSeedType)
    {
    case CHERRY_BOMB:
    case DOOM_SHROOM:
    case JALAPENO:
    case COB_CANNON:
        return 127;
    case POTATO_MINE:
        return 77;
    case CHOMPER:
    case PUFF_SHROOM:
    case FUME_SHROOM:
    case SEA_SHROOM:
    case GLOOM_SHROOM:
        return 9;
    case SQUASH:
    case CABBAGE_PULT:
    case KERNEL_PULT:
    case MELON_PULT:
    case WINTER_MELON:
        return 13;
    case TANGLE_KELP:
        return 5;
    case CATTAIL:
        return 11;
    case GIANT_WALLNUT:
        return 17;
    case CACTUS:
        return shotKind == 1 ? TARGETFLAG_GROUND : TARGETFLAG_FLYING;
    default:
        return TARGETFLAG_GROUND;
    }
}

// Boxes are left, top, width and height, so widths count from the left edge: a fume-shroom at mX
// 200 reaches from 260 to 600. The bowling test comes first and overrides the plant's own box.
Tavo::Rect Plant::GetPlantAttackRect(int32_t shotKind) const
{
    if (IsOnWallnutBowlingLevel())
        return {mX, mY, mWidth - 20, mHeight};
    switch (mSeedType)
    {
    case SPLIT_PEA:
        if (shotKind == 1)
            return {0, mY, mX + 16, mHeight};
        break;
    case REPEATER_LEFT:
        return {0, mY, mX, mHeight};
    case POTATO_MINE:
        return {mX, mY, mWidth - 25, mHeight};
    case CHOMPER:
        return {mX + 80, mY, 40, mHeight};
    case PUFF_SHROOM:
    case SEA_SHROOM:
        return {mX + 60, mY, 230, mHeight};
    case FUME_SHROOM:
        return {mX + 60, mY, 340, mHeight};
    case SQUASH:
        return {mX + 20, mY, mWidth - 35, mHeight};
    case TANGLE_KELP:
        return {mX, mY, mWidth, mHeight};
    case SPIKEWEED:
    case SPIKEROCK:
        return {mX + 20, mY, mWidth - 50, mHeight};
    case TORCHWOOD:
        return {mX + 50, mY, 30, mHeight};
    case GLOOM_SHROOM:
        return {mX - 80, mY - 80, 240, 240};
    case CATTAIL:
        return {-800, -600, 1600, 1200};
    default:
        break;
    }
    return {mX + 60, mY, 800, mHeight};
}

// Returns null when nothing qualifies. Outside the portal search, a zombie must pass the tests on
// row, flags, type and overlap, and the highest score wins; equal scores keep the earlier one in
// the list.
Zombie* Plant::FindTarget(int32_t row, int32_t shotKind) const
{
    if (mBoard == nullptr)
        return nullptr;
    const uint32_t flags = GetTargetFlags(shotKind);
    Tavo::Rect rect = GetPlantAttackRect(shotKind);

    // Through the portals the shot reaches whatever walks between the plant and the next portal,
    // then on from the partner portal.
    if (CurrentMode() == GAMEMODE_PORTAL_COMBAT && IsAmongTypes(mSeedType, {PEASHOOTER, REPEATER, CACTUS}))
    {
        int32_t column = mColumn;
        int32_t searchRow = row;
        // The limit gives at most four stretches, so portals that lead back to one another cannot
        // keep the loop going for ever.
        for (int32_t search = 0; search <= kPortalSearches; ++search)
        {
            const GridItem* portal = NextPortalInRow(*mBoard, column, searchRow);
            // A plant in column 2 with a portal in column 5 searches from 160 to 400; with no
            // portal the stretch runs to 800.
            const int32_t left = column * kCellWidth;
            const int32_t right = portal != nullptr ? portal->mColumn * kCellWidth : kBoardRight;
            // The first zombie in list order is returned, not the nearest, and the attack box
            // plays no part here.
            for (Zombie& zombie : mBoard->mZombies)
            {
                if (!zombie.mDead && zombie.mRow == searchRow && zombie.mX >= left && zombie.mX <= right &&
                    zombie.IsHittableBy(flags))
                    return &zombie;
            }
            const GridItem* partner = portal != nullptr ? mBoard->mChallenge->GetOtherPortal(*portal) : nullptr;
            if (partner == nullptr)
                return nullptr;
            column = partner->mColumn;
            searchRow = partner->mRow;
        }
        return nullptr;
    }

    const bool headHunter = IsAmongTypes(mSeedType, {POTATO_MINE, CHOMPER, TANGLE_KELP});
    Zombie* best = nullptr;
    float bestScore = 0.0f;
    for (Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mDead)
            continue;
        if (headHunter && (!zombie.mHasHead || zombie.IsTangleKelpTarget()))
            continue;
        const int32_t rowDistance = RowDistance(zombie, row);
        // The gloom-shroom takes the given row and the ones beside it, the cattail any row, the
        // others only the given row.
        if (mSeedType == GLOOM_SHROOM ? rowDistance > 1 : (mSeedType != CATTAIL && rowDistance != 0))
            continue;
        if (!zombie.IsHittableBy(flags))
            continue;
        // Zero lets boxes that merely touch count; the -60 and -30 below accept a gap of that
        // size.
        int32_t leastOverlap = 0;
        switch (mSeedType)
        {
        case CHOMPER:
            // A bungee zombie aimed at the chomper's own column is passed over; the potato mine
            // does the reverse and, of the bungee zombies, takes only those.
            if (zombie.mPhase == PHASE_POGO_BOUNCING ||
                (zombie.mZombieType == BUNGEE_ZOMBIE && zombie.mTargetColumn == mColumn))
                continue;
            if (zombie.mPhase == PHASE_DIGGER_WALKING_RIGHT)
            {
                rect.x += 20;
                rect.width -= 20;
            }
            if (zombie.mIsEating || mState == PLANT_STATE_CHOMPER_BITE)
                leastOverlap = -60;
            break;
        case POTATO_MINE:
            if ((zombie.mZombieType == POGO_ZOMBIE && zombie.mHasObject) || zombie.mPhase == PHASE_POLE_RUNNING ||
                zombie.mPhase == PHASE_POLE_VAULTING)
                continue;
            if (zombie.mZombieType == BUNGEE_ZOMBIE && zombie.mTargetColumn != mColumn)
                continue;
            if (zombie.mZombieType == POLE_VAULTING_ZOMBIE)
            {
                rect.x += 40;
                rect.width -= 40;
            }
            if (zombie.mIsEating)
                leastOverlap = -30;
            break;
        case EXPLODE_O_NUT:
            if (zombie.mPhase == PHASE_POLE_VAULTING)
                continue;
            break;
        case TANGLE_KELP:
            if (!zombie.mInPool)
                continue;
            break;
        default:
            break;
        }
        const Tavo::Rect body = zombie.GetHitRect();
        if (OverlapX(rect, body) < leastOverlap)
            continue;
        float score = 0.0f;
        if (mSeedType == CATTAIL)
        {
            const float dx = float(body.x + body.width / 2) - float(mX + 40);
            const float dy = float(body.y + body.height / 2) - float(mY + 40);
            // Negating the distance makes the nearest win. The 10000 puts a balloon first: at 500
            // away it scores 9500, while a walker at 50 scores -50.
            score = -std::sqrt(dx * dx + dy * dy);
            if (zombie.mZombieType == BALLOON_ZOMBIE &&
                (zombie.mPhase == PHASE_BALLOON_FLYING || zombie.mPhase == PHASE_BALLOON_POPPING))
                score += 10000.0f;
        }
        else
            score = -float(body.x);
        // For plants other than the cattail the score is -body.x, so the zombie furthest left
        // wins: -300 beats -500.
        if (best == nullptr || score > bestScore)
        {
            best = &zombie;
            bestScore = score;
        }
    }
    return best;
}

bool Plant::StarfruitHasTarget() const
{
    if (mEatenCountdown > 0)
        return true;
    if (mBoard == nullptr)
        return false;
    const float centreX = float(mX + 40);
    const float centreY = float(mY + 40);
    const uint32_t flags = GetTargetFlags(0);
    for (const Zombie& zombie : mBoard->mZombies)
    {
        if (zombie.mDead || !zombie.IsHittableBy(flags))
            continue;
        if (zombie.mZombieType == BOSS)
        {
            if (mColumn > 4)
                return true;
            continue;
        }
        Tavo::Rect body = zombie.GetHitRect();
        if (zombie.mRow == mRow)
        {
            // In its own row only a zombie wholly left of the centre counts; one ahead does not.
            if (float(body.Right()) < centreX)
                return true;
            continue;
        }
        if (zombie.mZombieType == DIGGER_ZOMBIE)
            body.width += 10;
        const float cx = float(body.x) + float(body.width) / 2.0f;
        const float cy = float(body.y) + float(body.height) / 2.0f;
        const float distance = std::hypot(cx - centreX, cy - centreY);
        // Flight time is distance over speed, so 333 away means 100 updates, and the zombie's
        // centre is taken where it should be by then.
        const float leadCentre = zombie.GetTargetLeadX(distance / kStarSpeed);
        const float leadLeft = leadCentre - float(body.width) / 2.0f;
        // The star flying straight up or down meets it.
        if (leadLeft <= centreX && leadLeft >= centreX - float(body.width))
            return true;
        // Zero degrees points right and, with y growing downward, positive angles point down. A
        // centre 173 to the right and 100 below gives 30, inside both windows.
        const float angle = std::atan2(cy - centreY, leadCentre - centreX) * 180.0f / std::numbers::pi_v<float>;
        const bool neighbour = std::abs(zombie.mRow - mRow) == 1;
        // The windows are wider for the next row, where the same body fills a larger angle.
        if (neighbour ? ((angle > 20.0f && angle < 40.0f) || (angle > -45.0f && angle < -25.0f))
                      : ((angle > 25.0f && angle < 35.0f) || (angle > -38.0f && angle < -28.0f)))
            return true;
    }
    return false;
}

void Plant::HurtZombiesInRange(uint32_t damageFlags)
{
    if (mBoard == nullptr)
        return;
    const Tavo::Rect rect = GetPlantAttackRect(0);
    const uint32_t flags = GetTargetFlags(0);
    // The bounds are tested before the grid is read; outside it counts as low ground. Zombies are
    // hurt only on the plant's own level.
    const bool highGroundCell = mColumn >= 0 && mColumn < kMaxGridSizeX && mRow >= 0 && mRow < kMaxGridSizeY &&
                                mBoard->mGridSquares[mColumn][mRow] == GRIDSQUARE_HIGH_GROUND;
    const int32_t rowReach = mSeedType == GLOOM_SHROOM ? 1 : 0;
    for (Zombie& zombie : mBoard->mZombies)
    {
        // Here the overlap must be above zero, so a zombie that only touches the box can be found
        // by FindTarget yet take no damage.
        if (zombie.mDead || RowDistance(zombie, mRow) > rowReach || zombie.mOnHighGround != highGroundCell ||
            !zombie.IsHittableBy(flags) || OverlapX(rect, zombie.GetHitRect()) <= 0)
            continue;
        int32_t damage = kFumeDamage;
        // Vehicles take 1800 instead of 20, and only from spike damage. Each costs a spikerock 50
        // health through the shared blow method and a spikeweed its life.
        if ((damageFlags & DAMAGE_SPIKES) != 0 &&
            (zombie.mZombieType == ZOMBONI || zombie.mZombieType == CATAPULT_ZOMBIE))
        {
            damage = kVehicleOnSpikesDamage;
            // A vehicle wears the rock down as the gargantuar's blow does.
            if (mSeedType == SPIKEROCK)
                SpikeRockHitByGargantuar();
            else if (mSeedType == SPIKEWEED)
                Die();
        }
        zombie.TakeDamage(damage, damageFlags);
        mBoard->mHost.PlaySoundEffect(SFX_SPLAT);
    }
}
