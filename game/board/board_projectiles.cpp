/*
 * Creates projectiles for the board. AddProjectile takes a pool record, places it and its shadow,
 * then gives it the spin, size or particle trail of its type. Velocity and motion are not set here
 * and stay as the pool delivers them. It returns null when the pool is full, so callers must check
 * the result.
 */
#include <numbers>

#include "effects/core/attachment.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"

namespace
{
constexpr int32_t kSnowPeaTrailParticle = 45;
constexpr int32_t kPuffTrailParticle = 50;
constexpr int32_t kProjectileSize = 40;
constexpr int32_t kShadowDrop = 67;
constexpr int32_t kRoofShadowLift = 12;
constexpr int32_t kRoofSlopeEndX = 480;
constexpr float kPi = std::numbers::pi_v<float>;

// A trail that follows the projectile: made at the projectile's point plus the offset and carried
// by its attachment at that offset.
void AttachTrail(Projectile& projectile, int32_t particleType, float dx, float dy)
{
    // Reads the position and render order, so both must be set on the projectile before a trail is
    // attached.
    ParticleSystem* system =
        CreateParticleSystem(particleType, projectile.mPosX + dx, projectile.mPosY + dy, projectile.mRenderOrder);
    if (system == nullptr)
        return;
    const uint32_t id = g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(system);
    // The system is marked as attached only when the attachment took it; otherwise the flag stays
    // as it was.
    if (AddAttachedEffect(projectile.mAttachmentId, EFFECT_PARTICLE, id, dx, dy) != nullptr)
        system->mAttached = true;
}
} // namespace

Projectile* Board::AddProjectile(int32_t x, int32_t y, int32_t renderOrder, int32_t row, int32_t projectileType)
{
    Projectile* projectile = mProjectiles.Alloc();
    if (projectile == nullptr)
    {
        LogFormatted("AddProjectile: the projectiles pool is full");
        return nullptr;
    }
    int32_t col = PixelToGridX(x, y);
    // A point left of the grid uses column 0 for its shadow. A column past the right edge is not
    // clamped, which is why the ground test below checks it.
    if (col < 0)
        col = 0;
    Projectile& p = *projectile;
    p.mProjectileType = projectileType;
    p.mPosX = float(x);
    p.mPosY = float(y);
    p.mShadowY = float(GridToPixelY(col, row) + kShadowDrop);
    // With a cell top at 200 the shadow lies at 267. On a roof, a shot starting at x 300 has it at
    // 255, while one starting at 480 or beyond keeps 267.
    if ((mBackground == BACKGROUND_ROOF || mBackground == BACKGROUND_NIGHT_ROOF) && x < kRoofSlopeEndX)
        p.mShadowY -= float(kRoofShadowLift);
    // A row outside the ziro is no cell: its ground is not read.
    p.mOnHighGround = col < kMaxGridSizeX && row >= 0 && row < kMaxGridSizeY &&
                      mGridSquares[col][row] == GRIDSQUARE_HIGH_GROUND;
    p.mRow = row;
    p.mRenderOrder = renderOrder;
    p.mWidth = kProjectileSize;
    p.mHeight = kProjectileSize;
    p.mFrame = 0;
    p.mFrameCount = 1;
    p.mRotation = 0.0f;
    p.mRotationSpeed = 0.0f;
    // No target: no zombie, and no torchwood passed yet.
    p.mTargetZombieId = 0;
    // Column 0 is a real column, so 0 would claim that a torchwood there had been passed.
    p.mLastTorchwoodColumn = -1;

    switch (projectileType)
    {
    case PROJECTILE_SNOWPEA:
        AttachTrail(p, kSnowPeaTrailParticle, 8.0f, 13.0f);
        break;
    case PROJECTILE_PUFF:
        AttachTrail(p, kPuffTrailParticle, 13.0f, 13.0f);
        break;
    case PROJECTILE_CABBAGE:
    case PROJECTILE_BUTTER:
        p.mRotation = -0.87964594f;
        // A draw of 0.02 gives -0.06. Draws below 0.08 keep the speed negative, so the turning
        // direction does not vary.
        p.mRotationSpeed = RandomFloat(0.06f) - 0.08f;
        break;
    case PROJECTILE_MELON:
    case PROJECTILE_WINTERMELON:
        p.mRotation = -1.2566371f;
        p.mRotationSpeed = RandomFloat(0.06f) - 0.08f;
        break;
    case PROJECTILE_STAR:
        p.mShadowY += 15.0f;
        p.mRotationSpeed = RandomFloat(0.05f) + 0.05f;
        // Half of the stars turn the other way; the speed itself stays in the same range.
        if (gRandom.NextRange(2) == 0)
            p.mRotationSpeed = -p.mRotationSpeed;
        break;
    case PROJECTILE_BASKETBALL:
        // Starts at a random angle within a full turn.
        p.mRotation = RandomFloat(2.0f * kPi);
        p.mRotationSpeed = RandomFloat(0.05f) + 0.05f;
        break;
    case PROJECTILE_KERNEL:
        p.mRotationSpeed = RandomFloat(0.12f) - 0.2f;
        break;
    case PROJECTILE_COB:
        // The size comes from the picture and replaces the default square set above.
        p.mWidth = ImageWidth(IMAGE_REANIM_COBCANNON_COB);
        p.mHeight = ImageHeight(IMAGE_REANIM_COBCANNON_COB);
        p.mRotation = kPi / 2.0f;
        break;
    default:
        break;
    }
    // The integer position in the header is filled from the float one, so both agree from the
    // start.
    p.mX = int32_t(p.mPosX);
    p.mY = int32_t(p.mPosY);
    return projectile;
}
