/*
 * Moves three plants on once a clip or a countdown ends: the blover goes over to its looping clip,
 * the umbrella leaf lowers and returns to idle, and the coffee bean dies.
 */
#include "game/units/plant_abilities.h"

namespace
{
// Above the objects of its row while the leaf blocks.
constexpr int32_t kUmbrellaOpenOrder = 315000;

bool PlayedClip(const Reanimation* body, const char* clip)
{
    return body != nullptr && body->mLoopCount > 0 && body->HasTrack(clip) && body->CountVisibleFrames(clip);
}
} // namespace

void Plant::UpdateSpentInstant()
{
    const Reanimation* body = BodyReanim();
    switch (mSeedType)
    {
    case BLOVER:
        if (PlayedClip(body, "anim_blow"))
            PlayBodyAnim("anim_loop", LOOP_REPEAT, 0, 0.0f);
        break;
    case UMBRELLA_LEAF:
        if (mState == PLANT_STATE_UMBRELLA_BLOCKING && mStateCountdown == 0)
        {
            mState = PLANT_STATE_UMBRELLA_LOWERING;
            // Row 2 gives 2 * 10000 + 315000 = 335000, held until the leaf is down and
            // CalcRenderOrder puts the usual order back.
            mRenderOrder = mRow * 10000 + kUmbrellaOpenOrder;
        }
        else if (mState == PLANT_STATE_UMBRELLA_LOWERING && BodyClipPlayed(body))
        {
            mState = PLANT_STATE_IDLE;
            PlayIdle(0.0f);
            mRenderOrder = CalcRenderOrder();
        }
        break;
    case COFFEE_BEAN:
        if (mState == PLANT_STATE_EXPIRING && BodyClipPlayed(body))
            Die();
        break;
    default:
        break;
    }
}
