/*
 * Builds archives byte by byte, mounts them and compares what they then serve with the expected
 * content. Well-formed and damaged shapes sit in the table from MountCases, and the test that
 * walks it gives each one its own folder and PakInterface, so no case can answer for another.
 * ReadEntry yields an entry's bytes or "<missing>", which lets one comparison cover both outcomes.
 * The other tests pin the writer's byte layout, refused files and a second mount on the same
 * PakInterface.
 */
#include "framework/files/pak_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{
// The size is the position after seeking to the end, and one-byte elements make FRead's result a
// byte count. Cutting the string to that count makes a short read show as a shorter string instead
// of as trailing NULs.
std::string ReadEntry(PakInterface& pak, const std::string& name)
{
    PakFileHandle* handle = pak.FOpen(name.c_str(), "rb");
    if (handle == nullptr)
        return "<missing>";
    pak.FSeek(handle, 0, SEEK_END);
    int32_t size = pak.FTell(handle);
    pak.FSeek(handle, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    int32_t got = pak.FRead(bytes.data(), 1, size, handle);
    pak.FClose(handle);
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

std::string Good(const std::vector<PakFile>& files)
{
    return BuildPlainPak(files);
}

struct MountCase
{
    const char* label;
    std::string plain;
    bool mounts;
    // Key to expected content; "<missing>" when the key must not be in the directory.
    std::map<std::string, std::string> expected;
    const char* logged = nullptr;
};

std::vector<MountCase> MountCases()
{
    const std::string head = PakHeaderBytes();
    const std::string end = PakEndFlagBytes();
    // A record is 2 bytes, the name, 4 bytes of size and 8 of time, so a.txt takes 2 + 5 + 4 + 8 =
    // 19. The case that cuts this string keeps 4 bytes more: the second record's flags, its name
    // length and "bb", 2 of the name's 6 bytes.
    const std::string twoRecords = head + PakRecordBytes("a.txt", 3) + PakRecordBytes("bb.txt", 2);
    // Content follows the directory in record order, so an entry starts at the sum of the sizes
    // before it. With sizes 3 and 3 over the 5 bytes "abcab", the first takes bytes 0 to 2 and the
    // second would need 3 to 5, so only the second is dropped. Two sizes of 0x7FFFFFFF add up to
    // more than a signed 32-bit number can hold. A negative size, by contrast, refuses the whole
    // archive.
    std::vector<MountCase> cases = {
        {"good archive", Good({{"data/one.txt", "first"}, {"two.bin", "xy"}}), true,
         {{"DATA/ONE.TXT", "first"}, {"TWO.BIN", "xy"}}},
        {"wrong magic", PakHeaderBytes(0xBAC04AC1) + end + "x", false, {}, "not an archive"},
        {"version 1", PakHeaderBytes(kPakMagic, 1) + end, false, {}, "not an archive"},
        {"short header", head.substr(0, 6), false, {}, "too short"},
        {"empty file", "", false, {}, "too short"},
        {"files of 0, 3 and 7 bytes", Good({{"zero", ""}, {"three", "abc"}, {"seven", "1234567"}}), true,
         {{"ZERO", ""}, {"THREE", "abc"}, {"SEVEN", "1234567"}}},
        {"empty directory", head + end, true, {{"ANY", "<missing>"}}},
        {"no end flag keeps the records read", head + PakRecordBytes("empty", 0), true, {{"EMPTY", ""}}},
        {"record cut in its name", twoRecords.substr(0, head.size() + 2 + 5 + 4 + 8 + 4) , true,
         {{"A.TXT", "<missing>"}}, "ends inside a directory record"},
        // The data area begins after the last flags byte read, which a cut directory leaves at the
        // end of the archive: a whole record before the cut must not be served the directory's bytes.
        {"entry before a record cut in its name runs past the end",
         head + PakRecordBytes("a.txt", 3) + PakRecordBytes("abcdefghij", 0).substr(0, 2 + 6), true,
         {{"A.TXT", "<missing>"}}, "ends inside a directory record"},
        {"empty entry before a cut record stays", head + PakRecordBytes("e", 0) + PakRecordBytes("abcdefghij", 0).substr(0, 5),
         true, {{"E", ""}}, "ends inside a directory record"},
        {"record cut after the flags byte", head + PakRecordBytes("a", 0) + std::string(1, '\0'), true,
         {{"A", ""}}, "ends inside a directory record"},
        {"record cut in its size", head + PakRecordBytes("a", 0) + PakRecordBytes("b", 0).substr(0, 5), true,
         {{"A", ""}, {"B", "<missing>"}}, "ends inside a directory record"},
        {"record cut in its time", head + PakRecordBytes("a", 0) + PakRecordBytes("b", 0).substr(0, 10), true,
         {{"A", ""}, {"B", "<missing>"}}, "ends inside a directory record"},
        {"NUL inside a name ends the key", Good({{std::string("nul\0tail", 8), "v"}}), true,
         {{"NUL", "v"}}},
        {"duplicate names keep the later record", Good({{"dup", "one"}, {"other", "2"}, {"DUP", "three"}}), true,
         {{"DUP", "three"}, {"OTHER", "2"}}},
        {"size -1 fails the mount", head + PakRecordBytes("a", -1) + end, false, {}, "negative size"},
        {"size past the end drops that entry", head + PakRecordBytes("ok", 2) + PakRecordBytes("big", 100) + end + "ok",
         true, {{"OK", "ok"}, {"BIG", "<missing>"}}, "past the end"},
        {"sizes whose sum passes the end", head + PakRecordBytes("a", 3) + PakRecordBytes("b", 3) + end + "abcab",
         true, {{"A", "abc"}, {"B", "<missing>"}}, "past the end"},
        {"largest size does not wrap", head + PakRecordBytes("a", 0x7FFFFFFF) + PakRecordBytes("b", 0x7FFFFFFF) + end,
         true, {{"A", "<missing>"}, {"B", "<missing>"}}, "past the end"},
        {"names with .., ./, mixed case and backslash",
         Good({{"x/../Up.txt", "1"}, {"./Dot.TXT", "2"}, {"MiXeD/CaSe.png", "3"}, {"dir\\Back.slash", "4"}}), true,
         {{"UP.TXT", "1"}, {"DOT.TXT", "2"}, {"MIXED/CASE.PNG", "3"}, {"DIR/BACK.SLASH", "4"}}},
    };
    return cases;
}
} // namespace

TEST(PakArchive, TheWriterLaysOutHeaderAndRecordsLeastSignificantByteFirst)
{
    const std::string header = PakHeaderBytes();
    EXPECT_EQ(header, std::string("\xC0\x4A\xC0\xBA\x00\x00\x00\x00", 8));
    const std::string record = PakRecordBytes("ab", -2, 0x0102030405060708ull);
    // The length is passed because a plain C string would end at the first NUL. "ab" stands in its
    // own literal since both letters are hex digits and would be drawn into the escape before
    // them.
    EXPECT_EQ(record, std::string("\x00\x02" "ab" "\xFE\xFF\xFF\xFF" "\x08\x07\x06\x05\x04\x03\x02\x01", 16));
}

TEST(PakArchive, MountsAndServesEntriesForEachArchiveShape)
{
    for (const MountCase& c : MountCases())
    {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        // FOpen falls back to the disk under the resource folder. Pointing that at a folder
        // holding just the archive keeps a stray file from standing in for an entry that must be
        // missing.
        ScopedResourceFolder resources(folder.Path());
        std::string path = folder.Join("main.pak");
        ASSERT_TRUE(WritePlainPakBytes(path, c.plain));

        LogCapture log;
        PakInterface pak;
        EXPECT_EQ(pak.MountPakFile(path), c.mounts);
        for (const auto& [key, content] : c.expected)
        {
            SCOPED_TRACE(key);
            EXPECT_EQ(ReadEntry(pak, key), content);
            EXPECT_EQ(pak.FindRecord(key) != nullptr, content != "<missing>");
        }
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST(PakArchive, LargeJunkFileIsRefusedAfterItsHeader)
{
    TempFolder folder;
    const std::string path = folder.Join("main.pak");
    {
        // Sparse: the file takes no room on the disk, but reading it whole would take a gigabyte.
        std::ofstream out(path, std::ios::binary);
        out << "junk, not an archive";
    }
    // The block above has closed the stream, so the text is written before the file grows. Its 20
    // bytes exceed the 8-byte header, so the refusal is about the content and not about a short
    // file.
    std::filesystem::resize_file(path, 1ull << 30);
    LogCapture log;
    PakInterface pak;
    EXPECT_FALSE(pak.MountPakFile(path));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'" + path + "' is not an archive"));
}

TEST(PakArchive, MissingFileFailsTheMount)
{
    TempFolder folder;
    PakInterface pak;
    EXPECT_FALSE(pak.MountPakFile(folder.Join("absent.pak")));
}

TEST(PakArchive, ArchiveOwnPathIsNoEntry)
{
    TempFolder folder;
    // With this folder set, the archive's full path would shorten to the key MAIN.PAK, the one
    // looked up below.
    ScopedResourceFolder resources(folder.Path());
    ASSERT_TRUE(WritePak(folder.Join("main.pak"), {{"a", "1"}}));
    PakInterface pak;
    ASSERT_TRUE(pak.MountPakFile(folder.Join("main.pak")));
    EXPECT_EQ(pak.FindRecord("MAIN.PAK"), nullptr);
}

TEST(PakArchive, LaterArchiveReplacesEntriesAndKeepsOpenHandlesValid)
{
    TempFolder folder;
    ASSERT_TRUE(WritePak(folder.Join("one.pak"), {{"shared.txt", "old"}, {"only1", "1"}}));
    ASSERT_TRUE(WritePak(folder.Join("two.pak"), {{"shared.txt", "new"}}));
    PakInterface pak;
    ASSERT_TRUE(pak.MountPakFile(folder.Join("one.pak")));
    // Opened between the two mounts and read after the second, so the handle has to outlive the
    // change to the directory.
    PakFileHandle* open = pak.FOpen("only1", "rb");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(pak.MountPakFile(folder.Join("two.pak")));
    EXPECT_EQ(ReadEntry(pak, "shared.txt"), "new");
    EXPECT_EQ(pak.FGetC(open), '1');
    pak.FClose(open);
}
