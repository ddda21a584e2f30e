/*
 * Checks where a zombie stands, how its rectangles and body matrix are placed, how fast its body
 * animates, and which states turn it round or hold it still. The tests build a board through the
 * fixture, add zombies to it, then often overwrite public fields such as mPhase, mAltitude or
 * mHypnotized to reach a state directly instead of playing up to it. One method is then called and
 * its result compared with literal pixel values. Screen y grows downward, so a larger altitude
 * means a smaller y. Sounds pile up in app.sounds, so tests that compare the list clear it after
 * setting up the zombie.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/core/attachment.h"
#include "effects/core/effect_lookup.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/core/reanimation_ground.h"
#include "game/units/zombie.h"
#include "game/units/zombie_hit_box.h"
#include "tests/game/units/zombie_fixture.h"

namespace
{
using TestSupport::ZombieFixture;

// Adds nothing to the fixture but gives the suite its name; gtest builds a new fixture object for
// each test, so fields changed in one do not reach the next.
class ZombiePlaceTest : public ZombieFixture
{
};

TEST_F(ZombiePlaceTest, GroundLineDependsOnTheKind)
{
    Board& board = NewAdventureBoard(40, 1);
    const float ground = AddZombie(board, ZOMBIE, 2).mPosY;
    // The ground is sampled 40 pixels right of the zombie's x, and the plain walker's mPosY lies
    // 30 above that row line. The pogo and balloon kinds are then measured against the walker: 16
    // and 30 pixels higher still.
    EXPECT_EQ(ground, board.RowYAtPixelX(AddZombie(board, ZOMBIE, 2).mPosX + 40.0f, 2) - 30.0f);
    EXPECT_EQ(AddZombie(board, POGO_ZOMBIE, 2).mPosY, ground - 16.0f);
    EXPECT_EQ(AddZombie(board, BALLOON_ZOMBIE, 2).mPosY, ground - 30.0f);
}

// The two modes differ here only in the sound expected; position, depth, countdown and render
// order must come out the same.
TEST_F(ZombiePlaceTest, RisingFromAGraveStartsBelowTheGround)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int32_t sound;
    };
    const Case cases[] = {
        {GAMEMODE_ADVENTURE, 12, 79},
        {GAMEMODE_WHACK_A_ZOMBIE, 1, 80},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        SetProgress(test.level, 1);
        Board& board = NewBoard(test.mode);
        Zombie& zombie = AddZombie(board, ZOMBIE, 1);
        // Cleared after the zombie is added, because the check below compares the whole list and
        // must see only what RiseFromGrave plays.
        app.sounds.clear();
        zombie.RiseFromGrave(6, 3);
        EXPECT_EQ(zombie.mPosX, float(board.GridToPixelX(6, 3) - 25));
        EXPECT_EQ(zombie.mRow, 3);
        EXPECT_EQ(zombie.mAltitude, -200.0f);
        EXPECT_EQ(zombie.mPhase, PHASE_RISING);
        EXPECT_EQ(zombie.mPhaseCountdown, 150);
        // The row sets the order in steps of 10000, so row 3 gives 333004 and a riser in a lower
        // row gets a higher order.
        EXPECT_EQ(zombie.mRenderOrder, 3 * 10000 + 303004);
        // RiseFromGrave has to bring the integer mX into line with the new mPosX at once, since
        // the hit and attack rectangles are counted from mX.
        EXPECT_EQ(zombie.mX, int32_t(zombie.mPosX));
        EXPECT_EQ(app.sounds, std::vector<int32_t>{test.sound});
    }
}

// The same call in a pool row starts less deep than on land, -150 instead of -200, and counts down
// from 50 instead of 150. The zombie is in the pool from the start while its height state stays
// normal.
TEST_F(ZombiePlaceTest, RisingFromThePoolSplashesOut)
{
    Board& board = NewAdventureBoard(25, 1);
    ASSERT_EQ(board.mBackground, BACKGROUND_POOL);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    app.sounds.clear();
    zombie.RiseFromGrave(5, 2);
    EXPECT_EQ(zombie.mAltitude, -150.0f);
    EXPECT_TRUE(zombie.mInPool);
    EXPECT_EQ(zombie.mPhaseCountdown, 50);
    EXPECT_EQ(zombie.mHeightState, HEIGHT_NORMAL);
    // The splash of leaving the water.
    EXPECT_EQ(app.sounds, std::vector<int32_t>{52});
    const Reanimation* body = zombie.BodyReanim();
    // The tube's track must still obey the clip rectangle, or it would be drawn below the water
    // line while the body is rising.
    EXPECT_FALSE(body->mTrackInstances[body->TrackIndexByName("Zombie_duckytube")].mIgnoreClipRect);
}

TEST_F(ZombiePlaceTest, SplashSoundSaysWhichWay)
{
    Board& board = NewAdventureBoard(25, 1);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    app.sounds.clear();
    zombie.PoolSplash(true);
    zombie.PoolSplash(false);
    EXPECT_EQ(app.sounds, (std::vector<int32_t>{19, 52}));
}

// Particles and reanimations share one limit per attachment. Once the loop has filled it with
// particles, adding either sort returns null and leaves the entry count as it was, so callers must
// be ready for null.
TEST_F(ZombiePlaceTest, AnAttachmentHoldsSixteenEffects)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    for (int i = 0; i < kMaxEffectsPerAttachment; ++i)
        EXPECT_NE(zombie.AddAttachedParticle(10, 20, PARTICLE_ZOMBIE_RISE), nullptr) << i;
    EXPECT_EQ(zombie.AddAttachedParticle(10, 20, PARTICLE_ZOMBIE_RISE), nullptr);
    EXPECT_EQ(zombie.AddAttachedReanim(0, 0, 32), nullptr);
    EXPECT_EQ(FindAttachmentById(zombie.mAttachmentId)->EntryCount(), kMaxEffectsPerAttachment);

    // A fresh zombie, so the null results below come from its being dead and not from the full
    // attachment above.
    Zombie& dead = AddZombie(board, ZOMBIE, 2);
    dead.DieNoLoot();
    EXPECT_EQ(dead.AddAttachedParticle(10, 20, PARTICLE_ZOMBIE_RISE), nullptr);
    EXPECT_EQ(dead.AddAttachedReanim(0, 0, 32), nullptr);
}

// The rectangles are a per-kind box added to mX and mY. With mX at 500, the hit box at offset 36
// starts at 536 and the attack box at offset 20 starts at 520.
TEST_F(ZombiePlaceTest, HitAndAttackRectsFollowThePlacement)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    zombie.mPosX = 500.5f;
    zombie.mX = 500;
    zombie.mAltitude = 0.0f;
    EXPECT_EQ(zombie.GetHitRect(), (Tavo::Rect{536, zombie.mY, 42, 115}));
    EXPECT_EQ(zombie.GetAttackRect(), (Tavo::Rect{520, zombie.mY, 50, 115}));

    // Lifted bodies move their rectangles up; walking backwards mirrors them in the frame.
    zombie.mAltitude = 20.0f;
    zombie.mHypnotized = true;
    // Mirrored in a frame 120 wide, the box 42 wide at offset 36 moves to offset 120 - 42 - 36 =
    // 42, so its left edge is 542. The altitude of 20 takes 20 off y and leaves the height alone.
    EXPECT_EQ(zombie.GetHitRect(), (Tavo::Rect{500 + 120 - 42 - 36, zombie.mY - 20, 42, 115}));
    zombie.mHypnotized = false;
    zombie.mAltitude = 0.0f;

    // Leaping kinds reach further.
    zombie.mPhase = PHASE_POLE_VAULTING;
    // The box now starts 40 pixels in front of mX and is 100 wide, covering x 460 to 560 where the
    // ordinary one covers 520 to 570.
    EXPECT_EQ(zombie.GetAttackRect(), (Tavo::Rect{460, zombie.mY, 100, 115}));

    // Rising out of the ground, only what is above it can be hit.
    zombie.mPhase = PHASE_RISING;
    zombie.mPhaseCountdown = 100;
    zombie.mAltitude = -50.0f;
    const Tavo::Rect rising = zombie.GetHitRect();
    EXPECT_EQ(rising.y, zombie.mY + 50);
    // The hidden part is 40 plus the depth of 50, which leaves 115 - 90 = 25 pixels to hit. At a
    // depth of 100 the sum is 140, more than the box, and the height stops at 0 instead of going
    // negative.
    EXPECT_EQ(rising.height, 115 - (40 + 50));
    zombie.mAltitude = -100.0f;
    EXPECT_EQ(zombie.GetHitRect().height, 0);
}

// Each step changes one field, calls UpdateAnimSpeed and puts the field back, so the effects never
// stack. From a rate of 20, half scale doubles it to 40, since a smaller body covers less ground
// per cycle; a chill halves it to 10; eating sets 36; an ice trap stops it.
TEST_F(ZombiePlaceTest, AnimationRateFollowsTheGroundTrack)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    Reanimation* body = zombie.BodyReanim();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->mFrameCount, kFrames);

    zombie.mSpeed = 0.5f;
    zombie.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(body->mAnimRate, 20.0f);

    zombie.mScale = 0.5f;
    zombie.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(body->mAnimRate, 40.0f);
    zombie.mScale = 1.0f;

    zombie.mChillCountdown = 100;
    zombie.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(body->mAnimRate, 10.0f);
    zombie.mChillCountdown = 0;

    zombie.mIsEating = true;
    zombie.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(body->mAnimRate, 36.0f);
    zombie.mIsEating = false;

    zombie.mIceTrapCountdown = 10;
    zombie.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(body->mAnimRate, 0.0f);
    zombie.mIceTrapCountdown = 0;

    // A base rate given with a clip holds while the zombie stands.
    zombie.mPhase = PHASE_NEWSPAPER_LOST;
    zombie.PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 8.0f);
    EXPECT_FLOAT_EQ(zombie.mAnimRate, 8.0f);
    EXPECT_FLOAT_EQ(body->mAnimRate, 8.0f);
}

// The ground track, which the walk reads twice an update, is found once for the loaded definition
// and is the track the name search finds; a body without one has none.
TEST_F(ZombiePlaceTest, TheGroundTrackIsTheOneTheNameSearchFinds)
{
    Board& board = NewAdventureBoard(40, 1);
    for (const int32_t type : {ZOMBIE, FOOTBALL_ZOMBIE, DIGGER_ZOMBIE, ZOMBONI, POGO_ZOMBIE})
    {
        SCOPED_TRACE(type);
        Reanimation* body = AddZombie(board, type, 1).BodyReanim();
        ASSERT_NE(body, nullptr);
        if (body->HasTrack("_ground"))
            EXPECT_EQ(GroundTrack(*body), body->TrackIndexByName("_ground"));
        else
            EXPECT_EQ(GroundTrack(*body), -1);
    }
    // The loop accepts bodies without a ground track, so it could pass with no track found at all.
    // This requires a real index for the plain walker.
    Reanimation* body = AddZombie(board, ZOMBIE, 1).BodyReanim();
    ASSERT_NE(body, nullptr);
    EXPECT_GE(GroundTrack(*body), 0);
}

TEST_F(ZombiePlaceTest, WalkingBackwardsAndStandingStill)
{
    Board& board = NewAdventureBoard(40, 1);
    struct Case
    {
        int32_t type;
        int32_t phase;
        // Carrying the object turns two kinds in opposite ways: a dying digger walks backwards
        // only with it, a yeti only without it.
        bool hasObject;
        bool backwards;
        bool immobile;
    };
    const Case cases[] = {
        {ZOMBIE, PHASE_NORMAL, false, false, false},
        {DIGGER_ZOMBIE, PHASE_DIGGER_WALKING_RIGHT, true, true, false},
        {DIGGER_ZOMBIE, PHASE_DIGGER_DIZZY, true, true, true},
        {DIGGER_ZOMBIE, PHASE_DYING, true, true, false},
        {DIGGER_ZOMBIE, PHASE_DYING, false, false, false},
        {ZOMBIE_YETI, PHASE_NORMAL, false, true, false},
        {ZOMBIE_YETI, PHASE_NORMAL, true, false, false},
        {JACK_IN_THE_BOX_ZOMBIE, PHASE_JACK_POPPING, false, false, true},
        {CATAPULT_ZOMBIE, PHASE_CATAPULT_RELOADING, false, false, true},
        {BUNGEE_ZOMBIE, PHASE_NORMAL, false, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " phase " << test.phase);
        Zombie& zombie = AddZombie(board, test.type, 1);
        zombie.mPhase = test.phase;
        zombie.mHasObject = test.hasObject;
        EXPECT_EQ(zombie.IsWalkingBackwards(), test.backwards);
        EXPECT_EQ(zombie.IsImmobilized(), test.immobile);
    }
}

// The left edge of the hit box, asked of every zombie a shot passes, is GetHitRect's without its
// draw position, with its quick answer for the plain walker, for kinds and states facing either way.
TEST_F(ZombiePlaceTest, TheHitBoxLeftEdgeIsGetHitRectsWithoutTheDrawPosition)
{
    Board& board = NewAdventureBoard(40, 1);
    struct Case
    {
        int32_t type;
        int32_t phase;
        bool hypnotised;
        int32_t heightState;
        // Matters only in the aquarium state: there 0.5 faces the zombie backwards and 3.0 does
        // not, while the same 0.5 on the way up to high ground changes nothing.
        float motion;
        bool backwards;
        // True leaves the object as AddZombie set it. Only the yeti row that must turn round
        // clears it.
        bool keepsObject = true;
    };
    const Case cases[] = {
        {ZOMBIE, PHASE_NORMAL, false, HEIGHT_NORMAL, 0.0f, false},
        {ZOMBIE, PHASE_NORMAL, true, HEIGHT_NORMAL, 0.0f, true},
        {ZOMBIE, PHASE_RISING, false, HEIGHT_NORMAL, 0.0f, false},
        {FOOTBALL_ZOMBIE, PHASE_NORMAL, true, HEIGHT_NORMAL, 0.0f, true},
        {POLE_VAULTING_ZOMBIE, PHASE_POLE_VAULTING, false, HEIGHT_NORMAL, 0.0f, false},
        {DIGGER_ZOMBIE, PHASE_DIGGER_WALKING_RIGHT, false, HEIGHT_NORMAL, 0.0f, true},
        {DIGGER_ZOMBIE, PHASE_DIGGER_WALKING, false, HEIGHT_NORMAL, 0.0f, false},
        {ZOMBIE_YETI, PHASE_NORMAL, false, HEIGHT_NORMAL, 0.0f, false},
        {ZOMBIE_YETI, PHASE_NORMAL, false, HEIGHT_NORMAL, 0.0f, true, false},
        {ZOMBONI, PHASE_NORMAL, false, HEIGHT_NORMAL, 0.0f, false},
        {ZOMBIE, PHASE_NORMAL, false, HEIGHT_AQUARIUM, 0.5f, true},
        {ZOMBIE, PHASE_NORMAL, false, HEIGHT_AQUARIUM, 3.0f, false},
        {ZOMBIE, PHASE_NORMAL, false, HEIGHT_UP_TO_HIGH_GROUND, 0.5f, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << test.type << " phase " << test.phase << " hypnotised "
                                        << test.hypnotised << " height " << test.heightState);
        Zombie& zombie = AddZombie(board, test.type, 1);
        zombie.mPhase = test.phase;
        zombie.mHypnotized = test.hypnotised;
        zombie.mHeightState = test.heightState;
        zombie.mMotionValue = test.motion;
        if (!test.keepsObject)
            zombie.mHasObject = false;
        // A lifted body moves its rectangle in y only, so this must not show in the left edge.
        zombie.mAltitude = 12.0f;
        zombie.mX = 430;
        EXPECT_EQ(zombie.IsWalkingBackwards(), test.backwards);
        EXPECT_EQ(HitRectLeft(zombie), zombie.GetHitRect().x);
        // The box's offset when the frame is flipped. For the plain walker it is 120 - 42 - 36 =
        // 42, so the edge is 472 mirrored and 466 otherwise. Checking against this as well as
        // GetHitRect catches both functions being wrong in the same way.
        const int32_t mirrored = zombie.mWidth - zombie.mHitRect.width - zombie.mHitRect.x;
        EXPECT_EQ(HitRectLeft(zombie), 430 + (test.backwards ? mirrored : zombie.mHitRect.x));
    }
}

TEST_F(ZombiePlaceTest, ADancersGroupStandsAndChillsTogether)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie& leader = AddZombie(board, DANCING_ZOMBIE, 2);
    Zombie& dancer = AddZombie(board, BACKUP_DANCER, 1);
    // The group is tied by ids in both directions: the dancer names its leader, and the leader
    // lists the dancer.
    dancer.mPartnerId = board.mZombies.IdOf(&leader);
    leader.mFollowerIds[0] = board.mZombies.IdOf(&dancer);
    EXPECT_FALSE(dancer.IsGroupChilled());
    leader.mChillCountdown = 50;
    EXPECT_TRUE(dancer.IsGroupChilled());
    // A chill on the leader counts for the whole group but does not stop it; the leader's eating
    // does, although the dancer itself is not eating.
    EXPECT_FALSE(dancer.IsImmobilized());
    leader.mIsEating = true;
    EXPECT_TRUE(dancer.IsImmobilized());
}
} // namespace

namespace
{
TEST_F(ZombiePlaceTest, PreloadLoadsWhatAKindNeeds)
{
    struct Case
    {
        int32_t type;
        std::vector<int> loaded;
        std::vector<int> notLoaded;
    };
    // Every kind brings the puff, the charred body and the mowed body.
    const Case cases[] = {
        {ZOMBIE, {21, 36, 69, 96}, {57, 59, 62}},
        {DANCING_ZOMBIE, {51, 62}, {57}},
        {ZOMBONI, {31, 57, 39}, {41}},
        {DIGGER_ZOMBIE, {58, 59, 38}, {57}},
        {CATAPULT_ZOMBIE, {67, 40}, {57}},
        {REDEYED_GARGANTUAR, {56, 57, 37, 41}, {95}},
        {BOSS, {74, 95, 84, 83, 21, 29, 54, 64, 68, 31, 67, 61, 30, 56}, {51}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.type);
        // Definitions loaded for the previous kind would otherwise still be there, making the
        // loaded checks pass for nothing and the notLoaded checks fail.
        FreeReanimDefinitions();
        InitReanimDefinitions();
        Zombie::PreloadZombieResources(test.type);
        for (int type : test.loaded)
            EXPECT_TRUE(IsReanimDefinitionLoaded(ReanimType(type))) << type;
        for (int type : test.notLoaded)
            EXPECT_FALSE(IsReanimDefinitionLoaded(ReanimType(type))) << type;
    }
}
} // namespace

namespace
{
TEST_F(ZombiePlaceTest, TheBodyIsPlacedMirroredAndScaled)
{
    Board& board = NewAdventureBoard(20, 1);
    Zombie& zombie = AddZombie(board, ZOMBIE, 2);
    zombie.mPosX = 400.0f;
    zombie.mX = 400;
    zombie.mPosY = float(zombie.mY) + 0.5f;
    zombie.mAltitude = 10.0f;
    zombie.UpdateReanim();
    // A reference into the body, so the checks after the second UpdateReanim read the new matrix
    // without fetching it again.
    const Tavo::Matrix3& overlay = zombie.BodyReanim()->mOverlayMatrix;
    EXPECT_FLOAT_EQ(overlay.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(overlay.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(overlay.m[0][2], 0.0f + 15.0f);
    EXPECT_FLOAT_EQ(overlay.m[1][2], 0.5f - 10.0f - 8.0f);

    zombie.mHypnotized = true;
    zombie.mScale = 0.5f;
    zombie.UpdateReanim();
    EXPECT_FLOAT_EQ(overlay.m[0][0], -0.5f);
    EXPECT_FLOAT_EQ(overlay.m[1][1], 0.5f);
    // The sum is 75. Body point x 40 lands at 75 - 20 = 55, the same place as 40 + 15 before, so
    // the body flips and shrinks about that point.
    EXPECT_FLOAT_EQ(overlay.m[0][2], 15.0f + 45.0f + 30.0f - 15.0f);
    // Half scale adds 60, which keeps the foot line still: y 120 lands at 60 + 42.5 = 102.5, just
    // as 120 - 17.5 did at full size.
    EXPECT_FLOAT_EQ(overlay.m[1][2], 0.5f - 10.0f - 8.0f + 120.0f - 60.0f);
}

TEST_F(ZombiePlaceTest, DrawPositionShiftsByKindAndClipsRisingBodies)
{
    Board& board = NewAdventureBoard(30, 1);
    struct Case
    {
        int32_t type;
        float x;
        float y;
    };
    const Case cases[] = {
        {ZOMBIE, 0, 0},        {POLE_VAULTING_ZOMBIE, -6, -11}, {FOOTBALL_ZOMBIE, 0, -16},
        {ZOMBONI, 68, -23},    {BALLOON_ZOMBIE, 0, 17},         {CATAPULT_ZOMBIE, -25, -18},
        {GARGANTUAR, 0, -8},   {POGO_ZOMBIE, 0, 16},            {ZOMBIE_YETI, 0, -20},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.type);
        Zombie& zombie = AddZombie(board, test.type, 1);
        // The offsets are relative to the integer mX and mY, so they carry the fraction lost in
        // rounding plus a shift for the kind. Altitude is kept apart in mBodyOffsetY, with its
        // sign turned.
        const ZombieDrawPosition pos = zombie.GetDrawPos();
        EXPECT_FLOAT_EQ(pos.mOffsetX, zombie.mPosX - float(zombie.mX) + test.x);
        EXPECT_FLOAT_EQ(pos.mOffsetY, zombie.mPosY - float(zombie.mY) + test.y);
        EXPECT_FLOAT_EQ(pos.mBodyOffsetY, -zombie.mAltitude);
    }
    Board& day = NewAdventureBoard(5, 1);
    Zombie& riser = AddZombie(day, ZOMBIE, 1);
    riser.RiseFromGrave(4, 1);
    // The countdown is 150 here but adds only 40; below that cap it counts as it is, so 10 gives
    // 210. The depth of 200 is added on top.
    EXPECT_FLOAT_EQ(riser.GetDrawPos().mClipHeight, 40.0f + 200.0f);
    riser.mPhaseCountdown = 10;
    EXPECT_FLOAT_EQ(riser.GetDrawPos().mClipHeight, 10.0f + 200.0f);
    riser.mPhase = PHASE_NORMAL;
    // Only the phase has changed. With the same countdown and altitude the rising sum would still
    // be 210, so the clip height depends on the phase first.
    EXPECT_FLOAT_EQ(riser.GetDrawPos().mClipHeight, -200.0f);
}

TEST_F(ZombiePlaceTest, PlantHeadsSitOnTheirTrack)
{
    SetProgress(1, 1);
    Board& board = NewBoard(GAMEMODE_I_ZOMBIE_1);
    Zombie& zombie = AddZombie(board, PEASHOOTER_ZOMBIE, 1);
    const Reanimation* head = FindReanimationById(zombie.mSpecialReanimId);
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->mAnimRate, 15.0f);
    const Reanimation* body = zombie.BodyReanim();
    EXPECT_EQ(body->mFrameBasePose, 0);
    // The head hangs on the body's anim_head1 track through that track's attachment id, which is
    // how it follows the body's movement.
    const Attachment* onTrack =
        FindAttachmentById(body->mTrackInstances[body->TrackIndexByName("anim_head1")].mAttachmentId);
    ASSERT_NE(onTrack, nullptr);
    ASSERT_EQ(onTrack->EntryCount(), 1);
    // Scale (-1, 1), turned by 0.2 radians, at (65, -5).
    const Tavo::Matrix3& offset = onTrack->mEffectArray[0].mOffset;
    // The flip negates only the x axis: cos 0.2 is about 0.980, giving -0.980 here and +0.980 on
    // the y axis.
    EXPECT_NEAR(offset.m[0][0], -std::cos(0.2f), 1e-5f);
    EXPECT_NEAR(offset.m[1][1], std::cos(0.2f), 1e-5f);
    EXPECT_FLOAT_EQ(offset.m[0][2], 65.0f);
    EXPECT_FLOAT_EQ(offset.m[1][2], -5.0f);
    // The zombie's own hair and second head track must be hidden, or they would be drawn along
    // with the plant head.
    EXPECT_EQ(Group(zombie, "anim_hair"), kRenderGroupHidden);
    EXPECT_EQ(Group(zombie, "anim_head2"), kRenderGroupHidden);
}

TEST_F(ZombiePlaceTest, OnTheRoofTheWinnerComesDownByTheCutScenesTime)
{
    Board& board = NewAdventureBoard(42, 1);
    ASSERT_EQ(board.mBackground, BACKGROUND_ROOF);
    Zombie& zombie = AddZombie(board, ZOMBIE, 1);
    // The fall runs from 4000 to 5000 and is held at 200 before and 0 after. Halfway, only 50 of
    // the 200 pixels are gone, so it starts slowly and speeds up; a steady fall would be at 100.
    const int32_t times[] = {0, 4000, 4500, 5000, 6000};
    const float altitudes[] = {200.0f, 200.0f, 150.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
    {
        // The time is set directly, since the altitude is worked out from the cut scene's clock
        // and not from the number of updates.
        board.mCutScene->mCutsceneTime = times[i];
        zombie.UpdateRoofWinAltitude();
        EXPECT_EQ(zombie.mAltitude, altitudes[i]) << times[i];
    }
}
} // namespace
