/*
 * Checks how properties files get from raw bytes to the values an application hands out, through
 * the whole application as well as through the parser alone. The fixture puts files into a
 * temporary folder set as the resource folder, packs some into an archive where needed, then loads
 * them by name and reads the values back. Error texts are compared word for word, in the recorded
 * message boxes or in the string the parser fills. The application keeps its values from one load
 * to the next, so a test that needs a clean start replaces the maps first.
 */
#include "framework/app/properties_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "tests/support/app_fixture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"

using namespace TestSupport;
using Tavo::Buffer;
using Tavo::PropertyMaps;

namespace
{
// The é is spelled as its two UTF-8 bytes, C3 A9, so a wrong conversion shows up in the title;
// pure ASCII text would hide many such mistakes.
const char* const kDocument = "<?xml version=\"1.0\"?>\n<Properties>\n  <String id=\"Title\">Caf\xC3\xA9</String>\n"
                              "  <Integer id=\"Width\">800</Integer>\n</Properties>\n";

Buffer BufferOf(const std::string& bytes)
{
    // The length comes from the string object and not from a search for a terminator, so zero
    // bytes inside UTF-16 or binary cases count as data.
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
    return buffer;
}

// The application reads its properties files through the file system: the archive first, then the
// disk under the resource folder. Errors reach the recorded message presenter.
class PropertiesFilesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Attach(mApp);
    }

    void WriteDisk(const std::string& name, const std::string& bytes)
    {
        // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but
        // the calling test runs on.
        ASSERT_TRUE(mFolder.Write(name, bytes));
    }

    // Members are built in this order and destroyed in reverse. The folder has to exist before its
    // path goes to mResources, and the application is gone before the archive interface and the
    // files are.
    TempFolder mFolder;
    ScopedResourceFolder mResources{mFolder.Path()};
    ScopedPakInterface mPak;
    Tavo::TavoAppBase mApp;
};
} // namespace

TEST_F(PropertiesFilesTest, MissingFileIsNoError)
{
    mApp.SetString("Kept", "1");
    const size_t before = mApp.propertyMaps.Values().strings.size();
    // An absent file counts as success, and the string set above must survive the call: no box, no
    // change in the number of strings.
    EXPECT_TRUE(mApp.LoadProperties("properties/absent.xml"));
    EXPECT_TRUE(presenter->Boxes().empty());
    EXPECT_EQ(mApp.propertyMaps.Values().strings.size(), before);
}

TEST_F(PropertiesFilesTest, ReadsEveryEncodingFromDiskAndArchive)
{
    const TextEncoding encodings[] = {TextEncoding::Plain, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                      TextEncoding::Utf16BeBom};
    std::vector<PakFile> archived;
    for (TextEncoding encoding : encodings)
    {
        // The disk and the archive get the same text under different folder names. No file on disk
        // has a pak/ name, so those loads can succeed through the archive alone.
        WriteDisk(std::string("disk/") + EncodingName(encoding) + ".xml", EncodeText(kDocument, encoding));
        archived.push_back({std::string("pak/") + EncodingName(encoding) + ".xml", EncodeText(kDocument, encoding)});
    }
    ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), archived));
    ASSERT_TRUE(mPak.Get().MountPakFile(mFolder.Join("main.pak")));

    for (const char* folder : {"disk/", "pak/"})
    {
        for (TextEncoding encoding : encodings)
        {
            std::string name = folder + std::string(EncodingName(encoding)) + ".xml";
            SCOPED_TRACE(name);
            // Starting from empty maps keeps the title and width of the previous pass from
            // satisfying the checks below.
            mApp.propertyMaps = PropertyMaps();
            EXPECT_TRUE(mApp.LoadProperties(name));
            EXPECT_EQ(mApp.GetString("Title", ""), "Caf\xC3\xA9");
            EXPECT_EQ(mApp.GetInteger("Width", 0), 800);
        }
    }
    EXPECT_TRUE(presenter->Boxes().empty());
}

TEST_F(PropertiesFilesTest, FailuresShowTheirExactTextInTheFatalBox)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        const char* report;
    };
    const Case cases[] = {
        {"UTF-16 of odd length", std::string("\xFF\xFE<\x00P", 5), "Failed to convert properties buffer to UTF-8 string"},
        {"parse error keeps its line", "<Properties>\n<String id=\"a\">1</String>\n<Integer id=\"n\">x</Integer>",
         "Invalid Integer Value: 'x' on Line 3"},
        {"XML error", "<Properties>\n</Other>", "End 'Other' Doesn't Match Start 'Properties' on Line 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Without this the comparison below, which expects exactly one box, would also see the
        // boxes of earlier cases.
        presenter->boxes.clear();
        WriteDisk("bad.xml", c.bytes);
        EXPECT_FALSE(mApp.LoadProperties("bad.xml"));
        EXPECT_EQ(presenter->Boxes(), std::vector<std::string>{std::string("FATAL ERROR|") + c.report});
    }
    // What was read before the error stays.
    EXPECT_EQ(mApp.GetString("a", ""), "1");
}

TEST_F(PropertiesFilesTest, LaterFileWins)
{
    // The second file repeats x but leaves out b. Loading it must replace x and leave b alone, so
    // files merge value by value; "yes" also has to be read as true, since the default asked for
    // is false.
    WriteDisk("one.xml", "<Properties><String id=\"x\">first</String><Boolean id=\"b\">yes</Boolean></Properties>");
    WriteDisk("two.xml", "<Properties><String id=\"x\">second</String></Properties>");
    EXPECT_TRUE(mApp.LoadProperties("one.xml"));
    EXPECT_TRUE(mApp.LoadProperties("two.xml"));
    EXPECT_EQ(mApp.GetString("x", ""), "second");
    EXPECT_TRUE(mApp.GetBoolean("b", false));
}

TEST_F(PropertiesFilesTest, ReadBufferFromFileReadsWholeFiles)
{
    // The length is given because a plain literal would end at the zero byte. The line break and
    // the zero must come back unchanged, which rules out any text-mode conversion.
    WriteDisk("disk.bin", std::string("a\r\n\0b", 5));
    ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), {{"packed.bin", std::string("x\r\ny", 4)}, {"empty", ""}}));
    ASSERT_TRUE(mPak.Get().MountPakFile(mFolder.Join("main.pak")));
    struct Case
    {
        const char* name;
        bool ok;
        std::string bytes;
    };
    // PACKED.BIN finds the entry stored as packed.bin, so archive names match without regard to
    // case. An empty entry is a success with no bytes, which differs from a missing file: that one
    // returns false and leaves the buffer as it was.
    const Case cases[] = {
        {"disk.bin", true, std::string("a\r\n\0b", 5)},
        {"PACKED.BIN", true, "x\r\ny"},
        {"empty", true, ""},
        {"none.bin", false, "untouched"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filling the buffer beforehand tells the outcomes apart: a successful read must replace
        // the old bytes, even with nothing, and a failed one must keep them.
        Buffer buffer = BufferOf("untouched");
        EXPECT_EQ(mApp.ReadBufferFromFile(c.name, buffer), c.ok);
        const uint8_t* data = buffer.GetData();
        // A null pointer is taken as empty text, since a std::string must not be built from null.
        std::string got = data ? std::string(reinterpret_cast<const char*>(data), size_t(buffer.GetDataLen())) : "";
        EXPECT_EQ(got, c.bytes);
    }
}

TEST(ParseProperties, StoresValuesUpToTheFirstErrorAndNamesIt)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        bool ok;
        const char* error;
        const char* title; // "" when absent
    };
    // The Windows-1252 case holds é as the single byte E9, which is not valid UTF-8 before '<',
    // and still expects C3 A9. The last case has one byte after its mark, half a unit, so
    // conversion fails before any value is stored.
    const Case cases[] = {
        {"plain", kDocument, true, "", "Caf\xC3\xA9"},
        {"UTF-16 with a mark", EncodeText(kDocument, TextEncoding::Utf16LeBom), true, "", "Caf\xC3\xA9"},
        {"Windows-1252", "<Properties><String id=\"Title\">Caf\xE9</String></Properties>", true, "", "Caf\xC3\xA9"},
        {"stops at the error",
         "<Properties>\n<String id=\"Title\">kept</String>\n<Integer id=\"n\">x</Integer><String id=\"z\">no</String>",
         false, "Invalid Integer Value: 'x' on Line 3", "kept"},
        {"odd UTF-16", std::string("\xFE\xFF\x00", 3), false, "Failed to convert properties buffer to UTF-8 string",
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PropertyMaps maps;
        std::string error;
        EXPECT_EQ(Tavo::ParseProperties(BufferOf(c.bytes), maps, error), c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(maps.GetString("Title", ""), c.title);
        // The z element follows the bad Integer on the same line, so finding it would mean that
        // parsing went on after the error.
        EXPECT_EQ(maps.GetString("z", ""), "");
    }
}

TEST(MissingData, MessageNamesTheResourceFolder)
{
    ScopedResourceFolder folder("/opt/game/");
    struct Case
    {
        const char* error;
        const char* archive;
        const char* message;
    };
    // The parts are joined by blank lines and appear only when given: a damaged-archive line if an
    // archive is named, then the error, then the hint with the folder, which comes in every case.
    const Case cases[] = {
        {"", "", "Please place main.pak and the properties/ folder into:\n/opt/game/"},
        {"Failed to load image: x.png", "",
         "Failed to load image: x.png\n\nPlease place main.pak and the properties/ folder into:\n/opt/game/"},
        {"Resource file not found: properties/resources.xml", "/opt/game/main.pak",
         "The archive '/opt/game/main.pak' is damaged\n\nResource file not found: properties/resources.xml\n\n"
         "Please place main.pak and the properties/ folder into:\n/opt/game/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Tavo::MissingDataMessage(c.error, c.archive), c.message);
    }
}
