#include "framework/app/properties_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/util/paths.h"
#include "tests/support/pak_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"

using namespace TestSupport;
using Tavo::Buffer;
using Tavo::PropertyMaps;

namespace
{
const char* const kDocument = "<?xml version=\"1.0\"?>\n<Properties>\n  <String id=\"Title\">Caf\xC3\xA9</String>\n"
                              "  <Integer id=\"Width\">800</Integer>\n</Properties>\n";

class PropertiesFilesTest : public testing::Test
{
protected:
    void WriteDisk(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(mFolder.Join(name)).parent_path());
        std::ofstream(mFolder.Join(name), std::ios::binary) << bytes;
    }

    bool Load(const std::string& name)
    {
        return Tavo::LoadProperties(name, mMaps, Tavo::ReadBufferFromPak,
                                    [this](const std::string& text) { mReports.push_back(text); });
    }

    TempFolder mFolder;
    ScopedResourceFolder mResources{mFolder.Path()};
    ScopedPakInterface mPak;
    PropertyMaps mMaps;
    std::vector<std::string> mReports;
};
} // namespace

TEST_F(PropertiesFilesTest, MissingFileIsNoError)
{
    mMaps.SetString("Kept", "1");
    EXPECT_TRUE(Load("properties/absent.xml"));
    EXPECT_TRUE(mReports.empty());
    EXPECT_EQ(mMaps.strings.size(), 1u);
}

TEST_F(PropertiesFilesTest, ReadsEveryEncodingFromDiskAndArchive)
{
    const TextEncoding encodings[] = {TextEncoding::Plain, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom,
                                      TextEncoding::Utf16BeBom};
    std::vector<PakFile> archived;
    for (TextEncoding encoding : encodings)
    {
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
            mMaps = PropertyMaps();
            EXPECT_TRUE(Load(name));
            EXPECT_EQ(mMaps.GetString("Title", ""), "Caf\xC3\xA9");
            EXPECT_EQ(mMaps.GetInteger("Width", 0), 800);
        }
    }
    EXPECT_TRUE(mReports.empty());
}

TEST_F(PropertiesFilesTest, FailuresAreReportedWithTheirExactText)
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
        mReports.clear();
        WriteDisk("bad.xml", c.bytes);
        EXPECT_FALSE(Load("bad.xml"));
        ASSERT_EQ(mReports.size(), 1u);
        EXPECT_EQ(mReports[0], c.report);
    }
    EXPECT_EQ(mMaps.GetString("a", ""), "1");
}

TEST_F(PropertiesFilesTest, LaterFileWins)
{
    WriteDisk("one.xml", "<Properties><String id=\"x\">first</String><Boolean id=\"b\">yes</Boolean></Properties>");
    WriteDisk("two.xml", "<Properties><String id=\"x\">second</String></Properties>");
    EXPECT_TRUE(Load("one.xml"));
    EXPECT_TRUE(Load("two.xml"));
    EXPECT_EQ(mMaps.GetString("x", ""), "second");
    EXPECT_TRUE(mMaps.GetBoolean("b", false));
}

TEST_F(PropertiesFilesTest, ReadBufferFromPakReadsWholeFiles)
{
    WriteDisk("disk.bin", std::string("a\r\n\0b", 5));
    ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), {{"packed.bin", std::string("x\r\ny", 4)}, {"empty", ""}}));
    ASSERT_TRUE(mPak.Get().MountPakFile(mFolder.Join("main.pak")));
    struct Case
    {
        const char* name;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"disk.bin", true, std::string("a\r\n\0b", 5)},
        {"PACKED.BIN", true, "x\r\ny"},
        {"empty", true, ""},
        {"none.bin", false, "untouched"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        buffer.SetData(reinterpret_cast<const uint8_t*>("untouched"), 9);
        EXPECT_EQ(Tavo::ReadBufferFromPak(c.name, buffer), c.ok);
        std::string got(reinterpret_cast<const char*>(buffer.GetData() ? buffer.GetData() : reinterpret_cast<const uint8_t*>("")),
                        static_cast<size_t>(buffer.GetDataLen()));
        EXPECT_EQ(got, c.bytes);
    }
}

TEST(MissingData, MessageNamesTheResourceFolder)
{
    ScopedResourceFolder folder("/opt/game/");
    struct Case
    {
        const char* error;
        const char* message;
    };
    const Case cases[] = {
        {"", "Please place main.pak and the properties/ folder into:\n/opt/game/"},
        {"Failed to load image: x.png", "Failed to load image: x.png\n\nPlease place main.pak and the properties/ folder into:\n/opt/game/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        for (bool exitFlag : {false, true})
        {
            std::vector<std::string> reports;
            std::vector<int> exits;
            Tavo::ShowMissingDataError(c.error, [&](const std::string& text) { reports.push_back(text); }, exitFlag,
                                       [&](int code) { exits.push_back(code); });
            EXPECT_EQ(reports, std::vector<std::string>{c.message});
            EXPECT_EQ(exits, exitFlag ? std::vector<int>{1} : std::vector<int>{});
        }
    }
}
