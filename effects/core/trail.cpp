#include "effects/core/trail.h"

#include "effects/core/effect_definitions.h"

void Trail::Init()
{
    Tavo::ZeroRecord(*this);
    mColorOverride = Tavo::kColorWhite;
}

void Trail::Age()
{
    ++mTrailAge;
    if (mTrailAge < mTrailDuration)
        return;
    if (mDefinition != nullptr && HasFlag(mDefinition->mTrailFlags, TrailFlag::Loops))
        mTrailAge = 0;
    else
        mDead = true;
}

namespace Tavo
{
template <>
void IdPool<Trail>::ResetSlot(Trail& record)
{
    record.Init();
}
} // namespace Tavo
