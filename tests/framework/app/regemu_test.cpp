/*
 * Checks a file-backed store of keys and values through its load, save, read and write calls,
 * often comparing whole files byte for byte. Small builder functions assemble files in the store's
 * format: a header with the key count, then for each key its name, its value count and its values,
 * with 32-bit little-endian counts and lengths. Dump turns a loaded store into text that can be
 * compared. Most tests load a path first, which gives the store its file name even if no file
 * exists; writing a value then saves the whole file at once.
 */
#include "framework/app/regemu.h"

#include "framework/app/app_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "tests/support/byte_builder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_failure.h"

using namespace TestSupport;
using Tavo::MakeRegistryPath;
using Tavo::RegistryReadValue;
using Tavo::RegistryWriteValue;

namespace
{
// A file that can't be opened gives an empty vector, because the stream iterator then equals the
// end at once; a missing file therefore fails a comparison with expected bytes.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings a write error into the result; left to the destructor, it would go
    // unnoticed.
    return static_cast<bool>(out.flush());
}

ByteBuilder& Name(ByteBuilder& b, const std::string& name)
{
    // The stored length includes the closing zero byte: "K" becomes the length 2, then 'K', then
    // 0. An empty name would thus have the length 1.
    return b.U32Le(static_cast<uint32_t>(name.size() + 1)).Str(name).U8(0);
}

ByteBuilder& Value(ByteBuilder& b, const std::string& name, int32_t type, const std::vector<uint8_t>& data)
{
    // A value record is the name, the type, the data length and the data. Unlike a name, the data
    // gets no closing zero, so its length is the exact number of bytes.
    Name(b, name).U32Le(static_cast<uint32_t>(type)).U32Le(static_cast<uint32_t>(data.size()));
    return b.Raw(data);
}

ByteBuilder Header(int32_t keys)
{
    ByteBuilder b;
    b.Str("REGEMU").U16Le(1).U32Le(static_cast<uint32_t>(keys));
    return b;
}

// The store as one line per value: key|name|type|bytes in hex.
std::string Dump(const RegEmu& store, bool showEmptyKeys = true)
{
    // A key without values would leave no trace in the text, so it gets a line of its own unless
    // showEmptyKeys is false.
    std::string out;
    for (const auto& [key, values] : store.GetKeys())
    {
        if (values.empty() && showEmptyKeys)
            out += key + "|(no values)\n";
        for (const auto& [name, value] : values)
        {
            out += key + "|" + name + "|" + std::to_string(value.type) + "|";
            // High half first, then low half: 0x42 prints as "42".
            for (uint8_t byte : value.data)
                out += "0123456789ABCDEF"[byte >> 4], out += "0123456789ABCDEF"[byte & 15];
            out += "\n";
        }
    }
    return out;
}

// Two keys in file order, values of types 1, 4 and 7; the end offset of every record is kept so
// that tests can cut the file anywhere.
struct Fixture
{
    std::vector<uint8_t> bytes;
    // Dump lines of the values whose records end at or before each offset.
    std::vector<std::pair<size_t, std::string>> valueEnds;
};

Fixture BuildFixture()
{
    // The header takes 12 bytes, and the first key with its value count 22 more, so the first
    // value starts at offset 34. It needs 12 bytes for its name, 8 for type and length and 3 for
    // data, and ends at 57.
    Fixture f;
    ByteBuilder b = Header(2);
    Name(b, "SOFTWARE\\Game").U32Le(2);
    Value(b, "CurUser", 1, {'B', 'o', 'b'});
    // The offset is taken right after the record is appended, so a file cut to exactly this size
    // still holds the whole value.
    f.valueEnds.push_back({b.Size(), "SOFTWARE\\Game|CurUser|1|426F62\n"});
    Value(b, "MusicVolume", 4, {85, 0, 0, 0});
    f.valueEnds.push_back({b.Size(), "SOFTWARE\\Game|MusicVolume|4|55000000\n"});
    Name(b, "SOFTWARE\\Game\\Audio").U32Le(1);
    // A value without data is valid and must be kept; its dump line ends right after the last
    // separator.
    Value(b, "Odd", 7, {});
    f.valueEnds.push_back({b.Size(), "SOFTWARE\\Game\\Audio|Odd|7|\n"});
    f.bytes = b.Bytes();
    return f;
}

class RegEmuTest : public testing::Test
{
protected:
    std::string Path() const { return mFolder.Join("registry.regemu"); }

    TempFolder mFolder;
    RegEmu mStore;
};
} // namespace

TEST_F(RegEmuTest, FirstRunLogsTheMissingFileAndWritesOneValue)
{
    LogCapture log;
    mStore.Load(Path());
    EXPECT_TRUE(log.Contains("RegEmu: Can't read '" + Path() + "': File does not exist"));
    // Loading alone must not create the file; it first appears with the write below.
    EXPECT_FALSE(std::filesystem::exists(Path()));

    const uint8_t one[4] = {1, 0, 0, 0};
    // The key "Game" is stored as SOFTWARE\Game, as the expected bytes show.
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    ByteBuilder expected = Header(1);
    Name(expected, "SOFTWARE\\Game").U32Le(1);
    Value(expected, "InProgress", 4, {1, 0, 0, 0});
    EXPECT_EQ(FileBytes(Path()), expected.Bytes());
}

TEST_F(RegEmuTest, SaveRemovesTemporaryFilesThatAKilledSaveLeft)
{
    // The unnamed stream closes at the end of this statement, so no later flush can overwrite the
    // file time set next.
    std::ofstream(Path() + ".tmpA1b2C3") << "half a file";
    // Old enough that no write still working on it can be alive.
    std::filesystem::last_write_time(Path() + ".tmpA1b2C3",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    mStore.Load(Path());
    const uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmpA1b2C3"));
    EXPECT_TRUE(std::filesystem::exists(Path()));
}

TEST_F(RegEmuTest, LoadsBytesWithoutAFile)
{
    Fixture f = BuildFixture();
    // The second argument is just a label. It must not become the file name, or a later save would
    // write to a file called "memory".
    EXPECT_TRUE(mStore.LoadBytes(f.bytes, "memory"));
    EXPECT_EQ(mStore.ToBytes(), f.bytes);
    EXPECT_TRUE(mStore.GetFileName().empty());
}

TEST_F(RegEmuTest, LoadsAndSavesTheFileByteForByte)
{
    Fixture f = BuildFixture();
    ASSERT_TRUE(WriteBytes(Path(), f.bytes));
    LogCapture log;
    mStore.Load(Path());
    EXPECT_TRUE(log.Contains("RegEmu: Loaded from '" + Path() + "': 2 total key(s)"));
    std::string all;
    for (const auto& [end, line] : f.valueEnds)
        all += line;
    EXPECT_EQ(Dump(mStore), all);

    // With the old file gone, the comparison below can't pass on bytes that were there before the
    // save.
    std::filesystem::remove(Path());
    ASSERT_TRUE(mStore.Save());
    EXPECT_EQ(FileBytes(Path()), f.bytes);
}

TEST_F(RegEmuTest, FileCutAnywhereKeepsTheCompleteValues)
{
    Fixture f = BuildFixture();
    // The loop stops one byte short of the full size, so each file is incomplete and none may be
    // reported as loaded.
    for (size_t cut = 0; cut < f.bytes.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(WriteBytes(Path(), std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + static_cast<long>(cut))));
        LogCapture log;
        mStore.Load(Path());
        EXPECT_FALSE(log.Contains("Loaded from"));
        // The first 6 bytes are the text REGEMU. A cut inside them gives a wrong header; a cut
        // from 6 to 11 leaves the counts incomplete but must not be reported as a wrong header.
        EXPECT_EQ(log.Contains("Invalid header"), cut < 6);
        std::string expected;
        // A value counts as soon as its record is whole: with a cut at 56 the first one is
        // missing, at 57 it is there.
        for (const auto& [end, line] : f.valueEnds)
            if (end <= cut)
                expected += line;
        // Keys whose value records were all cut away stay, empty.
        EXPECT_EQ(Dump(mStore, false), expected);
    }
}

TEST_F(RegEmuTest, DamagedLengthsStopLoadingWithoutLargeReads)
{
    struct Case
    {
        const char* label;
        std::vector<uint8_t> bytes;
        std::string dump;
    };
    // The header promises two keys. The first is sound, with the one value a holding 'x' (hex 78),
    // and fill appends the damaged second one, so each case also shows that what came before the
    // damage survives.
    auto build = [](auto&& fill) {
        ByteBuilder b = Header(2);
        Name(b, "K").U32Le(1);
        Value(b, "a", 1, {'x'});
        fill(b);
        return b.Bytes();
    };
    const std::string kept = "K|a|1|78\n";
    // A key is kept once its name and value count are read, hence the empty K2 lines; damage in
    // the key length itself leaves no key. A key length of 0 is damage too, as the closing zero
    // alone needs 1. In the last case a second header follows the first, so its letters REGE are
    // read as the key length 0x45474552, far beyond the file's end, and nothing is kept.
    const Case cases[] = {
        {"huge key length", build([](ByteBuilder& b) { b.U32Le(0x7FFFFFFF).Str("K2"); }), kept},
        {"negative key length", build([](ByteBuilder& b) { b.U32Le(0xFFFFFFFF).Str("K2"); }), kept},
        {"zero key length", build([](ByteBuilder& b) { b.U32Le(0).U32Le(0); }), kept},
        {"huge value count", build([](ByteBuilder& b) { Name(b, "K2").U32Le(0x7FFFFFFF); }), kept + "K2|(no values)\n"},
        {"negative value count", build([](ByteBuilder& b) { Name(b, "K2").U32Le(0x80000000); }), kept + "K2|(no values)\n"},
        {"huge name length", build([](ByteBuilder& b) { Name(b, "K2").U32Le(1).U32Le(0x7FFFFFF0).Str("n"); }),
         kept + "K2|(no values)\n"},
        {"huge data length",
         build([](ByteBuilder& b) { Name(b, "K2").U32Le(1); Name(b, "v").U32Le(1).U32Le(0x7FFFFFFF).Str("abc"); }),
         kept + "K2|(no values)\n"},
        {"negative data length",
         build([](ByteBuilder& b) { Name(b, "K2").U32Le(1); Name(b, "v").U32Le(1).U32Le(0xFFFFFFFE).Str("abc"); }),
         kept + "K2|(no values)\n"},
        {"huge key count with one key", Header(0x7FFFFFFF).Raw(build([](ByteBuilder&) {})).Bytes(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteBytes(Path(), c.bytes));
        LogCapture log;
        // The same store is loaded again for each case. The last one expects an empty dump, so a
        // load must drop what the load before it left.
        mStore.Load(Path());
        EXPECT_FALSE(log.Contains("Loaded from"));
        EXPECT_TRUE(log.Contains("is damaged"));
        EXPECT_EQ(Dump(mStore), c.dump);
    }
}

TEST_F(RegEmuTest, RepeatedKeysKeepTheLastRecordAndRepeatedValuesTheLastData)
{
    ByteBuilder b = Header(3);
    // The later record of K replaces this one as a whole and is not merged with it, so the value
    // "first" disappears. Inside the later record "both" appears twice, and the second data, '3'
    // (hex 33), wins.
    Name(b, "K").U32Le(2);
    Value(b, "first", 1, {'1'});
    Value(b, "both", 1, {'1'});
    Name(b, "Other").U32Le(0);
    Name(b, "K").U32Le(2);
    Value(b, "both", 1, {'2'});
    Value(b, "both", 1, {'3'});
    ASSERT_TRUE(WriteBytes(Path(), b.Bytes()));
    mStore.Load(Path());
    EXPECT_EQ(Dump(mStore), "K|both|1|33\nOther|(no values)\n");
}

TEST_F(RegEmuTest, NumbersMustHoldFourBytes)
{
    ByteBuilder b = Header(1);
    // Type 4 accepts exactly 4 bytes, so the records with 2 and 5 bytes are dropped. This is no
    // damage that ends loading: their bytes are skipped and "ok" behind them is still read.
    Name(b, "K").U32Le(3);
    Value(b, "short", 4, {1, 2});
    Value(b, "long", 4, {1, 2, 3, 4, 5});
    Value(b, "ok", 4, {1, 2, 3, 4});
    ASSERT_TRUE(WriteBytes(Path(), b.Bytes()));
    mStore.Load(Path());
    EXPECT_EQ(Dump(mStore), "K|ok|4|01020304\n");
}

TEST_F(RegEmuTest, ReadCopiesOnlyIntoAnAreaLargeEnough)
{
    mStore.Load(Path());
    const uint8_t text[5] = {'h', 'e', 'l', 'l', 'o'};
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "Name", kRegEmuTypeText, text, 5));

    struct Case
    {
        int32_t capacity;
        bool ok;
    };
    // The value has 5 bytes, so 4 is one too few and 5 fits exactly. Zero and negative capacities
    // must be refused like any other that is too small.
    for (Case c : {Case{4, false}, Case{5, true}, Case{1024, true}, Case{0, false}, Case{-1, false}})
    {
        SCOPED_TRACE(c.capacity);
        uint8_t area[1024];
        std::memset(area, '#', sizeof area);
        // The -7 marks show that a refused read leaves type and length alone and doesn't report
        // the size needed.
        int32_t type = -7;
        int32_t length = -7;
        EXPECT_EQ(RegistryReadValue(mStore, "Game", "Name", type, area, c.capacity, length), c.ok);
        EXPECT_EQ(type, c.ok ? kRegEmuTypeText : -7);
        EXPECT_EQ(length, c.ok ? 5 : -7);
        // Six characters are compared although the value has five: the sixth must still be '#', so
        // a read neither writes past the data nor adds a closing zero.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 6), c.ok ? "hello#" : "######");
    }
}

TEST_F(RegEmuTest, MissingKeyAndValueAreLogged)
{
    mStore.Load(Path());
    const uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "Here", kRegEmuTypeNumber, one, 4));
    int32_t type = 0;
    int32_t length = 0;
    uint8_t area[4];
    LogCapture log;
    // The key is looked up before the value, and each failure has its own message: the first names
    // the full key path, the second just the value name.
    EXPECT_FALSE(RegistryReadValue(mStore, "Other", "Here", type, area, 4, length));
    EXPECT_TRUE(log.Contains("RegEmu: Key 'SOFTWARE\\Other' does not exist"));
    EXPECT_FALSE(RegistryReadValue(mStore, "Game", "Gone", type, area, 4, length));
    EXPECT_TRUE(log.Contains("RegEmu: Value 'Gone' does not exist"));
}

TEST_F(RegEmuTest, EmptyRegistryKeyTouchesNothing)
{
    mStore.Load(Path());
    const uint8_t one[4] = {1, 0, 0, 0};
    // An empty key is refused outright and not taken as SOFTWARE itself, so neither the store nor
    // the disk changes.
    EXPECT_FALSE(RegistryWriteValue(mStore, "", "InProgress", kRegEmuTypeNumber, one, 4));
    int32_t type = 0;
    int32_t length = 0;
    uint8_t area[4];
    EXPECT_FALSE(RegistryReadValue(mStore, "", "InProgress", type, area, 4, length));
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(mStore.GetKeys().empty());
}

TEST_F(RegEmuTest, FailedWriteReturnsFalseAndKeepsTheValue)
{
    // A plain file stands where the parent folder would have to be, so no file can be created
    // below it.
    std::ofstream(mFolder.Join("blocker")) << "a file where a folder should be";
    mStore.Load(mFolder.Join("blocker/registry.regemu"));
    const uint8_t one[4] = {1, 0, 0, 0};
    // Started after Load, whose own message about the unreadable file would otherwise break the
    // count of one line.
    LogCapture log;
    EXPECT_FALSE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    // One line, naming the file and why; the atomic write routine adds none of its own.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("RegEmu: Couldn't save the settings: can't create a temporary file for '" +
                             mFolder.Join("blocker/registry.regemu") + "'"));
    // The new value stays in memory although saving failed, so it can still be read in this run.
    EXPECT_EQ(Dump(mStore), "SOFTWARE\\Game|InProgress|4|01000000\n");

    // A store that never loaded a path has no file name, so there is nowhere to save to.
    RegEmu unnamed;
    EXPECT_FALSE(unnamed.Save());
}

// Every change saves the whole file, so a folder that stays unwritable must not repeat its line on
// each save: a failure is logged with the step that failed once, and again only when the step or
// the error changes, or after a save that worked.
TEST_F(RegEmuTest, SaveFailuresNameTheStepAndAreLoggedOnceWhileTheyLast)
{
    const std::string blocker = mFolder.Join("saves");
    const std::string path = blocker + "/registry.regemu";
    enum class Folder
    {
        kUnwritable, // a file stands where the folder should be: no temporary file can be made
        kFull,       // the temporary file is made, and writing into it fails
        kFine,
    };
    struct Step
    {
        Folder folder;
        bool saved;
        const char* line; // the one line logged, or null
    };
    // The steps below keep pointers into these strings, so the strings must outlive them.
    const std::string tempFailure = "RegEmu: Couldn't save the settings: can't create a temporary file for '" + path +
                                    "': Not a directory";
    const std::string writeFailure = "RegEmu: Couldn't save the settings: write failed for '" + path +
                                     "': File too large";
    const std::string savedAgain = "RegEmu: Saved '" + path + "' again";
    // The log speaks on steps 0, 3, 5 and 7: the first failure, a different failure, the recovery,
    // and a failure after a good save. Step 7 repeats the text of step 3, which shows that a good
    // save makes the store forget the earlier failure.
    const Step steps[] = {
        {Folder::kUnwritable, false, tempFailure.c_str()},
        {Folder::kUnwritable, false, nullptr},
        {Folder::kUnwritable, false, nullptr},
        {Folder::kFull, false, writeFailure.c_str()},
        {Folder::kFull, false, nullptr},
        {Folder::kFine, true, savedAgain.c_str()},
        {Folder::kFine, true, nullptr},
        {Folder::kFull, false, writeFailure.c_str()},
    };
    mStore.Load(path);
    uint8_t value[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        const bool unwritable = step.folder == Folder::kUnwritable;
        // Nothing is touched unless the kind of folder has to change, so the file saved in step 6
        // is still there when step 7 fails. After the blocking file is removed no folder is made
        // here; the save has to create it.
        if (unwritable != std::filesystem::is_regular_file(blocker))
        {
            std::filesystem::remove_all(blocker);
            if (unwritable)
                std::ofstream(blocker) << "a file where a folder should be";
        }
        std::optional<ScopedFailingWrites> full;
        if (step.folder == Folder::kFull)
            full.emplace();
        // Each step writes its own number, so the file's contents tell which save was the last to
        // succeed.
        value[0] = static_cast<uint8_t>(i);
        LogCapture log;
        EXPECT_EQ(RegistryWriteValue(mStore, "Game", "Step", kRegEmuTypeNumber, value, 4), step.saved);
        // Ends the simulated write failure before the checks, so it covers just the one save.
        full.reset();
        const std::vector<std::string> lines = log.Texts();
        if (step.line == nullptr)
        {
            // The message is evaluated only if the check fails, and then there is at least one
            // line, so front() is valid.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], step.line);
    }
    // The failed saves left no temporary files, and the last good one is whole.
    RegEmu reread;
    reread.Load(path);
    // Step 6 was the last good save. Step 7 set the value to 7 in memory, but its failed write
    // must leave the file at 6.
    EXPECT_EQ(Dump(reread), "SOFTWARE\\Game|Step|4|06000000\n");
    // Exactly one entry in the folder means the registry file and no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocker), std::filesystem::directory_iterator()), 1);
}

TEST_F(RegEmuTest, UnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    const std::vector<uint8_t> garbage = {'N', 'O', 'T', 'R', 'E', 'G', 1, 2, 3};
    ASSERT_TRUE(WriteBytes(Path(), garbage));
    LogCapture log;
    mStore.Load(Path());
    EXPECT_TRUE(log.Contains("RegEmu: Can't read '" + Path() + "': Invalid header"));
    const uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    // The bytes that couldn't be read must survive unchanged under the new name, so the user's old
    // file is not lost to the save.
    EXPECT_EQ(FileBytes(Path() + ".bad"), garbage);
    ByteBuilder expected = Header(1);
    Name(expected, "SOFTWARE\\Game").U32Le(1);
    Value(expected, "InProgress", 4, {1, 0, 0, 0});
    EXPECT_EQ(FileBytes(Path()), expected.Bytes());
}

TEST_F(RegEmuTest, EachDamagedFileIsKeptUnderANameOfItsOwn)
{
    const std::vector<uint8_t> first = {'N', 'O', 'T', 'R', 'E', 'G', 1};
    const std::vector<uint8_t> second = {'N', 'O', 'T', 'R', 'E', 'G', 2};
    const uint8_t one[4] = {1, 0, 0, 0};
    // Each round puts a damaged file over the good one that the round before saved, then loads and
    // saves again. The second copy must take the next free name, .bad2, and not overwrite the
    // first.
    for (const std::vector<uint8_t>& damaged : {first, second})
    {
        ASSERT_TRUE(WriteBytes(Path(), damaged));
        mStore.Load(Path());
        ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    }
    EXPECT_EQ(FileBytes(Path() + ".bad"), first);
    EXPECT_EQ(FileBytes(Path() + ".bad2"), second);
}

TEST_F(RegEmuTest, FileThatWillNotOpenIsKeptAsideBeforeItIsReplaced)
{
    // A socket cannot be opened as a file, even by a privileged user.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A socket address holds only a short path. The strict comparison leaves room for the closing
    // zero, which the zeroed structure supplies after the copy.
    ASSERT_LT(Path().size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, Path().c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket's entry at the path, and it stays there after the descriptor is
    // closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    mStore.Load(Path());
    const uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_TRUE(RegistryWriteValue(mStore, "Game", "InProgress", kRegEmuTypeNumber, one, 4));
    // The entry is still a socket under its new name, so it was moved as it is; copying its
    // contents would need the open that can't work.
    EXPECT_TRUE(std::filesystem::is_socket(Path() + ".bad"));
    EXPECT_EQ(Dump(mStore), "SOFTWARE\\Game|InProgress|4|01000000\n");
}

TEST(RegEmuPath, BuildsKeyPathAndValueName)
{
    struct Case
    {
        const char* key;
        const char* name;
        const char* keyPath;
        const char* valueName;
    };
    // The key is cleaned up: slashes become backslashes, empty and "." parts are dropped, and ".."
    // removes the part before it, so A\..\B gives B. The name is just split at its last backslash,
    // and the front goes to the key path unchanged, so a\..\b stays as written and \Lead leaves a
    // path that ends in a backslash.
    const Case cases[] = {
        {"Game", "MusicVolume", "SOFTWARE\\Game", "MusicVolume"},
        {"Studio/Game", "V", "SOFTWARE\\Studio\\Game", "V"},
        {"A\\..\\B", "V", "SOFTWARE\\B", "V"},
        {"A\\\\.\\B//C", "V", "SOFTWARE\\A\\B\\C", "V"},
        {"Game", "Audio\\Level", "SOFTWARE\\Game\\Audio", "Level"},
        {"Game", "a\\..\\b\\Level", "SOFTWARE\\Game\\a\\..\\b", "Level"},
        {"Game", "\\Lead", "SOFTWARE\\Game\\", "Lead"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " | " + c.name);
        std::string keyPath;
        std::string valueName;
        MakeRegistryPath(c.key, c.name, keyPath, valueName);
        EXPECT_EQ(keyPath, c.keyPath);
        EXPECT_EQ(valueName, c.valueName);
    }
}
