/*
 * Turns particle and trail definition files into records ready for use, and releases them again. A
 * load first lets LoadDefinition fill the record from the compiled cache or the XML, then adjusts
 * it in place: surplus fields go and empty tracks get defaults. LoadDefinition writes the cache
 * before that adjustment, so the adjustment has to follow every load, cached or not. The two
 * global tables start zeroed, and freeing returns a record to that same state.
 */
#include "effects/definitions/particle_definitions.h"

#include <algorithm>
#include <cstring>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_schema.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"

ParticleDefinition g_particleDefinitions[NUM_PARTICLES] = {};
TrailDefinition g_trailDefinitions[NUM_TRAILS] = {};

namespace
{
// Records hold random pairs for this many fields and system fields.
constexpr int32_t kMaxFields = 4;

// Frees the tracks of the surplus elements before lowering the count, because loops bounded by
// mCount no longer reach them afterwards. With 6 fields, indexes 4 and 5 are freed and the count
// becomes 4; with 4 or fewer nothing changes.
void DropExtraFields(DefinitionArray<ParticleField>& fields, const std::string& fileName, const char* emitterName,
                     const char* element)
{
    if (fields.mCount <= kMaxFields)
        return;
    // Logged while mCount still holds the number read from the file. An emitter without a name is
    // passed as empty text, since fmt rejects a null string pointer.
    LogFormatted("{}: emitter '{}' has {} {} elements; only the first {} are used", fileName,
                 emitterName != nullptr ? emitterName : "", fields.mCount, element, kMaxFields);
    for (int32_t i = kMaxFields; i < fields.mCount; ++i)
    {
        FreeFloatTrack(fields.mItems[i].mX);
        FreeFloatTrack(fields.mItems[i].mY);
    }
    fields.mCount = kMaxFields;
}

void SetEmitterDefaults(EmitterDefinition& emitter)
{
    SetFloatTrackDefault(emitter.mSpawnMinActive, -1);
    SetFloatTrackDefault(emitter.mSpawnMaxActive, -1);
    SetFloatTrackDefault(emitter.mSpawnMaxLaunched, -1);
    SetFloatTrackDefault(emitter.mParticleDuration, 100);
    for (FloatTrack* track : {&emitter.mSystemRed, &emitter.mSystemGreen, &emitter.mSystemBlue, &emitter.mSystemAlpha,
                              &emitter.mSystemBrightness, &emitter.mParticleRed, &emitter.mParticleGreen,
                              &emitter.mParticleBlue, &emitter.mParticleAlpha, &emitter.mParticleBrightness,
                              &emitter.mParticleScale, &emitter.mParticleStretch})
        SetFloatTrackDefault(*track, 1);
}
} // namespace

bool LoadParticleDefinition(ParticleDefinition& definition, const std::string& fileName)
{
    if (!LoadDefinition(fileName, ParticleDefinitionSchema, &definition))
        return false;
    FinishParticleDefinition(definition, fileName);
    return true;
}

void FinishParticleDefinition(ParticleDefinition& definition, const std::string& fileName)
{
    for (int32_t i = 0; i < definition.mEmitterDefs.mCount; ++i)
    {
        EmitterDefinition& emitter = definition.mEmitterDefs.mItems[i];
        DropExtraFields(emitter.mParticleFields, fileName, emitter.mName, "Field");
        DropExtraFields(emitter.mSystemFields, fileName, emitter.mName, "SystemField");
        emitter.mImageFrames = std::max(emitter.mImageFrames, 1);
        SetEmitterDefaults(emitter);
        // The cast gives null for an emitter without an image and for an image of another class,
        // and both are skipped. The flag is added to those already set.
        if (auto* image = dynamic_cast<Tavo::MemoryImage*>(emitter.mImage))
            image->storageFlags |= Tavo::IMAGEFLAG_MINIMIZE_SUBDIVISION;
    }
}

void FreeParticleDefinition(ParticleDefinition& definition)
{
    FreeDefinition(ParticleDefinitionSchema, &definition);
    // Zeroing drops the stale pointers and counts, so the record can be freed again or loaded
    // anew.
    std::memset(static_cast<void*>(&definition), 0, sizeof definition);
}

void FreeParticleDefinitions()
{
    // Covers entries that were never loaded too, so FreeDefinition must accept an all-zero record.
    for (ParticleDefinition& definition : g_particleDefinitions)
        FreeParticleDefinition(definition);
}

bool LoadTrailDefinition(TrailDefinition& definition, const std::string& fileName)
{
    if (!LoadDefinition(fileName, TrailDefinitionSchema, &definition))
        return false;
    // Needed after a cached load as well, since the cache was written before these defaults were
    // applied.
    SetFloatTrackDefault(definition.mWidthOverLength, 1);
    SetFloatTrackDefault(definition.mWidthOverTime, 1);
    SetFloatTrackDefault(definition.mAlphaOverLength, 1);
    SetFloatTrackDefault(definition.mAlphaOverTime, 1);
    SetFloatTrackDefault(definition.mTrailDuration, 100);
    return true;
}

void FreeTrailDefinition(TrailDefinition& definition)
{
    FreeDefinition(TrailDefinitionSchema, &definition);
    std::memset(static_cast<void*>(&definition), 0, sizeof definition);
}

void FreeTrailDefinitions()
{
    for (TrailDefinition& definition : g_trailDefinitions)
        FreeTrailDefinition(definition);
}
