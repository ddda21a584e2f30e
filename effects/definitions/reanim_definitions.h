#pragma once

#include <cstdint>

#include "effects/core/effect_definitions.h"

// The animation kinds: an index into the file table and into the definition array.
enum ReanimType : int32_t
{
    REANIM_NONE = -1,
    NUM_REANIM_TYPES = 144,
};

// Bits of a file table row's flags.
enum ReanimFileFlags : uint32_t
{
    // No image atlas is built for the animation: its images are drawn one by one.
    REANIM_NO_ATLAS = 1,
};

struct ReanimFileEntry
{
    ReanimType mType;
    const char* mFileName;
    uint32_t mFlags;
};

// Row i describes type i; its file name is "reanim/" + the animation's name + ".reanim".
extern const ReanimFileEntry gReanimFileTable[NUM_REANIM_TYPES];

// The definitions by type, null until InitReanimDefinitions. A definition is empty (no tracks, 12
// frames per second, no atlas) until its first load and does not change once loaded.
extern ReanimDefinition* g_reanimDefinitions;

// Makes every definition empty; for the start of the program, before any load.
void InitReanimDefinitions();
// Frees every definition through its schema; for the end of the program, after every animation.
void FreeReanimDefinitions();

// Loads a definition unless it is loaded: from its compiled cache or its XML file, then every
// value a keyframe leaves out is carried from the frame before (the first frame starts from an
// identity transform, shown, opaque, with no image, font or text). Preloads are skipped while the
// program shuts down or the loading work is stopped; a load that is no preload means a preload was
// missed and logs that. Loads of the table run one at a time. A definition that cannot be loaded,
// or whose tracks differ in their frame counts, ends the program with an error box.
void EnsureReanimDefinitionLoaded(ReanimType type, bool preload);
bool IsReanimDefinitionLoaded(ReanimType type);

// Fills in the values the keyframes of a freshly read definition leave out.
void FillReanimKeyframes(ReanimDefinition& definition);

// Whether each track's name begins with "attacher__" (ignoring case), one byte per track, for a
// definition of the table once it is loaded; null for any other definition (one a caller made
// itself), whose tracks the caller then tests by name.
const uint8_t* AttacherTrackFlags(const ReanimDefinition* definition);
// The prefix test itself.
bool IsAttacherTrackName(const char* name);
