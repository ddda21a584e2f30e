/*
 * Carries out the boss's attacks. A starting method sets the phase, draws the rows or columns to
 * hit and starts a clip; the phase code then calls the matching follow-up, such as BossAddBungees
 * or BossLaunchBall, partway through that clip. The choice made at the start is kept in
 * mBossVariant, mTargetColumn or mBossBallRow, so that the blow lands where the clip points. The
 * ball is an animation of its own, known by mBossBallReanimId, and UpdateBossBall rolls it on,
 * whatever phase the boss is in, until it leaves or is destroyed.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/ziro_mower.h"
#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "game/units/zombie_boss_internal.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr ReanimType kFireReanim = ReanimType(34);
constexpr ReanimType kIceBallReanim = ReanimType(83);
constexpr ReanimType kFireBallReanim = ReanimType(84);

// The kinds a summon draws from once the boss has fought a while; row 0 gets no gargantuar.
constexpr int32_t kSummonList[] = {CONEHEAD_ZOMBIE, BUCKETHEAD_ZOMBIE,      FOOTBALL_ZOMBIE, POLE_VAULTING_ZOMBIE,
                                   JACK_IN_THE_BOX_ZOMBIE, LADDER_ZOMBIE, ZOMBONI,         CATAPULT_ZOMBIE,
                                   POGO_ZOMBIE,     NEWSPAPER_ZOMBIE,       SCREEN_DOOR_ZOMBIE, GARGANTUAR};
// One less than the list's length, which drops its last entry; the gargantuar must therefore stay
// last.
constexpr uint32_t kSummonListWithoutGiant = 11;

// The updates between two trail puffs of a rolling ball.
constexpr int32_t kTrailInterval = 10;
// Compared with the ball's own x. The point used to find its cell lies 75 further right, so that
// point is at -105 when the ball goes.
constexpr float kBallLeaveX = -180.0f;
constexpr int32_t kMowerSquishUpdates = 500;

// Decides how many rows the random draws cover: these boards give the ball rows 0 to 5, the others
// 0 to 4.
bool IsPoolBoard(const Board& board)
{
    return board.mBackground == BACKGROUND_POOL || board.mBackground == BACKGROUND_FOG;
}

// The clip of a row's variant of an action: rows of 4 and more share the fifth.
std::string RowClip(const char* prefix, int32_t row)
{
    // Row 0 gives clip 1 and row 4 clip 5; row 5 would give 6 and is held at 5.
    return prefix + std::to_string(std::clamp(row + 1, 1, 5));
}

// A plant the stomp can still flatten: not squished already, not on its way up with a bungee.
bool IsStompable(const Plant& plant)
{
    return !plant.mDead && !plant.mSquished && !plant.IsCarriedOff();
}
} // namespace

// Both ranges include their ends. Plants already squished are skipped, so a second blow doesn't
// crush them again.
void Zombie::BossCrushPlants(int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn)
{
    if (mBoard == nullptr)
        return;
    for (Plant& plant : mBoard->mPlants)
    {
        if (!plant.mDead && !plant.mSquished && plant.mRow >= firstRow && plant.mRow <= lastRow &&
            plant.mColumn >= firstColumn && plant.mColumn <= lastColumn)
            plant.Crush();
    }
}

// Returns false with nothing changed when no plant is in reach, so the caller can go on to another
// attack.
bool Zombie::BossStomp()
{
    if (mBoard == nullptr)
        return false;
    // Holds the upper row of each pair worth stomping. A plant in row 2 alone allows pairs 1-2 and
    // 2-3. The break below stores a pair once, so four places are enough.
    int32_t possible[4] = {};
    uint32_t count = 0;
    for (int32_t k = 0; k < 4; ++k)
    {
        for (const Plant& plant : mBoard->mPlants)
        {
            if (IsStompable(plant) && (plant.mRow == k || plant.mRow == k + 1) &&
                plant.mColumn >= kBossStompFirstColumn)
            {
                possible[count++] = k;
                break;
            }
        }
    }
    if (count == 0)
        return false;
    EndBossColdEffects();
    mPhase = PHASE_BOSS_STOMPING;
    // The next stomp is 5500 to 6500 counted updates away.
    mBossStompCountdown = 5500 + int32_t(gRandom.NextRange(1001));
    mBossVariant = possible[gRandom.NextRange(count)];
    PlayZombieReanim(RowClip("anim_stomp_", mBossVariant).c_str(), LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
    return true;
}

void Zombie::BossRVThrow()
{
    EndBossColdEffects();
    mPhase = PHASE_BOSS_RV_THROW;
    // Drawn one short of the row count, because the throw also covers the row below: at most 4 on
    // a six-row board, reaching row 5.
    mBossVariant = int32_t(gRandom.NextRange(mBoard != nullptr && IsPoolBoard(*mBoard) ? 5 : 4));
    mTargetColumn = int32_t(gRandom.NextRange(3));
    PlayZombieReanim("anim_RV_1", LOOP_ONCE_THEN_HOLD, 20, 16.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
}

void Zombie::BossBungeeAttack()
{
    EndBossColdEffects();
    mPhase = PHASE_BOSS_BUNGEE_ARM_DOWN;
    mBossBungeeCountdown = 4000 + int32_t(gRandom.NextRange(1001));
    // At most 2, as the bungees take this column and the next two: a draw of 2 sends them to
    // columns 2, 3 and 4.
    mTargetColumn = int32_t(gRandom.NextRange(3));
    PlayZombieReanim("anim_bungee_1_enter", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
    PlayZombieSound(SFX_BUNGEE_SCREAM);
}

void Zombie::BossAddBungees()
{
    if (mBoard == nullptr)
        return;
    for (int32_t i = 0; i < 3; ++i)
    {
        // A full pool gives no bungee: its place stays empty and the others work without it.
        Zombie* bungee = mBoard->AddZombieInRow(BUNGEE_ZOMBIE, 0, 0);
        // Stores ids, not pointers, since a bungee may be gone by the time the phase code looks.
        // Writing 0 for a missing one also clears the id left by the last attack.
        mFollowerIds[i] = bungee != nullptr ? mBoard->mZombies.IdOf(bungee) : 0;
        if (bungee == nullptr)
            continue;
        bungee->PickBungeeTarget(mTargetColumn + i);
        bungee->mAltitude = bungee->mPosY - 30.0f;
    }
}

// The phase code calls this once a bungee rises or none is left; the boss idles again when the
// arm's clip ends.
void Zombie::BossBungeesLeave()
{
    mPhase = PHASE_BOSS_BUNGEE_ARM_UP;
    for (uint32_t id : mFollowerIds)
    {
        // A buttered bungee cannot climb back up with the arm.
        Zombie* bungee = id != 0 && mBoard != nullptr ? mBoard->ZombieFromId(id) : nullptr;
        if (bungee != nullptr && !bungee->mDead && bungee->mButterCountdown > 0)
        {
            bungee->DieNoLoot();
            bungee->DropLoot();
        }
    }
    PlayZombieReanim("anim_bungee_1_leave", LOOP_ONCE_THEN_HOLD, 20, 18.0f);
}

// Unlike the other timed attacks this leaves ice and chill in place, so the head can come down
// slowed.
void Zombie::BossHeadDescent()
{
    mPhase = PHASE_BOSS_HEAD_COMING_DOWN;
    mBossHeadCountdown = 4000 + int32_t(gRandom.NextRange(1001));
    PlayZombieReanim("anim_head_enter", LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
}

void Zombie::BossSummon()
{
    EndBossColdEffects();
    mPhase = PHASE_BOSS_SUMMONING;
    // Summons come faster with damage: 450 to 550 updates apart at stage 0, 350 to 450 at stage 1
    // and 150 to 250 after that.
    const int32_t base = mBossStage == 0 ? 450 : mBossStage == 1 ? 350 : 150;
    mSpecialCounter = base + int32_t(gRandom.NextRange(101));
    // The row is fixed now because the clip depends on it; BossAddSummon later uses the same one.
    mBossVariant = mBoard != nullptr ? mBoard->PickRowForNewZombie(ZOMBIE) : 0;
    PlayZombieReanim(RowClip("anim_spawn_", mBossVariant).c_str(), LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
}

void Zombie::BossAddSummon()
{
    if (mBoard == nullptr)
        return;
    // The longer the fight, the tougher the help.
    int32_t type = ZOMBIE;
    // Age 3499 still gives a plain zombie, 3500 a conehead, 8000 a buckethead, and 12500 the first
    // draw from the list.
    if (mAge >= 3500 && mAge <= 7999)
        type = CONEHEAD_ZOMBIE;
    else if (mAge > 7999 && mAge <= 12499)
        type = BUCKETHEAD_ZOMBIE;
    else if (mAge > 12499)
        type = kSummonList[gRandom.NextRange(mBossVariant == 0 ? kSummonListWithoutGiant : std::size(kSummonList))];
    // A full pool or a row without room gives nothing; the summon is skipped.
    Zombie* summoned = mBoard->AddZombieInRow(type, mBossVariant, 0);
    if (summoned == nullptr)
        return;
    // The exact and the whole-number position are set together, so that they agree from the start.
    summoned->mPosX = 600.0f;
    summoned->mX = 600;
}

void Zombie::BossStartBallAttack()
{
    // There is one id for the ball. One still rolling must go first, or launching the next would
    // lose track of it.
    KillBossBall();
    mPhase = PHASE_BOSS_HEAD_BALL;
    mBossBallRow = int32_t(gRandom.NextRange(mBoard != nullptr && IsPoolBoard(*mBoard) ? 6 : 5));
    mBossBallIsFire = gRandom.NextRange(2) == 0;
    PlayZombieReanim(RowClip("anim_head_attack_", mBossBallRow).c_str(), LOOP_ONCE_THEN_HOLD, 20, 12.0f);
    // The eyes and the mouth glow in the colour of the ball to come.
    SetBodyTrackImage("Boss_eyeglow_red", mBossBallIsFire ? nullptr : IMAGE_REANIM_ZOMBIE_BOSS_EYEGLOW_BLUE);
    SetBodyTrackImage("Boss_mouthglow_red", mBossBallIsFire ? nullptr : IMAGE_REANIM_ZOMBIE_BOSS_MOUTHGLOW_BLUE);
    if (Reanimation* driver = BossDriver())
        driver->PlayAnim("anim_drive", LOOP_REPEAT, 0, 36.0f);
}

void Zombie::BossSpit()
{
    const ZombiePoint jaw = GetTrackPosition("Boss_jaw");
    ParticleSystem* spit =
        CreateParticleSystem(PARTICLE_ZOMBIE_BOSS_FIREBALL, jaw.mX + 100.0f, jaw.mY + 50.0f, mRenderOrder + 2);
    // Both kinds share one particle effect; ice only swaps its image.
    if (spit != nullptr && !mBossBallIsFire)
        spit->OverrideImage(IMAGE_ZOMBIE_BOSS_ICEBALL_PARTICLES);
    PlayZombieSound(SFX_BOSSBOULDERATTACK);
}

void Zombie::BossLaunchBall()
{
    EffectSystem* effects = g_effectSystem;
    if (mBoard != nullptr && effects != nullptr && effects->mReanimationHolder)
    {
        const float y = mBoard->RowYAtPixelX(550.0f, mBossBallRow) - 90.0f;
        Reanimation* ball = AllocReanimation(effects->mReanimationHolder.get(), 455.0f, y, mRenderOrder + 1,
                                             mBossBallIsFire ? kFireBallReanim : kIceBallReanim);
        if (ball != nullptr)
        {
            ball->PlayAnim("anim_form", LOOP_ONCE_THEN_HOLD, 0, 16.0f);
            // Hands the ball's animation to UpdateBossBall, which calls Update itself and so keeps
            // the roll and the clip in step.
            ball->mManualUpdate = true;
            if (mBossBallIsFire)
            {
                ball->SetTrackRenderGroup("additive", kBossBallGroupGlow);
                ball->SetTrackRenderGroup("superglow", kBossBallGroupGlow);
            }
            else
            {
                ball->SetTrackRenderGroup("ice_highlight", kBossBallGroupGlow);
            }
            // Set only when the allocation worked. Without a ball the driver still laughs and the
            // phase runs on.
            mBossBallReanimId = ReanimIdInPool(ball);
        }
    }
    if (Reanimation* driver = BossDriver())
        driver->PlayAnim("anim_laugh", LOOP_REPEAT, 20, 18.0f);
    PlayZombieSound(SFX_HYDRAULIC_SHORT);
}

void Zombie::UpdateBossBall()
{
    Reanimation* ball = FindLiveReanimation(mBossBallReanimId);
    if (ball == nullptr || mBoard == nullptr)
        return;
    Board& board = *mBoard;
    const int32_t row = mBossBallRow;
    // References into the ball's matrix, so writing to x and y moves the ball itself.
    float& x = ball->mOverlayMatrix.m[0][2];
    float& y = ball->mOverlayMatrix.m[1][2];
    x -= ball->GetGroundSpeed();
    // The row's height is read again at each new x, as it can change along the row.
    y = board.RowYAtPixelX(x + 75.0f, row) - 90.0f;
    if (x < kBallLeaveX)
    {
        KillBossBall();
        return;
    }

    // A negative column means the ball is off the grid, where there is nothing to squish.
    const int32_t column = board.PixelToGridX(int32_t(x + 75.0f), int32_t(y));
    if (column >= 0)
        SquishPlantsInCell(column, row, TARGET_CRUSH);
    // A crushed ice-shroom or jalapeno can put the ball out.
    if (ball->mDead)
        return;
    for (ZiroMower& mower : board.mZiroMowers)
    {
        // Catches mowers from the ball's x to 50 right of it: with the ball at -10, those from -10
        // to 40. The squished state keeps a mower from being flattened again in the next update.
        if (mower.mDead || mower.mRow != row || mower.mState == MOWER_SQUISHED || mower.mPosX < x ||
            mower.mPosX > x + 50.0f)
            continue;
        // Flattened where it stands instead of set off.
        if (Reanimation* flat = mower.GetReanimation())
        {
            // Squeezes the mower to 22 percent of its height and moves it 65 down, so that it lies
            // low instead of hanging at its old top.
            flat->mOverlayMatrix.m[0][0] = 0.85f;
            flat->mOverlayMatrix.m[1][1] = 0.22f;
            flat->mOverlayMatrix.m[0][2] -= 11.0f;
            flat->mOverlayMatrix.m[1][2] += 65.0f;
        }
        mower.mState = MOWER_SQUISHED;
        mower.mSquishCountdown = kMowerSquishUpdates;
        PlayZombieSound(SFX_CHOMP_B);
    }

    // Once formed, the ball switches to its rolling clip and takes its row's render order: row 2
    // gives 327000.
    if (ball->CountVisibleFrames("anim_form") && ball->mLoopCount > 0)
    {
        ball->PlayAnim("anim_role", LOOP_REPEAT, 0, 2.0f);
        ball->mRenderOrder = row * 10000 + 307000;
    }
    if (ball->CountVisibleFrames("anim_role") && mAge % kTrailInterval == 0)
    {
        // The ball rolls left, so the puff appears 100 to 120 to the right of its x, behind it.
        // Its order is lower than the ball's in the same row: 321006 against 327000 in row 2.
        const float trailX = x + 100.0f + float(gRandom.NextRange(21));
        const float trailY = board.RowYAtPixelX(trailX - 40.0f, row) + 40.0f + float(gRandom.NextRange(51));
        CreateParticleSystem(mBossBallIsFire ? PARTICLE_FIREBALL_TRAIL : PARTICLE_ICEBALL_TRAIL, trailX, trailY,
                             row * 10000 + 301006);
    }
    ball->Update();
}

// Clears the id even when no ball is found, so later lookups find nothing and a second call does
// no harm.
void Zombie::KillBossBall()
{
    if (Reanimation* ball = FindReanimationById(mBossBallReanimId))
        ball->Die();
    mBossBallReanimId = 0;
}

void Zombie::BossDestroyFireBall()
{
    const Reanimation* ball = FindLiveReanimation(mBossBallReanimId);
    EffectSystem* effects = g_effectSystem;
    // Does nothing unless a live fire ball is out, so callers need not check which kind is
    // rolling.
    if (ball == nullptr || !mBossBallIsFire || effects == nullptr || !effects->mReanimationHolder)
        return;
    const float centreX = ball->mOverlayMatrix.m[0][2] + 80.0f;
    const float centreY = ball->mOverlayMatrix.m[1][2] + 40.0f;
    for (int32_t i = 0; i < 6; ++i)
    {
        // Six flames stand 60 from the centre at 60-degree steps. The first, at 90 degrees, is
        // straight below, since y grows downward; the second is about 52 left and 30 down.
        const float angle = float(90 + 60 * i) * std::numbers::pi_v<float> / 180.0f;
        Reanimation* fire = AllocReanimation(effects->mReanimationHolder.get(), centreX + 60.0f * std::cos(angle),
                                             centreY + 60.0f * std::sin(angle), kBossEffectOrder, kFireReanim);
        if (fire == nullptr)
            continue;
        fire->mLoopType = LOOP_ONCE_THEN_DIE;
        fire->mAnimRate = 20.0f + float(gRandom.NextRange(6));
        // Starts a fifth of the way into the clip, so the flames are under way when they appear.
        fire->mAnimTime = 0.2f;
    }
    KillBossBall();
    if (mBoard != nullptr)
        mBoard->RemoveParticlesOfType(PARTICLE_FIREBALL_TRAIL);
}

void Zombie::BossDestroyIceBall()
{
    const Reanimation* ball = FindLiveReanimation(mBossBallReanimId);
    if (ball == nullptr || mBossBallIsFire)
        return;
    // The burst is placed before the ball is killed, while its position can still be read.
    CreateParticleSystem(PARTICLE_ICEBALL_DEATH, ball->mOverlayMatrix.m[0][2] + 80.0f,
                         ball->mOverlayMatrix.m[1][2] + 80.0f, kBossEffectOrder);
    KillBossBall();
    if (mBoard != nullptr)
        mBoard->RemoveParticlesOfType(PARTICLE_ICEBALL_TRAIL);
}
