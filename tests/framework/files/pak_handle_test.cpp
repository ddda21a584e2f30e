/*
 * Pins down how an open handle seeks, reads and reports its end, and how a name is resolved to an
 * archive entry or a file on disk. The fixture mounts a small archive in a temporary folder that
 * is also the resource folder, so one PakInterface can reach both sources. A handle's record tells
 * them apart: it is set for an archive entry and null for a real file. The last two tests check
 * the name rules alone, without an archive.
 */
#include "framework/files/pak_interface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/pak_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{
class PakHandleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), {{"text.txt", "ab\r\ncd\r\n\r\nlast"}, {"ten.bin", "0123456789"}}));
        ASSERT_TRUE(mPak.MountPakFile(mFolder.Join("main.pak")));
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. The caller
    // closes the handle.
    PakFileHandle* Open(const char* name)
    {
        PakFileHandle* handle = mPak.FOpen(name, "rb");
        EXPECT_NE(handle, nullptr);
        return handle;
    }

    // Declared first because mResources is initialised from its path, and destroyed last, after
    // the PakInterface that mounted an archive inside it.
    TempFolder mFolder;
    ScopedResourceFolder mResources{mFolder.Path()};
    PakInterface mPak;
};
} // namespace

TEST_F(PakHandleTest, SeekClampsToTheEntryForEveryOrigin)
{
    struct Step
    {
        int32_t offset;
        int origin;
        int32_t position;
    };
    // All steps share one handle, so each SEEK_CUR starts where the step before ended: 4 + 3 gives
    // 7, and later 8 + 5 = 13 is held to the entry's 10 bytes. Origin 7 is none of the three known
    // ones and leaves the position at 6. INT32_MAX from the end would overflow a 32-bit sum, yet
    // must still land on 10.
    const Step steps[] = {
        {4, SEEK_SET, 4}, {3, SEEK_CUR, 7}, {-2, SEEK_END, 8}, {5, SEEK_CUR, 10}, {-20, SEEK_CUR, 0},
        {20, SEEK_SET, 10}, {0, SEEK_END, 10}, {-11, SEEK_END, 0}, {6, SEEK_SET, 6}, {1, 7, 6},
        {INT32_MAX, SEEK_END, 10}, {INT32_MIN, SEEK_CUR, 0},
    };
    PakFileHandle* handle = Open("ten.bin");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.offset << " from " << step.origin);
        EXPECT_EQ(mPak.FSeek(handle, step.offset, step.origin), 0);
        EXPECT_EQ(mPak.FTell(handle), step.position);
    }
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, ReadReturnsWholeElementsAndConsumesTheRest)
{
    PakFileHandle* handle = Open("ten.bin");
    char buffer[16] = {};
    EXPECT_EQ(mPak.FRead(buffer, 4, 2, handle), 2);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(mPak.FRead(buffer, 4, 1, handle), 0); // two bytes left: no whole element
    EXPECT_EQ(mPak.FTell(handle), 10);
    EXPECT_NE(mPak.FEof(handle), 0);
    mPak.FSeek(handle, 0, SEEK_SET);
    EXPECT_EQ(mPak.FRead(buffer, 0, 5, handle), 0);
    EXPECT_EQ(mPak.FRead(buffer, 5, 0, handle), 0);
    // A zero or negative size or count reads nothing and leaves the position where it was, as the
    // FTell below confirms.
    EXPECT_EQ(mPak.FRead(buffer, -1, 5, handle), 0);
    EXPECT_EQ(mPak.FTell(handle), 0);
    EXPECT_EQ(mPak.FRead(buffer, 1, 16, handle), 10);
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, GetCSkipsCarriageReturnsAndUnGetCRereadsTheEntryByte)
{
    PakFileHandle* handle = Open("TEXT.TXT");
    std::string read;
    for (int c = mPak.FGetC(handle); c != -1; c = mPak.FGetC(handle))
        read += static_cast<char>(c);
    EXPECT_EQ(read, "ab\ncd\n\nlast");
    EXPECT_NE(mPak.FEof(handle), 0);
    // UnGetC returns the character it is given but doesn't store it: it steps back one byte, so
    // the next read yields the entry's own 't'. At position 0 there is nothing to step back over,
    // and the position stays 0.
    EXPECT_EQ(mPak.UnGetC('Z', handle), 'Z');
    EXPECT_EQ(mPak.FGetC(handle), 't');
    mPak.FSeek(handle, 0, SEEK_SET);
    EXPECT_EQ(mPak.UnGetC('Q', handle), 'Q');
    EXPECT_EQ(mPak.FTell(handle), 0);
    EXPECT_EQ(mPak.FEof(handle), 0);
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, GetsReadsLinesWithoutCarriageReturns)
{
    struct Step
    {
        int length;
        const char* text; // null: FGets returns null
    };
    // The length includes the closing NUL, so 3 leaves room for "cd" and the next call gets the
    // rest of that line, its "\n". A length of 1 has room for the NUL alone and takes nothing from
    // the entry, so the empty line is still there for the call after it. The last line has no
    // newline and ends with the entry.
    const Step steps[] = {
        {100, "ab\n"}, {3, "cd"}, {100, "\n"}, {1, ""}, {100, "\n"}, {3, "la"}, {100, "st"}, {100, nullptr},
    };
    PakFileHandle* handle = Open("text.txt");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.text ? step.text : "(null)");
        char buffer[100];
        // Filling the buffer first makes a missing closing NUL show up in the string comparison.
        std::memset(buffer, 'X', sizeof buffer);
        char* result = mPak.FGets(buffer, step.length, handle);
        if (step.text == nullptr)
        {
            EXPECT_EQ(result, nullptr);
        }
        else
        {
            ASSERT_EQ(result, buffer);
            EXPECT_STREQ(buffer, step.text);
        }
    }
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, EofIsSetAsSoonAsTheLastByteIsRead)
{
    PakFileHandle* handle = Open("ten.bin");
    char buffer[9];
    mPak.FRead(buffer, 1, 9, handle);
    EXPECT_EQ(mPak.FEof(handle), 0);
    EXPECT_EQ(mPak.FGetC(handle), '9');
    // The end is reported once the tenth byte has been read, without a further failed read, which
    // the C library's feof would need for a real file.
    EXPECT_EQ(mPak.FEof(handle), 1);
    EXPECT_EQ(mPak.FGetC(handle), -1);
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, OpenLooksInTheArchiveOnlyForReadModes)
{
    const char* modes[] = {"r", "rb", "rt", "RB", "Rt"};
    for (const char* mode : modes)
    {
        SCOPED_TRACE(mode);
        // The name resolves to TEN.BIN, as "images" is cancelled by the ".." after it.
        PakFileHandle* handle = mPak.FOpen("images\\..\\TEN.bin", mode);
        ASSERT_NE(handle, nullptr);
        EXPECT_NE(handle->record, nullptr);
        mPak.FClose(handle);
    }
    // "r+" is no archive mode, and the disk has no such file.
    EXPECT_EQ(mPak.FOpen("ten.bin", "r+"), nullptr);
}

TEST_F(PakHandleTest, MissingEntryFallsBackToTheDiskUnderTheResourceFolder)
{
    std::filesystem::create_directories(mFolder.Join("Images/Sub"));
    std::ofstream(mFolder.Join("Images/Sub/Plant.PNG"), std::ios::binary) << "disk\r\nbytes";
    struct Case
    {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"Images/Sub/Plant.PNG", true},      {"images/sub/plant.png", true}, {"IMAGES\\SUB\\PLANT.png", true},
        {"./Images/x/../Sub/Plant.PNG", true}, {"Images/Sub/Other.png", false}, {"../outside.txt", false},
        {"Images/../../outside.txt", false}, {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PakFileHandle* handle = mPak.FOpen(c.name, "rb");
        EXPECT_EQ(handle != nullptr, c.opens);
        if (handle == nullptr)
            continue;
        EXPECT_EQ(handle->record, nullptr);
        // Real files keep their bytes: the C library's reads see the carriage return.
        char buffer[32] = {};
        // The file holds 4 + 2 + 5 = 11 bytes. Asking for 31 of the zeroed 32 leaves a closing NUL
        // and runs into the end of the file, which sets the end flag checked below.
        EXPECT_EQ(mPak.FRead(buffer, 1, 31, handle), 11);
        EXPECT_EQ(std::string(buffer), "disk\r\nbytes");
        EXPECT_NE(mPak.FEof(handle), 0);
        mPak.FClose(handle);
    }
}

TEST_F(PakHandleTest, AbsoluteNamesOpenAsGiven)
{
    std::string outside = mFolder.Join("Exact.dat");
    std::ofstream(outside, std::ios::binary) << "v";
    PakFileHandle* handle = mPak.FOpen(outside.c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(mPak.FGetC(handle), 'v');
    mPak.FClose(handle);
}

TEST_F(PakHandleTest, AbsoluteNamesUnderTheResourceFolderAreNeverServedFromTheArchive)
{
    // The per-user data folder falls back to one under the resource folder: a saved game there must
    // come from the disk even when the archive holds an entry of the same relative name.
    std::filesystem::create_directories(mFolder.Join("savedata"));
    std::ofstream(mFolder.Join("savedata/ten.bin"), std::ios::binary) << "disk";
    std::ofstream(mFolder.Join("ten.bin"), std::ios::binary) << "disk";
    ASSERT_TRUE(WritePak(mFolder.Join("main.pak"), {{"ten.bin", "archive"}, {"savedata/ten.bin", "archive"}}));
    // Without the trailing separator, the absolute path normalises to the very key of the
    // archive's entry, so the key alone can't keep the two apart. With it, the prefix isn't
    // removed. Both spellings must lead to the disk.
    for (const std::string& folder : {mFolder.Path(), mFolder.Path() + "/"})
    {
        ScopedResourceFolder resources(folder);
        PakInterface pak;
        ASSERT_TRUE(pak.MountPakFile(mFolder.Join("main.pak")));
        for (const char* name : {"ten.bin", "savedata/ten.bin"})
        {
            SCOPED_TRACE(folder + " | " + name);
            const std::string absolute = mFolder.Join(name);
            PakFileHandle* handle = pak.FOpen(absolute.c_str(), "rb");
            ASSERT_NE(handle, nullptr);
            EXPECT_EQ(handle->record, nullptr);
            char buffer[16] = {};
            EXPECT_EQ(pak.FRead(buffer, 1, 15, handle), 4);
            EXPECT_STREQ(buffer, "disk");
            pak.FClose(handle);
            // The same name in relative form does come from the archive, which shows that an entry
            // was there to be picked by mistake.
            PakFileHandle* relative = pak.FOpen(name, "rb");
            ASSERT_NE(relative, nullptr);
            EXPECT_NE(relative->record, nullptr);
            pak.FClose(relative);
        }
    }
}

TEST(PakPath, NormalisesToTheDirectoryKey)
{
    struct Case
    {
        const char* folder;
        const char* path;
        const char* key;
    };
    // Only ASCII letters are raised, so the UTF-8 bytes of an accented letter stay as they are.
    // The folder prefix is matched with its case, before raising: "/Res" isn't "/res", and the
    // whole path is kept.
    const Case cases[] = {
        {"", "images\\Foo.png", "IMAGES/FOO.PNG"},
        {"", "./images/foo.png", "IMAGES/FOO.PNG"},
        {"", "images/x/../FOO.PNG", "IMAGES/FOO.PNG"},
        {"", "a//b///c", "A/B/C"},
        {"", "dir/", "DIR/"},
        {"", "x/..", "."},
        {"", "", ""},
        {"", "\xC3\xA9t\xC3\xA9.txt", "\xC3\xA9T\xC3\xA9.TXT"},
        {"/res", "/res/images/a.png", "IMAGES/A.PNG"},
        // A folder ending in a separator ends with an empty element, which matches no name.
        {"/res/", "/res/images/a.png", "/RES/IMAGES/A.PNG"},
        {"/res/", "/res/", ""},
        {"/res", "/res//sub/./b.png", "SUB/B.PNG"},
        {"/res", "/Res/images/a.png", "/RES/IMAGES/A.PNG"},
        {"/res", "/other/a.png", "/OTHER/A.PNG"},
        {"/res", "relative/a.png", "RELATIVE/A.PNG"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.path);
        ScopedResourceFolder folder(c.folder);
        EXPECT_EQ(NormalisePakPath(c.path), c.key);
    }
}

TEST(PakPath, DataNamesStayInsideTheirFolder)
{
    struct Case
    {
        const char* name;
        const char* relative; // null: refused
    };
    // Unlike archive keys, these names keep their letter case. In "a/../../b" the first ".."
    // cancels "a" and the second would leave the folder, so the name is refused. "a/.." stays
    // inside but names the folder itself, not a file in it.
    const Case cases[] = {
        {"images\\Foo.png", "images/Foo.png"}, {"./a/./b", "a/b"},       {"a/../b", "b"},
        {"a//b", "a/b"},                       {"../a", nullptr},         {"a/../../b", nullptr},
        {"/etc/passwd", nullptr},              {"\\abs", nullptr},        {"", nullptr},
        {".", nullptr},                        {"dir/", nullptr},         {"a/..", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A preset value shows that a refused name leaves the output untouched.
        std::string relative = "unchanged";
        EXPECT_EQ(NormaliseDataName(c.name, relative), c.relative != nullptr);
        EXPECT_EQ(relative, c.relative ? c.relative : "unchanged");
    }
}
