/*
 * Checks how XML text becomes definition records: scanning of numbers, enums, flags and tracks,
 * defaults for absent elements, the error lines of a failed read, and the lookup of images and
 * fonts. Most tests pass a short text through ReadText with a schema and then inspect the record
 * it filled. ParticleRecord and ReanimRecord own what the read allocated and free it with the
 * matching schema, also after a failed read. Error tests capture the log and compare complete
 * message lists, so an extra, missing or reordered line fails them.
 */
#include "effects/definitions/definition_xml_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "effects/definitions/error_box.h"
#include "framework/files/xml_parser.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using DefinitionTest::FakeResources;

namespace
{
// Reads a definition text; the record keeps what was read and is freed by the caller.
bool ReadText(const std::string& text, const DefinitionSchema& schema, void* record)
{
    // The parser lives only for this call while the record is inspected after it, so nothing the
    // record holds may point into the parser.
    Tavo::XMLParser parser;
    parser.SetSourceText(text);
    return ReadDefinitionRecord(parser, schema, record);
}

// The definition error lines, without the file and line part.
std::vector<std::string> ErrorMessages(const TestSupport::LogCapture& log)
{
    std::vector<std::string> messages;
    const std::string marker = "XML Definition Error: ";
    for (const std::string& line : log.Texts())
    {
        // Lines without the marker are skipped. From "reanim/Cut.reanim(3): XML Definition Error:
        // Missing element end" only "Missing element end" is kept, which makes the comparison
        // independent of file and line.
        const size_t at = line.find(marker);
        if (at != std::string::npos)
            messages.push_back(line.substr(at + marker.size()));
    }
    return messages;
}

// Zeroed at the start so that the destructor can free it whatever the read managed to fill in,
// including when an ASSERT leaves the test early. Emitter does no bounds check; assert mCount
// before using it.
struct ParticleRecord
{
    ParticleDefinition mDefinition{};
    ~ParticleRecord() { FreeDefinition(ParticleDefinitionSchema, &mDefinition); }
    EmitterDefinition& Emitter(int i) { return mDefinition.mEmitterDefs.mItems[i]; }
};

// The same ownership as ParticleRecord for the reanim schema; the schema passed to FreeDefinition
// has to be the one the record was read with.
struct ReanimRecord
{
    ReanimDefinition mDefinition{};
    ~ReanimRecord() { FreeDefinition(ReanimDefinitionSchema, &mDefinition); }
};
} // namespace

TEST(DefinitionXmlReader, ReadsAnEmitterWithEveryKindOfField)
{
    FakeResources resources;
    Tavo::Image* image = resources.AddImage("IMAGE_SPARK");
    ParticleRecord record;
    // The mixed spellings are deliberate input: "imagerow" has to match its field regardless of
    // case, and " -2x" has to read as -2, with the leading space and trailing text ignored.
    ASSERT_TRUE(ReadText("<Emitter><Name>Sparks</Name><imagerow>3</imagerow><ImageCol> -2x</ImageCol>"
                         "<Image>IMAGE_SPARK</Image><EmitterType>circlepath</EmitterType>"
                         "<Additive>1</Additive><SystemLoops>2.5</SystemLoops>"
                         "<SpawnRate>0,20 100</SpawnRate>"
                         "<Field><FieldType>Acceleration</FieldType><y>[1 EaseIn 3]</y></Field></Emitter>",
                         ParticleDefinitionSchema, &record.mDefinition));
    ASSERT_EQ(record.mDefinition.mEmitterDefs.mCount, 1);
    const EmitterDefinition& emitter = record.Emitter(0);
    EXPECT_STREQ(emitter.mName, "Sparks");
    // Compares pointers, not characters: a string field that the text leaves out holds the shared
    // empty string itself.
    EXPECT_EQ(emitter.mOnDuration, gEmptyDefinitionString);
    EXPECT_EQ(emitter.mImageRow, 3);
    EXPECT_EQ(emitter.mImageCol, -2);
    EXPECT_EQ(emitter.mImageFrames, 1);
    EXPECT_EQ(emitter.mImage, image);
    EXPECT_EQ(emitter.mEmitterType, static_cast<int32_t>(EmitterType::CirclePath));
    // Additive and SystemLoops are flag elements that share mParticleFlags, one bit each.
    // SystemLoops is 2.5, which truncates to 2 and still counts as set.
    EXPECT_EQ(emitter.mParticleFlags, (1 << 8) | (1 << 3));
    ASSERT_EQ(emitter.mSpawnRate.mNodeCount, 2);
    // In "0,20" the value is 0 and the time is 20 percent, stored as 0.2.
    EXPECT_FLOAT_EQ(emitter.mSpawnRate.mNodes[0].mTime, 0.2f);
    ASSERT_EQ(emitter.mParticleFields.mCount, 1);
    const ParticleField& field = emitter.mParticleFields.mItems[0];
    EXPECT_EQ(field.mFieldType, static_cast<int32_t>(ParticleFieldType::Acceleration));
    // The reader leaves a track without an element empty, with no nodes.
    EXPECT_EQ(field.mX.mNodeCount, 0);
    ASSERT_EQ(field.mY.mNodeCount, 1);
    // The second argument picks a point in the range [1 3]. EaseIn turns 0.5 into 0.25, giving 1 +
    // 2 * 0.25 = 1.5, where a linear curve would give 2.
    EXPECT_FLOAT_EQ(field.mY.Evaluate(0, 0.5f), 1.5f);
}

TEST(DefinitionXmlReader, NumbersReadAsTheCLibraryReadsThemWithTrailingTextIgnored)
{
    struct Case
    {
        const char* mText;
        bool mReads;
        int32_t mValue;
    };
    // Both ends of the 32-bit range read and one past the top fails instead of wrapping. "0x10"
    // reads as 0 because the scan is decimal and stops at the x. The lowest value is written as a
    // subtraction since 2147483648 does not fit an int.
    const Case cases[] = {
        {"12", true, 12},        {"  -7", true, -7},   {"+5abc", true, 5},       {"\t42 7", true, 42},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"99999999999", false, 0}, {"", false, 0}, {"abc", false, 0},
        {"+-3", false, 0},       {"-", false, 0},      {"0x10", true, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mText);
        int32_t value = 0;
        EXPECT_EQ(ScanDefinitionInt(test.mText, value), test.mReads);
        // The value is compared only when the scan succeeds; what a failed scan leaves in it is
        // not part of the check.
        if (test.mReads)
        {
            EXPECT_EQ(value, test.mValue);
        }
    }
    float number = 0;
    EXPECT_TRUE(ScanDefinitionFloat(" 1.5e2x", number));
    EXPECT_FLOAT_EQ(number, 150.0f);
    // Unlike an integer, a float that is too large still reads, as infinity. A lone point has no
    // digits and fails.
    EXPECT_TRUE(ScanDefinitionFloat("1e300", number));
    EXPECT_TRUE(std::isinf(number));
    EXPECT_FALSE(ScanDefinitionFloat(".", number));
}

TEST(DefinitionXmlReader, FlagElementsSetAndClearTheirBitByTheTruncatedNumber)
{
    ParticleRecord record;
    // The elements apply in order: additive 1 sets its bit, RandomStartTime 3 sets bit 6 and no
    // other, and the second Additive, 0.9 truncated to 0, clears the first bit again. Only 1 << 6
    // is left.
    ASSERT_TRUE(ReadText("<Emitter><additive>1</additive><RandomStartTime>3</RandomStartTime>"
                         "<Additive>0.9</Additive></Emitter>",
                         ParticleDefinitionSchema, &record.mDefinition));
    EXPECT_EQ(record.Emitter(0).mParticleFlags, 1 << 6);
}

TEST(DefinitionXmlReader, ThreeFieldsGiveACountOfThreeInStorageForFour)
{
    ParticleRecord record;
    // The middle Field is empty but still takes a place in the array, with the default type 0
    // between Friction (1) and Away (11).
    ASSERT_TRUE(ReadText("<Emitter><Field><FieldType>Friction</FieldType></Field><Field></Field>"
                         "<Field><FieldType>Away</FieldType></Field></Emitter>",
                         ParticleDefinitionSchema, &record.mDefinition));
    const DefinitionArray<ParticleField>& fields = record.Emitter(0).mParticleFields;
    ASSERT_EQ(fields.mCount, 3);
    EXPECT_EQ(fields.mItems[0].mFieldType, 1);
    EXPECT_EQ(fields.mItems[1].mFieldType, 0);
    EXPECT_EQ(fields.mItems[2].mFieldType, 11);
#if defined(__SANITIZE_ADDRESS__)
    // The call returns the first poisoned address in the range, or null if there is none. Four
    // items being addressable and five not shows that the storage holds exactly four, although
    // mCount is 3.
    EXPECT_EQ(__asan_region_is_poisoned(fields.mItems, 4 * sizeof(ParticleField)), nullptr);
    EXPECT_NE(__asan_region_is_poisoned(fields.mItems, 5 * sizeof(ParticleField)), nullptr);
#endif
}

TEST(DefinitionXmlReader, EmptyElementsAndDefaultsOfEachSchema)
{
    ReanimRecord reanim;
    // Covers three ways to leave a value out: an empty name element, an empty keyframe, and a
    // keyframe that sets only some fields.
    ASSERT_TRUE(ReadText("<track><name></name><t></t><t><x>4</x><text>hi</text></t></track>", ReanimDefinitionSchema,
                         &reanim.mDefinition));
    EXPECT_FLOAT_EQ(reanim.mDefinition.mFps, 12.0f);
    EXPECT_EQ(reanim.mDefinition.mReanimAtlas, nullptr);
    const ReanimTrack& track = reanim.mDefinition.mTracks.mItems[0];
    EXPECT_EQ(track.mName, gEmptyDefinitionString);
    ASSERT_EQ(track.mTransforms.mCount, 2);
    const ReanimKeyframe& empty = track.mTransforms.mItems[0];
    // The reader marks absent keyframe numbers with kReanimMissingValue instead of a usable
    // default, so a later step can tell "left out" from a real 0.
    EXPECT_EQ(empty.mX, kReanimMissingValue);
    EXPECT_EQ(empty.mAlpha, kReanimMissingValue);
    EXPECT_EQ(empty.mImage, nullptr);
    EXPECT_EQ(empty.mText, gEmptyDefinitionString);
    EXPECT_FLOAT_EQ(track.mTransforms.mItems[1].mX, 4.0f);
    EXPECT_STREQ(track.mTransforms.mItems[1].mText, "hi");

    // This record has no owning wrapper, so it is freed by hand at the end of the test.
    TrailDefinition fresh{};
    ASSERT_TRUE(ReadText("<Loops>1</Loops>", TrailDefinitionSchema, &fresh));
    EXPECT_EQ(fresh.mMaxPoints, 2);
    EXPECT_FLOAT_EQ(fresh.mMinPointDistance, 1.0f);
    EXPECT_EQ(fresh.mTrailFlags, 1);
    FreeDefinition(TrailDefinitionSchema, &fresh);
}

TEST(DefinitionXmlReader, EachFaultLogsItsLinesAndFailsTheRead)
{
    struct Case
    {
        const char* mName;
        const char* mText;
        std::vector<std::string> mMessages;
    };
    // Messages run from the innermost fault outwards: the value, its field, the sub definition,
    // then the Emitter field that holds it. Faults at the top level have no enclosing field and
    // log a single line. 4294967296 is 2 to the 32nd, which would pass as 0 if it were cut to 32
    // bits. A flag element whose number can't be read is reported a second time as an unknown
    // element.
    const Case cases[] = {
        {"empty int", "<Emitter><ImageRow></ImageRow></Emitter>",
         {"Can't parse int value ''", "Failed to read 'ImageRow' field", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"int past 32 bits", "<Emitter><ImageRow>4294967296</ImageRow></Emitter>",
         {"Can't parse int value '4294967296'", "Failed to read 'ImageRow' field", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"bad enum", "<Emitter><EmitterType>Triangle</EmitterType></Emitter>",
         {"Can't parse enum value 'Triangle'", "Failed to read 'EmitterType' field", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"flag field by its own name", "<Emitter><ParticleFlags>1</ParticleFlags></Emitter>",
         {"Failed to read 'ParticleFlags' field", "failed to read sub def", "Failed to read 'Emitter' field"}},
        {"flag without a number", "<Emitter><Additive>yes</Additive></Emitter>",
         {"Can't parse int value 'yes'", "Ignoring unknown element 'Additive'", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"unknown element", "<Spawn>1</Spawn>", {"Ignoring unknown element 'Spawn'"}},
        {"declaration only", "<?xml version=\"1.0\"?>", {"Missing element start"}},
        {"text at the top", "hello<Emitter></Emitter>", {"Missing element start"}},
        {"bad track", "<Emitter><SpawnRate>[1</SpawnRate></Emitter>",
         {"Failed to read 'SpawnRate' field", "failed to read sub def", "Failed to read 'Emitter' field"}},
        {"element inside a value", "<Emitter><Name><b>x</b></Name></Emitter>",
         {"unknown element type", "Failed to read 'Name' field", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"text after a value", "<Emitter><Name>x<b></b></Name></Emitter>",
         {"Missing element end", "Failed to read 'Name' field", "failed to read sub def",
          "Failed to read 'Emitter' field"}},
        {"stray end tag", "<Emitter></Emitter></Emitter>", {"Unexpected End"}},
        {"cut inside an emitter", "<Emitter><Name>x</Name>",
         {"Unexpected End of File inside 'Emitter'", "failed to read sub def", "Failed to read 'Emitter' field"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // A new capture and record for each case keep one fault's lines and partly read data out
        // of the next.
        TestSupport::LogCapture log;
        ParticleRecord record;
        EXPECT_FALSE(ReadText(test.mText, ParticleDefinitionSchema, &record.mDefinition));
        EXPECT_EQ(ErrorMessages(log), test.mMessages);
    }
}

TEST(DefinitionXmlReader, AFileCutInsideATrackFailsNamingTheFileAndLine)
{
    DefinitionTest::DefinitionFolders folders;
    // The text has two line breaks and ends on its third line, hence the (3) expected below. The t
    // element is closed, so track is the innermost element still open and the one named.
    ASSERT_TRUE(folders.WriteData("reanim/Cut.reanim", "<fps>10</fps>\n<track><name>a</name>\n<t><x>1</x></t>"));
    TestSupport::LogCapture log;
    Tavo::XMLParser parser;
    // Opened as a file and not through ReadText, because the error line takes its name from the
    // opened file.
    ASSERT_TRUE(parser.OpenFile("reanim/Cut.reanim"));
    ReanimRecord record;
    EXPECT_FALSE(ReadDefinitionRecord(parser, ReanimDefinitionSchema, &record.mDefinition));
    ASSERT_FALSE(log.Texts().empty());
    EXPECT_EQ(log.Texts()[0], "reanim/Cut.reanim(3): XML Definition Error: Unexpected End of File inside 'track'");
}

TEST(DefinitionXmlReader, ImageNamesAreTriedAsFourFilesAndRegisteredUnderTheFullName)
{
    FakeResources resources;
    resources.AddImageFile("images/COINGLOW");
    Tavo::Image* image = nullptr;
    // Cutting 6 characters, "IMAGE_", leaves REANIM_COINGLOW, tried as it stands and under
    // particles/. Cutting 13, "IMAGE_REANIM_", leaves COINGLOW, tried under reanim/ and images/.
    // Only the fourth is loadable here, so the whole order shows in mTriedFiles.
    ASSERT_TRUE(ResolveDefinitionImage(image, "IMAGE_REANIM_COINGLOW"));
    EXPECT_EQ(resources.mTriedFiles, (std::vector<std::string>{"REANIM_COINGLOW", "particles/REANIM_COINGLOW",
                                                                "reanim/COINGLOW", "images/COINGLOW"}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(resources.mSanded.count(image), 1u);

    resources.mTriedFiles.clear();
    Tavo::Image* again = nullptr;
    // The first call registered the image under its full name, so the second finds it by id and
    // asks for no file.
    ASSERT_TRUE(ResolveDefinitionImage(again, "IMAGE_REANIM_COINGLOW"));
    EXPECT_EQ(again, image);
    EXPECT_TRUE(resources.mTriedFiles.empty());

    // Starts out non-null to show that an empty name succeeds and clears the pointer instead of
    // leaving the old image.
    Tavo::Image* none = image;
    EXPECT_TRUE(ResolveDefinitionImage(none, ""));
    EXPECT_EQ(none, nullptr);
}

TEST(DefinitionXmlReader, NoFileOutsideTheDataIsTriedForAnImageName)
{
    FakeResources resources;
    resources.AddImageFile("a");
    // Prefixes are cut by length, whatever the letters are. "IMAGE_/etc/passwd" without its first
    // 13 characters is "sswd", which gives reanim/sswd and images/sswd. Paths are normalized
    // before the check: reanim/../x becomes x, once for each of the two folders, so x appears
    // twice below. "IMAGE_" and "XXXXXa" have 6 characters and leave nothing to try.
    for (const char* name : {"IMAGE_", "XXXXXa", "IMAGE_/etc/passwd", "IMAGE_../../secret", "IMAGE_REANIM_../x"})
    {
        SCOPED_TRACE(name);
        Tavo::Image* image = nullptr;
        EXPECT_FALSE(ResolveDefinitionImage(image, name));
    }
    // Names with a folder of their own stay inside the data; the absolute and escaping forms are
    // never asked for, nor are names no longer than a prefix.
    EXPECT_EQ(resources.mTriedFiles,
              (std::vector<std::string>{"particles/etc/passwd", "reanim/sswd", "images/sswd", "reanim/ecret",
                                        "images/ecret", "REANIM_../x", "particles/REANIM_../x", "x", "x"}));
}

TEST(DefinitionXmlReader, AMissingImageOrFontEndsTheProgramWithItsBox)
{
    FakeResources resources;
    struct Case
    {
        const char* mText;
        const DefinitionSchema* mSchema;
        const char* mError;
    };
    const Case cases[] = {
        {"<Image>IMAGE_NOWHERE</Image>", &TrailDefinitionSchema,
         "Error Box\n--Missing image--\nFailed to find image 'IMAGE_NOWHERE' in "},
        {"<track><t><font>FONT_NONE</font></t></track>", &ReanimDefinitionSchema,
         "Error Box\n--Missing font--\nFailed to find font 'FONT_NONE' in "},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mText);
        // A zeroed byte buffer of the schema's own size lets one loop serve two record types.
        std::vector<uint8_t> record(test.mSchema->mRecordSize);
        try
        {
            // Expected to throw, so the next line runs only if no error was raised. The message
            // ends after "in " because a text source has no file name.
            ReadText(test.mText, *test.mSchema, record.data());
            ADD_FAILURE() << "no error box";
        }
        catch (const ErrorBoxError& error)
        {
            EXPECT_EQ(std::string(error.what()), test.mError);
        }
        // The throw leaves the record partly read, and it still has to be freed with the same
        // schema.
        FreeDefinition(*test.mSchema, record.data());
    }
}

TEST(DefinitionXmlReader, FontsAreFoundByTheirExactId)
{
    FakeResources resources;
    Tavo::_Font* font = resources.AddFont("FONT_BRIANNETOD12");
    ReanimRecord record;
    // The whole id, prefix included, is looked up, and the keyframe stores the very pointer the
    // resources returned.
    ASSERT_TRUE(ReadText("<track><t><font>FONT_BRIANNETOD12</font></t></track>", ReanimDefinitionSchema,
                         &record.mDefinition));
    EXPECT_EQ(record.mDefinition.mTracks.mItems[0].mTransforms.mItems[0].mFont, font);
}
