/*
 * Covers demo files from their names to their bytes: which names count as generated, how a free
 * name is found, how files are listed and picked, and how a recording is written, pruned, read
 * back or refused. Tests about names fill a temporary folder with one-byte files, since the
 * contents play no part there. Tests about contents start mostly from one sample recording, which
 * they write, encode or cut short. Error texts are compared whole, and the log is captured where
 * the number of lines matters.
 */
#include "framework/app/demo_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/util/file_read.h"
#include "tests/support/byte_builder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;
using Tavo::DemoFileNaming;
using Tavo::DemoRecording;

namespace
{
// std::tm counts years from 1900 and months from 0, so 2026 and 3 are stored as 126 and 2. The
// fields not set here stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// The assertion leaves only this function: a failed write marks the test as failed, but the caller
// goes on.
void Touch(const TempFolder& folder, const std::string& name)
{
    ASSERT_TRUE(ByteBuilder().Str("x").WriteToFile(folder.Join(name))) << name;
}

// A directory iterator promises no order, so the names are sorted before they are compared with a
// fixed list.
std::vector<std::string> SortedNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The values sit at awkward spots: a seed with its top bit set, a negative offset, a marker with
// an empty name and a negative value, and a stream of 5 + 32 = 37 bits that ends inside a byte.
DemoRecording SampleRecording()
{
    DemoRecording recording;
    recording.randomSeed = 0xDEADBEEF;
    recording.baseTime = 1772600767;
    recording.localTimeOffset = -3600;
    recording.versionTag = "1.2";
    recording.markers = {{"one", 1}, {"", -7}};
    recording.updateCount = 1234;
    recording.stream.WriteNumBits(0x15, 5);
    recording.stream.WriteLong(0x01020304);
    return recording;
}
} // namespace

TEST(DemoFiles, IsDemoFileName_AcceptsOnlyTheTwoGeneratedForms)
{
    struct Case
    {
        const char* name;
        bool expected;
    };
    // The accepted forms are the prefix, a dash, eight digits, a dash, six digits, optionally a
    // dash and a number, then ".dmo". Length alone is not enough: "2026030x" has eight characters
    // but is refused for its last one.
    const Case cases[] = {
        {"kerm-20260304-050607.dmo", true},
        {"kerm-20260304-050607-2.dmo", true},
        {"kerm-20260304-050607-123.dmo", true},
        {"kerm-20260304-050607-.dmo", false},  // a number must follow the dash
        {"kerm-20260304-050607-2a.dmo", false},
        {"kerm-20260304-050607x2.dmo", false},
        {"kerm-2026030-050607.dmo", false},
        {"kerm-2026030x-050607.dmo", false},
        {"kerm-20260304_050607.dmo", false},
        {"kerm-20260304-050607.dmx", false},
        {"tavo-20260304-050607.dmo", false},
        {"kerm.dmo", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavo::IsDemoFileName("kerm", c.name), c.expected);
    }
}

TEST(DemoFiles, MakeDemoFileName_NumbersRecordingsOfTheSameSecond)
{
    const std::tm time = LocalTime(2026, 3, 4, 5, 6, 7);
    TempFolder folder;
    EXPECT_EQ(Tavo::MakeDemoFileName(folder.Path(), "kerm", time), "kerm-20260304-050607.dmo");

    Touch(folder, "kerm-20260304-050607.dmo");
    Touch(folder, "kerm-20260304-050608.dmo"); // another second is no reason to number
    // The unnumbered file counts as the first of its second, so numbering starts at 2.
    EXPECT_EQ(Tavo::MakeDemoFileName(folder.Path(), "kerm", time), "kerm-20260304-050607-2.dmo");

    Touch(folder, "kerm-20260304-050607-2.dmo");
    Touch(folder, "kerm-20260304-050607-3.dmo");
    EXPECT_EQ(Tavo::MakeDemoFileName(folder.Path(), "kerm", time), "kerm-20260304-050607-4.dmo");

    // The next number is one past the highest in use, compared as a number. With 2, 3 and 10 taken
    // the result is 11, although 4 is free.
    Touch(folder, "kerm-20260304-050607-10.dmo");
    EXPECT_EQ(Tavo::MakeDemoFileName(folder.Path(), "kerm", time), "kerm-20260304-050607-11.dmo");
}

TEST(DemoFiles, ListDemoFiles_PutsTheNewestFirst)
{
    TempFolder folder;
    for (const char* name : {"kerm-20260304-050607.dmo", "kerm-20260304-050607-2.dmo", "kerm-20260304-050607-9.dmo",
                             "kerm-20260304-050607-10.dmo", "kerm-20260304-050606.dmo", "kerm-20270101-000000.dmo",
                             "kerm-old.dmo", "kerm-20260304-050607.txt", "other-20260304-050607.dmo"})
        Touch(folder, name);
    std::filesystem::create_directory(folder.Join("kerm-20990101-000000.dmo")); // not a regular file

    // Within one second the number decides, read as a number: 10 is newer than 9, which text order
    // would turn round. The unnumbered file is the oldest of its second.
    const std::vector<std::string> strict = {"kerm-20270101-000000.dmo",    "kerm-20260304-050607-10.dmo",
                                             "kerm-20260304-050607-9.dmo",  "kerm-20260304-050607-2.dmo",
                                             "kerm-20260304-050607.dmo",    "kerm-20260304-050606.dmo"};
    EXPECT_EQ(Tavo::ListDemoFiles(folder.Path(), "kerm", true), strict);

    // Dropping the strict check lets in a name without a date, but the other prefix, the other
    // extension and the directory stay out in both modes.
    std::vector<std::string> loose = strict;
    loose.insert(loose.begin(), "kerm-old.dmo"); // "o" is greater than every digit
    EXPECT_EQ(Tavo::ListDemoFiles(folder.Path(), "kerm", false), loose);
    EXPECT_TRUE(Tavo::ListDemoFiles(folder.Join("missing"), "kerm", false).empty());
}

TEST(DemoFiles, ChooseDemoToPlay_CountsFromTheNewestAndStopsAtTheOldest)
{
    TempFolder folder;
    // With nothing to choose from, the result is an empty name.
    EXPECT_EQ(Tavo::ChooseDemoToPlay(folder.Path(), "kerm", 0), "");
    Touch(folder, "kerm-20260304-050607.dmo");
    Touch(folder, "kerm-20260305-000000.dmo");
    Touch(folder, "kerm-20260306-000000.dmo");
    EXPECT_EQ(Tavo::ChooseDemoToPlay(folder.Path(), "kerm", 0), "kerm-20260306-000000.dmo");
    EXPECT_EQ(Tavo::ChooseDemoToPlay(folder.Path(), "kerm", 1), "kerm-20260305-000000.dmo");
    // Only indexes 0 to 2 exist here, so 9 falls back to the oldest file.
    EXPECT_EQ(Tavo::ChooseDemoToPlay(folder.Path(), "kerm", 9), "kerm-20260304-050607.dmo");
}

TEST(DemoFiles, WriteDemoRecording_KeepsTheNewestOnlyForGeneratedNamesWithAKeepCount)
{
    const std::vector<std::string> five = {"kerm-20260301-000000.dmo", "kerm-20260302-000000.dmo",
                                           "kerm-20260303-000000.dmo", "kerm-20260304-000000.dmo",
                                           "kerm-20260304-000000-2.dmo"};
    const std::string sixth = "kerm-20260305-000000.dmo";
    struct Case
    {
        const char* what;
        std::string fileName;
        bool given;
        int keepCount;
        // Names expected to remain, in text order. An empty list stands for the five old files
        // plus the new one.
        std::vector<std::string> left;
    };
    std::vector<std::string> all = five;
    all.push_back(sixth);
    // Text order, to match SortedNames. Since '-' sorts before '.', the file numbered 2 comes
    // ahead of the unnumbered one of the same second, the reverse of their age.
    std::sort(all.begin(), all.end());
    // The new file counts towards the limit: five old files and one new make six, so keeping 3
    // removes those of 1, 2 and 3 March. The other rows remove nothing, either because the name
    // was given, the count is the default one, or the new name is not a generated one.
    const Case cases[] = {
        {"keep 3 of five", sixth, false, 3,
         {"kerm-20260304-000000-2.dmo", "kerm-20260304-000000.dmo", "kerm-20260305-000000.dmo"}},
        {"named on the command line", sixth, true, 3, all},
        {"-record alone", sixth, false, DemoFileNaming{}.keepCount, all},
        {"a name of another form", "mine.dmo", false, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so files removed by one are there again for the next.
        TempFolder folder;
        for (const std::string& name : five)
            Touch(folder, name);
        DemoFileNaming naming;
        naming.folder = folder.Path();
        naming.prefix = "kerm";
        naming.fileName = c.fileName;
        naming.fileNameGiven = c.given;
        naming.keepCount = c.keepCount;
        ASSERT_TRUE(Tavo::WriteDemoRecording(naming, SampleRecording()));

        std::vector<std::string> expected = c.left;
        if (expected.empty())
        {
            expected = five;
            expected.push_back(c.fileName);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(SortedNames(folder), expected);
    }
}

TEST(DemoFiles, WriteDemoRecording_FailedWriteLogsOneLineAndRemovesNothing)
{
    TempFolder folder;
    for (const char* name : {"kerm-20260301-000000.dmo", "kerm-20260302-000000.dmo"})
        Touch(folder, name);
    DemoFileNaming naming;
    naming.folder = folder.Path();
    naming.prefix = "kerm";
    // The folder of the new file is a plain file, so it cannot be created.
    Touch(folder, "blocker");
    naming.fileName = "blocker/kerm-20260303-000000.dmo";
    // A limit of 1 is set, yet both older recordings must still be there afterwards: a failed
    // write must not cost any of them.
    naming.keepCount = 1;
    LogCapture log;
    EXPECT_FALSE(Tavo::WriteDemoRecording(naming, SampleRecording()));
    // Has to stop the test on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("Could not write the demo file"), std::string::npos) << log.Texts()[0];
    EXPECT_EQ(SortedNames(folder),
              (std::vector<std::string>{"blocker", "kerm-20260301-000000.dmo", "kerm-20260302-000000.dmo"}));
}

TEST(DemoFiles, WriteThenLoad_GivesBackEveryField)
{
    TempFolder folder;
    DemoFileNaming naming;
    naming.folder = folder.Path();
    naming.prefix = "kerm";
    naming.fileName = "run.dmo";
    const DemoRecording written = SampleRecording();
    ASSERT_TRUE(Tavo::WriteDemoRecording(naming, written));

    std::vector<uint8_t> bytes;
    ASSERT_EQ(Tavo::ReadDiskFile(folder.Join("run.dmo"), bytes), Tavo::FileReadResult::kOk);
    // The magic 0x42BEEF78, version 6 and the seed 0xDEADBEEF, four bytes each with the lowest
    // first.
    const std::vector<uint8_t> header = {0x78, 0xEF, 0xBE, 0x42, 6, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE};
    // Guards the comparison below, which reads as many bytes from the file as the header has.
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));

    // Started after the write, so it sees the load alone. The file's tag equals the version passed
    // in, so nothing may be logged.
    LogCapture log;
    DemoRecording read;
    std::string error;
    ASSERT_TRUE(Tavo::LoadDemoFile(folder.Join("run.dmo"), "1.2", read, error)) << error;
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(read.randomSeed, written.randomSeed);
    EXPECT_EQ(read.baseTime, written.baseTime);
    EXPECT_EQ(read.localTimeOffset, written.localTimeOffset);
    EXPECT_EQ(read.versionTag, "1.2");
    ASSERT_EQ(read.markers.size(), 2u);
    EXPECT_EQ(read.markers[0].name, "one");
    EXPECT_EQ(read.markers[0].value, 1);
    EXPECT_EQ(read.markers[1].name, "");
    EXPECT_EQ(read.markers[1].value, -7);
    EXPECT_EQ(read.updateCount, 1234u);
    // 37 bits of events come back as five bytes, read from the start.
    EXPECT_EQ(read.stream.GetReadPos(), 0);
    EXPECT_EQ(read.stream.GetDataLen(), 5);
    // The reads must follow the order of the writes. The long begins at bit 5 of the first byte,
    // so reading it first would give another value.
    EXPECT_EQ(read.stream.ReadNumBits(5, false), 0x15u);
    EXPECT_EQ(read.stream.ReadLong(), 0x01020304);
}

TEST(DemoFiles, Encode_WritesEveryFieldLeastSignificantByteFirst)
{
    DemoRecording recording;
    recording.randomSeed = 0xDEADBEEF;
    recording.baseTime = -2;
    recording.localTimeOffset = -3600;
    recording.versionTag = "1.2";
    recording.markers = {{"ab", -7}};
    recording.updateCount = 0x01020304;
    recording.stream.WriteLong(0x0A0B0C0D);
    // The tag has a 16-bit length in front. The marker block length, 12, counts what follows it: 4
    // for the marker count, 2 for the name length, 2 for "ab" and 4 for the value. The offset
    // -3600 is 0xFFFFF1F0, hence F0 F1 FF FF. The event stream has no length field and runs to the
    // end of the file, so it has to come last.
    const std::vector<uint8_t> expected = {
        0x78, 0xEF, 0xBE, 0x42, 6, 0, 0, 0,                   // magic, version
        0xEF, 0xBE, 0xAD, 0xDE,                               // seed
        0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,       // base time
        0xF0, 0xF1, 0xFF, 0xFF,                               // local time offset
        3, 0, '1', '.', '2',                                  // version tag
        12, 0, 0, 0, 1, 0, 0, 0, 2, 0, 'a', 'b', 0xF9, 0xFF, 0xFF, 0xFF, // marker block
        0x04, 0x03, 0x02, 0x01,                               // update count
        0x0D, 0x0C, 0x0B, 0x0A};                              // event stream
    EXPECT_EQ(Tavo::EncodeDemoFile(recording), expected);
}

TEST(DemoFiles, Decode_LogsAMissingOrDifferentVersionTagAndGoesOn)
{
    struct Case
    {
        std::string tag;
        std::string logged;
    };
    const Case cases[] = {
        {"", "Demo has no program version tag; replay may diverge."},
        {"0.9", "Demo was recorded with a different program version (recorded: 0.9, current: 1.2); replay may "
                "diverge."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        DemoRecording recording = SampleRecording();
        // Replaces the sample's "1.2", which would match the current version and log nothing.
        recording.versionTag = c.tag;
        LogCapture log;
        DemoRecording read;
        std::string error;
        EXPECT_TRUE(Tavo::DecodeDemoFile(Tavo::EncodeDemoFile(recording), "1.2", read, error)) << error;
        // Comparing the whole list also demands that exactly one line was logged.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logged});
    }
}

TEST(DemoFiles, Load_RefusesBadFilesWithTheirTexts)
{
    const std::string invalid = "Invalid demo file.";
    // The good file: header 26 bytes + tag "1.2", marker block of 4 + 14 bytes, update count, five
    // event bytes.
    const std::vector<uint8_t> good = Tavo::EncodeDemoFile(SampleRecording());
    // Magic, version, seed, base time, local time offset, tag length and the three tag characters:
    // 29 bytes. It only decides how the cut cases are labelled.
    const size_t blockStart = 4 + 4 + 4 + 8 + 4 + 2 + 3;
    // The 37 bits of events are stored as the last five bytes.
    const size_t streamStart = good.size() - 5;

    // Builds the fixed 26 bytes ahead of the marker block: magic, version, a seed of 1, a base
    // time of zero in two halves, a zero offset and an empty tag. Each case appends its own block,
    // update count and events, so the fault lies in the part the case names.
    auto head = [](uint32_t version) {
        ByteBuilder b;
        b.U32Le(0x42BEEF78).U32Le(version).U32Le(1).U32Le(0).U32Le(0).U32Le(0).U16Le(0);
        return b;
    };
    struct Case
    {
        std::string what;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // The block lengths are worked out by hand. In "too few markers", 11 is 4 for the count plus 2
    // + 1 + 4 for one whole marker, while the count claims two. In "a cut marker", 7 is 4 + 2 + 1,
    // so a name said to have four characters has only one inside the block, and the file still
    // loads. The smallest good file is 26 + 4 + 4 + 4 + 1 = 39 bytes.
    std::vector<Case> cases = {
        {"magic", ByteBuilder().U32Le(0x42BEEF79).Raw(std::vector<uint8_t>(good.begin() + 4, good.end())).Bytes(),
         invalid},
        {"version 5", head(5).U32Le(4).U32Le(0).U32Le(0).U8(1).Bytes(), "Incompatible demo file version."},
        {"marker block length below 0", head(6).U32Le(0xFFFFFFFF).U32Le(0).U32Le(0).U8(1).Bytes(), invalid},
        // 13 bytes follow the tag: M = 9 = R - 4 leaves nothing for the count and the events.
        {"marker block length R - 4", head(6).U32Le(9).U32Le(0).U32Le(0).U8(1).Bytes(), invalid},
        {"marker block length far past the end", head(6).U32Le(0x7FFFFFFF).U32Le(0).U8(1).Bytes(), invalid},
        {"too few markers", head(6).U32Le(11).U32Le(2).U16Le(1).Str("a").U32Le(5).U32Le(0).U8(1).Bytes(), invalid},
        {"empty stream", head(6).U32Le(4).U32Le(0).U32Le(0).Bytes(), invalid},
        {"the smallest good file", head(6).U32Le(4).U32Le(0).U32Le(0).U8(1).Bytes(), ""},
        // A marker cut short by the end of its block reads its missing bytes as zeros.
        {"a cut marker", head(6).U32Le(7).U32Le(1).U16Le(4).Str("a").U32Le(0).U8(1).Bytes(), ""},
    };
    // Every length from an empty file up to one byte short of the events must be refused. Cuts
    // inside the events are left out: the stream has no length of its own, so fewer event bytes
    // still make a valid file.
    for (size_t length = 0; length < streamStart; ++length)
        cases.push_back({"cut at " + std::to_string(length) + (length >= blockStart ? " (markers on)" : ""),
                         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)),
                         invalid});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ASSERT_TRUE(ByteBuilder().Raw(c.bytes).WriteToFile(folder.Join("d.dmo")));
        DemoRecording read;
        std::string error;
        // An empty expected text means the load has to succeed; the error string is then not
        // looked at.
        EXPECT_EQ(Tavo::LoadDemoFile(folder.Join("d.dmo"), "1.2", read, error), c.error.empty());
        if (!c.error.empty())
        {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(DemoFiles, Load_RefusesMissingAndOversizedFiles)
{
    TempFolder folder;
    DemoRecording read;
    std::string error;
    EXPECT_FALSE(Tavo::LoadDemoFile(folder.Join("none.dmo"), "", read, error));
    EXPECT_EQ(error, "Demo file not found: " + folder.Join("none.dmo"));

    // Larger than a stream can be; sparse, so the test writes no data.
    const std::string big = folder.Join("big.dmo");
    // The braces fill DemoFileNaming by position: folder, prefix, file name, name given, keep
    // count. Starting from a good recording leaves the size as the reason for the refusal.
    ASSERT_TRUE(Tavo::WriteDemoRecording({folder.Path(), "kerm", "big.dmo", true, 0}, SampleRecording()));
    std::filesystem::resize_file(big, static_cast<uintmax_t>(Tavo::kMaxWholeFileBytes) + 1);
    LogCapture log;
    EXPECT_FALSE(Tavo::LoadDemoFile(big, "1.2", read, error));
    EXPECT_EQ(error, "Invalid demo file.");
}
