/*
 * Moves zombies, straight-flying projectiles and triggered mowers between two portals of the same
 * type, shifts one portal to a new cell from time to time, and weighs rows for zombies by the path
 * the portals give them. UpdatePortals teleports through the open portals first, then counts down
 * to the warning and to RelocatePortal. Pairs aren't stored: GetOtherPortal searches the grid
 * items whenever a partner is needed. A teleported object keeps the column it came out at in
 * mPortalColumn, which stops the exit portal from sending it straight back.
 */
#include <cstdlib>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"

namespace
{
constexpr int32_t kPortalRows = 5;
// Portals stand in columns 0 to 9: column 9 is just right of the ziro, where zombies come in.
constexpr int32_t kPortalColumns = 10;
constexpr int32_t kCellWidth = 80;
// Counted in calls to UpdatePortals, as is the warning: 501 comes up 500 calls before the move.
constexpr int32_t kRelocationInterval = 6000;
constexpr int32_t kRelocationWarning = 501;
constexpr int32_t kRelocatingAdvice = 43;
constexpr int32_t kRelocatingStyle = 7;
constexpr float kPortalAnimRate = 12.0f;
constexpr int32_t kPortalRenderBase = 307000;
// Render orders step by 10000 a row, and these bases order the kinds within it: in row 2 a zombie
// gets 323004, a projectile 325000, a mower 326000 and a portal 327000.
constexpr int32_t kZombieRenderBase = 303004;
constexpr int32_t kProjectileRenderBase = 305000;
constexpr int32_t kMowerRenderBase = 306000;
// How near an object's centre must come to a portal, and where the portal's mouth is in its cell.
constexpr int32_t kZombieMouth = 25;
constexpr int32_t kZombieReach = 45;
constexpr int32_t kProjectileMouth = 55;
constexpr int32_t kProjectileReach = 40;
constexpr int32_t kProjectileExit = 60;
constexpr int32_t kMowerFront = 45;
constexpr int32_t kMowerMouth = 25;
constexpr int32_t kMowerReach = 20;
constexpr int32_t kBackwardsExit = 60;
constexpr int32_t kRowHeight = 100;
// A row whose path reaches the house within this many columns is seldom given a zombie.
constexpr int32_t kShortPath = 4;
constexpr int32_t kLongestWalk = 40;
constexpr float kShortPathWeight = 0.01f;
constexpr float kPortalRowWeight = 1.0f;
constexpr float kPlainRowWeight = 0.2f;

bool IsPortalType(int32_t type)
{
    return type == GRIDITEM_PORTAL_CIRCLE || type == GRIDITEM_PORTAL_SQUARE;
}

// A closing portal can still be in the pool, but it takes nobody and its cell counts as free.
bool IsOpenPortal(const GridItem& item)
{
    return !item.mDead && IsPortalType(item.mType) && item.mState != kPortalClosingState;
}

int32_t ColumnX(int32_t column)
{
    return column * kCellWidth;
}
} // namespace

// Prefers a partner that isn't closing. During a move a type can have the partner, the new portal
// and the closing old one at once, and the partner must lead to the new one. A closing portal is
// returned when nothing else is left, and null when there is no other of the type.
GridItem* Challenge::GetOtherPortal(const GridItem& portal) const
{
    if (mBoard == nullptr)
        return nullptr;
    GridItem* closing = nullptr;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (&item == &portal || item.mDead || item.mType != portal.mType)
            continue;
        if (item.mState != kPortalClosingState)
            return &item;
        if (closing == nullptr)
            closing = &item;
    }
    return closing;
}

void Challenge::UpdatePortals()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    for (const GridItem& item : board.mGridItems)
    {
        if (IsOpenPortal(item))
            PortalTeleportObjects(item);
    }
    // Teleporting goes on while the level ends, but the countdown stops, so no portal moves any
    // more.
    if (board.IsLevelEnding())
    {
        if (board.mAdviceShown == kRelocatingAdvice)
            board.ClearMessage();
        return;
    }
    // The tests use the value from before the decrement. A counter that starts at 1 or less makes
    // the move due on the first call.
    const int32_t counter = mChallengeStateCounter--;
    if (counter == kRelocationWarning)
    {
        // Shown before every relocation, not once a level.
        board.mAdviceShownFlags[kRelocatingAdvice] = false;
        board.DisplayAdvice("[ADVICE_PORTAL_RELOCATING]", kRelocatingStyle, kRelocatingAdvice);
    }
    else if (counter <= 1)
    {
        if (board.mAdviceShown == kRelocatingAdvice)
            board.ClearMessage();
        // Reset before the move is tried, so a move that finds no cell waits a full interval for
        // its next chance.
        mChallengeStateCounter = kRelocationInterval;
        RelocatePortal();
    }
}

void Challenge::PortalTeleportObjects(const GridItem& portal)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    const GridItem* other = GetOtherPortal(portal);
    if (other == nullptr)
        return;
    const int32_t entryX = ColumnX(portal.mColumn);
    const int32_t exitX = ColumnX(other->mColumn);

    for (Zombie& zombie : board.mZombies)
    {
        // A zombie that has just come out is still within reach of the exit's mouth, so without
        // the mPortalColumn test it would bounce back.
        if (zombie.mDead || zombie.mRow != portal.mRow || zombie.mPortalColumn == portal.mColumn)
            continue;
        const bool backwards = zombie.IsWalkingBackwards();
        const int32_t width = zombie.mHitRect.width;
        // Walking backwards mirrors the hit rectangle: in a zombie 120 wide, a rectangle 40 wide
        // at 36 has its offset at 120 - 40 - 36 = 44.
        const int32_t offset = backwards ? zombie.mWidth - width - zombie.mHitRect.x : zombie.mHitRect.x;
        const int32_t centre = zombie.mX + offset + width / 2;
        // For a portal in column 3 the mouth is at 240 + 25 = 265, so centres from 220 to 310 are
        // taken in.
        if (std::abs(centre - (entryX + kZombieMouth)) > kZombieReach)
            continue;
        // Puts the centre of the hit rectangle at the left edge of the exit cell, or 60 further
        // right when walking backwards.
        zombie.mX = exitX - (offset + width / 2) + (backwards ? kBackwardsExit : 0);
        zombie.mPosX = float(zombie.mX);
        zombie.mRow = other->mRow;
        zombie.mRenderOrder = other->mRow * 10000 + kZombieRenderBase;
        zombie.mPosY = zombie.GetPosYForRow(other->mRow);
        zombie.mY = int32_t(zombie.mPosY);
        zombie.mPortalColumn = other->mColumn;
    }

    for (Projectile& projectile : board.mProjectiles)
    {
        if (projectile.mDead || projectile.mMotion != PROJECTILE_MOTION_STRAIGHT || projectile.mRow != portal.mRow ||
            projectile.mPortalColumn == portal.mColumn)
            continue;
        const Tavo::Rect rect = projectile.GetRect();
        const int32_t centre = rect.x + rect.width / 2;
        if (std::abs(centre - (entryX + kProjectileMouth)) > kProjectileReach)
            continue;
        // Moves the centre to 60 inside the exit cell: from 300 to an exit in column 5 the shift
        // is 400 + 60 - 300 = 160, which gives 460.
        projectile.mX = projectile.mX + exitX + kProjectileExit - centre;
        projectile.mPosX = float(projectile.mX);
        // The height is shifted by whole rows instead of being set from the row, so the shot keeps
        // its height relative to its row. Going from row 3 to row 1 gives -200.
        const int32_t rise = (other->mRow - portal.mRow) * kRowHeight;
        projectile.mY += rise;
        projectile.mPosY += float(rise);
        projectile.mShadowY += float(rise);
        projectile.mRow = other->mRow;
        projectile.mPortalColumn = other->mColumn;
        projectile.mRenderOrder = other->mRow * 10000 + kProjectileRenderBase;
    }

    for (ZiroMower& mower : board.mZiroMowers)
    {
        if (mower.mDead || mower.mState != MOWER_TRIGGERED || mower.mRow != portal.mRow ||
            mower.mPortalColumn == portal.mColumn)
            continue;
        if (std::abs(int32_t(mower.mPosX + float(kMowerFront)) - (entryX + kMowerMouth)) > kMowerReach)
            continue;
        // Here mPosX itself goes to the mouth, so the point tested above comes out 45 past it.
        mower.mPosX = float(exitX + kMowerMouth);
        mower.mRow = other->mRow;
        mower.mPortalColumn = other->mColumn;
        mower.mRenderOrder = other->mRow * 10000 + kMowerRenderBase;
        // It settles into its new row at once and drives on.
        mower.Update();
    }
}

void Challenge::RelocatePortal()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // Only a portal with a partner can move: the partner's row and column are kept clear.
    std::vector<WeightedItem<GridItem>> movable;
    for (GridItem& item : board.mGridItems)
    {
        if (IsOpenPortal(item) && GetOtherPortal(item) != nullptr)
            movable.push_back({&item, 1});
    }
    GridItem* moving = PickWeightedRandom(movable.data(), int32_t(movable.size()));
    if (moving == nullptr)
        return;
    // Not null, since the list took in only portals that have a partner.
    const GridItem* partner = GetOtherPortal(*moving);
    WeightedEntry cells[kPortalColumns * kPortalRows];
    int32_t count = 0;
    for (int32_t col = 0; col < kPortalColumns; ++col)
    {
        for (int32_t row = 0; row < kPortalRows; ++row)
        {
            // A shared column would break teleporting: mPortalColumn holds just a column, so an
            // object leaving one portal would be barred from both.
            if (col == partner->mColumn || row == partner->mRow)
                continue;
            bool occupied = false;
            for (const GridItem& item : board.mGridItems)
                occupied = occupied || (IsOpenPortal(item) && item.mColumn == col && item.mRow == row);
            // The portal being moved is still open here, so its own cell counts as occupied and it
            // can't reopen where it stood.
            if (!occupied)
                cells[count++] = {col, row, 1};
        }
    }
    const WeightedEntry* cell = PickWeightedRandomEntry(cells, count);
    if (cell == nullptr)
        return;
    // The new portal opens before the old one closes; without room for it nothing moves, or a
    // kind would be left without its pair.
    GridItem* portal = board.mGridItems.Alloc();
    if (portal == nullptr)
    {
        LogFormatted("RelocatePortal: the grid item pool is full");
        return;
    }
    portal->mType = moving->mType;
    portal->mColumn = cell->mX;
    portal->mRow = cell->mY;
    portal->mRenderOrder = cell->mY * 10000 + kPortalRenderBase;
    portal->OpenPortal();

    if (Reanimation* reanim = FindReanimationById(moving->mAnimationId); reanim != nullptr && !reanim->mDead)
        reanim->PlayAnim("anim_dissapear", LOOP_ONCE_THEN_HOLD, 0, kPortalAnimRate);
    if (ParticleSystem* system = FindParticleSystemById(moving->mParticleSystemId); system != nullptr && !system->mDead)
        system->Die();
    moving->mParticleSystemId = 0;
    // From here IsOpenPortal rejects the old portal, so it takes nobody and the partner leads to
    // the new one.
    moving->mState = kPortalClosingState;
}

// Follows a zombie's way from the right edge to the house and adds up the columns walked. With a
// portal in column 8 of row 0, its partner in column 1 of row 3 and no portal left of that, row 0
// costs 2 + 1 = 3 columns, which is within 4 and gives 0.01. Otherwise the row gets 1.0 if it
// holds an open portal and 0.2 if not.
float Challenge::GetPortalRowWeight(int32_t row) const
{
    if (mBoard == nullptr)
        return kPlainRowWeight;
    const auto rightmostPortal = [&](int32_t inRow, int32_t leftOf) -> const GridItem* {
        const GridItem* found = nullptr;
        for (const GridItem& item : mBoard->mGridItems)
        {
            // A portal without a partner (only a file can leave one) takes nobody: walked past.
            if (!IsOpenPortal(item) || item.mRow != inRow || item.mColumn >= leftOf || GetOtherPortal(item) == nullptr)
                continue;
            if (found == nullptr || item.mColumn > found->mColumn)
                found = &item;
        }
        return found;
    };
    int32_t currentRow = row;
    // An exclusive bound: the search looks strictly left of it, which later leaves out the portal
    // the walk came out of.
    int32_t limit = kPortalColumns;
    int32_t walked = 0;
    // Portals can lead round in a circle, and the cap ends such a walk. A pass adds at least 1,
    // because the portal found lies left of the limit.
    while (walked < kLongestWalk)
    {
        const GridItem* portal = rightmostPortal(currentRow, limit);
        if (portal == nullptr)
        {
            // With no portal ahead, the distance left to the house is the limit itself.
            if (walked + limit <= kShortPath)
                return kShortPathWeight;
            break;
        }
        walked += limit - portal->mColumn;
        const GridItem* other = GetOtherPortal(*portal);
        currentRow = other->mRow;
        limit = other->mColumn;
    }
    // Looks at the starting row, not at the row where the walk ended.
    for (const GridItem& item : mBoard->mGridItems)
    {
        if (IsOpenPortal(item) && item.mRow == row)
            return kPortalRowWeight;
    }
    return kPlainRowWeight;
}
