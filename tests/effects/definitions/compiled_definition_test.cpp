/*
 * Tests the cache of compiled definitions: its layout, the places it is read from, the reasons for
 * which it is rejected and what happens when the source can't be read. Most tests let Compile
 * write a cache, change its bytes, time or place, and then call ReadCompiledDefinition, which
 * returns false on a cache it won't take, or LoadDefinition, which then falls back to the XML
 * source and writes the cache anew. The cache file is an eight-byte header and a zlib stream,
 * which Inflate and Deflate take apart and put together. The captured log tells the tests which
 * path was taken.
 */
#include "effects/definitions/compiled_definition.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "effects/definitions/error_box.h"
#include "framework/util/file_read.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"

using DefinitionTest::DefinitionFolders;
using DefinitionTest::FakeHost;
using DefinitionTest::FakeResources;

namespace
{
const std::string kSource = "particles/Planting.xml";
const std::string kCompiled = "compiled/particles/Planting.xml.compiled";

// Two emitters with one field of two tracks each; the first has an image, the second none.
const char kPlanting[] =
    "<Emitter><Name>Dirt</Name><Image>IMAGE_DIRT</Image><ImageFrames>4</ImageFrames><Additive>1</Additive>"
    "<SpawnRate>0 EaseOut [5 10],50 7</SpawnRate>"
    "<Field><FieldType>Acceleration</FieldType><x>0 3</x><y>[-1 1]</y></Field></Emitter>\n"
    "<Emitter><Name>Dust</Name><OnDuration>on</OnDuration><EmitterType>Circle</EmitterType>"
    "<SystemField><FieldType>Shake</FieldType><x>1</x><y>2 Linear 4</y></SystemField></Emitter>\n";

// ASSERT can't be used in a function that returns a value, so a failed read is recorded and the
// test goes on with whatever bytes there are.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(Tavo::ReadDiskFile(path, bytes), Tavo::FileReadResult::kOk) << path;
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns the uncompressed body of a cache file, which must be at least eight bytes long. Bytes 4
// to 7 hold the body's size, lowest byte first, and the zlib stream starts at 8. The top byte is
// cast before its shift because a value of 0x80 or more would otherwise run into the sign bit of
// int.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& file)
{
    const uint32_t size = file[4] | file[5] << 8 | file[6] << 16 | static_cast<uint32_t>(file[7]) << 24;
    std::vector<uint8_t> body(size);
    uLongf length = size;
    EXPECT_EQ(uncompress(body.data(), &length, file.data() + 8, file.size() - 8), Z_OK);
    return body;
}

// Puts a valid header and stream round a body. A test can thus damage one spot in the body and
// still pass the checks on magic word, size and zlib, so that the check it is after is the one
// that answers.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& body)
{
    // compressBound gives the worst case; compress then sets length to the bytes really used, and
    // the resize cuts off the rest.
    uLongf length = compressBound(body.size());
    std::vector<uint8_t> file(8 + length);
    compress(file.data() + 8, &length, body.data(), body.size());
    file.resize(8 + length);
    const uint32_t words[2] = {kCompiledDefinitionMagic, static_cast<uint32_t>(body.size())};
    std::memcpy(file.data(), words, 8);
    return file;
}

// Overwrites four bytes in the machine's byte order. The caller must see to it that at + 4 lies
// within the vector.
void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Compares nodes bit for bit, which is stricter than comparing floats: 0.0 and -0.0 would count as
// different. The counts are asserted first because the loop indexes both arrays by the first one's
// count.
void ExpectTrackEqual(const FloatTrack& a, const FloatTrack& b)
{
    ASSERT_EQ(a.mNodeCount, b.mNodeCount);
    for (int i = 0; i < a.mNodeCount; ++i)
        EXPECT_EQ(std::memcmp(&a.mNodes[i], &b.mNodes[i], sizeof(FloatTrackNode)), 0) << i;
}

void ExpectFieldsEqual(const DefinitionArray<ParticleField>& a, const DefinitionArray<ParticleField>& b)
{
    ASSERT_EQ(a.mCount, b.mCount);
    for (int i = 0; i < a.mCount; ++i)
    {
        EXPECT_EQ(a.mItems[i].mFieldType, b.mItems[i].mFieldType);
        ExpectTrackEqual(a.mItems[i].mX, b.mItems[i].mX);
        ExpectTrackEqual(a.mItems[i].mY, b.mItems[i].mY);
    }
}

// Compares two definitions without regard to where their data lies: texts by content, tracks by
// node. Images are compared by address, which works because both sides look the id up in the same
// FakeResources. Of the emitter's own tracks it takes one that the sample gives, the spawn rate,
// and one that it leaves out, the animation rate.
void ExpectEmittersEqual(const ParticleDefinition& a, const ParticleDefinition& b)
{
    ASSERT_EQ(a.mEmitterDefs.mCount, b.mEmitterDefs.mCount);
    for (int i = 0; i < a.mEmitterDefs.mCount; ++i)
    {
        const EmitterDefinition& x = a.mEmitterDefs.mItems[i];
        const EmitterDefinition& y = b.mEmitterDefs.mItems[i];
        EXPECT_STREQ(x.mName, y.mName);
        EXPECT_STREQ(x.mOnDuration, y.mOnDuration);
        EXPECT_EQ(x.mImage, y.mImage);
        EXPECT_EQ(x.mImageFrames, y.mImageFrames);
        EXPECT_EQ(x.mParticleFlags, y.mParticleFlags);
        EXPECT_EQ(x.mEmitterType, y.mEmitterType);
        ExpectTrackEqual(x.mSpawnRate, y.mSpawnRate);
        ExpectTrackEqual(x.mAnimationRate, y.mAnimationRate);
        ExpectFieldsEqual(x.mParticleFields, y.mParticleFields);
        ExpectFieldsEqual(x.mSystemFields, y.mSystemFields);
    }
}

// Frees its definition at the end of the scope. The braces zero the record, so the destructor
// finds null pointers and zero counts if nothing was ever loaded. It must not be copied, as both
// copies would free the same arrays.
struct Particle
{
    ParticleDefinition mDefinition{};
    ~Particle() { FreeDefinition(ParticleDefinitionSchema, &mDefinition); }
};

class CompiledDefinitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The image has to be known before any load, since the first emitter's IMAGE_DIRT is
        // looked up while the source is read.
        mImage = mResources.AddImage("IMAGE_DIRT");
        ASSERT_TRUE(mFolders.WriteData(kSource, kPlanting));
    }

    // Loads from the source and leaves the cache written.
    void Compile()
    {
        Particle first;
        ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &first.mDefinition));
        ASSERT_TRUE(std::filesystem::exists(CachePath(kCompiled)));
    }

    FakeHost mHost;
    FakeResources mResources;
    DefinitionFolders mFolders;
    Tavo::Image* mImage = nullptr;
};
} // namespace

TEST(CompiledDefinitionPaths, TheCacheLiesUnderCache64OfTheUserFolder)
{
    DefinitionFolders folders;
    EXPECT_EQ(CompiledDefinitionPath(kSource), kCompiled);
    EXPECT_EQ(CachePath(kCompiled), folders.UserPath("cache64/" + kCompiled));
}

TEST_F(CompiledDefinitionTest, ADefinitionRoundTripsThroughItsCache)
{
    TestSupport::LogCapture log;
    Particle parsed;
    ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &parsed.mDefinition));
    // The exact text holds only while the clock doesn't advance during the load.
    EXPECT_TRUE(log.Contains("compile 0 ms:'" + kCompiled + "'"));
    ASSERT_EQ(parsed.mDefinition.mEmitterDefs.mCount, 2);
    EXPECT_EQ(parsed.mDefinition.mEmitterDefs.mItems[0].mImage, mImage);

    log.Clear();
    Particle cached;
    ASSERT_TRUE(ReadCompiledDefinition(kCompiled, ParticleDefinitionSchema, &cached.mDefinition));
    // An accepted cache logs nothing, so an empty log shows that no check complained and nothing
    // was compiled.
    EXPECT_TRUE(log.Texts().empty());
    ExpectEmittersEqual(parsed.mDefinition, cached.mDefinition);
    // No image must come back as null and not count as a missing one.
    EXPECT_EQ(cached.mDefinition.mEmitterDefs.mItems[1].mImage, nullptr);

    // Loading again takes the cache and compiles nothing.
    Particle again;
    ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &again.mDefinition));
    EXPECT_FALSE(log.Contains("compile"));
    ExpectEmittersEqual(parsed.mDefinition, again.mDefinition);
}

TEST_F(CompiledDefinitionTest, TheBodyHoldsZeroedPointersAndAnEmptyImageIdForNoImage)
{
    Compile();
    // The body starts with the schema checksum in bytes 0 to 3. The 16-byte root record follows at
    // 4, with the array pointer in its first eight bytes and the count at body offset 12. The
    // element size is at 20, the emitter records begin at 24, and what they point to comes after
    // the last record.
    const std::vector<uint8_t> body = Inflate(ReadAll(CachePath(kCompiled)));
    uint32_t checksum = 0;
    std::memcpy(&checksum, body.data(), 4);
    EXPECT_EQ(checksum, SchemaChecksum(ParticleDefinitionSchema));
    // Root image: the emitter array's pointer is written as zero, its count as 2.
    EXPECT_EQ(std::vector<uint8_t>(body.begin() + 4, body.begin() + 12), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(body[12], 2);
    uint32_t elementSize = 0;
    std::memcpy(&elementSize, body.data() + 20, 4);
    EXPECT_EQ(elementSize, sizeof(EmitterDefinition));
    // The emitters' out-of-line data begins with the first one's image id.
    const size_t firstImage = 24 + 2 * sizeof(EmitterDefinition);
    uint32_t idLength = 0;
    std::memcpy(&idLength, body.data() + firstImage, 4);
    // An id is a four-byte length followed by its letters. IMAGE_DIRT has 10, so the next item
    // begins 14 bytes further on.
    EXPECT_EQ(std::string(body.begin() + firstImage + 4, body.begin() + firstImage + 4 + idLength), "IMAGE_DIRT");
    // So is the image pointer of the first emitter, which has an image.
    EXPECT_EQ(std::vector<uint8_t>(body.begin() + 24, body.begin() + 32), std::vector<uint8_t>(8, 0));
}

TEST_F(CompiledDefinitionTest, AnEmitterWithoutImageWritesAnIdOfLengthZero)
{
    // Replaces the source that SetUp wrote, and so has to come before Compile.
    ASSERT_TRUE(mFolders.WriteData(kSource, "<Emitter><Name>a</Name></Emitter>"));
    Compile();
    const std::vector<uint8_t> body = Inflate(ReadAll(CachePath(kCompiled)));
    // Starts at 99 so that a zero can only have come from the body.
    uint32_t idLength = 99;
    // With a single emitter, the out-of-line data begins one record after offset 24 instead of
    // two.
    std::memcpy(&idLength, body.data() + 24 + sizeof(EmitterDefinition), 4);
    EXPECT_EQ(idLength, 0u);
}

TEST_F(CompiledDefinitionTest, EveryBrokenCacheIsLoggedOnceAndCompiledAgain)
{
    // Gives the intact file from which each case is derived, and with which each recompiled cache
    // is compared at the end.
    Compile();
    const std::string cache = CachePath(kCompiled);
    const std::vector<uint8_t> good = ReadAll(cache);
    const std::vector<uint8_t> body = Inflate(good);
    const size_t emitters = 24;
    const size_t outOfLine = emitters + 2 * sizeof(EmitterDefinition);

    struct Case
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        // The start of the expected log line. A colon and the cache's name are added to it, except
        // for the line beginning with "cache", which names no file.
        std::string mLine;
    };
    std::vector<Case> cases;
    // One byte short of the header.
    cases.push_back({"seven bytes", std::vector<uint8_t>(good.begin(), good.begin() + 7), "Compile def too small"});
    std::vector<uint8_t> bytes = good;
    bytes[0] ^= 1;
    cases.push_back({"magic", bytes, "Compiled fire cookie wrong"});
    bytes = good;
    SetWord(bytes, 4, 0);
    cases.push_back({"declared size 0", bytes, "Compiled file size too small"});
    bytes = good;
    SetWord(bytes, 4, 0x80000000u);
    cases.push_back({"declared size 2^31", bytes, "Compiled file wrong size"});
    bytes = good;
    // uncompress accepts a buffer that is larger than needed, so this case is only noticed if the
    // length it reports is compared with the declared one.
    SetWord(bytes, 4, static_cast<uint32_t>(body.size() + 1));
    cases.push_back({"declared size one more", bytes, "Compiled file wrong size"});
    bytes = good;
    // The header stays intact, so the error comes from the stream itself.
    std::fill(bytes.begin() + 8, bytes.end(), 0x5A);
    cases.push_back({"bad zlib", bytes, "Failed to read compiled file"});
    std::vector<uint8_t> changed = body;
    // Byte 0 belongs to the checksum. From here on the cases change the body and compress it
    // again, where the earlier ones changed the file.
    changed[0] ^= 1;
    cases.push_back({"checksum", Deflate(changed), "Compiled file schema wrong"});
    changed = body;
    // The first emitter's image id claims more bytes than there are.
    SetWord(changed, outOfLine, 0x7FFFFFF0u);
    cases.push_back({"string past the end", Deflate(changed), "Compiled file wrong size"});
    changed = body;
    // As a signed count this is -1, which has to be refused before it is used for a size.
    SetWord(changed, 12, 0xFFFFFFFFu);
    cases.push_back({"negative count", Deflate(changed), "Compiled file wrong size"});
    changed = body;
    // The body holds two emitters, so a thousand records would reach far beyond its end.
    SetWord(changed, 12, 1000);
    cases.push_back({"count past the end", Deflate(changed), "Compiled file wrong size"});
    changed = body;
    // Numbers lie in the stored record at the same offset as in the struct, so the word can be
    // found with offsetof.
    SetWord(changed, emitters + offsetof(EmitterDefinition, mEmitterType), 9);
    cases.push_back({"enumeration off the table", Deflate(changed), "Compiled file bad value"});
    changed = body;
    // The known particle flags fill bits 0 to 11, which makes bit 12 the first one without a name.
    SetWord(changed, emitters + offsetof(EmitterDefinition, mParticleFlags), 1u << 12);
    cases.push_back({"unknown flag", Deflate(changed), "Compiled file bad value"});
    changed = body;
    // The size is odd, so it can't be that of a record containing pointers, whatever fields the
    // emitter gains or loses.
    SetWord(changed, 20, 687);
    cases.push_back({"element size", Deflate(changed), "cache has old def: array size"});
    changed = body;
    // Everything before the extra byte is valid, so it is found only by checking that the reader
    // ended exactly at the end of the body.
    changed.push_back(0);
    cases.push_back({"a byte left over", Deflate(changed), "Compiled file wrong size"});
    changed = body;
    // IMAGE_BAD is one letter shorter than IMAGE_DIRT. The length becomes 9, the letters fill
    // offsets 4 to 12, and the T left at 13 is erased; otherwise the data after it would be read
    // one byte off and another check would fail first.
    SetWord(changed, outOfLine, 9);
    std::memcpy(changed.data() + outOfLine + 4, "IMAGE_BAD", 9);
    changed.erase(changed.begin() + outOfLine + 13);
    cases.push_back({"image that is gone", Deflate(changed), "Compiled file names a missing image 'IMAGE_BAD'"});

    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        WriteAll(cache, test.mBytes);
        TestSupport::LogCapture log;
        Particle loaded;
        ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &loaded.mDefinition));
        const std::vector<std::string> lines = log.Texts();
        // One line gives the reason for the rejection, the other reports the compile; a second
        // complaint about the same file would make three.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], test.mLine + (test.mLine.starts_with("cache") ? "" : ": " + kCompiled));
        EXPECT_TRUE(lines[1].starts_with("compile ")) << lines[1];
        EXPECT_EQ(loaded.mDefinition.mEmitterDefs.mCount, 2);
        // The rewritten cache must equal the first one byte for byte, so the writer's output may
        // not depend on addresses or on what was loaded before.
        EXPECT_EQ(ReadAll(cache), good);
    }
}

TEST_F(CompiledDefinitionTest, PointerBytesInACacheAreNeverUsed)
{
    ASSERT_TRUE(mFolders.WriteData("reanim/Empty.reanim", "<fps>8</fps>"));
    ReanimDefinition reanim{};
    ASSERT_TRUE(LoadDefinition("reanim/Empty.reanim", ReanimDefinitionSchema, &reanim));
    const std::string cache = CachePath("compiled/reanim/Empty.reanim.compiled");
    std::vector<uint8_t> body = Inflate(ReadAll(cache));
    // The empty track array's pointer and the atlas pointer.
    std::fill(body.begin() + 4, body.begin() + 12, 0x41);
    // The atlas pointer is at offset 24 of the record, and the four bytes of the checksum before
    // the record make that 28.
    std::fill(body.begin() + 28, body.begin() + 36, 0x42);
    WriteAll(cache, Deflate(body));
    ReanimDefinition read{};
    ASSERT_TRUE(ReadCompiledDefinition("compiled/reanim/Empty.reanim.compiled", ReanimDefinitionSchema, &read));
    // The filler would give non-null addresses, so null here shows that the reader sets pointers
    // itself and doesn't copy them from the file.
    EXPECT_EQ(read.mTracks.mItems, nullptr);
    EXPECT_EQ(read.mReanimAtlas, nullptr);
    EXPECT_FLOAT_EQ(read.mFps, 8.0f);
    FreeDefinition(ReanimDefinitionSchema, &read);
}

TEST_F(CompiledDefinitionTest, ARenamedEnumerationRejectsTheCachesOfEverySchemaNestingIt)
{
    Compile();
    // A schema points to its children, so one changed table needs its own copy of each level above
    // it: field, emitter and root. Offsets, kinds and sizes stay as they were, which leaves the
    // renamed entry as the only thing that can change the checksum.
    static const EnumTableEntry kRenamed[] = {{1, "Friction"}, {2, "Accel"}, {3, "Attractor"}, {4, "MaxVelocity"},
                                              {5, "Velocity"}, {6, "Position"}, {7, "SystemPosition"},
                                              {8, "GroundConstraint"}, {9, "Shake"}, {10, "Circle"},
                                              {11, "Away"}, {-1, nullptr}};
    static SchemaField fieldFields[4];
    // Three fields and the terminating entry; without the terminator a walk over the copy would
    // run past its end.
    std::copy(ParticleFieldSchema.mFields, ParticleFieldSchema.mFields + 4, fieldFields);
    fieldFields[0].mTable = kRenamed;
    static const DefinitionSchema fieldSchema = {fieldFields, sizeof(ParticleField), nullptr};
    static SchemaField emitterFields[50];
    // 49 fields and the terminator.
    std::copy(EmitterDefinitionSchema.mFields, EmitterDefinitionSchema.mFields + 50, emitterFields);
    // Entries 31 and 32 are Field and SystemField, the two arrays of ParticleField records; both
    // have to point to the changed schema.
    emitterFields[31].mSchema = &fieldSchema;
    emitterFields[32].mSchema = &fieldSchema;
    static const DefinitionSchema emitterSchema = {emitterFields, sizeof(EmitterDefinition),
                                                   EmitterDefinitionSchema.mConstructor};
    static const SchemaField rootFields[] = {{"Emitter", 0, SchemaFieldKind::Array, &emitterSchema, nullptr},
                                             {"", 0, SchemaFieldKind::None, nullptr, nullptr}};
    static const DefinitionSchema rootSchema = {rootFields, sizeof(ParticleDefinition), nullptr};

    TestSupport::LogCapture log;
    Particle read;
    EXPECT_FALSE(ReadCompiledDefinition(kCompiled, rootSchema, &read.mDefinition));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Compiled file schema wrong: " + kCompiled});
}

TEST_F(CompiledDefinitionTest, ACacheOlderThanItsSourceOnDiskIsCompiledAgain)
{
    Compile();
    const auto now = std::filesystem::file_time_type::clock::now();
    // The times are set by hand, an hour apart, so the result depends neither on how fast the test
    // runs nor on how finely the file system keeps time.
    std::filesystem::last_write_time(CachePath(kCompiled), now - std::chrono::hours(2));
    std::filesystem::last_write_time(mFolders.DataPath(kSource), now - std::chrono::hours(1));
    TestSupport::LogCapture log;
    Particle read;
    EXPECT_FALSE(ReadCompiledDefinition(kCompiled, ParticleDefinitionSchema, &read.mDefinition));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Compiled file older than its source: " + kCompiled});

    // Equal times count as current.
    std::filesystem::last_write_time(CachePath(kCompiled), now - std::chrono::hours(1));
    EXPECT_TRUE(ReadCompiledDefinition(kCompiled, ParticleDefinitionSchema, &read.mDefinition));
}

TEST_F(CompiledDefinitionTest, ACacheInTheArchiveIsReadAndCurrentWithOrWithoutASource)
{
    Compile();
    const std::vector<uint8_t> cache = ReadAll(CachePath(kCompiled));
    // Leaves the archive as the only place where the cache can be found.
    std::filesystem::remove(CachePath(kCompiled));
    const std::string pak = TestSupport::ScramblePak(
        TestSupport::BuildPlainPak({{kCompiled, std::string(cache.begin(), cache.end()), 0}}));
    ASSERT_TRUE(mFolders.Pak().Get().MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"));
    // A source on disk written after the archive does not make its cache stale.
    std::filesystem::last_write_time(mFolders.DataPath(kSource),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    // The order matters: the second pass removes the source and nothing puts it back.
    for (bool withSource : {true, false})
    {
        SCOPED_TRACE(withSource);
        if (!withSource)
            std::filesystem::remove(mFolders.DataPath(kSource));
        TestSupport::LogCapture log;
        Particle read;
        ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &read.mDefinition));
        // Neither a compile line nor a complaint about the source: the archived cache was taken
        // both times.
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(read.mDefinition.mEmitterDefs.mCount, 2);
    }
}

TEST_F(CompiledDefinitionTest, ACacheInTheResourceFolderIsReadButNeverFromTheWorkingFolder)
{
    Compile();
    const std::vector<uint8_t> cache = ReadAll(CachePath(kCompiled));
    std::filesystem::remove(CachePath(kCompiled));
    // Copied after SetUp wrote the source, so the copy is not the older of the two.
    ASSERT_TRUE(mFolders.WriteData(kCompiled, std::string(cache.begin(), cache.end())));
    Particle read;
    EXPECT_TRUE(ReadCompiledDefinition(kCompiled, ParticleDefinitionSchema, &read.mDefinition));

    // With this copy gone, the only one left will be the one below the working folder.
    std::filesystem::remove(mFolders.DataPath(kCompiled));
    const auto previous = std::filesystem::current_path();
    // The relative name now leads to compiled/particles below the user folder, which is not the
    // cache64 folder there, so only a reader that opened the bare name would find it.
    std::filesystem::current_path(mFolders.UserPath(""));
    std::filesystem::create_directories("compiled/particles");
    WriteAll(kCompiled, cache);
    Particle none;
    EXPECT_FALSE(ReadCompiledDefinition(kCompiled, ParticleDefinitionSchema, &none.mDefinition));
    // The working folder belongs to the whole process. The check above is an EXPECT, so this line
    // is reached even if it fails, and the temporary folder is no longer in use when it is
    // removed.
    std::filesystem::current_path(previous);
}

TEST_F(CompiledDefinitionTest, AnUnwritableCacheLogsOneLineAndKeepsTheDefinition)
{
    // A file where the cache folder should be: no permission trick, so it holds for root as well.
    WriteAll(mFolders.UserPath("cache64"), {1, 2, 3});
    TestSupport::LogCapture log;
    Particle loaded;
    // Failing to write the cache must not fail the load, as the definition has already been read
    // from the source.
    ASSERT_TRUE(LoadDefinition(kSource, ParticleDefinitionSchema, &loaded.mDefinition));
    EXPECT_EQ(loaded.mDefinition.mEmitterDefs.mCount, 2);
    const std::vector<std::string> lines = log.Texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Can't write compiled file " + kCompiled + ": ")) << lines[0];
    // The compile line comes after the attempt to write.
    EXPECT_EQ(lines[1], "compile 0 ms:'" + kCompiled + "'");
}

TEST_F(CompiledDefinitionTest, AMissingOrBrokenSourceEndsTheProgramWithMissingResource)
{
    struct Case
    {
        const char* mName;
        const char* mSource;
        // Empty if the test only asks that the first line names the source, without fixing its
        // words.
        const char* mFirstLine;
    };
    ASSERT_TRUE(mFolders.WriteData("particles/Broken.xml", "<Emitter><Bogus>1</Bogus></Emitter>"));
    // The text ends inside an open element, so this is a fault of the XML itself, while Broken.xml
    // is well formed with an element the schema doesn't know.
    ASSERT_TRUE(mFolders.WriteData("particles/Cut.xml", "<Emitter><Name>Cut</Name><SpawnRate>1"));
    const Case cases[] = {
        {"missing", "particles/Nowhere.xml", "XML file not found: particles/Nowhere.xml"},
        {"broken", "particles/Broken.xml",
         "particles/Broken.xml(1): XML Definition Error: Ignoring unknown element 'Bogus'"},
        {"cut", "particles/Cut.xml", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        TestSupport::LogCapture log;
        Particle loaded;
        try
        {
            LoadDefinition(test.mSource, ParticleDefinitionSchema, &loaded.mDefinition);
            // Reached only if LoadDefinition returns; it is expected to leave by throwing
            // ErrorBoxError.
            ADD_FAILURE() << "no error box";
        }
        catch (const ErrorBoxError& error)
        {
            EXPECT_EQ(error.Title(), "Error");
            // The player can mend the source; the cache is the program's own business.
            EXPECT_EQ(error.Message(), "missing resource " + std::string(test.mSource));
        }
        ASSERT_FALSE(log.Texts().empty());
        if (*test.mFirstLine != '\0')
        {
            EXPECT_EQ(log.Texts().front(), test.mFirstLine);
        }
        else
        {
            EXPECT_NE(log.Texts().front().find(test.mSource), std::string::npos) << log.Texts().front();
        }
        // The compile line is logged for a failed attempt too, before the error is thrown.
        EXPECT_TRUE(log.Texts().back().starts_with("compile "));
        // A cache left behind by a failed compile could be taken as current by the next load and
        // hide the broken source.
        EXPECT_FALSE(std::filesystem::exists(CachePath(CompiledDefinitionPath(test.mSource))));
    }
}
