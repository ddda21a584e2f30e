#pragma once

namespace Tavo
{
class Graphics;
}

struct ParticleSystem;
struct Trail;

// The particle and trail operations an attachment drives, in one place: the particle systems and
// trails own how they move and draw.
void PlaceAttachedParticleSystem(ParticleSystem& system, float x, float y);
void DrawAttachedParticleSystem(ParticleSystem& system, Tavo::Graphics* g);
void DrawAttachedTrail(Trail& trail, Tavo::Graphics* g);
