/*
 * Describes the effect records as constant data: each field list ties XML element names to byte
 * offsets and kinds, and each schema at the end joins a list with the record size and, where
 * zeroes are not the right start, a constructor. The lists nest through array fields: a reanim
 * definition holds tracks that hold keyframes, and a particle definition holds emitters that hold
 * two arrays of particle fields. Defaults are set before elements are read, so an absent element
 * keeps its default. Enumeration and flag entries enter the checksum in the order written.
 */
#include <cstddef>

#include "effects/definitions/definition_schema.h"

// Field lists are in schema order, which is the order the compiled cache writes out-of-line data
// and the checksum visits fields, so it is part of the cache format and differs from the offsets'
// order in places.

const EnumTableEntry ParticleFlagsTable[] = {
    {0, "RandomLaunchSpin"}, {1, "AlignLaunchSpin"}, {2, "AlignToPixel"}, {4, "ParticleLoops"},
    {3, "SystemLoops"},      {5, "ParticlesDontFollow"}, {6, "RandomStartTime"}, {7, "DieIfOverloaded"},
    {8, "Additive"},         {9, "FullScreen"},      {10, "SoftwareOnly"},   {11, "HardwareOnly"},
    {-1, nullptr},
};

// An emitter without an EmitterType element keeps the Box that its constructor stores, not the 0
// of Circle.
const EnumTableEntry EmitterTypeTable[] = {
    {0, "Circle"}, {1, "Box"}, {2, "BoxPath"}, {3, "CirclePath"}, {4, "CircleEvenSpacing"}, {-1, nullptr},
};

// Numbering starts at 1, so a particle field read without a FieldType element keeps 0, a value for
// which IsEnumTableValue is false with this table.
const EnumTableEntry FieldTypeTable[] = {
    {1, "Friction"},  {2, "Acceleration"},     {3, "Attractor"}, {4, "MaxVelocity"},
    {5, "Velocity"},  {6, "Position"},         {7, "SystemPosition"}, {8, "GroundConstraint"},
    {9, "Shake"},     {10, "Circle"},          {11, "Away"},     {-1, nullptr},
};

const EnumTableEntry TrailFlagsTable[] = {
    {0, "Loops"},
    {-1, nullptr},
};

namespace
{
// For kinds that need neither an element schema nor a table. Arrays, enumerations and flags must
// use the two helpers below, because the code that walks a field list dereferences those pointers
// for them.
constexpr SchemaField Field(const char* name, size_t offset, SchemaFieldKind kind)
{
    return {name, static_cast<uint32_t>(offset), kind, nullptr, nullptr};
}

// Only the address of the element schema is taken, so a list may name a schema that is defined
// further down.
constexpr SchemaField ArrayField(const char* name, size_t offset, const DefinitionSchema* element)
{
    return {name, static_cast<uint32_t>(offset), SchemaFieldKind::Array, element, nullptr};
}

constexpr SchemaField TableField(const char* name, size_t offset, SchemaFieldKind kind, const EnumTableEntry* table)
{
    return {name, static_cast<uint32_t>(offset), kind, nullptr, table};
}

// Must close each list, since the loops over fields have no count and stop only at the empty
// element name.
constexpr SchemaField kEndOfFields = {"", 0, SchemaFieldKind::None, nullptr, nullptr};

using K = SchemaFieldKind;

// Names are matched without regard to case, so no two in a list may differ by case alone; the
// first would take both.
const SchemaField kReanimKeyframeFields[] = {
    Field("x", offsetof(ReanimKeyframe, mX), K::Float),
    Field("y", offsetof(ReanimKeyframe, mY), K::Float),
    Field("kx", offsetof(ReanimKeyframe, mSkewX), K::Float),
    Field("ky", offsetof(ReanimKeyframe, mSkewY), K::Float),
    Field("sx", offsetof(ReanimKeyframe, mScaleX), K::Float),
    Field("sy", offsetof(ReanimKeyframe, mScaleY), K::Float),
    Field("f", offsetof(ReanimKeyframe, mFrame), K::Float),
    Field("a", offsetof(ReanimKeyframe, mAlpha), K::Float),
    Field("i", offsetof(ReanimKeyframe, mImage), K::Image),
    Field("font", offsetof(ReanimKeyframe, mFont), K::Font),
    Field("text", offsetof(ReanimKeyframe, mText), K::String),
    kEndOfFields,
};

const SchemaField kReanimTrackFields[] = {
    Field("name", offsetof(ReanimTrack, mName), K::String),
    ArrayField("t", offsetof(ReanimTrack, mTransforms), &ReanimKeyframeSchema),
    kEndOfFields,
};

const SchemaField kReanimDefinitionFields[] = {
    ArrayField("track", offsetof(ReanimDefinition, mTracks), &ReanimTrackSchema),
    Field("fps", offsetof(ReanimDefinition, mFps), K::Float),
    kEndOfFields,
};

const SchemaField kParticleFieldFields[] = {
    TableField("FieldType", offsetof(ParticleField, mFieldType), K::Enum, FieldTypeTable),
    Field("x", offsetof(ParticleField, mX), K::Track),
    Field("y", offsetof(ParticleField, mY), K::Track),
    kEndOfFields,
};

// Element name and member name come from one word: EMITTER_TRACK(SpawnRate) gives
// Field("SpawnRate", offsetof(EmitterDefinition, mSpawnRate), K::Track). A member whose name
// departs from its element name needs a plain Field entry.
#define EMITTER_TRACK(name) Field(#name, offsetof(EmitterDefinition, m##name), K::Track)
// OnDuration is a string amid the tracks, so its text is kept as written and not parsed.
// ParticleFlags stands for the twelve elements named in its table, such as Additive, which sets
// bit 8, or 256.
const SchemaField kEmitterDefinitionFields[] = {
    Field("Image", offsetof(EmitterDefinition, mImage), K::Image),
    Field("ImageRow", offsetof(EmitterDefinition, mImageRow), K::Int),
    Field("ImageCol", offsetof(EmitterDefinition, mImageCol), K::Int),
    Field("ImageFrames", offsetof(EmitterDefinition, mImageFrames), K::Int),
    Field("Animated", offsetof(EmitterDefinition, mAnimated), K::Int),
    TableField("ParticleFlags", offsetof(EmitterDefinition, mParticleFlags), K::Flags, ParticleFlagsTable),
    TableField("EmitterType", offsetof(EmitterDefinition, mEmitterType), K::Enum, EmitterTypeTable),
    Field("Name", offsetof(EmitterDefinition, mName), K::String),
    EMITTER_TRACK(SystemDuration),
    Field("OnDuration", offsetof(EmitterDefinition, mOnDuration), K::String),
    EMITTER_TRACK(CrossFadeDuration),
    EMITTER_TRACK(SpawnRate),
    EMITTER_TRACK(SpawnMinActive),
    EMITTER_TRACK(SpawnMaxActive),
    EMITTER_TRACK(SpawnMaxLaunched),
    EMITTER_TRACK(EmitterRadius),
    EMITTER_TRACK(EmitterOffsetX),
    EMITTER_TRACK(EmitterOffsetY),
    EMITTER_TRACK(EmitterBoxX),
    EMITTER_TRACK(EmitterBoxY),
    EMITTER_TRACK(EmitterPath),
    EMITTER_TRACK(EmitterSkewX),
    EMITTER_TRACK(EmitterSkewY),
    EMITTER_TRACK(ParticleDuration),
    EMITTER_TRACK(SystemRed),
    EMITTER_TRACK(SystemGreen),
    EMITTER_TRACK(SystemBlue),
    EMITTER_TRACK(SystemAlpha),
    EMITTER_TRACK(SystemBrightness),
    EMITTER_TRACK(LaunchSpeed),
    EMITTER_TRACK(LaunchAngle),
    ArrayField("Field", offsetof(EmitterDefinition, mParticleFields), &ParticleFieldSchema),
    ArrayField("SystemField", offsetof(EmitterDefinition, mSystemFields), &ParticleFieldSchema),
    EMITTER_TRACK(ParticleRed),
    EMITTER_TRACK(ParticleGreen),
    EMITTER_TRACK(ParticleBlue),
    EMITTER_TRACK(ParticleAlpha),
    EMITTER_TRACK(ParticleBrightness),
    EMITTER_TRACK(ParticleSpinAngle),
    EMITTER_TRACK(ParticleSpinSpeed),
    EMITTER_TRACK(ParticleScale),
    EMITTER_TRACK(ParticleStretch),
    EMITTER_TRACK(CollisionReflect),
    EMITTER_TRACK(CollisionSpin),
    EMITTER_TRACK(ClipTop),
    EMITTER_TRACK(ClipBottom),
    EMITTER_TRACK(ClipLeft),
    EMITTER_TRACK(ClipRight),
    EMITTER_TRACK(AnimationRate),
    kEndOfFields,
};
#undef EMITTER_TRACK

const SchemaField kParticleDefinitionFields[] = {
    ArrayField("Emitter", offsetof(ParticleDefinition, mEmitterDefs), &EmitterDefinitionSchema),
    kEndOfFields,
};

const SchemaField kTrailDefinitionFields[] = {
    Field("Image", offsetof(TrailDefinition, mImage), K::Image),
    Field("MaxPoints", offsetof(TrailDefinition, mMaxPoints), K::Int),
    Field("MinPointDistance", offsetof(TrailDefinition, mMinPointDistance), K::Float),
    TableField("TrailFlags", offsetof(TrailDefinition, mTrailFlags), K::Flags, TrailFlagsTable),
    Field("WidthOverLength", offsetof(TrailDefinition, mWidthOverLength), K::Track),
    Field("WidthOverTime", offsetof(TrailDefinition, mWidthOverTime), K::Track),
    Field("AlphaOverLength", offsetof(TrailDefinition, mAlphaOverLength), K::Track),
    Field("AlphaOverTime", offsetof(TrailDefinition, mAlphaOverTime), K::Track),
    Field("TrailDuration", offsetof(TrailDefinition, mTrailDuration), K::Track),
    kEndOfFields,
};

// Eight numbers start at the missing marker, so a keyframe that omits one can be told from a
// keyframe that gives 0; the image and font stay null and the text empty.
void ConstructReanimKeyframe(void* record)
{
    // InitRecord has to come first, because it zeroes the whole record, and SetDefaults cannot
    // stand in for it: it would call this constructor again without end.
    ReanimKeyframeSchema.InitRecord(record);
    auto* keyframe = static_cast<ReanimKeyframe*>(record);
    keyframe->mX = keyframe->mY = kReanimMissingValue;
    keyframe->mSkewX = keyframe->mSkewY = kReanimMissingValue;
    keyframe->mScaleX = keyframe->mScaleY = kReanimMissingValue;
    keyframe->mFrame = keyframe->mAlpha = kReanimMissingValue;
}

void ConstructReanimDefinition(void* record)
{
    ReanimDefinitionSchema.InitRecord(record);
    static_cast<ReanimDefinition*>(record)->mFps = 12.0f;
}

void ConstructEmitterDefinition(void* record)
{
    EmitterDefinitionSchema.InitRecord(record);
    auto* emitter = static_cast<EmitterDefinition*>(record);
    emitter->mImageFrames = 1;
    emitter->mEmitterType = static_cast<int32_t>(EmitterType::Box);
}

void ConstructTrailDefinition(void* record)
{
    TrailDefinitionSchema.InitRecord(record);
    auto* trail = static_cast<TrailDefinition*>(record);
    trail->mMaxPoints = 2;
    trail->mMinPointDistance = 1.0f;
}
} // namespace

// The size is also the stride between array elements, so it must be the sizeof of the record type
// that the list's offsets refer to. The extern declarations in the header give these constants
// external linkage.
const DefinitionSchema ReanimKeyframeSchema = {kReanimKeyframeFields, sizeof(ReanimKeyframe), ConstructReanimKeyframe};
// No constructor: a fresh track has no keyframes, and its name points at the shared empty string.
const DefinitionSchema ReanimTrackSchema = {kReanimTrackFields, sizeof(ReanimTrack), nullptr};
const DefinitionSchema ReanimDefinitionSchema = {kReanimDefinitionFields, sizeof(ReanimDefinition),
                                                 ConstructReanimDefinition};
const DefinitionSchema ParticleFieldSchema = {kParticleFieldFields, sizeof(ParticleField), nullptr};
const DefinitionSchema EmitterDefinitionSchema = {kEmitterDefinitionFields, sizeof(EmitterDefinition),
                                                  ConstructEmitterDefinition};
const DefinitionSchema ParticleDefinitionSchema = {kParticleDefinitionFields, sizeof(ParticleDefinition), nullptr};
const DefinitionSchema TrailDefinitionSchema = {kTrailDefinitionFields, sizeof(TrailDefinition),
                                                ConstructTrailDefinition};
