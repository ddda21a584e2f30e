#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "effects/core/effect_definitions.h"

// The static description of a definition record: which XML element fills which bytes, as what.
// One generic reader fills any record from XML through its schema, the compiled cache stores and
// restores records through it, and FreeDefinition releases what a record owns.

// The storage of each kind in a record: int, float, enumeration and flag bits take 32 bits, a
// vector2 two floats, a string a pointer to NUL-terminated bytes, an image or a font a pointer, an
// array a DefinitionArray (pointer, 32-bit count, padding) and a float track a FloatTrack.
enum class SchemaFieldKind : int32_t
{
    None = 0,
    Int = 1,
    Float = 2,
    String = 3,
    Enum = 4,
    Vector2 = 5,
    Array = 6,
    Track = 7,
    Flags = 8,
    Image = 9,
    Font = 10,
};

// One name of an enumeration table; a table ends with the entry {-1, nullptr}. For flag bits the
// value is the bit number.
struct EnumTableEntry
{
    int32_t mValue;
    const char* mName;
};

struct DefinitionSchema;

// A field list ends with an entry whose element name is the empty string.
struct SchemaField
{
    const char* mElementName;
    uint32_t mOffset;
    SchemaFieldKind mKind;
    // The element schema of an array; null for the other kinds.
    const DefinitionSchema* mSchema;
    // The table of an enumeration or flag-bits field; null for the other kinds.
    const EnumTableEntry* mTable;
};

using DefinitionConstructor = void (*)(void* record);

struct DefinitionSchema
{
    const SchemaField* mFields;
    uint64_t mRecordSize;
    // Sets a fresh record to its defaults; null means InitRecord's zeroes.
    DefinitionConstructor mConstructor;

    // Zeroes the whole record and points every string field at the shared empty string.
    void InitRecord(void* record) const;
    // The constructor's defaults, else InitRecord.
    void SetDefaults(void* record) const;
    // Bytes of the record's out-of-line data in the compiled cache.
    uint64_t CompiledSize(const void* record) const;
};

// Every empty string of every definition points here; it is never freed.
extern const char gEmptyDefinitionString[];

// Releases what a record owns: array elements (their own data first), float track nodes and string
// texts. A text that several fields point at is released once, so frames that carry one text
// forward share it safely. Owning pointers become null; counts and all other fields stay.
void FreeDefinition(const DefinitionSchema& schema, void* record);

// The first entry whose name equals the name without regard to case.
bool LookupEnumValue(const EnumTableEntry* table, std::string_view name, int32_t& value);
// True when the value is one of the table's values (flag bits: when every set bit is a table bit).
bool IsEnumTableValue(const EnumTableEntry* table, int32_t value);
bool AreTableFlagBits(const EnumTableEntry* table, int32_t flags);

// A track without nodes gets one node {0, value, value, curve 0, distribution Linear}, or stays
// empty when the value is 0. The curve 0 marks the node as a default, not given in a file.
void SetFloatTrackDefault(FloatTrack& track, float value);

// zlib's crc32 chained over the schema tree from 1: record size (once per schema), then each
// field's kind and offset, enumeration and flag tables by name and value, array element schemas.
// Element names are not part of it. Computed once per schema, so schemas are static objects.
uint32_t SchemaChecksum(const DefinitionSchema& schema);

// Fields of a record at a byte offset; records are plain, so they are copied in and out bytewise.
template <typename T>
T LoadRecordField(const void* record, uint64_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof(T));
    return value;
}

template <typename T>
void StoreRecordField(void* record, uint64_t offset, const T& value)
{
    std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof(T));
}

// Offsets inside a DefinitionArray and a FloatTrack, which share one layout.
inline constexpr uint64_t kFieldCountOffset = 8;
static_assert(offsetof(DefinitionArray<ReanimTrack>, mCount) == kFieldCountOffset);
static_assert(offsetof(FloatTrack, mNodeCount) == kFieldCountOffset);

// Array element storage: allocated and freed only through these, by the XML reader, the cache
// reader and FreeDefinition.
void* AllocateDefinitionElements(uint64_t bytes);
void FreeDefinitionElements(void* elements);
// A new NUL-terminated copy of the text, or the shared empty string for an empty one.
const char* CopyDefinitionString(const char* text, size_t length);

// The schemas of the effect definitions.
extern const DefinitionSchema ReanimKeyframeSchema;
extern const DefinitionSchema ReanimTrackSchema;
extern const DefinitionSchema ReanimDefinitionSchema;
extern const DefinitionSchema ParticleFieldSchema;
extern const DefinitionSchema EmitterDefinitionSchema;
extern const DefinitionSchema ParticleDefinitionSchema;
extern const DefinitionSchema TrailDefinitionSchema;

// Their enumeration tables.
extern const EnumTableEntry ParticleFlagsTable[];
extern const EnumTableEntry EmitterTypeTable[];
extern const EnumTableEntry FieldTypeTable[];
extern const EnumTableEntry TrailFlagsTable[];
