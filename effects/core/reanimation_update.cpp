#include "effects/core/reanimation.h"

void Reanimation::Update()
{
    if (mFrameCount == 0 || mDead)
        return;
}
