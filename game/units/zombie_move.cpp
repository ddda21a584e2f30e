#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "effects/core/reanimation_ground.h"
#include "game/board/board.h"
#include "game/units/zombie.h"
#include "game/units/zombie_internal.h"

namespace
{
constexpr int32_t kFootDustParticle = 98;
// Zombies are not over the pool any more once this far left: the pool ends at the house.
constexpr int32_t kPoolLeftEdge = 680;

bool IsPogoPhase(int32_t phase)
{
    return phase >= PHASE_POGO_BOUNCING && phase <= 28;
}

// A kind that walks on frames of the old frame animation when it has no body animation.
bool StepsOnFrames(int32_t zombieType)
{
    return (zombieType >= ZOMBIE && zombieType <= FOOTBALL_ZOMBIE) ||
           (zombieType >= DUCKY_TUBE_ZOMBIE && zombieType <= ZOMBONI) || zombieType == JACK_IN_THE_BOX_ZOMBIE ||
           zombieType == DIGGER_ZOMBIE || zombieType > POGO_ZOMBIE;
}

bool IsPoolAt(const Board& board, int32_t x, int32_t row)
{
    const int32_t column = board.PixelToGridX(x, 0);
    if (column < 0 || column >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return false;
    return board.mGridSquares[column][row] == GRIDSQUARE_POOL;
}
} // namespace

float Zombie::WalkStep(const Reanimation& body) const
{
    const float chill = IsGroupChilled() ? 0.4f : 1.0f;
    if (IsPogoPhase(mPhase) || mPhase == PHASE_DOLPHIN_RIDING || mPhase == PHASE_SNORKEL_SWIMMING ||
        mPhase == PHASE_BALLOON_FLYING || mZombieType == CATAPULT_ZOMBIE)
        return mSpeed * chill;
    // Vehicles, tunnels and leaps keep their pace in the cold.
    if (mZombieType == ZOMBONI || mPhase == PHASE_DIGGER_TUNNELING || mPhase == PHASE_DOLPHIN_JUMPING ||
        mPhase == PHASE_POLE_VAULTING || mPhase == PHASE_SNORKEL_INTO_POOL || IsBobsledTeamMember())
        return mSpeed;
    // The feet stay on the ground: the clip's "_ground" track says how far one update of it moves.
    if (GroundTrack(body) >= 0)
        return body.GetGroundSpeed() * mScale;
    return mSpeed * chill;
}

void Zombie::UpdateWalk()
{
    if (IsImmobilized())
        return;
    const bool backwards = IsWalkingBackwards() || mPhase == PHASE_DANCER_MOONWALK;
    if (const Reanimation* body = BodyReanim())
    {
        const float step = WalkStep(*body);
        mPosX += backwards ? step : -step;
        SpawnFootDust(*body);
        return;
    }
    const bool leapOrTunnel = mPhase == PHASE_POLE_VAULTING || mPhase == PHASE_DIGGER_TUNNELING;
    if (!leapOrTunnel && StepsOnFrames(mZombieType) && !(mZombieType == SNORKEL_ZOMBIE && mInPool))
    {
        const bool stepFrame = (mAnimFrame >= 0 && mAnimFrame <= 2) || (mAnimFrame >= 6 && mAnimFrame <= 8);
        if (!stepFrame)
            return;
    }
    const float step = mSpeed * (IsGroupChilled() ? 0.4f : 1.0f);
    mPosX += IsWalkingBackwards() ? step : -step;
}

void Zombie::SpawnFootDust(const Reanimation& body) const
{
    float first = -1.0f;
    float second = -1.0f;
    if (mZombieType == FOOTBALL_ZOMBIE && mFromWave != kZombieFromWaveHouse)
    {
        first = 0.03f;
        second = 0.61f;
    }
    else if (mZombieType == POLE_VAULTING_ZOMBIE && mPhase == PHASE_POLE_RUNNING)
    {
        first = 0.16f;
        second = 0.67f;
    }
    else
        return;
    if (body.CrossedTime(first))
        CreateParticleSystem(kFootDustParticle, float(mX + 81), float(mY + 106), mRenderOrder - 1);
    if (body.CrossedTime(second))
        CreateParticleSystem(kFootDustParticle, float(mX + 87), float(mY + 110), mRenderOrder - 1);
}

float Zombie::GetTargetLeadX(float updates) const
{
    float speed = 0.0f;
    if (!IsImmobilized())
        speed = mChillCountdown > 0 ? 0.4f * mSpeed : mSpeed;
    int32_t hitX = mHitRect.x;
    if (IsWalkingBackwards())
    {
        speed = -speed;
        hitX = mWidth - mHitRect.x - mHitRect.width;
    }
    return float(mX + hitX + mHitRect.width / 2) - speed * updates;
}

void Zombie::UpdatePool()
{
    const bool swimmer = mZombieType == ZOMBIE || mZombieType == FLAG_ZOMBIE || mZombieType == CONEHEAD_ZOMBIE ||
                         mZombieType == BUCKETHEAD_ZOMBIE ||
                         (mZombieType >= PEASHOOTER_ZOMBIE && mZombieType <= TALL_NUT_ZOMBIE &&
                          mZombieType != SQUASH_ZOMBIE);
    if (!swimmer || mBoard == nullptr || mPhase == PHASE_BALLOON_FLYING || mPhase == PHASE_BALLOON_POPPING ||
        mHeightState == HEIGHT_INTO_POOL || mHeightState == HEIGHT_OUT_OF_POOL)
        return;
    const bool overWater = IsPoolAt(*mBoard, mX + 75, mRow) && IsPoolAt(*mBoard, mX + 45, mRow) && mX < kPoolLeftEdge;
    if (mInPool && !overWater)
    {
        mHeightState = HEIGHT_OUT_OF_POOL;
        StartWalkAnim(0);
        PoolSplash(false);
    }
    else if (!mInPool && overWater)
    {
        // While the pool is held still, its surface holds a zombie at the edge as ice would.
        if (mBoard->mPoolSparkleHold > 0)
        {
            mIceTrapCountdown = mBoard->mPoolSparkleHold;
            // The countdown alone gives the frozen look: the ice is drawn and the animation stands
            // while it runs.
            UpdateAnimSpeed();
            return;
        }
        mHeightState = HEIGHT_INTO_POOL;
        mInPool = true;
        PoolSplash(true);
    }
}

void Zombie::UpdateHighGround()
{
    if (mZombieType == BUNGEE_ZOMBIE || mHeightState != HEIGHT_NORMAL)
        return;
    const bool high = IsOnHighGround();
    if (!mOnHighGround && high)
    {
        mHeightState = HEIGHT_UP_TO_HIGH_GROUND;
        mOnHighGround = true;
    }
    else if (mOnHighGround && !high)
        mHeightState = HEIGHT_DOWN_OFF_HIGH_GROUND;
}
