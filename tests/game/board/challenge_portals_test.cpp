/*
 * Tests what the portals do to zombies, shots and mowers, how a portal moves, and how the layout
 * weights the rows zombies come in. Most tests place something at an exact x, call UpdatePortals
 * and read back its row, x and mPortalColumn, the column it last came out at, which keeps it from
 * going straight back in. The relocation tests set mChallengeStateCounter or call RelocatePortal,
 * then compare the open portals with the one still closing in the same grid item pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "tests/game/board/challenge_rules_fixture.h"

namespace
{
constexpr int32_t kRelocatingAdvice = 43;

// The portal mode: what the portals move, where they move to, and the rows zombies come in.
class PortalTest : public TestSupport::ChallengeRulesFixture
{
protected:
    // Closing portals count only on request: right after a relocation the plain call gives 4 and
    // the one with closingToo 5. The pointers lead straight into the pool, so they serve only
    // while their items stay allocated.
    static std::vector<GridItem*> Portals(Board& board, bool closingToo = false)
    {
        std::vector<GridItem*> portals;
        for (GridItem& item : board.mGridItems)
        {
            const bool portal = item.mType == GRIDITEM_PORTAL_CIRCLE || item.mType == GRIDITEM_PORTAL_SQUARE;
            if (!item.mDead && portal && (closingToo || item.mState != kPortalClosingState))
                portals.push_back(&item);
        }
        return portals;
    }

    static GridItem* PortalAt(Board& board, int32_t col, int32_t row)
    {
        for (GridItem* portal : Portals(board, true))
        {
            if (portal->mColumn == col && portal->mRow == row)
                return portal;
        }
        return nullptr;
    }

    // A zombie in the row whose body centre stands at x.
    Zombie& ZombieCentredAt(Board& board, int32_t row, int32_t centre, int32_t type = ZOMBIE)
    {
        Zombie* zombie = board.AddZombieInRow(type, row, 0);
        EXPECT_NE(zombie, nullptr);
        // Solves Centre() for mX: with a hit box 42 wide at 36, a centre of 185 gives 185 - 36 -
        // 21 = 128, and Centre() turns that back into 185.
        zombie->mX = centre - zombie->mHitRect.x - zombie->mHitRect.width / 2;
        zombie->mPosX = float(zombie->mX);
        return *zombie;
    }

    // A pea flying right in the row whose box's centre stands at x.
    Projectile& PeaCentredAt(Board& board, int32_t row, int32_t centre)
    {
        Projectile* pea = board.AddProjectile(0, board.GridToPixelY(0, row), 0, row, PROJECTILE_PEA);
        EXPECT_NE(pea, nullptr);
        const Tavo::Rect rect = pea->GetRect();
        // rect.x - mX is the box's offset from the pea's own x. With a box 40 wide starting 5 left
        // of mX, a centre of 775 gives 775 + 5 - 20 = 760.
        pea->mX = centre - (rect.x - pea->mX) - rect.width / 2;
        pea->mPosX = float(pea->mX);
        return *pea;
    }

    static int32_t Centre(const Zombie& zombie)
    {
        return zombie.mX + zombie.mHitRect.x + zombie.mHitRect.width / 2;
    }
};

TEST_F(PortalTest, TheLevelOpensTwoPairs)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    EXPECT_EQ(Portals(board).size(), 4u);
    for (const auto& [col, row, type] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {2, 0, GRIDITEM_PORTAL_SQUARE}, {9, 1, GRIDITEM_PORTAL_SQUARE},
             {9, 3, GRIDITEM_PORTAL_CIRCLE}, {2, 4, GRIDITEM_PORTAL_CIRCLE}})
    {
        const GridItem* portal = PortalAt(board, col, row);
        ASSERT_NE(portal, nullptr) << col << " " << row;
        EXPECT_EQ(portal->mType, type);
    }
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 9000);
}

TEST_F(PortalTest, ZombiesComeOutOfThePartnerPortal)
{
    struct Case
    {
        const char* name;
        int32_t row;
        int32_t centre;
        int32_t lastPortal;
        bool moved;
        int32_t toRow;
        int32_t toColumn;
    };
    // For zombies the mouth lies 25 pixels into the column, at 185 for column 2. A centre of 230
    // still enters and 231 does not; on the left 140 is inside too. The case with lastPortal 2
    // stands right at the mouth and is refused for its column.
    const Case cases[] = {
        {"at the square portal's mouth", 0, 2 * 80 + 25, -1, true, 1, 9},
        {"45 pixels right of it", 0, 2 * 80 + 25 + 45, -1, true, 1, 9},
        {"46 pixels right of it", 0, 2 * 80 + 25 + 46, -1, false, 0, -1},
        {"45 pixels left of it", 0, 2 * 80 + 25 - 45, -1, true, 1, 9},
        {"just out of a portal in that column", 0, 2 * 80 + 25, 2, false, 0, -1},
        {"into the round portal at the edge", 3, 9 * 80 + 25, -1, true, 4, 2},
        {"in a row without a portal", 2, 2 * 80 + 25, -1, false, 2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_PORTAL_COMBAT);
        Zombie& zombie = ZombieCentredAt(board, c.row, c.centre);
        zombie.mPortalColumn = c.lastPortal;
        board.mChallenge->UpdatePortals();
        EXPECT_EQ(zombie.mRow, c.moved ? c.toRow : c.row);
        if (!c.moved)
        {
            EXPECT_EQ(Centre(zombie), c.centre);
            EXPECT_EQ(zombie.mPortalColumn, c.lastPortal);
            continue;
        }
        // The exit at 9 * 80 = 720 is only 25 left of that portal's own mouth at 745, so the
        // zombie arrives within its reach of 45. The stored mPortalColumn is what holds it back in
        // the second update below.
        EXPECT_EQ(Centre(zombie), c.toColumn * 80);
        EXPECT_EQ(zombie.mPosX, float(zombie.mX));
        EXPECT_EQ(zombie.mPortalColumn, c.toColumn);
        EXPECT_EQ(zombie.mRenderOrder, c.toRow * 10000 + 303004);
        EXPECT_EQ(zombie.mPosY, zombie.GetPosYForRow(c.toRow));
        // Standing in the exit portal's column, it is not sent back.
        const int32_t x = zombie.mX;
        board.mChallenge->UpdatePortals();
        EXPECT_EQ(zombie.mRow, c.toRow);
        EXPECT_EQ(zombie.mX, x);
    }
}

// Walking backwards changes both the box that is measured and the exit: the mirrored centre comes
// out at 9 * 80 + 60 = 780, where a zombie walking forwards would stand at 720.
TEST_F(PortalTest, AZombieWalkingBackwardsIsMeasuredMirrored)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    Zombie* zombie = board.AddZombieInRow(ZOMBIE, 0, 0);
    ASSERT_NE(zombie, nullptr);
    zombie->mHypnotized = true;
    ASSERT_TRUE(zombie->IsWalkingBackwards());
    const int32_t width = zombie->mHitRect.width;
    // The box's left edge after mirroring: in a body 120 wide, a box of 42 at 36 moves to 120 - 42
    // - 36 = 42.
    const int32_t offset = zombie->mWidth - width - zombie->mHitRect.x;
    zombie->mX = 2 * 80 + 25 - offset - width / 2;
    zombie->mPosX = float(zombie->mX);
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(zombie->mRow, 1);
    EXPECT_EQ(zombie->mX, 9 * 80 - (offset + width / 2) + 60);
}

TEST_F(PortalTest, StraightShotsFlyThroughAndComeOutSixtyPixelsRightOfThePartner)
{
    struct Case
    {
        const char* name;
        int32_t row;
        int32_t centre;
        int32_t motion;
        int32_t lastPortal;
        bool moved;
        // Checked for unmoved shots as well, so those cases repeat their own row here.
        int32_t toRow;
        int32_t toColumn;
    };
    // For shots the mouth is 55 pixels into the column, 775 at column 9, so a box centred on 735
    // enters and 734 does not. The exit at 2 * 80 + 60 = 220 is again close to a portal, hence the
    // stored column.
    const Case cases[] = {
        {"into the square portal at the edge", 1, 9 * 80 + 55, PROJECTILE_MOTION_STRAIGHT, 0, true, 0, 2},
        {"40 pixels short", 1, 9 * 80 + 15, PROJECTILE_MOTION_STRAIGHT, 0, true, 0, 2},
        {"41 pixels short", 1, 9 * 80 + 14, PROJECTILE_MOTION_STRAIGHT, 0, false, 1, -1},
        {"into the round portal of column 2", 4, 2 * 80 + 55, PROJECTILE_MOTION_STRAIGHT, 0, true, 3, 9},
        {"a lobbed shot", 1, 9 * 80 + 55, PROJECTILE_MOTION_LOBBED, 0, false, 1, -1},
        {"out of that column already", 4, 2 * 80 + 55, PROJECTILE_MOTION_STRAIGHT, 2, false, 4, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_PORTAL_COMBAT);
        Projectile& pea = PeaCentredAt(board, c.row, c.centre);
        pea.mMotion = c.motion;
        pea.mPortalColumn = c.lastPortal;
        const int32_t y = pea.mY;
        const float shadow = pea.mShadowY;
        board.mChallenge->UpdatePortals();
        EXPECT_EQ(pea.mRow, c.toRow);
        const Tavo::Rect rect = pea.GetRect();
        if (!c.moved)
        {
            EXPECT_EQ(rect.x + rect.width / 2, c.centre);
            continue;
        }
        EXPECT_EQ(rect.x + rect.width / 2, c.toColumn * 80 + 60);
        EXPECT_EQ(pea.mPosX, float(pea.mX));
        // Rows lie 100 pixels apart, so going from row 1 to row 0 lifts the pea and its shadow by
        // 100.
        EXPECT_EQ(pea.mY, y + (c.toRow - c.row) * 100);
        EXPECT_EQ(pea.mShadowY, shadow + float((c.toRow - c.row) * 100));
        EXPECT_EQ(pea.mPortalColumn, c.toColumn);
        EXPECT_EQ(pea.mRenderOrder, c.toRow * 10000 + 305000);
    }
}

// The same mower at the same x is tried idle and then triggered, so its state alone decides
// whether the portal takes it.
TEST_F(PortalTest, ARunningMowerIsCarriedToThePartnerRow)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    ZiroMower* mower = nullptr;
    for (ZiroMower& each : board.mZiroMowers)
    {
        if (!each.mDead && each.mRow == 0)
            mower = &each;
    }
    if (mower == nullptr)
    {
        mower = board.mZiroMowers.Alloc();
        ASSERT_NE(mower, nullptr);
        mower->Init(0);
    }
    mower->mState = MOWER_READY;
    // This is 140, the left end of the 45 pixels of reach around the mouth at 185.
    mower->mPosX = float(2 * 80 + 25 - 45);
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(mower->mRow, 0) << "an idle mower stays";
    mower->mState = MOWER_TRIGGERED;
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(mower->mRow, 1);
    EXPECT_EQ(mower->mPortalColumn, 9);
    EXPECT_EQ(mower->mRenderOrder, 10000 + 306000);
    // Placed at the partner's mouth, then moved on by one drive of its own.
    EXPECT_GE(mower->mPosX, float(9 * 80 + 25));
    EXPECT_LT(mower->mPosX, float(9 * 80 + 25 + 20));
}

// A zombie of row 1 enters at column 9 and comes out at column 2 of row 0 with little left to
// walk, hence 0.01. One of row 0 walks to column 2, comes out at column 9 of row 1 and crosses the
// board again, hence 1.0.
TEST_F(PortalTest, RowsAreWeightedByTheirWalkThroughThePortals)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    // Row 1's portal at the edge leads to column 2 of row 0, and row 3's to column 2 of row 4:
    // short paths. Rows 0 and 4 hold portals; row 2 none.
    const float expected[] = {1.0f, 0.01f, 0.2f, 0.01f, 1.0f};
    for (int32_t row = 0; row < 5; ++row)
        EXPECT_EQ(board.mChallenge->GetPortalRowWeight(row), expected[row]) << row;

    // A portal without its partner takes nobody and is walked past.
    for (GridItem* portal : Portals(board))
    {
        if (portal->mType == GRIDITEM_PORTAL_CIRCLE && portal->mColumn == 2)
            portal->Die();
    }
    // Row 3 still holds its circle, so it rates 1.0 and not the 0.2 of a row without portals; row
    // 4 has lost its only portal and drops to 0.2.
    EXPECT_EQ(board.mChallenge->GetPortalRowWeight(3), 1.0f);
    EXPECT_EQ(board.mChallenge->GetPortalRowWeight(4), 0.2f);

    // Two pairs sending a zombie of row 2 round in a loop (square 5 to row 3's 8, round 7 to row
    // 2's 9, square 5 again): the walk stops after 40 columns.
    for (GridItem* portal : Portals(board))
        portal->Die();
    board.RemoveDeadObjects();
    for (const auto& [type, col, row] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {GRIDITEM_PORTAL_SQUARE, 5, 2}, {GRIDITEM_PORTAL_SQUARE, 8, 3},
             {GRIDITEM_PORTAL_CIRCLE, 7, 3}, {GRIDITEM_PORTAL_CIRCLE, 9, 2}})
    {
        GridItem* portal = board.mGridItems.Alloc();
        ASSERT_NE(portal, nullptr);
        portal->mType = type;
        portal->mColumn = col;
        portal->mRow = row;
    }
    EXPECT_EQ(board.mChallenge->GetPortalRowWeight(2), 1.0f);
    EXPECT_EQ(board.mChallenge->GetPortalRowWeight(3), 1.0f);
    EXPECT_EQ(board.mChallenge->GetPortalRowWeight(0), 0.2f);
}

TEST_F(PortalTest, TheRelocationIsAnnouncedFiveHundredUpdatesAhead)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    Challenge& challenge = *board.mChallenge;
    // The first update leaves 501 and shows nothing; the second leaves 500 and puts the advice up.
    challenge.mChallengeStateCounter = 502;
    challenge.UpdatePortals();
    EXPECT_NE(board.mAdviceShown, kRelocatingAdvice);
    challenge.UpdatePortals();
    EXPECT_EQ(board.mAdviceShown, kRelocatingAdvice);
    EXPECT_EQ(challenge.mChallengeStateCounter, 500);
    for (int i = 0; i < 499; ++i)
        challenge.UpdatePortals();
    EXPECT_EQ(challenge.mChallengeStateCounter, 1);
    EXPECT_EQ(Portals(board, true).size(), 4u);
    // The counter goes from 1 to zero: a portal moves, the advice is taken down and the wait
    // restarts at 6000.
    challenge.UpdatePortals();
    EXPECT_EQ(challenge.mChallengeStateCounter, 6000);
    EXPECT_NE(board.mAdviceShown, kRelocatingAdvice);
    EXPECT_EQ(Portals(board).size(), 4u);
    EXPECT_EQ(Portals(board, true).size(), 5u);
    // The next relocation is announced again, though the advice was shown in this level.
    challenge.mChallengeStateCounter = 501;
    challenge.UpdatePortals();
    EXPECT_EQ(board.mAdviceShown, kRelocatingAdvice);
}

// Runs the whole opening wait of 9000 instead of setting the counter. Closing portals are counted
// because the number of open ones is four before and after a relocation.
TEST_F(PortalTest, TheFirstRelocationComesNineThousandUpdatesIn)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    for (int i = 0; i < 8999; ++i)
        board.mChallenge->UpdatePortals();
    EXPECT_EQ(Portals(board, true).size(), 4u);
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(Portals(board, true).size(), 5u);
}

TEST_F(PortalTest, WhileTheLevelEndsTheCountdownStandsStill)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    board.mChallenge->mChallengeStateCounter = 501;
    board.mChallenge->UpdatePortals();
    ASSERT_EQ(board.mAdviceShown, kRelocatingAdvice);
    // From here on the update takes the advice down, -1 meaning none, and leaves the counter at
    // 500, so no relocation comes due.
    board.mLevelComplete = true;
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 500);
    EXPECT_EQ(board.mAdviceShown, -1);
}

// Each of the forty relocations starts from the layout the last one left, so the placement rules
// are tried on many layouts while closing portals pile up in the pool.
TEST_F(PortalTest, ARelocatedPortalKeepsClearOfItsPartnersRowAndColumn)
{
    bool column9 = false;
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    // One relocation after another on the same ziro; the closing portals stay, as no update runs.
    for (int relocation = 0; relocation < 40; ++relocation)
    {
        SCOPED_TRACE(relocation);
        const std::vector<GridItem*> before = Portals(board);
        board.mChallenge->RelocatePortal();
        const std::vector<GridItem*> open = Portals(board);
        ASSERT_EQ(open.size(), 4u);
        GridItem* closing = nullptr;
        for (GridItem* portal : before)
        {
            if (portal->mState == kPortalClosingState)
                closing = portal;
        }
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->mParticleSystemId, 0u);
        const Reanimation* reanim = FindReanimationById(closing->mAnimationId);
        if (reanim != nullptr)
        {
            EXPECT_EQ(reanim->mLoopType, LOOP_ONCE_THEN_HOLD);
        }
        GridItem* moved = nullptr;
        for (GridItem* portal : open)
        {
            // The replacement is the open portal that was not there before. Comparing addresses
            // works because the closing portal still occupies its slot, so the new one cannot have
            // taken it over.
            if (std::find(before.begin(), before.end(), portal) == before.end())
                moved = portal;
        }
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->mType, closing->mType);
        EXPECT_EQ(moved->mRenderOrder, moved->mRow * 10000 + 307000);
        const GridItem* partner = board.mChallenge->GetOtherPortal(*moved);
        ASSERT_NE(partner, nullptr);
        // The closing portal has the same type, so the partner search must pass over it to find
        // the one that stayed.
        EXPECT_NE(partner, closing);
        EXPECT_NE(moved->mColumn, partner->mColumn);
        EXPECT_NE(moved->mRow, partner->mRow);
        for (GridItem* other : open)
        {
            if (other != moved)
            {
                EXPECT_FALSE(other->mColumn == moved->mColumn && other->mRow == moved->mRow);
            }
        }
        column9 = column9 || moved->mColumn == 9;
    }
    EXPECT_TRUE(column9);
}

TEST_F(PortalTest, AnEntryWhileAPortalClosesExitsAtTheOpenPartner)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    GridItem* oldSquare = PortalAt(board, 2, 0);
    ASSERT_NE(oldSquare, nullptr);
    // The square portal of row 0 moves: the old one closes and comes first in the pool.
    GridItem* newSquare = board.mGridItems.Alloc();
    ASSERT_NE(newSquare, nullptr);
    newSquare->mType = GRIDITEM_PORTAL_SQUARE;
    newSquare->mColumn = 5;
    newSquare->mRow = 3;
    newSquare->OpenPortal();
    oldSquare->mState = kPortalClosingState;
    const GridItem* edge = PortalAt(board, 9, 1);
    ASSERT_NE(edge, nullptr);
    // A search that took the first other square in the pool would give the closing one here.
    EXPECT_EQ(board.mChallenge->GetOtherPortal(*edge), newSquare);

    Zombie& zombie = ZombieCentredAt(board, 1, 9 * 80 + 25);
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(zombie.mRow, 3);
    // It enters at 745 in row 1 and comes out at 400, not at the old square's 160.
    EXPECT_EQ(Centre(zombie), 5 * 80);
    // The closing portal takes nobody.
    Zombie& late = ZombieCentredAt(board, 0, 2 * 80 + 25);
    board.mChallenge->UpdatePortals();
    EXPECT_EQ(late.mRow, 0);
}

TEST_F(PortalTest, WithoutRoomOrPartnerNothingMoves)
{
    {
        SCOPED_TRACE("the grid item pool is full");
        Board& board = Play(GAMEMODE_PORTAL_COMBAT);
        // A relocation needs a free slot for the new portal, and filling the pool takes that away.
        while (board.mGridItems.LiveCount() < Board::kGridItemCapacity)
            ASSERT_NE(board.mGridItems.Alloc(), nullptr);
        board.mChallenge->RelocatePortal();
        EXPECT_EQ(Portals(board).size(), 4u);
        // Equal counts with and without closing portals show that none was closed for a
        // replacement that could not be made.
        EXPECT_EQ(Portals(board, true).size(), 4u);
    }
    {
        SCOPED_TRACE("one portal of each kind");
        app.KillBoard();
        app.ProcessSafeDeleteList();
        Board& board = Play(GAMEMODE_PORTAL_COMBAT);
        // This leaves the square at column 2 of row 0 and the circle at column 9 of row 3, neither
        // with a partner.
        PortalAt(board, 9, 1)->Die();
        PortalAt(board, 2, 4)->Die();
        board.RemoveDeadObjects();
        board.mChallenge->RelocatePortal();
        EXPECT_EQ(Portals(board, true).size(), 2u);
        for (GridItem* portal : Portals(board, true))
            EXPECT_NE(portal->mState, kPortalClosingState);
        // A partnerless portal takes nobody.
        Zombie& zombie = ZombieCentredAt(board, 0, 2 * 80 + 25);
        board.mChallenge->UpdatePortals();
        EXPECT_EQ(zombie.mRow, 0);
        EXPECT_EQ(Centre(zombie), 2 * 80 + 25);
    }
}

// Drawn in plain proportion to the weights 1, 0.01, 0.2, 0.01 and 1, 400 zombies would split into
// about 180, 2, 36, 2 and 180, so the comparisons leave wide room for chance.
TEST_F(PortalTest, ZombiesAreDrawnIntoRowsByTheirWeights)
{
    Board& board = Play(GAMEMODE_PORTAL_COMBAT);
    int rows[6] = {};
    for (int i = 0; i < 400; ++i)
    {
        const int32_t row = board.PickRowForNewZombie(ZOMBIE);
        // This check and the next also guard the index into rows below.
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 5);
        ++rows[row];
    }
    // The rows with portals take most, the short paths fewest.
    EXPECT_GT(rows[0], rows[2]);
    EXPECT_GT(rows[4], rows[2]);
    EXPECT_GT(rows[2], rows[1]);
    EXPECT_GT(rows[2], rows[3]);
}

} // namespace
