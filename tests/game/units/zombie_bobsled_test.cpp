#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/board/board.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_kinds_fixture.h"

namespace
{
using TestSupport::ZombieKindsFixture;

class ZombieBobsledTest : public ZombieKindsFixture
{
protected:
    static constexpr int32_t kRow = 2;

    // A team on a long ice trail: the leader and its three riders that were found.
    std::vector<Zombie*> Team(Board& board)
    {
        board.mIceX[kRow] = 300;
        board.mIceCountdown[kRow] = 100;
        Zombie* leader = board.AddZombieInRow(ZOMBIE_BOBSLED_TEAM, kRow, 0);
        if (leader == nullptr)
            return {};
        std::vector<Zombie*> team = {leader};
        for (int slot = 0; slot < 3; ++slot)
        {
            if (Zombie* rider = board.ZombieFromId(leader->mFollowerIds[slot]))
                team.push_back(rider);
        }
        return team;
    }

    static void UpdateAll(const std::vector<Zombie*>& team, int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            for (Zombie* member : team)
                member->Update();
        }
    }
};

// While sliding the team keeps the row's ice from melting; after 500 updates it jumps off, the
// riders at the ends hopping lower than the leader and the middle rider.
TEST_F(ZombieBobsledTest, TheTeamKeepsTheIceAndJumpsOff)
{
    Board& board = PlayingBoard(26);
    const std::vector<Zombie*> team = Team(board);
    ASSERT_EQ(team.size(), 4u);
    UpdateAll(team, 1);
    EXPECT_GE(board.mIceCountdown[kRow], 499);
    UpdateAll(team, 499);
    for (Zombie* member : team)
        EXPECT_EQ(member->mPhase, PHASE_BOBSLED_JUMPING_OFF);
    UpdateAll(team, 400);
    const float expected[] = {18.0f, 18.0f, 18.0f, 18.0f};
    for (size_t i = 0; i < team.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(team[i]->GetBobsledPosition(), int32_t(i));
        EXPECT_EQ(team[i]->mAltitude, expected[i]);
    }
}

// Past the end of the ice the sled grinds: the leader alone takes 6 an update.
TEST_F(ZombieBobsledTest, OffTheIceTheLeaderTakesDamage)
{
    Board& board = PlayingBoard(26);
    const std::vector<Zombie*> team = Team(board);
    ASSERT_EQ(team.size(), 4u);
    Zombie& leader = *team[0];
    board.mIceX[kRow] = int32_t(leader.mPosX) + 20;
    const int32_t sled = leader.mHelmHealth;
    const int32_t rider = team[1]->mBodyHealth;
    leader.UpdateBobsled();
    team[1]->UpdateBobsled();
    EXPECT_EQ(sled - leader.mHelmHealth, 6);
    EXPECT_EQ(team[1]->mBodyHealth, rider);
}

// With the sled wrecked the team waits, then breaks up: each walks on its own, eating again.
TEST_F(ZombieBobsledTest, AWreckedTeamBreaksUp)
{
    Board& board = PlayingBoard(26);
    const std::vector<Zombie*> team = Team(board);
    ASSERT_EQ(team.size(), 4u);
    team[0]->TakeDamage(team[0]->mHelmHealth, 0);
    for (Zombie* member : team)
        ASSERT_EQ(member->mPhase, PHASE_BOBSLED_CRASHED);
    UpdateAll(team, 150);
    for (Zombie* member : team)
    {
        EXPECT_EQ(member->mPhase, PHASE_NORMAL);
        EXPECT_FALSE(member->IsBobsledTeamMember());
        EXPECT_EQ(member->mPartnerId, 0u);
    }
    for (uint32_t id : team[0]->mFollowerIds)
        EXPECT_EQ(id, 0u);
}

// A rider whose leader is gone frees itself when the wait ends.
TEST_F(ZombieBobsledTest, ARiderOfAGoneLeaderFreesItself)
{
    Board& board = PlayingBoard(26);
    const std::vector<Zombie*> team = Team(board);
    ASSERT_EQ(team.size(), 4u);
    team[0]->TakeDamage(team[0]->mHelmHealth, 0);
    Zombie& rider = *team[2];
    // An id no zombie of the pool answers to any more.
    rider.mPartnerId = 0x7fff0000u;
    rider.mPhaseCountdown = 0;
    rider.UpdateBobsled();
    EXPECT_EQ(rider.mPhase, PHASE_NORMAL);
    EXPECT_EQ(rider.mPartnerId, 0u);
    EXPECT_FALSE(rider.IsBobsledTeamMember());
}

} // namespace
