/*
 * Supplies the pool hooks that prepare a record for use and clean up when it is released.
 * ResetSlot first ends effects or sounds the old contents still own, then zeroes the record and
 * fills in what must not be zero. The order matters, because zeroing loses the attachment id.
 */
#include "game/board/board_records.h"

#include <cstring>

#include "effects/core/attachment.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

// While this is null, records are reset with null app and board pointers.
BoardHost* gBoardHost = nullptr;

void ResetGameObject(GameObject& object)
{
    object.mApp = gBoardHost != nullptr ? gBoardHost->GetApp() : nullptr;
    object.mBoard = gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
    object.mX = 0;
    object.mY = 0;
    object.mWidth = 0;
    object.mHeight = 0;
    object.mVisible = true;
    object.mRow = -1;
    object.mRenderOrder = kDefaultRenderOrder;
}

namespace
{
template <typename T>
void ResetDrawnRecord(T& record)
{
    // Zeroing comes first, or it would wipe the row of -1, the visibility and the render order set
    // next.
    Tavo::ZeroRecord(record);
    ResetGameObject(record);
}
} // namespace

namespace Tavo
{
template <>
void IdPool<Zombie>::ResetSlot(Zombie& record)
{
    KillAttachment(record.mAttachmentId);
    // A jack-in-the-box or digger freed without dying first would leave its tune playing.
    if (record.mLoopSoundPlaying)
        record.StopZombieSound();
    ResetDrawnRecord(record);
}

template <>
void IdPool<Zombie>::ReleaseSlot(Zombie& record)
{
    KillAttachment(record.mAttachmentId);
}

template <>
void IdPool<Plant>::ResetSlot(Plant& record)
{
    // No attachment is ended here, unlike for zombies, projectiles and coins.
    ResetDrawnRecord(record);
}

template <>
void IdPool<Projectile>::ResetSlot(Projectile& record)
{
    KillAttachment(record.mAttachmentId);
    ResetDrawnRecord(record);
}

template <>
void IdPool<Projectile>::ReleaseSlot(Projectile& record)
{
    KillAttachment(record.mAttachmentId);
}

template <>
void IdPool<Coin>::ResetSlot(Coin& record)
{
    KillAttachment(record.mAttachmentId);
    ResetDrawnRecord(record);
}

template <>
void IdPool<Coin>::ReleaseSlot(Coin& record)
{
    KillAttachment(record.mAttachmentId);
}

template <>
void IdPool<ZiroMower>::ResetSlot(ZiroMower& record)
{
    ZeroRecord(record);
}

template <>
void IdPool<GridItem>::ResetSlot(GridItem& record)
{
    ZeroRecord(record);
    // Grid items do not derive from GameObject, so their pointers are filled here instead of
    // through ResetGameObject.
    record.mApp = gBoardHost != nullptr ? gBoardHost->GetApp() : nullptr;
    record.mBoard = gBoardHost != nullptr ? gBoardHost->GetCurrentBoard() : nullptr;
    record.mZombieType = ZOMBIE_INVALID;
    record.mSeedType = SEED_NONE;
}
} // namespace Tavo
