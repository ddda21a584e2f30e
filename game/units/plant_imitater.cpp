#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/util/log.h"
#include "game/units/plant_abilities.h"
#include "game/units/plant_internal.h"

namespace
{
constexpr float kMorphParticleTime = 0.8f;
// The draw filters of a copy: the pale one for a few types, the plain one for the rest.
constexpr int32_t kFilterPaleCopy = 1;
constexpr int32_t kFilterCopy = 0;
} // namespace

void Plant::UpdateImitater()
{
    if (mState != PLANT_STATE_IMITATER_MORPHING)
    {
        if (mStateCountdown != 0)
            return;
        mState = PLANT_STATE_IMITATER_MORPHING;
        PlayBodyAnim("anim_explode", LOOP_ONCE_THEN_HOLD, 0, 26.0f);
        return;
    }
    const Reanimation* body = BodyReanim();
    if (body != nullptr && body->CrossedTime(kMorphParticleTime))
        CreateParticleSystem(PARTICLE_IMITATER_MORPH, float(mX + 40), float(mY + 40), kTopEffectOrder);
    if (BodyClipPlayed(body))
        FinishImitation();
}

void Plant::FinishImitation()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (FindPlantDefinition(mImitaterType) == nullptr)
    {
        LogFormatted("FinishImitation: no plant of seed type {} to copy", mImitaterType);
        Die();
        return;
    }
    // The copy needs a slot before the imitater gives its own up; with none it waits a turn.
    if (board.mPlants.LiveCount() >= board.mPlants.Capacity())
        return;
    Die();
    Plant* copy = board.AddPlant(mColumn, mRow, mImitaterType, IMITATER);
    if (copy == nullptr)
        return;
    const int32_t filter =
        IsAmongTypes(copy->mSeedType, {POTATO_MINE, HYPNO_SHROOM, SQUASH, GARLIC, LILY_PAD}) ? kFilterPaleCopy
                                                                                              : kFilterCopy;
    for (uint32_t id : {copy->mBodyReanimId, copy->mHeadReanimId, copy->mHeadReanimId2, copy->mHeadReanimId3})
    {
        if (Reanimation* reanim = FindLivePlantReanimation(id))
            reanim->mFilterEffect = filter;
    }
}
