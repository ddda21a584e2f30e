/*
 * Checks the tables that describe definition records field by field, and the functions working
 * from them: defaults, enumeration lookup, checksums, track defaults and freeing. Offsets and
 * positions are written as plain numbers, so moving a struct member or a schema entry fails here.
 * The small Colour and Box schemas each differ from their counterpart in one respect, which shows
 * what the checksum takes notice of.
 */
#include "effects/definitions/definition_schema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/definitions/definition_xml_reader.h"
#include "framework/files/xml_parser.h"

namespace
{
// Walks the fields up to the terminating entry with the empty name. The name must match in case,
// and the result is null if there is none, so callers that use it directly must ask for a field
// that exists.
const SchemaField* FindField(const DefinitionSchema& schema, const char* name)
{
    for (const SchemaField* field = schema.mFields; field->mElementName[0] != '\0'; ++field)
        if (std::strcmp(field->mElementName, name) == 0)
            return field;
    return nullptr;
}

// Two schemas for one record that differ in one enumeration name only, and a schema nesting each.
const EnumTableEntry kColours[] = {{1, "Red"}, {2, "Green"}, {-1, nullptr}};
const EnumTableEntry kColoursRenamed[] = {{1, "Red"}, {2, "Lime"}, {-1, nullptr}};
const SchemaField kColourFields[] = {{"Colour", 0, SchemaFieldKind::Enum, nullptr, kColours},
                                     {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
const SchemaField kColourRenamedFields[] = {{"Colour", 0, SchemaFieldKind::Enum, nullptr, kColoursRenamed},
                                            {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
const DefinitionSchema kColourSchema = {kColourFields, 4, nullptr};
const DefinitionSchema kColourRenamedSchema = {kColourRenamedFields, 4, nullptr};
const SchemaField kBoxFields[] = {{"Item", 0, SchemaFieldKind::Array, &kColourSchema, nullptr},
                                  {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
const SchemaField kBoxRenamedFields[] = {{"Item", 0, SchemaFieldKind::Array, &kColourRenamedSchema, nullptr},
                                         {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
const SchemaField kBoxOtherNameFields[] = {{"Thing", 0, SchemaFieldKind::Array, &kColourSchema, nullptr},
                                           {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
// 16 bytes are one array: an eight-byte pointer and a count, filled up to the pointer's alignment.
const DefinitionSchema kBoxSchema = {kBoxFields, 16, nullptr};
const DefinitionSchema kBoxRenamedSchema = {kBoxRenamedFields, 16, nullptr};
const DefinitionSchema kBoxOtherNameSchema = {kBoxOtherNameFields, 16, nullptr};
} // namespace

TEST(DefinitionSchema, FieldsLieAtTheRecordOffsetsInSchemaOrder)
{
    struct Case
    {
        const DefinitionSchema* mSchema;
        int mIndex;
        const char* mName;
        uint32_t mOffset;
        SchemaFieldKind mKind;
    };
    using K = SchemaFieldKind;
    // Schema order is not memory order: ImageRow is entry 1 at offset 12, ImageCol entry 2 at
    // offset 8. That is why each case gives index and offset separately. The offsets assume
    // eight-byte pointers, as with fps at 16 after a pointer and a count.
    const Case cases[] = {
        {&ReanimDefinitionSchema, 0, "track", 0, K::Array},    {&ReanimDefinitionSchema, 1, "fps", 16, K::Float},
        {&ReanimTrackSchema, 1, "t", 8, K::Array},             {&ReanimKeyframeSchema, 6, "f", 24, K::Float},
        {&ReanimKeyframeSchema, 8, "i", 32, K::Image},         {&ReanimKeyframeSchema, 9, "font", 40, K::Font},
        {&ReanimKeyframeSchema, 10, "text", 48, K::String},    {&EmitterDefinitionSchema, 1, "ImageRow", 12, K::Int},
        {&EmitterDefinitionSchema, 2, "ImageCol", 8, K::Int},  {&EmitterDefinitionSchema, 5, "ParticleFlags", 24, K::Flags},
        {&EmitterDefinitionSchema, 6, "EmitterType", 28, K::Enum}, {&EmitterDefinitionSchema, 8, "SystemDuration", 48, K::Track},
        {&EmitterDefinitionSchema, 9, "OnDuration", 40, K::String}, {&EmitterDefinitionSchema, 20, "EmitterPath", 256, K::Track},
        {&EmitterDefinitionSchema, 21, "EmitterSkewX", 224, K::Track}, {&EmitterDefinitionSchema, 29, "LaunchSpeed", 288, K::Track},
        {&EmitterDefinitionSchema, 31, "Field", 400, K::Array}, {&EmitterDefinitionSchema, 32, "SystemField", 416, K::Array},
        {&EmitterDefinitionSchema, 48, "AnimationRate", 672, K::Track}, {&ParticleFieldSchema, 2, "y", 24, K::Track},
        {&TrailDefinitionSchema, 3, "TrailFlags", 16, K::Flags}, {&TrailDefinitionSchema, 4, "WidthOverLength", 40, K::Track},
        {&TrailDefinitionSchema, 8, "TrailDuration", 24, K::Track},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        const SchemaField& field = test.mSchema->mFields[test.mIndex];
        EXPECT_STREQ(field.mElementName, test.mName);
        EXPECT_EQ(field.mOffset, test.mOffset);
        EXPECT_EQ(field.mKind, test.mKind);
    }
    // Entry 49 ends the list, so a copy of the array needs 50 entries.
    EXPECT_STREQ(EmitterDefinitionSchema.mFields[49].mElementName, "");
    EXPECT_EQ(FindField(EmitterDefinitionSchema, "Field")->mSchema, &ParticleFieldSchema);
    EXPECT_EQ(FindField(EmitterDefinitionSchema, "EmitterType")->mTable, EmitterTypeTable);
    // The value 4 in the fourth entry is neither its index nor 1 << 3, so values have to be taken
    // from the table and not worked out from the position.
    EXPECT_EQ(ParticleFlagsTable[3].mValue, 4);
    EXPECT_STREQ(ParticleFlagsTable[3].mName, "ParticleLoops");
}

TEST(DefinitionSchema, ConstructorsSetTheDefaultsAndOtherSchemasZeroes)
{
    EmitterDefinition emitter;
    // Filling the record with 0xAB first shows up any checked member that SetDefaults leaves
    // untouched.
    std::memset(&emitter, 0xAB, sizeof(emitter));
    EmitterDefinitionSchema.SetDefaults(&emitter);
    EXPECT_EQ(emitter.mImageFrames, 1);
    EXPECT_EQ(emitter.mEmitterType, 1);
    EXPECT_EQ(emitter.mImage, nullptr);
    // Compares addresses, not text: unset strings point to the one shared empty string.
    EXPECT_EQ(emitter.mName, gEmptyDefinitionString);
    EXPECT_EQ(emitter.mOnDuration, gEmptyDefinitionString);
    EXPECT_EQ(emitter.mAnimationRate.mNodes, nullptr);
    EXPECT_EQ(emitter.mParticleFields.mCount, 0);

    ParticleField field;
    std::memset(&field, 0xAB, sizeof(field));
    ParticleFieldSchema.SetDefaults(&field);
    // Zero is no value of FieldTypeTable, so a field that was never given its type can be told
    // from every named one.
    EXPECT_EQ(field.mFieldType, 0);
    EXPECT_EQ(field.mX.mNodeCount, 0);

    ReanimDefinition reanim;
    std::memset(&reanim, 0xAB, sizeof(reanim));
    ReanimDefinitionSchema.SetDefaults(&reanim);
    EXPECT_EQ(reanim.mTracks.mItems, nullptr);
    EXPECT_FLOAT_EQ(reanim.mFps, 12.0f);
    EXPECT_EQ(reanim.mReanimAtlas, nullptr);
}

TEST(DefinitionSchema, EnumerationNamesMatchWithoutRegardToCase)
{
    int32_t value = -5;
    EXPECT_TRUE(LookupEnumValue(FieldTypeTable, "groundconstraint", value));
    EXPECT_EQ(value, 8);
    // The beginning of a name is not enough, and a failed lookup leaves the output alone: value
    // keeps the 8 from before.
    EXPECT_FALSE(LookupEnumValue(FieldTypeTable, "Ground", value));
    EXPECT_EQ(value, 8);
    EXPECT_TRUE(IsEnumTableValue(FieldTypeTable, 11));
    EXPECT_FALSE(IsEnumTableValue(FieldTypeTable, 0));
    // 0xFFF sets bits 0 to 11, which are all named; 0x1000 is the first bit beyond them.
    EXPECT_TRUE(AreTableFlagBits(ParticleFlagsTable, 0xFFF));
    EXPECT_FALSE(AreTableFlagBits(ParticleFlagsTable, 0x1000));
    EXPECT_FALSE(AreTableFlagBits(TrailFlagsTable, 2));
}

TEST(DefinitionSchema, ChecksumFollowsKindsOffsetsAndEnumerationsButNotElementNames)
{
    EXPECT_EQ(SchemaChecksum(kBoxSchema), SchemaChecksum(kBoxSchema));
    // The two differ only in Item and Thing, so renaming an element leaves existing caches valid.
    EXPECT_EQ(SchemaChecksum(kBoxSchema), SchemaChecksum(kBoxOtherNameSchema));
    EXPECT_NE(SchemaChecksum(kColourSchema), SchemaChecksum(kColourRenamedSchema));
    // The difference lies one level down, in the table of the nested schema, so the checksum has
    // to go into the children.
    EXPECT_NE(SchemaChecksum(kBoxSchema), SchemaChecksum(kBoxRenamedSchema));
    EXPECT_NE(SchemaChecksum(ParticleDefinitionSchema), SchemaChecksum(TrailDefinitionSchema));
    EXPECT_NE(SchemaChecksum(ReanimDefinitionSchema), SchemaChecksum(ReanimTrackSchema));
}

TEST(DefinitionSchema, SetFloatTrackDefaultGivesOneUnsetNodeOnlyToAnEmptyTrack)
{
    FloatTrack track{nullptr, 0};
    // A default of zero adds no node, and the track stays empty.
    SetFloatTrackDefault(track, 0.0f);
    EXPECT_EQ(track.mNodeCount, 0);
    SetFloatTrackDefault(track, 100.0f);
    ASSERT_EQ(track.mNodeCount, 1);
    // The track now has a node and evaluates to 100, but still counts as not set, which keeps a
    // default apart from a value read from a source.
    EXPECT_FALSE(track.IsSet());
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f, 0.3f), 100.0f);
    // The track is no longer empty, so the second default is ignored and 100 stays.
    SetFloatTrackDefault(track, 5.0f);
    EXPECT_FLOAT_EQ(track.mNodes[0].mLowValue, 100.0f);
    // The node was allocated by SetFloatTrackDefault and has to be released here.
    FreeFloatTrack(track);
}

TEST(DefinitionSchema, FreeDefinitionReleasesEverythingOnceAndNullsThePointers)
{
    Tavo::XMLParser parser;
    parser.SetSourceText("<track><name>n</name><t><text>a</text></t><t></t></track><track></track>");
    // Needs no initial value, since ReadDefinitionRecord applies the defaults itself; the fps of
    // 12 at the end comes from there, as the text has no fps element.
    ReanimDefinition definition;
    ASSERT_TRUE(ReadDefinitionRecord(parser, ReanimDefinitionSchema, &definition));
    // Refers into the array that FreeDefinition releases below and must not be used after that.
    ReanimTrack& track = definition.mTracks.mItems[0];
    // A carried text is shared between frames, as the load's fill leaves it.
    track.mTransforms.mItems[1].mText = track.mTransforms.mItems[0].mText;
    // Two frames now hold the same text pointer, so releasing the text once per frame would free
    // it twice.
    FreeDefinition(ReanimDefinitionSchema, &definition);
    EXPECT_EQ(definition.mTracks.mItems, nullptr);
    // Only pointers are reset. The count stays at 2 beside a null array, so after freeing it says
    // nothing about what can be read.
    EXPECT_EQ(definition.mTracks.mCount, 2);
    EXPECT_FLOAT_EQ(definition.mFps, 12.0f);
}
