#pragma once

#include <cstdint>
#include <string>

#include "effects/core/effect_definitions.h"

// The particle kinds: an index into the file table and into the definition array.
enum ParticleType : int32_t
{
    PARTICLE_NONE = -1,
    PARTICLE_MELON_IMPACT = 0,
    PARTICLE_WINTER_MELON_IMPACT,
    PARTICLE_FUME_CLOUD,
    PARTICLE_POPCORN_SPLASH,
    PARTICLE_POWIE,
    PARTICLE_JACK_EXPLODE,
    PARTICLE_ZOMBIE_HEAD,
    PARTICLE_ZOMBIE_ARM,
    PARTICLE_ZOMBIE_TRAFFIC_CONE,
    PARTICLE_ZOMBIE_PAIL,
    PARTICLE_ZOMBIE_HELMET,
    PARTICLE_ZOMBIE_FLAG,
    PARTICLE_ZOMBIE_DOOR,
    PARTICLE_ZOMBIE_NEWSPAPER,
    PARTICLE_ZOMBIE_HEAD_LIGHT,
    PARTICLE_POW,
    PARTICLE_ZOMBIE_POGO,
    PARTICLE_ZOMBIE_NEWSPAPER_HEAD,
    PARTICLE_ZOMBIE_BALLOON_HEAD,
    PARTICLE_SOD_ROLL,
    PARTICLE_GRAVE_STONE_RISE,
    PARTICLE_PLANTING,
    PARTICLE_PLANTING_POOL,
    PARTICLE_ZOMBIE_RISE,
    PARTICLE_GRAVE_BUSTER,
    PARTICLE_GRAVE_BUSTER_DIE,
    PARTICLE_POOL_SPLASH,
    PARTICLE_ICE_SPARKLE,
    PARTICLE_SEED_PACKET,
    PARTICLE_TALL_NUT_BLOCK,
    PARTICLE_DOOM,
    PARTICLE_DIGGER_RISE,
    PARTICLE_DIGGER_TUNNEL,
    PARTICLE_DANCER_RISE,
    PARTICLE_POOL_SPARKLY,
    PARTICLE_WALLNUT_EAT_SMALL,
    PARTICLE_WALLNUT_EAT_LARGE,
    PARTICLE_PEA_SPLAT,
    PARTICLE_BUTTER_SPLAT,
    PARTICLE_CABBAGE_SPLAT,
    PARTICLE_PUFF_SPLAT,
    PARTICLE_STAR_SPLAT,
    PARTICLE_ICE_TRAP,
    PARTICLE_SNOW_PEA_SPLAT,
    PARTICLE_SNOW_PEA_PUFF,
    PARTICLE_SNOW_PEA_TRAIL,
    PARTICLE_LANTERN_SHINE,
    PARTICLE_AWARD,
    PARTICLE_POTATO_MINE,
    PARTICLE_POTATO_MINE_RISE,
    PARTICLE_PUFF_SHROOM_TRAIL,
    PARTICLE_PUFF_SHROOM_MUZZLE,
    PARTICLE_SEED_PACKET_FLASH,
    PARTICLE_WHACK_A_ZOMBIE_RISE,
    PARTICLE_ZOMBIE_LADDER,
    PARTICLE_UMBRELLA_REFLECT,
    PARTICLE_SEED_PACKET_PICK,
    PARTICLE_ICE_TRAP_ZOMBIE,
    PARTICLE_ICE_TRAP_RELEASE,
    PARTICLE_ICECART_SMOKE,
    PARTICLE_GLOOM_CLOUD,
    PARTICLE_ZOMBIE_POGO_HEAD,
    PARTICLE_ICECART_TIRE,
    PARTICLE_ICECART_EXPLOSION,
    PARTICLE_ICECART_EXPLOSION2,
    PARTICLE_CATAPULT_EXPLOSION,
    PARTICLE_MOWER_CLOUD,
    PARTICLE_BOSS_ICE_BALL_TRAIL,
    PARTICLE_BLAST_MARK,
    PARTICLE_COIN_PICKUP_ARROW,
    PARTICLE_PRESENT_PICKUP,
    PARTICLE_IMITATER_MORPH,
    PARTICLE_MOWERED_ZOMBIE_HEAD,
    PARTICLE_MOWERED_ZOMBIE_ARM,
    PARTICLE_ZOMBIE_HEAD_POOL,
    PARTICLE_ZOMBIE_BOSS_FIREBALL,
    PARTICLE_FIREBALL_DEATH,
    PARTICLE_ICEBALL_DEATH,
    PARTICLE_ICEBALL_TRAIL,
    PARTICLE_FIREBALL_TRAIL,
    PARTICLE_BOSS_EXPLOSION,
    PARTICLE_SCREEN_FLASH,
    PARTICLE_TROPHY_SPARKLE,
    PARTICLE_PORTAL_CIRCLE,
    PARTICLE_PORTAL_SQUARE,
    PARTICLE_POTTED_PLANT_GLOW,
    PARTICLE_POTTED_WATER_PLANT_GLOW,
    PARTICLE_POTTED_ZEN_GLOW,
    PARTICLE_MIND_CONTROL,
    PARTICLE_VASE_SHATTER,
    PARTICLE_VASE_SHATTER_LEAF,
    PARTICLE_VASE_SHATTER_ZOMBIE,
    PARTICLE_AWARD_PICKUP_ARROW,
    PARTICLE_ZOMBIE_SEAWEED,
    PARTICLE_ZOMBIE_MUSTACHE,
    PARTICLE_ZOMBIE_FUTURE_GLASSES,
    PARTICLE_PINATA,
    PARTICLE_DUST_SQUASH,
    PARTICLE_DUST_FOOT,
    PARTICLE_DAISY,
    PARTICLE_CREDITS_STROBE,
    PARTICLE_CREDITS_RAYS_WIPE,
    PARTICLE_CREDITS_ZOMBIE_HEAD_WIPE,
    PARTICLE_STARBURST,
    PARTICLE_CREDITS_FOG,
    NUM_PARTICLES,
};
static_assert(NUM_PARTICLES == 105);

struct ParticleFileEntry
{
    ParticleType mType;
    const char* mFileName;
};

// Row i describes type i; its file name is "particles/" + the effect's name + ".xml".
extern const ParticleFileEntry gParticleFileTable[NUM_PARTICLES];

// The definitions by type; empty (no emitters) until loaded.
extern ParticleDefinition g_particleDefinitions[NUM_PARTICLES];

enum TrailType : int32_t
{
    TRAIL_NONE = -1,
    TRAIL_ICE = 0,
    NUM_TRAILS,
};

struct TrailFileEntry
{
    TrailType mType;
    const char* mFileName;
};

extern const TrailFileEntry gTrailFileTable[NUM_TRAILS];
extern TrailDefinition g_trailDefinitions[NUM_TRAILS];

// Loads the definition file (compiled cache or XML) into the record, then gives every empty emitter
// track its default and marks every emitter image for minimal subdivision. Records hold random
// numbers for four fields and four system fields, so further ones are dropped with a log line;
// "ImageFrames" below 1 reads as 1. False when the file does not load.
bool LoadParticleDefinition(ParticleDefinition& definition, const std::string& fileName);
// What the load does after reading: defaults, field counts, frames and image options; fileName
// only names the definition in the log line.
void FinishParticleDefinition(ParticleDefinition& definition, const std::string& fileName);
// Frees what a loaded definition owns and leaves it empty.
void FreeParticleDefinition(ParticleDefinition& definition);
void FreeParticleDefinitions();

// Loads a trail definition and gives its empty width, alpha and duration tracks their defaults.
bool LoadTrailDefinition(TrailDefinition& definition, const std::string& fileName);
void FreeTrailDefinition(TrailDefinition& definition);
void FreeTrailDefinitions();
