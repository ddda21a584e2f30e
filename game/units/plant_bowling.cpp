#include <cstdlib>

#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
constexpr int32_t kRollOffX = 800;
constexpr int32_t kRollStep = 2;
constexpr int32_t kTopRow = 0;
constexpr int32_t kBottomRow = 4;
constexpr int32_t kExplosionSound = 55;
constexpr int32_t kImpactSound = 20;
constexpr int32_t kPailSound = 46;
constexpr int32_t kPlasticSound = 58;
constexpr int32_t kRewardSound = 4;
constexpr int32_t kBlastRadius = 90;
constexpr int32_t kBlastRenderOrder = 400000;
constexpr uint32_t kAlsoDyingZombies = 32;
constexpr int32_t kCoinFromZombie = 3;
constexpr int32_t kRollSomeHeadsAchievement = 8;
// The adventure pays for bowling only once its bowling level was passed for good.
constexpr int32_t kLastUnpaidAdventureLevel = 10;

void Shake(Board& board, int32_t x, int32_t y)
{
    board.mShakeCountdown = 12;
    board.mShakeX = x;
    board.mShakeY = y;
}

// The sound of a helm struck by a nut: metal for the pail, plastic for the cone, the football
// helmet and the miner's hat.
int32_t HelmSound(int32_t helmType)
{
    switch (helmType)
    {
    case HELMTYPE_PAIL:
        return kPailSound;
    case HELMTYPE_TRAFFIC_CONE:
    case HELMTYPE_FOOTBALL:
    case HELMTYPE_DIGGER:
        return kPlasticSound;
    default:
        return -1;
    }
}

bool PaysForBowling(const Board& board)
{
    if (board.Mode() != GAMEMODE_ADVENTURE)
        return true;
    const PlayerProfile* profile = board.mHost.GetProfile();
    return profile != nullptr && (profile->HasFinishedAdventure() || profile->mLevel > kLastUnpaidAdventureLevel);
}
} // namespace

void Plant::BowlingHit(Zombie& zombie)
{
    Board& board = *mBoard;
    BoardHost& host = board.mHost;
    const int32_t centreX = mX + mWidth / 2;
    const int32_t centreY = mY + mHeight / 2;
    if (mSeedType == EXPLODE_O_NUT)
    {
        host.PlaySoundEffect(kExplosionSound);
        host.PlaySample(SOUND_BOWLINGIMPACT2);
        board.KillZombiesInRadius(mRow, centreX, centreY, kBlastRadius, 1, true, GetTargetFlags(0) | kAlsoDyingZombies);
        CreateParticleSystem(PARTICLE_POWIE, float(centreX), float(centreY), kBlastRenderOrder);
        Shake(board, 3, -4);
        Die();
        return;
    }
    host.PlaySoundEffect(kImpactSound);
    Shake(board, 1, -2);
    if (mSeedType == GIANT_WALLNUT)
        zombie.TakeDamage(1800, 0);
    else if (zombie.mShieldType == SHIELDTYPE_DOOR)
    {
        // A door stops a straight roll; a nut coming in at an angle goes round it.
        if (mState == PLANT_STATE_IDLE)
            zombie.TakeShieldDamage(400, 0);
        else
            zombie.TakeDamage(1800, 0);
    }
    else if (zombie.mShieldType != SHIELDTYPE_NONE)
        zombie.TakeShieldDamage(400, 0);
    else if (zombie.mHelmType != HELMTYPE_NONE)
    {
        if (const int32_t sound = HelmSound(zombie.mHelmType); sound >= 0)
            host.PlaySoundEffect(sound);
        zombie.TakeHelmDamage(900, 0);
    }
    else
        zombie.TakeDamage(1800, 0);

    if (mSeedType != WALL_NUT || !PaysForBowling(board))
        return;
    // The hit counter: one nut striking ever more heads pays ever more.
    const int32_t hits = ++mLaunchCountdown;
    if (hits < 2)
        return;
    host.PlaySoundEffect(kRewardSound);
    if (hits >= 5)
    {
        board.AddCoin(centreX, centreY, COIN_GOLD, kCoinFromZombie);
        host.GrantAchievement(kRollSomeHeadsAchievement, true);
        return;
    }
    static constexpr int32_t kSilverOffsets[3][3] = {{0}, {-5, 5}, {-10, 0, 10}};
    for (int32_t i = 0; i < hits - 1; ++i)
        board.AddCoin(centreX + kSilverOffsets[hits - 2][i], centreY, COIN_SILVER, kCoinFromZombie);
}

void Plant::UpdateRollingNut()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    Reanimation* body = BodyReanim();
    if (body != nullptr && body->HasTrack("_ground"))
    {
        float speed = body->GetGroundSpeed();
        if (mSeedType == GIANT_WALLNUT)
            speed *= 2.0f;
        mX = int32_t(float(mX) - speed);
        if (mX > kRollOffX)
        {
            Die();
            return;
        }
    }
    if (mState == PLANT_STATE_NUT_ROLL_UP)
        mY -= kRollStep;
    else if (mState == PLANT_STATE_NUT_ROLL_DOWN)
        mY += kRollStep;
    // Between rows the nut only rolls on.
    if (std::abs(mY - board.GridToPixelY(0, mRow)) > kRollStep)
        return;
    if (mState == PLANT_STATE_NUT_ROLL_UP && mRow == kTopRow)
        mState = PLANT_STATE_NUT_ROLL_DOWN;
    else if (mState == PLANT_STATE_NUT_ROLL_DOWN && mRow == kBottomRow)
        mState = PLANT_STATE_NUT_ROLL_UP;

    bool hit = false;
    if (Zombie* target = FindTarget(mRow, 0))
    {
        BowlingHit(*target);
        if (mDead)
            return;
        hit = true;
    }
    int32_t next = mState;
    if (hit && mSeedType != GIANT_WALLNUT)
    {
        // The nut bounces off: back the way it came, away from the edge rows, else either way. The
        // top row is tested before the direction, so that a nut that has just turned down there
        // does not bounce off the lawn.
        if (mRow == kBottomRow || (mState == PLANT_STATE_NUT_ROLL_DOWN && mRow != kTopRow))
            next = PLANT_STATE_NUT_ROLL_UP;
        else if (mRow == kTopRow || mState == PLANT_STATE_NUT_ROLL_UP)
            next = PLANT_STATE_NUT_ROLL_DOWN;
        else
            next = gRandom.NextRange(2) == 0 ? PLANT_STATE_NUT_ROLL_UP : PLANT_STATE_NUT_ROLL_DOWN;
    }
    if (next == PLANT_STATE_NUT_ROLL_UP)
    {
        mState = next;
        --mRow;
        mRenderOrder = CalcRenderOrder();
    }
    else if (next == PLANT_STATE_NUT_ROLL_DOWN)
    {
        // Between two rows the nut draws with the upper row's order.
        mState = next;
        mRenderOrder = CalcRenderOrder();
        ++mRow;
    }
}
