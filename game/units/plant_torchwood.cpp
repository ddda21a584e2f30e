/*
 * Changes peas in the torchwood's row as they pass through it: a pea becomes a fire pea, a snow
 * pea an ordinary pea.
 */
#include <algorithm>

#include "game/board/board.h"
#include "game/units/plant.h"

namespace
{
// How far a projectile's box must reach into the torchwood's before it is changed.
constexpr int32_t kTorchwoodOverlap = 9;
} // namespace

void Plant::UpdateTorchwood()
{
    if (mBoard == nullptr)
        return;
    const Tavo::Rect reach = GetPlantAttackRect(0);
    for (Projectile& projectile : mBoard->mProjectiles)
    {
        // Without the column test a snow pea made plain here could be set alight by the same
        // torchwood on a later update.
        if (projectile.mDead || projectile.mRow != mRow || projectile.mLastTorchwoodColumn == mColumn)
            continue;
        if (projectile.mProjectileType != PROJECTILE_PEA && projectile.mProjectileType != PROJECTILE_SNOWPEA)
            continue;
        const Tavo::Rect rect = projectile.GetRect();
        const int32_t overlap =
            std::min(rect.x + rect.width, reach.x + reach.width) - std::max(rect.x, reach.x);
        // With mX at 200 the box starts at 250, so a pea changes once its right edge reaches 260.
        if (overlap <= kTorchwoodOverlap)
            continue;
        if (projectile.mProjectileType == PROJECTILE_PEA)
            projectile.ConvertToFirePea(mColumn);
        else
            projectile.ConvertToPea(mColumn);
    }
}
