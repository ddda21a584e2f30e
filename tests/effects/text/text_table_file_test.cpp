/*
 * Checks how bracketed string files become entries in the host's string properties, first from
 * text in memory and then from files on disk and in an archive. The parser tests compare the
 * stored entries, the return value and the log for each input. The file tests write bytes into a
 * temporary folder, load them by relative name and look at the same map, covering encodings,
 * failures and merging with entries already there.
 */
#include "effects/text/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/effects/text/text_test_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"

using namespace TestSupport;

namespace
{
using Entries = std::map<std::string, std::string>;

// Member order matters: the resource folder is set from the temporary folder's path, so that
// folder comes first. Destruction runs in reverse, so the host, the archive interface and the
// resource setting are gone before the folder is.
class TextTableFileTest : public testing::Test
{
protected:
    void WriteDisk(const std::string& name, const std::string& bytes)
    {
        // A failed ASSERT here leaves only this helper; the test is marked as failed but its body
        // goes on.
        ASSERT_TRUE(mFolder.Write(name, bytes));
    }

    TempFolder mFolder;
    ScopedResourceFolder mResources{mFolder.Path()};
    ScopedPakInterface mPak;
    TextTest::StringHost mHost;
};

// One input for the parser with all that it should leave behind. The entries are compared even
// when the parse fails, because those stored before the fault stay.
struct ParseCase
{
    const char* name;
    std::string text;
    bool ok;
    Entries entries;
    // The one line logged, or empty for none.
    const char* logLine;
};

// Names are trimmed and upper-cased, texts are trimmed at both ends, and inside a text each
// carriage return is dropped while line feeds stay, so "line\rtwo" becomes "linetwo". Only ASCII
// letters change case: the bytes C3 A9 come through as they are. Blank input succeeds with no
// entries, but other text without a bracket fails.
const ParseCase kParseCases[] = {
    {"entries with carriage returns", "[  hello ]\r\n  Hi there \r\n\r\n[BYE]x", true,
     {{"HELLO", "Hi there"}, {"BYE", "x"}}, ""},
    {"empty last entry", "[A]one\n[EMPTY]", true, {{"A", "one"}, {"EMPTY", ""}}, ""},
    {"trailing blank lines", "[A]one\r\n\r\n\t \n", true, {{"A", "one"}}, ""},
    {"empty file", "", true, {}, ""},
    {"blank file", " \r\n\t", true, {}, ""},
    {"text spans lines, inner carriage returns go", "[A] line one\r\nline\rtwo \r\n", true,
     {{"A", "line one\nlinetwo"}}, ""},
    {"closing brackets and tags are text", "[A]x] {STAT}y", true, {{"A", "x] {STAT}y"}}, ""},
    {"anything before the first bracket is skipped", "notes\n[A]x", true, {{"A", "x"}}, ""},
    {"names upper-cased byte by byte", "[ caf\xC3\xA9 ]1", true, {{"CAF\xC3\xA9", "1"}}, ""},
    {"a repeated key keeps the later text", "[A]one[a]two", true, {{"A", "two"}}, ""},
    {"unclosed bracket keeps earlier entries", "[A]one\n[B", false, {{"A", "one"}}, "Failed to find ']'"},
    {"blank name", "[A]x\n[ ]y", false, {{"A", "x"}}, "Name Too Short"},
    {"empty name", "[]y", false, {}, "Name Too Short"},
    {"no bracket at all", "just text", false, {}, "Failed to find string name"},
};

TEST(ParseStringFile, StoresEntriesAndStopsAtTheFirstFault)
{
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(c.name);
        // A new host for each case gives an empty map, so entries from an earlier case cannot make
        // this one pass.
        TextTest::StringHost host;
        LogCapture log;
        EXPECT_EQ(ParseStringFile(c.text), c.ok);
        EXPECT_EQ(host.mStrings.Values().strings, c.entries);
        const std::vector<std::string> expectedLog =
            *c.logLine == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.logLine};
        EXPECT_EQ(log.Texts(), expectedLog);
    }
}

TEST_F(TextTableFileTest, ReadsEveryEncodingFromDiskAndArchive)
{
    // The sample holds characters of two and three bytes in UTF-8, and the expected entries are
    // UTF-8 whatever the encoding of the file.
    const std::string text = "[GREETING]\r\nCaf\xC3\xA9 \xE3\x81\x93\xE3\x82\x93\r\n[EURO] \xE2\x82\xAC\r\n";
    const TextEncoding encodings[] = {TextEncoding::Plain, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                      TextEncoding::Utf16BeBom};
    std::vector<PakFile> archived;
    for (TextEncoding encoding : encodings)
    {
        WriteDisk(std::string("disk/") + EncodingName(encoding) + ".txt", EncodeText(text, encoding));
        archived.push_back({std::string("pak/") + EncodingName(encoding) + ".txt", EncodeText(text, encoding)});
    }
    ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), archived));
    // The "pak/" names exist only in the archive and the "disk/" names only in the folder, so each
    // load can succeed from one source alone.
    ASSERT_TRUE(mPak.Get().MountPakFile(mFolder.Join("main.pak")));

    LogCapture log;
    for (const char* folder : {"disk/", "pak/"})
    {
        for (TextEncoding encoding : encodings)
        {
            const std::string name = folder + std::string(EncodingName(encoding)) + ".txt";
            SCOPED_TRACE(name);
            // Emptied before each load; otherwise the entries of the previous encoding would hide
            // a load that stored nothing.
            mHost.mStrings = Tavo::PropertyMaps();
            EXPECT_TRUE(LoadStringTable(name));
            EXPECT_EQ(mHost.mStrings.Values().strings,
                      (Entries{{"GREETING", "Caf\xC3\xA9 \xE3\x81\x93\xE3\x82\x93"}, {"EURO", "\xE2\x82\xAC"}}));
        }
    }
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(TextTableFileTest, ReadsWindows1252WhenTheBytesAreNotUtf8)
{
    // E9 followed by a space is not valid UTF-8, which brings in the Windows-1252 reading. There
    // E9 is é and 80 is the euro sign, stored as C3 A9 and E2 82 AC.
    WriteDisk("Properties/Old.txt", "[A]Caf\xE9 \x80");
    EXPECT_TRUE(LoadStringTable("Properties/Old.txt"));
    EXPECT_EQ(mHost.mStrings.Values().strings, (Entries{{"A", "Caf\xC3\xA9 \xE2\x82\xAC"}}));
}

// The explicit length of 5 keeps the zero byte in the string: two bytes of byte order mark, one
// whole unit for the bracket, and one byte left over.
TEST_F(TextTableFileTest, AFileThatCannotBeReadOrConvertedLogsOneLine)
{
    // UTF-16 of odd length cannot be converted.
    WriteDisk("Properties/Odd.txt", std::string("\xFF\xFE[\0A", 5));
    for (const char* name : {"Properties/None.txt", "Properties/Odd.txt"})
    {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(LoadStringTable(name));
        // A missing file and one that cannot be converted give the same message, so the log does
        // not tell them apart.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string("Failed to open '") + name + "'"});
    }
    EXPECT_TRUE(mHost.mStrings.Values().strings.empty());
}

TEST_F(TextTableFileTest, EntriesJoinThePropertiesAndReplaceTheirKeys)
{
    // One key that the file also defines and one that it does not: the first must be replaced and
    // the second must survive, since loading adds to the map without clearing it.
    mHost.mStrings.SetString("WHO_ARE_YOU", "from properties");
    mHost.mStrings.SetString("KEPT", "kept");
    WriteDisk("Properties/YarvStrings.txt", "[WHO_ARE_YOU]\nWHO ARE YOU?\n[STORE]Store\n");
    ASSERT_TRUE(LoadStringTable("Properties/YarvStrings.txt"));
    EXPECT_EQ(mHost.mStrings.Values().strings,
              (Entries{{"KEPT", "kept"}, {"STORE", "Store"}, {"WHO_ARE_YOU", "WHO ARE YOU?"}}));
}
} // namespace
