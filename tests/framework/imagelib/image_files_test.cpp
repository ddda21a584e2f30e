/*
 * Checks how an image name becomes a file and then pixels: which extension wins, how a companion
 * file supplies alpha, when an archive entry beats the disk, and what is logged or remembered on
 * failure. The tests encode tiny images in memory, put them in the fixture's temporary resource
 * folder or in a pak, and then ask ImageLib for them by name. Plain name lookups run from one
 * table, while cases that need an archive, a second thread, a log or a set order of calls have
 * tests of their own. Files have to be in place before the lookup that should see them, and one
 * test depends on asking too early.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/imagelib/image_files.h"
#include "tests/support/byte_builder.h"
#include "tests/support/gif_writer.h"
#include "tests/support/image_bytes.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/pak_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{

// A PNG whose every pixel is argb.
std::string FlatPng(int width, int height, uint32_t argb)
{
    return EncodeArgbPng(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

// A grey PNG whose pixel i has grey level i: a companion whose blue bytes differ pixel by pixel.
std::string GreyRampPng(int width, int height)
{
    // The level is cut to a byte, so the ramp starts again at 0 after 255: pixel 300 has level 44.
    PngDescription d;
    d.width = width;
    d.height = height;
    d.colourType = 0;
    for (int i = 0; i < width * height; ++i)
        d.rows.push_back(uint8_t(i));
    return EncodePng(d);
}

std::string OnePixelGif(uint32_t rgb)
{
    GifDescription d;
    d.width = 1;
    d.height = 1;
    d.palette = {rgb};
    d.indices = {0};
    return EncodeGif(d);
}

std::string OnePixelTga(uint32_t argb)
{
    ByteBuilder out;
    // Image type 2 is uncompressed true colour. The descriptor 0x28 means 8 alpha bits and top row
    // first, the same form the decoder tests use as their loadable default.
    out.U8(0).U8(0).U8(2).U16Le(0).U16Le(0).U8(0).U16Le(0).U16Le(0).U16Le(1).U16Le(1).U8(32).U8(0x28);
    // Little-endian order turns 0xAARRGGBB into the blue, green, red, alpha bytes that a TGA pixel
    // holds.
    out.U32Le(argb);
    return out.AsString();
}

std::string GreyJpeg(int width, int height, uint8_t level)
{
    return EncodeJpeg(width, height, 1, std::vector<uint8_t>(size_t(width) * size_t(height), level));
}

// Files under a resource folder of their own and an empty file system, for each test.
class ImageFiles : public ::testing::Test
{
protected:
    // A failed ASSERT leaves Put alone, not the calling test, so the name is added to the message
    // to explain any failures that follow.
    void Put(const std::string& name, const std::string& bytes) { ASSERT_TRUE(resources.Write(name, bytes)) << name; }

    // Declaration order matters: folder is built from this path, and destruction runs in reverse,
    // so the pak and the folder setting go before the directory they refer to.
    TempFolder resources;
    ScopedResourceFolder folder{resources.Path()};
    ScopedPakInterface pak;
};

// One row of the name table: the files to create, the name to ask for, and the image that should
// come back.
struct LoadCase
{
    const char* name;
    // A map keeps the files sorted by path, so they are written in that order and not as listed.
    // The listing order in a case therefore cannot influence which file wins.
    std::map<std::string, std::string> files;
    std::string load;
    bool lookForAlpha;
    // Expected size and the first pixel; width 0 means nothing loads.
    int width;
    int height;
    // Written as 0xAARRGGBB, with the alpha after any companion has been applied.
    uint32_t firstPixel;
};

// ImageFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class ImageNames : public ImageFiles, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(ImageNames, GetImage_FindsTheFileTheNameMeans)
{
    const LoadCase& c = GetParam();
    for (const auto& [name, bytes] : c.files)
        Put(name, bytes);
    auto image = ImageLib::GetImage(c.load, c.lookForAlpha);
    // Leaves before the checks below, which dereference the image.
    if (c.width == 0)
    {
        EXPECT_FALSE(image);
        return;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->pixels[0], c.firstPixel);
}

// Where formats compete, each file has its own size (GIF 1 by 1, PNG 2 by 2, JPEG 8 by 8), so the
// size alone shows which one was loaded. In the companion cases the alpha is the companion's blue
// byte: 0xFF102030 with a companion of 0xFF000040 gives 0x40102030. CompanionWithoutFolder uses a
// ramp whose first level is 0, hence 0x00102030. A companion with no main image gives white with
// that alpha, as in 0xC0FFFFFF.
const LoadCase kLoadCases[] = {
    {"OnlyGifPresent", {{"images/x.gif", OnePixelGif(0x123456)}}, "images/x", false, 1, 1, 0xFF123456},
    {"PngBeforeJpegBeforeGif",
     {{"images/x.gif", OnePixelGif(0x123456)}, {"images/x.jpg", GreyJpeg(8, 8, 0x80)},
      {"images/x.png", FlatPng(2, 2, 0xFF00FF00)}},
     "images/x", false, 2, 2, 0xFF00FF00},
    {"JpegBeforeGif", {{"images/x.gif", OnePixelGif(0x123456)}, {"images/x.jpg", GreyJpeg(8, 8, 0x80)}},
     "images/x", false, 8, 8, 0xFF808080},
    {"TgaLast", {{"images/x.tga", OnePixelTga(0x80AABBCC)}}, "images/x", false, 1, 1, 0x80AABBCC},
    {"UpperCaseExtensionLoadsTheTablesSpelling", {{"images/x.jpg", GreyJpeg(8, 8, 0x80)}}, "images/x.JPG", false, 8,
     8, 0xFF808080},
    {"ExtensionPicksOneLoader", {{"images/x.png", FlatPng(2, 2, 0xFF00FF00)}, {"images/x.gif", OnePixelGif(1)}},
     "images/x.gif", false, 1, 1, 0xFF000001},
    {"UnknownExtension", {{"images/x.png", FlatPng(2, 2, 0xFF00FF00)}}, "images/x.bmp", false, 0, 0, 0},
    {"DotInAFolderIsNoExtension", {{"images.old/x.png", FlatPng(2, 2, 0xFF0000FF)}}, "images.old/x", false, 2, 2,
     0xFF0000FF},
    {"Missing", {}, "images/none", true, 0, 0, 0},
    // Letter case on disk need not match the name: data made on Windows.
    {"CaseMismatchedFile", {{"Images/X.PNG", FlatPng(2, 2, 0xFF0000FF)}}, "images/x", false, 2, 2, 0xFF0000FF},
    {"CompanionGivesAlpha",
     {{"images/x.png", FlatPng(2, 2, 0xFF102030)}, {"images/_x.png", FlatPng(2, 2, 0xFF000040)}}, "images/x", true,
     2, 2, 0x40102030},
    {"CompanionIgnoredWithoutLooking",
     {{"images/x.png", FlatPng(2, 2, 0xFF102030)}, {"images/_x.png", FlatPng(2, 2, 0xFF000040)}}, "images/x",
     false, 2, 2, 0xFF102030},
    {"CompanionOfAnotherSizeIgnored",
     {{"images/x.png", FlatPng(4, 2, 0xFF102030)}, {"images/_x.png", FlatPng(2, 2, 0xFF000040)}}, "images/x", true,
     4, 2, 0xFF102030},
    {"CaseMismatchedCompanion",
     {{"images/x.png", FlatPng(2, 2, 0xFF102030)}, {"images/_X.PNG", FlatPng(2, 2, 0xFF000040)}}, "images/x", true,
     2, 2, 0x40102030},
    {"TrailingCompanion",
     {{"images/x.png", FlatPng(2, 2, 0xFF102030)}, {"images/x_.png", FlatPng(2, 2, 0xFF000060)}}, "images/x", true,
     2, 2, 0x60102030},
    {"CompanionWithoutFolder", {{"x.png", FlatPng(2, 2, 0xFF102030)}, {"_x.png", GreyRampPng(2, 2)}}, "x", true, 2,
     2, 0x00102030},
    {"CompanionAloneTakesTheAlphaColour", {{"images/_x.png", FlatPng(3, 1, 0xFF0000C0)}}, "images/x", true, 3, 1,
     0xC0FFFFFF},
    {"CompanionOfANameWithExtension",
     {{"images/x.png", FlatPng(2, 2, 0xFF102030)}, {"images/_x.png", FlatPng(2, 2, 0xFF000040)}}, "images/x.png",
     true, 2, 2, 0x40102030},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Names, ImageNames, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses 5000 differing pixels, so a companion read at the wrong offset or row shows up, which the
// flat images in the table could not reveal.
TEST_F(ImageFiles, GetImage_CompanionBlueChannelBecomesEveryPixelsAlpha)
{
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 100 * 50; ++i)
        colours.push_back(0xFF000000u | (i * 0x00010307u & 0xFFFFFF));
    Put("images/x.png", EncodeArgbPng(100, 50, colours));
    Put("images/_x.png", GreyRampPng(100, 50));
    auto image = ImageLib::GetImage("images/x", true);
    ASSERT_TRUE(image);
    for (size_t i = 0; i < colours.size(); ++i)
        ASSERT_EQ(image->pixels[i], (colours[i] & 0xFFFFFF) | uint32_t(uint8_t(i)) << 24) << i;
}

// Main image and companion exist in both places with different values, so the result tells where
// each came from. Disk alone would give 0x100000FF, and a mix would give 0x200000FF or 0x10FF0000.
TEST_F(ImageFiles, GetImage_ArchiveEntryWinsOverDisk)
{
    Put("images/x.png", FlatPng(2, 2, 0xFF0000FF));
    Put("images/_x.png", FlatPng(2, 2, 0xFF000010));
    const std::string pakPath = resources.Join("main.pak");
    // The entries use a backslash and other letter case on purpose: they still have to match the
    // name images/x.
    ASSERT_TRUE(WritePak(pakPath, {{"images\\X.png", FlatPng(2, 2, 0xFFFF0000)}, {"IMAGES/_x.png", FlatPng(2, 2, 0xFF000020)}}));
    ASSERT_TRUE(pak.Get().MountPakFile(pakPath));
    auto image = ImageLib::GetImage("images/x", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0x20FF0000u);
}

// There is only a companion here, so the colour bytes of the result come straight from
// gImageAlphaColour. The other thread must still see the initial white after this thread has
// switched to green.
TEST_F(ImageFiles, GetImage_AlphaColourIsPerThread)
{
    Put("images/_x.png", FlatPng(1, 1, 0xFF000080));
    ImageLib::gImageAlphaColour = 0x00FF00;
    uint32_t onOtherThread = 0;
    std::thread other([&] {
        auto image = ImageLib::GetImage("images/x", true);
        // A failed load is reported as 0, which differs from the expected value, so the check
        // after the join catches it.
        onOtherThread = image ? image->pixels[0] : 0;
    });
    // onOtherThread is a plain variable, and joining first is what makes reading it below free of
    // a race.
    other.join();
    auto image = ImageLib::GetImage("images/x", true);
    // Put back before the assertions, because a failing ASSERT returns at once and would leave
    // green set for later tests on this thread.
    ImageLib::gImageAlphaColour = 0xFFFFFF;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0x8000FF00u);
    EXPECT_EQ(onOtherThread, 0x80FFFFFFu);
}

TEST_F(ImageFiles, GetImage_RefusedFormIsLoggedOnce)
{
    ByteBuilder tga;
    // The header differs from the loadable form in its depth of 24 bits; the three bytes are that
    // one pixel.
    tga.U8(0).U8(0).U8(2).U16Le(0).U16Le(0).U8(0).U16Le(0).U16Le(0).U16Le(1).U16Le(1).U8(24).U8(0x20).Raw({1, 2, 3});
    Put("images/x.tga", tga.AsString());
    LogCapture log;
    EXPECT_FALSE(ImageLib::GetImage("images/x", false));
    const std::vector<std::string> lines = log.Texts();
    // The name has no extension, so other extensions are tried as well. Exactly one line means
    // that those misses log nothing.
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("Can't load image 'images/x.tga': unsupported form", 0), 0u) << lines[0];
}

// The sizes stand in headers without any pixel data, so the refusal has to come from the header.
// 60000 fits the 16-bit size fields of TGA and GIF, yet is far above the side limit.
TEST_F(ImageFiles, GetImage_ASizeBeyondTheLimitIsLoggedWithTheSizeAndTheLimit)
{
    ByteBuilder tga;
    tga.U8(0).U8(0).U8(2).U16Le(0).U16Le(0).U8(0).U16Le(0).U16Le(0).U16Le(60000).U16Le(60000).U8(32).U8(0x28);
    ByteBuilder gif;
    // The GIF screen is 1 by 1 and only the frame below claims 60000 by 60000, so the message has
    // to carry the frame's size.
    gif.Str("GIF89a").U16Le(1).U16Le(1).U8(0).U8(0).U8(0);
    gif.U8(0x2C).U16Le(0).U16Le(0).U16Le(60000).U16Le(60000).U8(0);
    const std::map<std::string, std::string> files = {
        {"png", PngHeaderOnly(60000, 60000)},
        {"tga", tga.AsString()},
        {"gif", gif.AsString()},
    };
    for (const auto& [extension, bytes] : files)
    {
        SCOPED_TRACE(extension);
        Put("images/big." + extension, bytes);
        // A new capture for each format, so that the comparison sees the lines of this load alone.
        LogCapture log;
        EXPECT_FALSE(ImageLib::GetImage("images/big." + extension, false));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Can't load image 'images/big." + extension +
                                                        "': 60000 by 60000 pixels is outside the allowed size (1 to "
                                                        "16384 pixels a side, 67108864 pixels in all)"});
    }
}

TEST_F(ImageFiles, FileExists_AnswersAsTheOpenDoes)
{
    Put("images/Dust.png", FlatPng(1, 1, 0));
    Put("top.gif", OnePixelGif(0));
    const std::string pakPath = resources.Join("main.pak");
    ASSERT_TRUE(WritePak(pakPath, {{"packed\\Only.tga", OnePixelTga(0)}}));
    ASSERT_TRUE(pak.Get().MountPakFile(pakPath));

    struct Exists
    {
        std::string name;
        bool exists;
    };
    // A relative name matches in any letter case and with either slash, on disk or in the archive.
    // An absolute name has to be spelt as the file is.
    const Exists cases[] = {
        {"images/Dust.png", true},
        {"IMAGES/dust.PNG", true},
        {"images\\dust.png", true},
        {"top.gif", true},
        {"packed/only.tga", true},
        {"images/other.png", false},
        {"../images/Dust.png", false},
        {"", false},
        {resources.Join("images/Dust.png"), true},
        {resources.Join("images/dust.png"), false},
        // The open reads absolute names from the disk only.
        {resources.Join("packed/Only.tga"), false},
    };
    for (const Exists& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageLib::FileExists(c.name), c.exists);
        // Every file written above is a loadable image, so a null result here can only mean that
        // the file was not found.
        EXPECT_EQ(ImageLib::GetImage(c.name, false) != nullptr, c.exists);
    }
}

TEST_F(ImageFiles, ImageFileExists_TriesEachExtensionWhenThereIsNone)
{
    Put("images/a.tga", OnePixelTga(0));
    Put("images/.hidden.png", FlatPng(1, 1, 0));
    struct Exists
    {
        const char* name;
        bool exists;
    };
    // A name with an extension is checked as it stands: images/a.png is absent even though
    // images/a.tga exists.
    const Exists cases[] = {
        {"images/a", true},
        {"images/a.tga", true},
        {"images/a.png", false},
        // ".hidden" has no extension by the path rules: ".hidden.png" is looked for.
        {"images/.hidden", true},
        {"images/b", false},
        {"", false},
    };
    for (const Exists& c : cases)
        EXPECT_EQ(ImageLib::ImageFileExists(c.name), c.exists) << c.name;
}

TEST_F(ImageFiles, FileExists_RemembersMissingFolders)
{
    // This early question is what makes the folder count as missing, so it has to come before the
    // file is written.
    EXPECT_FALSE(ImageLib::FileExists("late/x.png"));
    // The folder was found missing once; a folder that appears later is not looked at again.
    Put("late/x.png", FlatPng(1, 1, 0));
    EXPECT_FALSE(ImageLib::FileExists("late/x.png"));
    // A folder that exists is never remembered, even when the file in it is missing.
    Put("here/y.png", FlatPng(1, 1, 0));
    EXPECT_FALSE(ImageLib::FileExists("here/x.png"));
    Put("here/x.png", FlatPng(1, 1, 0));
    EXPECT_TRUE(ImageLib::FileExists("here/x.png"));
    // A folder present in another letter case is not missing.
    Put("Mixed/z.png", FlatPng(1, 1, 0));
    // Asked first on purpose: if the differently spelt folder were recorded as missing here, the
    // next check would fail.
    EXPECT_FALSE(ImageLib::FileExists("mixed/none.png"));
    EXPECT_TRUE(ImageLib::FileExists("mixed/z.png"));
}

} // namespace
