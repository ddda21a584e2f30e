#include "effects/core/attachment_effects.h"

#include "effects/core/particle_system.h"
#include "effects/core/trail.h"

// WAITING: ParticleSystem::SetPosition (moves every emitter, particles following).
void PlaceAttachedParticleSystem(ParticleSystem&, float, float) {}

// WAITING: ParticleEmitter::Draw for every emitter of the system, in list order.
void DrawAttachedParticleSystem(ParticleSystem&, Tavo::Graphics*) {}

// WAITING: Trail::Draw.
void DrawAttachedTrail(Trail&, Tavo::Graphics*) {}
