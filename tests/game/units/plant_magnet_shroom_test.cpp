#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/core/effect_lookup.h"
#include "game/services/sound_effects.h"
#include "game/board/board_records.h"
#include "tests/game/units/magnet_fixture.h"

namespace
{
using TestSupport::MagnetFixture;

class PlantMagnetShroomTest : public MagnetFixture
{
protected:
    // Health that shows the damage stage: 0 whole, 1 below two thirds, 2 below one third.
    static int32_t HealthAtStage(int32_t maxHealth, int stage)
    {
        if (stage == 0)
            return maxHealth;
        return (stage == 1 ? (2 * maxHealth) / 3 : maxHealth / 3) - 1;
    }

    bool HasPail(const Zombie& zombie) const { return zombie.mHelmType == HELMTYPE_PAIL; }

    // Where the item leaves from, before the pull: the metal's track (the ladder: a fixed point of
    // the zombie) centred by its picture; the helmet is moved instead.
    static ZombiePoint ExpectedStart(const Zombie& zombie)
    {
        switch (zombie.mZombieType)
        {
        case BUCKETHEAD_ZOMBIE:
            return Moved(zombie.GetTrackPosition("anim_bucket"), -30.0f, -20.0f);
        case FOOTBALL_ZOMBIE:
            return Moved(zombie.GetTrackPosition("zombie_football_helmet"), 37.0f, -60.0f);
        case SCREEN_DOOR_ZOMBIE:
            return Moved(zombie.GetTrackPosition("anim_screendoor"), -25.0f, -50.0f);
        default:
            return {zombie.mPosX + 31.0f - 20.0f, zombie.mPosY + 20.0f - 55.0f};
        }
    }

    static ZombiePoint Moved(ZombiePoint at, float dx, float dy) { return {at.mX + dx, at.mY + dy}; }
};

// Each metal a zombie carries comes off as its own item, whose look follows the damage the metal
// took; the zombie goes on without it.
TEST_F(PlantMagnetShroomTest, EachMetalComesOffAsTheItemOfItsDamage)
{
    struct Case
    {
        int32_t mZombieType;
        int mStage;
        int32_t mItem;
    };
    const Case cases[] = {
        {BUCKETHEAD_ZOMBIE, 0, MAGNET_ITEM_PAIL_1},        {BUCKETHEAD_ZOMBIE, 1, MAGNET_ITEM_PAIL_2},
        {BUCKETHEAD_ZOMBIE, 2, MAGNET_ITEM_PAIL_3},        {FOOTBALL_ZOMBIE, 0, MAGNET_ITEM_FOOTBALL_HELMET_1},
        {FOOTBALL_ZOMBIE, 1, MAGNET_ITEM_FOOTBALL_HELMET_2}, {FOOTBALL_ZOMBIE, 2, MAGNET_ITEM_FOOTBALL_HELMET_3},
        {SCREEN_DOOR_ZOMBIE, 0, MAGNET_ITEM_DOOR_1},       {SCREEN_DOOR_ZOMBIE, 1, MAGNET_ITEM_DOOR_2},
        {SCREEN_DOOR_ZOMBIE, 2, MAGNET_ITEM_DOOR_3},       {LADDER_ZOMBIE, 0, MAGNET_ITEM_LADDER_1},
        {LADDER_ZOMBIE, 1, MAGNET_ITEM_LADDER_2},          {LADDER_ZOMBIE, 2, MAGNET_ITEM_LADDER_3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "zombie " << c.mZombieType << " stage " << c.mStage);
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 2, 2);
        Zombie& zombie = ZombieAt(board, c.mZombieType, 2, magnet.mX + 150);
        const bool helm = zombie.mHelmType != HELMTYPE_NONE;
        if (helm)
            zombie.mHelmHealth = HealthAtStage(zombie.mHelmMaxHealth, c.mStage);
        else
            zombie.mShieldHealth = HealthAtStage(zombie.mShieldMaxHealth, c.mStage);
        const ZombiePoint from = ExpectedStart(zombie);
        app.sounds.clear();

        magnet.Update();

        const MagnetItem& item = magnet.mMagnetItems[0];
        EXPECT_EQ(item.mItemType, c.mItem);
        EXPECT_FLOAT_EQ(item.mX, from.mX);
        EXPECT_FLOAT_EQ(item.mY, from.mY);
        EXPECT_EQ(magnet.mState, PLANT_STATE_MAGNET_PULLING);
        EXPECT_EQ(magnet.mStateCountdown, 1500);
        EXPECT_EQ(CountSound(SFX_MAGNETSHROOM), 1);
        EXPECT_EQ(zombie.mHelmType, HELMTYPE_NONE);
        EXPECT_EQ(zombie.mHelmHealth, 0);
        EXPECT_EQ(zombie.mShieldType, SHIELDTYPE_NONE);
        EXPECT_EQ(zombie.mShieldHealth, 0);
        EXPECT_EQ(zombie.mPhase, PHASE_NORMAL);
        if (c.mZombieType == BUCKETHEAD_ZOMBIE)
        {
            EXPECT_EQ(Group(zombie, "anim_bucket"), kRenderGroupHidden);
            EXPECT_EQ(Group(zombie, "anim_hair"), kRenderGroupNormal);
        }
        if (c.mZombieType == FOOTBALL_ZOMBIE)
        {
            EXPECT_EQ(Group(zombie, "zombie_football_helmet"), kRenderGroupHidden);
            EXPECT_EQ(Group(zombie, "anim_hair"), kRenderGroupNormal);
        }
        app.KillBoard();
    }
}

// A screen-door zombie without its door walks on as a plain zombie, out of its eating too only
// when it was not eating.
TEST_F(PlantMagnetShroomTest, AZombieThatLosesItsDoorWalksOn)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    Zombie& zombie = ZombieAt(board, SCREEN_DOOR_ZOMBIE, 2, magnet.mX + 150);
    magnet.Update();
    ASSERT_EQ(zombie.mShieldType, SHIELDTYPE_NONE);
    EXPECT_FALSE(zombie.mIsEating);
    const float before = zombie.mPosX;
    for (int i = 0; i < 100; ++i)
        zombie.Update();
    EXPECT_LT(zombie.mPosX, before);
}

// The jack-in-the-box loses its box: its tune stops, it walks at a new speed as a plain zombie and
// the box's tracks are hidden.
TEST_F(PlantMagnetShroomTest, TheJackInTheBoxLosesItsBoxAndItsTune)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    Zombie& zombie = ZombieAt(board, JACK_IN_THE_BOX_ZOMBIE, 2, magnet.mX + 150);
    ASSERT_EQ(zombie.mPhase, PHASE_JACK_RUNNING);
    zombie.mLoopSoundPlaying = true;
    const ZombiePoint box = zombie.GetTrackPosition("Zombie_jackbox_box");
    magnet.Update();
    EXPECT_EQ(magnet.mMagnetItems[0].mItemType, MAGNET_ITEM_JACK_IN_THE_BOX);
    EXPECT_FLOAT_EQ(magnet.mMagnetItems[0].mX, box.mX - 15.0f);
    EXPECT_FLOAT_EQ(magnet.mMagnetItems[0].mY, box.mY - 15.0f);
    EXPECT_EQ(zombie.mPhase, PHASE_NORMAL);
    EXPECT_FALSE(zombie.mLoopSoundPlaying);
    EXPECT_EQ(std::count(app.stoppedSounds.begin(), app.stoppedSounds.end(), SFX_JACKINTHEBOX), 1);
    EXPECT_EQ(Group(zombie, "Zombie_jackbox_box"), kRenderGroupHidden);
    EXPECT_EQ(Group(zombie, "Zombie_jackbox_handle"), kRenderGroupHidden);
    EXPECT_GT(zombie.mSpeed, 0.0f);
}

// The pogo zombie loses its stick (the item shows whether the arm was still on) and drops to the
// ground; the digger loses its pickaxe while it tunnels, is dizzy or walks back, and stops
// underground when it was tunnelling.
TEST_F(PlantMagnetShroomTest, ThePogoStickAndThePickaxeComeOff)
{
    struct Case
    {
        const char* mWhat;
        int32_t mZombieType;
        int32_t mPhase;
        bool mHasArm;
        int32_t mItem;
        int32_t mPhaseAfter;
    };
    const Case cases[] = {
        {"pogo", POGO_ZOMBIE, PHASE_POGO_BOUNCING, true, MAGNET_ITEM_POGO_1, PHASE_NORMAL},
        {"pogo without its arm", POGO_ZOMBIE, PHASE_POGO_BOUNCING, false, MAGNET_ITEM_POGO_3, PHASE_NORMAL},
        {"digger tunnelling", DIGGER_ZOMBIE, PHASE_DIGGER_TUNNELING, true, MAGNET_ITEM_PICKAXE,
         PHASE_DIGGER_STOPPED},
        {"digger dizzy", DIGGER_ZOMBIE, PHASE_DIGGER_DIZZY, true, MAGNET_ITEM_PICKAXE, PHASE_DIGGER_DIZZY},
        {"digger walking back", DIGGER_ZOMBIE, PHASE_DIGGER_WALKING_RIGHT, true, MAGNET_ITEM_PICKAXE,
         PHASE_DIGGER_WALKING_RIGHT},
        {"digger walking on", DIGGER_ZOMBIE, PHASE_DIGGER_WALKING, true, MAGNET_ITEM_NONE, PHASE_DIGGER_WALKING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 2, 2);
        Zombie& zombie = ZombieAt(board, c.mZombieType, 2, magnet.mX + 150);
        zombie.mPhase = c.mPhase;
        zombie.mHasArm = c.mHasArm;
        const bool pogo = c.mZombieType == POGO_ZOMBIE;
        ZombiePoint from = zombie.GetTrackPosition(pogo ? "Zombie_pogo_stick" : "Zombie_digger_pickaxe");
        if (pogo)
            from = Moved(from, 40.0f - 20.0f, 84.0f - 55.0f);
        magnet.Update();
        const MagnetItem& item = magnet.mMagnetItems[0];
        EXPECT_EQ(item.mItemType, c.mItem);
        EXPECT_EQ(zombie.mPhase, c.mPhaseAfter);
        EXPECT_EQ(zombie.mHasObject, c.mItem == MAGNET_ITEM_NONE);
        if (c.mItem != MAGNET_ITEM_NONE && pogo)
        {
            EXPECT_FLOAT_EQ(item.mX, from.mX);
            EXPECT_FLOAT_EQ(item.mY, from.mY);
            EXPECT_EQ(zombie.mHeightState, HEIGHT_FALLING);
        }
        if (c.mItem != MAGNET_ITEM_NONE && !pogo)
        {
            EXPECT_EQ(Group(zombie, "Zombie_digger_pickaxe"), kRenderGroupHidden);
        }
        app.KillBoard();
    }
}

// The reach: two rows up or down, 270 px from the plant's middle to the zombie's box (320 px while
// the zombie eats), and only zombies whose box begins on the screen.
TEST_F(PlantMagnetShroomTest, ItReachesTwoRowsAnd270PixelsOr320WhileTheZombieEats)
{
    struct Case
    {
        int32_t mColumn;
        int32_t mRow;
        int32_t mZombieRow;
        int32_t mHitLeftFromPlant;
        bool mEating;
        bool mPulled;
    };
    const Case cases[] = {
        {2, 2, 0, 0, false, true},    {2, 2, 4, 0, false, true},    {2, 0, 3, 0, false, false},
        {2, 2, 2, 270, false, true},  {2, 2, 2, 271, false, false}, {2, 2, 2, 320, true, true},
        {2, 2, 2, 321, true, false},  {8, 2, 2, 800, false, true},  {8, 2, 2, 801, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.mZombieRow << " at " << c.mHitLeftFromPlant
                                        << (c.mEating ? " eating" : ""));
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, c.mColumn, c.mRow);
        // The last two cases give the box's left edge on the board itself.
        const int32_t hitLeft = c.mColumn == 8 ? c.mHitLeftFromPlant : magnet.mX + c.mHitLeftFromPlant;
        Zombie& zombie = ZombieAt(board, BUCKETHEAD_ZOMBIE, c.mZombieRow, hitLeft);
        zombie.mIsEating = c.mEating;
        magnet.Update();
        EXPECT_EQ(!HasPail(zombie), c.mPulled);
        EXPECT_EQ(magnet.mMagnetItems[0].mItemType, c.mPulled ? MAGNET_ITEM_PAIL_1 : MAGNET_ITEM_NONE);
        app.KillBoard();
    }
}

// Zombies it must not touch: hypnotised, headless, rising, dying, in the air or water, or carrying
// nothing of metal.
TEST_F(PlantMagnetShroomTest, ItLeavesZombiesItMayNotTake)
{
    struct Case
    {
        const char* mWhat;
        void (*mSet)(Zombie&);
    };
    const Case cases[] = {
        {"hypnotised", [](Zombie& z) { z.mHypnotized = true; }},
        {"headless", [](Zombie& z) { z.mHasHead = false; }},
        {"rising", [](Zombie& z) { z.mPhase = PHASE_RISING; }},
        {"dying", [](Zombie& z) { z.mPhase = PHASE_DYING; }},
        {"mowed", [](Zombie& z) { z.mPhase = PHASE_MOWED; }},
        {"in the pool", [](Zombie& z) { z.mHeightState = HEIGHT_INTO_POOL; }},
        {"cone", [](Zombie& z) { z.mHelmType = HELMTYPE_TRAFFIC_CONE; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 2, 2);
        Zombie& zombie = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 100);
        c.mSet(zombie);
        const int32_t helm = zombie.mHelmType;
        magnet.Update();
        EXPECT_EQ(zombie.mHelmType, helm);
        EXPECT_EQ(magnet.mState, PLANT_STATE_IDLE);
        app.KillBoard();
    }
}

// Each row away counts as 80 px: a nearer zombie two rows away loses to one farther in the row.
TEST_F(PlantMagnetShroomTest, TheNearestWinsWithEightyPixelsForEachRowAway)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    Zombie& far = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 250);
    Zombie& twoRowsAway = ZombieAt(board, BUCKETHEAD_ZOMBIE, 0, magnet.mX);
    const float rowGap = float(board.GridToPixelY(2, 2) - twoRowsAway.GetHitRect().y);
    ASSERT_LT(rowGap, 250.0f) << "the zombie two rows away is the nearer by distance alone";
    ASSERT_GT(rowGap + 160.0f, 250.0f);
    magnet.Update();
    EXPECT_FALSE(HasPail(far));
    EXPECT_TRUE(HasPail(twoRowsAway));
}

// The pull plays its clip, then the magnet rests with the item for 1500 updates from the pull and
// takes nothing meanwhile; then it drops the item and is ready again.
TEST_F(PlantMagnetShroomTest, ItRechargesFifteenHundredUpdatesFromThePull)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 150);
    magnet.Update();
    ASSERT_EQ(magnet.mState, PLANT_STATE_MAGNET_PULLING);
    Zombie& next = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 100);
    int updates = 0;
    while (magnet.mState == PLANT_STATE_MAGNET_PULLING && updates < 1500)
    {
        magnet.Update();
        ++updates;
    }
    EXPECT_EQ(magnet.mState, PLANT_STATE_MAGNET_RECHARGING);
    for (; updates < 1499; ++updates)
        magnet.Update();
    EXPECT_EQ(magnet.mState, PLANT_STATE_MAGNET_RECHARGING);
    EXPECT_EQ(magnet.mMagnetItems[0].mItemType, MAGNET_ITEM_PAIL_1);
    EXPECT_TRUE(HasPail(next));
    // The item has drifted to rest beside the plant by now.
    EXPECT_FALSE(magnet.HasMovingMagnetItems());

    magnet.Update();
    EXPECT_EQ(magnet.mState, PLANT_STATE_READY);
    EXPECT_EQ(magnet.mMagnetItems[0].mItemType, MAGNET_ITEM_NONE);
    EXPECT_TRUE(HasPail(next));
    magnet.Update();
    EXPECT_FALSE(HasPail(next));
}

// With no metal in reach it takes the nearest ladder placed within two cells: the ladder goes and
// flies to the plant from its cell.
TEST_F(PlantMagnetShroomTest, APlacedLadderWithinTwoCellsIsPulledWhenNoZombieIs)
{
    struct Case
    {
        int32_t mColumns;
        int32_t mRows;
        bool mPulled;
    };
    const Case cases[] = {{2, 2, true}, {-2, -1, true}, {0, 0, true}, {3, 0, false}, {0, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mColumns << " columns " << c.mRows << " rows");
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 4, 1);
        GridItem& ladder = AddLadder(board, 4 + c.mColumns, 1 + c.mRows);
        magnet.Update();
        EXPECT_EQ(ladder.mDead, c.mPulled);
        const MagnetItem& item = magnet.mMagnetItems[0];
        EXPECT_EQ(item.mItemType, c.mPulled ? MAGNET_ITEM_LADDER_PLACED : MAGNET_ITEM_NONE);
        if (c.mPulled)
        {
            EXPECT_EQ(item.mX, float(board.GridToPixelX(ladder.mColumn, ladder.mRow) + 40));
            EXPECT_EQ(item.mY, float(board.GridToPixelY(ladder.mColumn, ladder.mRow)));
            EXPECT_EQ(magnet.mStateCountdown, 1500);
        }
        app.KillBoard();
    }
}

TEST_F(PlantMagnetShroomTest, AZombieGoesBeforeALadderAndTheLadderInTheRowBeforeOneAbove)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 4, 2);
    GridItem& above = AddLadder(board, 4, 1);
    GridItem& beside = AddLadder(board, 5, 2);
    Zombie& zombie = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 200);
    magnet.Update();
    EXPECT_FALSE(HasPail(zombie));
    EXPECT_FALSE(above.mDead);
    EXPECT_FALSE(beside.mDead);

    magnet.mState = PLANT_STATE_READY;
    magnet.Update();
    EXPECT_TRUE(beside.mDead);
    EXPECT_FALSE(above.mDead);
}

// A zombie whose body could not be made (the animation pool was full) still gives up its pail; the
// item leaves from the zombie's own position, as it has no tracks.
TEST_F(PlantMagnetShroomTest, AZombieWithoutItsBodyGivesUpItsPailFromItsPosition)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    Zombie& zombie = ZombieAt(board, BUCKETHEAD_ZOMBIE, 2, magnet.mX + 150);
    FindReanimationById(zombie.mBodyReanimId)->Die();
    zombie.mBodyReanimId = 0;
    ASSERT_EQ(zombie.BodyReanim(), nullptr);
    magnet.Update();
    EXPECT_EQ(zombie.mHelmType, HELMTYPE_NONE);
    EXPECT_EQ(magnet.mMagnetItems[0].mItemType, MAGNET_ITEM_PAIL_1);
    EXPECT_EQ(magnet.mMagnetItems[0].mX, zombie.mPosX);
    EXPECT_EQ(magnet.mMagnetItems[0].mY, zombie.mPosY);
}

// Played on a whole board with a recorded seed, the pulls come out the same every run and build.
TEST_F(PlantMagnetShroomTest, ABoardOfMagnetsAndMetalZombiesEndsOnItsRecordedHash)
{
    Board& board = PlayingBoard();
    Magnet(board, 1, 1);
    Magnet(board, 2, 3);
    for (int32_t row = 0; row < 5; ++row)
        ZombieAt(board, row % 2 == 0 ? BUCKETHEAD_ZOMBIE : SCREEN_DOOR_ZOMBIE, row, 500 + 30 * row);
    AddLadder(board, 3, 2);
    Tick(1200);
    for (const Plant& plant : board.mPlants)
    {
        SCOPED_TRACE(testing::Message() << "magnet " << plant.mColumn << ", " << plant.mRow);
        EXPECT_EQ(CountItems(plant), 1);
    }
    EXPECT_EQ(StateHash(), 18138308807720498843u);
}
} // namespace
