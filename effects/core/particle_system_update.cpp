#include "effects/core/particle_system.h"

void ParticleSystem::Update()
{
    if (mHeld)
        return;
}
