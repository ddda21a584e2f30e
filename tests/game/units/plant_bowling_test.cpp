/*
 * Checks how bowling nuts roll, bounce, strike, explode and pay coins. The fixture replaces the
 * nuts' animation files with a ground track of known speed, so one Update moves a nut by a known
 * number of pixels. Each test opens a board with Bowling, places a nut and zombies by pixel, and
 * then either calls Update, which rolls and strikes in one go, or calls BowlingHit to strike
 * without rolling. Results are read from the units, the board's coins and the sounds the app
 * recorded, which Bowling empties once play has begun.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/plant_fixture.h"

namespace
{
using TestSupport::PlantFixture;

// These ids are looked up in app.sounds. kImpact2 differs: SetUp stores it in
// SOUND_BOWLINGIMPACT2, and it is looked up in app.samples.
constexpr int32_t kImpactSound = 20;
constexpr int32_t kExplosionSound = 55;
constexpr int32_t kPailSound = 46;
constexpr int32_t kPlasticSound = 58;
constexpr int32_t kRewardSound = 4;
constexpr int kImpact2 = 311;
// The nuts' ground track falls this far each frame: with the rate the tests set, 2 pixels an update.
constexpr int kGroundDrop = 10;
// In frames a second: 20 frames of 10 pixels are 200 pixels a second, which makes 2 an update at
// 100 updates a second.
constexpr float kTestRate = 20.0f;

// Bowling boards whose nuts roll by a ground track of the test's own.
class PlantBowlingTest : public PlantFixture
{
protected:
    // The files must be in place before a test adds a nut, since the nut's body is built from
    // them. A failed write is fatal here, and gtest then skips the test body.
    void SetUp() override
    {
        PlantFixture::SetUp();
        SOUND_BOWLINGIMPACT2 = kImpact2;
        for (int32_t nut : {WALL_NUT, EXPLODE_O_NUT, GIANT_WALLNUT})
        {
            // The 12 frames a second written here hold only until Nut sets kTestRate on the body.
            std::string xml = "<fps>12</fps><track><name>_ground</name>";
            // The x values run 0, -10, -20 and so on: the ground slides left under the nut, which
            // therefore rolls right.
            for (int frame = 0; frame < kFrames; ++frame)
                xml += "<t><f>0</f><x>" + std::to_string(-kGroundDrop * frame) + "</x></t>";
            // The idle clip has as many frames as the ground track, so the ground moves through
            // the whole clip.
            xml += "</track><track><name>anim_idle</name>";
            for (int frame = 0; frame < kFrames; ++frame)
                xml += "<t><f>0</f></t>";
            xml += "</track>";
            ASSERT_TRUE(resources.Write(gReanimFileTable[gPlantDefs[size_t(nut)].mReanimType].mFileName, xml));
        }
    }

    // The bowling mode in play, or the adventure's bowling level for the player's progress.
    Board& Bowling(GameMode mode = GAMEMODE_WALL_NUT_BOWLING, int32_t level = 5, int32_t finished = 0)
    {
        // The level and the finished count matter only to the adventure; the other modes ignore
        // both arguments.
        Board& board = mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(level, finished) : NewBoard(mode);
        BeginPlay();
        // The first play's peashooters are not part of these games.
        for (Plant& plant : board.mPlants)
            plant.Die();
        // Emptied last, so that sounds from starting play or removing the plants do not enter a
        // test's counts.
        app.sounds.clear();
        app.samples.clear();
        return board;
    }

    // A nut on the cell rolling in the given state, with the rate that makes it roll 2 pixels an
    // update.
    Plant& Nut(Board& board, int32_t seedType, int32_t col, int32_t row, int32_t state = PLANT_STATE_IDLE)
    {
        Plant& nut = AddPlant(board, col, row, seedType);
        // The state is set by hand after planting, so a test can start a nut in the middle of a
        // diagonal roll without a first hit.
        nut.mState = state;
        if (Reanimation* body = nut.BodyReanim())
            body->mAnimRate = kTestRate;
        return nut;
    }

    // Places the zombie by its own corner, not by its hit box. The float and the whole-number
    // position are set together so that they agree before the first update.
    Zombie& ZombieAt(Board& board, int32_t type, int32_t row, int32_t x)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mPosX = float(x);
        zombie.mX = x;
        return zombie;
    }

    int CountSounds(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }

    // The x of the live coins of the type, in order.
    std::vector<int> CoinXs(const Board& board, int32_t type) const
    {
        // Positions are cut to whole pixels and sorted, so the result does not depend on the order
        // in which the coins lie in the pool.
        std::vector<int> xs;
        for (const Coin& coin : board.mCoins)
        {
            if (!coin.mDead && coin.mType == type)
                xs.push_back(int(coin.mPosX));
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    // A plant of the board in the row, for the render order that row gives.
    int32_t OrderInRow(const Plant& nut, int32_t row) const
    {
        // The row is changed on a copy, so the nut under test keeps its own row and render order.
        Plant copy = nut;
        copy.mRow = row;
        return copy.CalcRenderOrder();
    }
};

// Both nuts use the same track and rate, so the giant's double speed has to come from the plant's
// code and not from its animation.
TEST_F(PlantBowlingTest, NutsRollRightByTheirGroundTrackAndTheGiantTwiceAsFast)
{
    Board& board = Bowling();
    Plant& nut = Nut(board, WALL_NUT, 1, 2);
    Plant& giant = Nut(board, GIANT_WALLNUT, 1, 3);
    const int32_t start = nut.mX;
    // The distance is checked after each update and not just at the end: 2, 4, 6 pixels for the
    // nut and 4, 8, 12 for the giant.
    for (int i = 1; i <= 3; ++i)
    {
        nut.Update();
        giant.Update();
        EXPECT_EQ(nut.mX, start + 2 * i);
        EXPECT_EQ(giant.mX, start + 4 * i);
    }
    // Rolling straight keeps the row and the height.
    EXPECT_EQ(nut.mRow, 2);
    EXPECT_EQ(nut.mY, board.GridToPixelY(0, 2));

    // Past the right edge the nut is gone.
    nut.mX = 798;
    // Two pixels on from 798 is 800, where the nut still lives; the update after that ends it.
    nut.Update();
    EXPECT_FALSE(nut.mDead);
    nut.Update();
    EXPECT_TRUE(nut.mDead);
}

TEST_F(PlantBowlingTest, DiagonalNutsTurnAtTheEdgeRowsAndDrawWithTheUpperRowBetweenRows)
{
    struct Case
    {
        const char* name;
        int32_t state;
        int32_t row;
        // The nut's height before the update, from its row's.
        int32_t offsetY;
        int32_t state2;
        int32_t row2;
        // The row whose render order the nut takes where it turns; -1: the order stays.
        int32_t orderRow;
    };
    // While a nut rolls diagonally, mRow is the row it is heading for. An offset of 2 lets one
    // update bring it level with that row, where it takes the next row or turns at the edge; at 40
    // pixels away it does not get there. The order row is the upper of the two rows it then rolls
    // between: from row 4 to row 3 it is 3, from row 2 to row 3 it is 2.
    const Case cases[] = {
        {"up into the top row turns down", PLANT_STATE_NUT_ROLL_UP, 0, 2, PLANT_STATE_NUT_ROLL_DOWN, 1, 0},
        {"down into the bottom row turns up", PLANT_STATE_NUT_ROLL_DOWN, 4, -2, PLANT_STATE_NUT_ROLL_UP, 3, 3},
        {"up through a middle row", PLANT_STATE_NUT_ROLL_UP, 2, 2, PLANT_STATE_NUT_ROLL_UP, 1, 1},
        {"down through a middle row", PLANT_STATE_NUT_ROLL_DOWN, 2, -2, PLANT_STATE_NUT_ROLL_DOWN, 3, 2},
        {"between rows it rolls on", PLANT_STATE_NUT_ROLL_DOWN, 2, -40, PLANT_STATE_NUT_ROLL_DOWN, 2, -1},
        {"straight stays straight", PLANT_STATE_IDLE, 2, 0, PLANT_STATE_IDLE, 2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Bowling();
        Plant& nut = Nut(board, WALL_NUT, 0, c.row, c.state);
        nut.mY = board.GridToPixelY(0, c.row) + c.offsetY;
        // Noted before the update, as the cases that expect no change compare against it.
        const int32_t order = OrderInRow(nut, c.row);
        nut.mRenderOrder = order;
        nut.Update();
        EXPECT_EQ(nut.mState, c.state2);
        EXPECT_EQ(nut.mRow, c.row2);
        EXPECT_EQ(nut.mRenderOrder, c.orderRow >= 0 ? OrderInRow(nut, c.orderRow) : order);
    }
}

TEST_F(PlantBowlingTest, AHitBouncesTheNutAwayFromTheEdgeAndTheGiantRollsStraightOn)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        int32_t state;
        int32_t row;
        int32_t offsetY;
        // -1: either neighbour row, chosen at random.
        int32_t row2;
    };
    // A nut rolling straight leaves an edge row by the only side there is, and a diagonal one
    // reverses. The two cases that arrive at an edge turn and strike within the same update: the
    // turn has already picked the inner row, and the hit must keep it.
    const Case cases[] = {
        {"straight in the bottom row", WALL_NUT, PLANT_STATE_IDLE, 4, 0, 3},
        {"straight in the top row", WALL_NUT, PLANT_STATE_IDLE, 0, 0, 1},
        {"rolling down bounces up", WALL_NUT, PLANT_STATE_NUT_ROLL_DOWN, 2, -2, 1},
        {"rolling up bounces down", WALL_NUT, PLANT_STATE_NUT_ROLL_UP, 2, 2, 3},
        // Turned down on reaching the top row, it must not bounce off the lawn.
        {"rolling up into the top row", WALL_NUT, PLANT_STATE_NUT_ROLL_UP, 0, 2, 1},
        {"rolling down into the bottom row", WALL_NUT, PLANT_STATE_NUT_ROLL_DOWN, 4, -2, 3},
        {"straight in a middle row", WALL_NUT, PLANT_STATE_IDLE, 2, 0, -1},
        {"the giant", GIANT_WALLNUT, PLANT_STATE_IDLE, 2, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Bowling();
        Plant& nut = Nut(board, c.seedType, 0, c.row, c.state);
        nut.mY = board.GridToPixelY(0, c.row) + c.offsetY;
        // Ten pixels ahead of the nut's corner is close enough for the two to touch in the first
        // update.
        Zombie& zombie = ZombieAt(board, ZOMBIE, c.row, nut.mX + 10);
        const int32_t health = zombie.mBodyHealth;
        nut.Update();
        EXPECT_LT(zombie.mBodyHealth, health);
        EXPECT_EQ(CountSounds(kImpactSound), 1);
        EXPECT_EQ(board.mShakeCountdown, 12);
        if (c.row2 >= 0)
        {
            EXPECT_EQ(nut.mRow, c.row2);
        }
        else
        {
            EXPECT_TRUE(nut.mRow == c.row - 1 || nut.mRow == c.row + 1) << nut.mRow;
        }
        // The expected direction follows from the row the nut ended in, which also covers the
        // random case: from row 2 to row 1 is up, to row 3 is down. The giant keeps its row and
        // stays idle.
        const int32_t rolling = nut.mRow < c.row ? PLANT_STATE_NUT_ROLL_UP : PLANT_STATE_NUT_ROLL_DOWN;
        EXPECT_EQ(nut.mState, c.row2 == c.row ? PLANT_STATE_IDLE : rolling);
    }
}

TEST_F(PlantBowlingTest, TheBlowFallsOnTheShieldHelmOrBodyAsTheZombieWearsThem)
{
    struct Case
    {
        const char* name;
        int32_t seedType;
        int32_t zombieType;
        int32_t state;
        int32_t offsetY;
        // Health lost by the shield, the helm and the body; the sound of a struck helm, -1 none (a
        // shield sounds by itself).
        int32_t shieldLoss;
        int32_t helmLoss;
        bool bodyHurt;
        int32_t sound;
    };
    // An ordinary nut takes 900 off a pail or football helmet, but a cone is used up at 370 and
    // the body beneath is still spared. A door met straight loses 400; met at an angle it loses
    // 1100 and the body is hurt too. The giant takes 1100 off the pail, hurts the body and makes
    // no helm sound.
    const Case cases[] = {
        {"a bare zombie", WALL_NUT, ZOMBIE, PLANT_STATE_IDLE, 0, 0, 0, true, -1},
        {"a pail", WALL_NUT, BUCKETHEAD_ZOMBIE, PLANT_STATE_IDLE, 0, 0, 900, false, kPailSound},
        {"a cone", WALL_NUT, CONEHEAD_ZOMBIE, PLANT_STATE_IDLE, 0, 0, 370, false, kPlasticSound},
        {"a football helmet", WALL_NUT, FOOTBALL_ZOMBIE, PLANT_STATE_IDLE, 0, 0, 900, false, kPlasticSound},
        {"a door met straight", WALL_NUT, SCREEN_DOOR_ZOMBIE, PLANT_STATE_IDLE, 0, 400, 0, false, -1},
        {"a door met at an angle", WALL_NUT, SCREEN_DOOR_ZOMBIE, PLANT_STATE_NUT_ROLL_DOWN, -2, 1100, 0, true, -1},
        {"a newspaper", WALL_NUT, NEWSPAPER_ZOMBIE, PLANT_STATE_NUT_ROLL_DOWN, -2, 150, 0, false, -1},
        {"the giant through a pail", GIANT_WALLNUT, BUCKETHEAD_ZOMBIE, PLANT_STATE_IDLE, 0, 0, 1100, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Board& board = Bowling();
        Plant& nut = Nut(board, c.seedType, 0, 2, c.state);
        nut.mY = board.GridToPixelY(0, 2) + c.offsetY;
        Zombie& zombie = ZombieAt(board, c.zombieType, 2, nut.mX + 10);
        const int32_t shield = zombie.mShieldHealth;
        const int32_t helm = zombie.mHelmHealth;
        const int32_t body = zombie.mBodyHealth;
        // Read before the update, because the blow may take the shield away.
        const bool shielded = zombie.mShieldType != SHIELDTYPE_NONE;
        nut.Update();
        // Health below zero counts as zero, so a loss is never larger than what the shield or helm
        // had.
        EXPECT_EQ(shield - std::max(zombie.mShieldHealth, 0), c.shieldLoss);
        EXPECT_EQ(helm - std::max(zombie.mHelmHealth, 0), c.helmLoss);
        EXPECT_EQ(zombie.mBodyHealth < body, c.bodyHurt);
        if (!shielded)
        {
            // Both helm sounds are checked, so a pail that also made the plastic sound would fail.
            for (const int32_t sound : {kPailSound, kPlasticSound})
                EXPECT_EQ(CountSounds(sound), sound == c.sound ? 1 : 0) << sound;
        }
    }
}

TEST_F(PlantBowlingTest, TheExplodingNutBurnsTheRowsAroundItAndIsGone)
{
    Board& board = Bowling(GAMEMODE_WALL_NUT_BOWLING_EXTREME);
    Plant& nut = Nut(board, EXPLODE_O_NUT, 0, 2);
    Zombie& hit = ZombieAt(board, ZOMBIE, 2, nut.mX + 10);
    // The zombies mark out the blast: one row up and 40 pixels ahead is burnt, while two rows up,
    // or 300 pixels ahead in the nut's own row, is out of reach.
    Zombie& above = ZombieAt(board, ZOMBIE, 1, nut.mX + 40);
    Zombie& twoRowsAway = ZombieAt(board, ZOMBIE, 0, nut.mX + 10);
    Zombie& farAhead = ZombieAt(board, ZOMBIE, 2, nut.mX + 300);
    nut.Update();
    EXPECT_TRUE(nut.mDead);
    EXPECT_EQ(CountSounds(kExplosionSound), 1);
    EXPECT_EQ(CountSounds(kImpactSound), 0);
    EXPECT_EQ(std::count(app.samples.begin(), app.samples.end(), kImpact2), 1);
    EXPECT_EQ(CountLiveParticleSystems(PARTICLE_POWIE), 1);
    EXPECT_EQ(board.mShakeCountdown, 12);
    EXPECT_EQ(board.mShakeX, 3);
    EXPECT_EQ(board.mShakeY, -4);
    // A burnt walker leaves its charred body behind and is gone.
    EXPECT_TRUE(hit.mDead);
    EXPECT_TRUE(above.mDead);
    EXPECT_FALSE(twoRowsAway.mDead);
    EXPECT_FALSE(farAhead.mDead);
    EXPECT_EQ(twoRowsAway.mBodyHealth, twoRowsAway.mBodyMaxHealth);
    // Two zombies burn, yet no silver falls: the blast does not pay as a rolling nut's hits do.
    EXPECT_TRUE(CoinXs(board, COIN_SILVER).empty());
}

TEST_F(PlantBowlingTest, OneNutStrikingMoreHeadsPaysMoreAndTheFifthIsGold)
{
    Board& board = Bowling();
    // The same nut makes all six hits, since the pay grows with the hits that nut has made.
    // BowlingHit is called directly, so the nut does not roll between hits and the coins' offsets
    // stay comparable.
    Plant& nut = Nut(board, WALL_NUT, 0, 2);
    struct Step
    {
        std::vector<int> silverOffsets;
        int gold;
        int rewardSounds;
    };
    // The coins of each hit, cumulative: 1, 2, 3 silvers spread about the nut's centre, then gold.
    const Step steps[] = {
        {{}, 0, 0},
        {{0}, 0, 1},
        {{-5, 0, 5}, 0, 2},
        {{-10, -5, 0, 0, 5, 10}, 0, 3},
        {{-10, -5, 0, 0, 5, 10}, 1, 4},
        {{-10, -5, 0, 0, 5, 10}, 2, 5},
    };
    int hits = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(++hits);
        nut.BowlingHit(ZombieAt(board, ZOMBIE, 2, nut.mX + 10));
        std::vector<int> silver = CoinXs(board, COIN_SILVER);
        // Works back to the point the coins spread from: if the leftmost lies at 95 and its offset
        // is -5, the point is 100. Only the spacing is checked this way, not where that point
        // lies.
        const int base = silver.empty() ? 0 : silver.front() - step.silverOffsets.front();
        for (int& x : silver)
            x -= base;
        EXPECT_EQ(silver, step.silverOffsets);
        EXPECT_EQ(int(CoinXs(board, COIN_GOLD).size()), step.gold);
        // The sound comes once for each paying hit, not for each coin: the fourth hit drops three
        // silvers and adds one sound.
        EXPECT_EQ(CountSounds(kRewardSound), step.rewardSounds);
        EXPECT_EQ(profile->mAchievements[8], step.gold > 0);
    }
}

TEST_F(PlantBowlingTest, TheAdventurePaysOnlyOnceItsBowlingLevelWasPassed)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        int32_t finished;
        int32_t seedType;
        bool pays;
    };
    const Case cases[] = {
        {"level 5 on the first play", GAMEMODE_ADVENTURE, 5, 0, WALL_NUT, false},
        {"level 5 after the adventure", GAMEMODE_ADVENTURE, 5, 1, WALL_NUT, true},
        {"a player past level 10", GAMEMODE_ADVENTURE, 11, 0, WALL_NUT, true},
        {"the bowling mode", GAMEMODE_WALL_NUT_BOWLING, 1, 0, WALL_NUT, true},
        {"the giant never pays", GAMEMODE_WALL_NUT_BOWLING_EXTREME, 1, 0, GIANT_WALLNUT, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetProgress(c.level, c.finished);
        Board& board = Bowling(c.mode, c.level, c.finished);
        // The board is always the bowling level; only the player's own progress differs between
        // the adventure cases.
        if (c.mode == GAMEMODE_ADVENTURE)
            board.mLevel = 5;
        Plant& nut = Nut(board, c.seedType, 0, 2);
        // A nut's first hit pays nothing in any mode, so it takes a second to show whether this
        // one pays its single silver.
        nut.BowlingHit(ZombieAt(board, ZOMBIE, 2, nut.mX + 10));
        nut.BowlingHit(ZombieAt(board, ZOMBIE, 2, nut.mX + 10));
        EXPECT_EQ(CoinXs(board, COIN_SILVER).size(), c.pays ? 1u : 0u);
        EXPECT_EQ(CountSounds(kRewardSound), c.pays ? 1 : 0);
    }
}

} // namespace
