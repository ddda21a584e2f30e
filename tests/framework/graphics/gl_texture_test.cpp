/*
 * Checks how an image becomes OpenGL textures and how those textures are refilled, read back and
 * released. The tile and conversion tests call the size, layout and pixel code directly, while the
 * others run GLInterface against a recorder that notes the GL calls, so they count uploads and
 * deletions instead of looking at rendered output. EnsureTexture uploads on the main thread and
 * lists the image in the registry. Work that starts on another thread waits in the registry until
 * ProcessPendingWork or FlushFrame runs on the main thread. Tests clear the recorder just before
 * the step they measure, so its counts leave out the setup.
 */
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "tests/framework/graphics/gl_fixture.h"

using namespace Tavo;


TEST(GLTileSize, TableWastesLittle)
{
    // Fixes the largest texture size for this test, so the expected sizes do not depend on limits
    // left behind by another one.
    TileLimits limits(2048);
    // The chosen size may be smaller than the image, which then takes several tiles. A side of 129
    // gives 128, because a full tile and a thin remainder waste less than one texture of 256. Even
    // a side of 0 gives the smallest size, 8.
    const int cases[][2] = {{100, 128}, {129, 128}, {200, 256}, {300, 256}, {400, 128}, {480, 512},
                            {600, 64},  {700, 128}, {800, 256}, {1000, 1024}, {1100, 64}, {0, 8}, {1, 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        // Both values go in as the image size and come back as the tile size, so they are set
        // afresh for each case.
        int w = c[0], h = c[0];
        GLTextureData::ComputeTileSize(w, h, false, 0);
        EXPECT_EQ(w, c[1]);
        EXPECT_EQ(h, c[1]);
    }
    int w = 100, h = 600;
    // Here each side is rounded up to a power of two on its own, 100 to 128 and 600 to 1024, so
    // the image fits in one tile.
    GLTextureData::ComputeTileSize(w, h, false, IMAGEFLAG_MINIMIZE_SUBDIVISION);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 1024);
    // The inputs are now 128 and 1024, left over from the call above; the flag gives 64 by 64
    // regardless.
    GLTextureData::ComputeTileSize(w, h, false, IMAGEFLAG_TILES_64);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
}

TEST(GLTileLayout, CutsImagesIntoTiles)
{
    struct Case
    {
        const char* name;
        int maximum;
        int width, height;
        int strideW, strideH, columns, rows;
        // The last column and row get only the size the remainder needs. At 800 wide with a stride
        // of 256, three full tiles cover 768 and the remaining 32 take a tile of 32. At 600 high
        // with a stride of 64, nine rows cover 576 and the remaining 24 are rounded up to 32.
        int lastColumnW, lastRowH;
        int cornerW, cornerH;
        // The image size measured in strides, so it can pass 1: 800 / 256 = 3.125 and 600 / 64 =
        // 9.375. For a single tile it is the used part of the texture, 100 / 128 = 0.78125.
        float maxU, maxV;
    };
    const Case cases[] = {
        {"800 by 600", 2048, 800, 600, 256, 64, 4, 10, 32, 32, 32, 32, 3.125f, 9.375f},
        {"600 by 600", 2048, 600, 600, 64, 64, 10, 10, 32, 32, 32, 32, 9.375f, 9.375f},
        {"100 by 100", 2048, 100, 100, 128, 128, 1, 1, 128, 128, 128, 128, 0.78125f, 0.78125f},
        {"1 by 1", 2048, 1, 1, 8, 8, 1, 1, 8, 8, 8, 8, 0.125f, 0.125f},
        {"800 by 600 under a 128 limit", 128, 800, 600, 128, 128, 7, 5, 32, 128, 32, 128, 6.25f, 4.6875f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TileLimits limits(c.maximum);
        MemoryImage image(nullptr);
        image.Create(c.width, c.height);
        GLTextureData data;
        data.LayoutTiles(&image);
        EXPECT_EQ(data.strideWidth, c.strideW);
        EXPECT_EQ(data.strideHeight, c.strideH);
        // These are fatal checks because the indexing below would run outside the vector if the
        // counts were wrong.
        ASSERT_EQ(data.columns, c.columns);
        ASSERT_EQ(data.rows, c.rows);
        ASSERT_EQ(data.tiles.size(), size_t(c.columns * c.rows));
        // Tiles are stored row by row. With 4 columns and 10 rows, index 3 is the end of the first
        // row and index 36 the start of the last.
        const GLTextureTile& lastColumn = data.tiles[size_t(c.columns - 1)];
        const GLTextureTile& lastRow = data.tiles[size_t((c.rows - 1) * c.columns)];
        EXPECT_EQ(lastColumn.textureWidth, c.lastColumnW);
        EXPECT_EQ(lastRow.textureHeight, c.lastRowH);
        EXPECT_EQ(data.tiles.back().textureWidth, c.cornerW);
        EXPECT_EQ(data.tiles.back().textureHeight, c.cornerH);
        EXPECT_FLOAT_EQ(data.maxU, c.maxU);
        EXPECT_FLOAT_EQ(data.maxV, c.maxV);
    }
}

TEST(GLTileConversion, KeepsTheHighBitsOfEachChannel)
{
    MemoryImage image(nullptr);
    // Alpha 0x80, red 0xFF, green 0x80, blue 0x40. Red, green and blue all differ, so swapped
    // channels would be noticed.
    const uint32_t pixel = 0x80FF8040;
    image.SetBits(&pixel, 1, 1, true);
    auto rgba = GLConvertTile(&image, GLTEXFMT_RGBA8888, 0, 0, 1, 1, 1, 1, false, false);
    // The bytes come out in the order red, green, blue, alpha, whatever the byte order of the
    // packed source value.
    EXPECT_EQ(rgba, (std::vector<uint8_t>{255, 128, 64, 128}));

    // The 16-bit formats are read as one native short, as OpenGL does for packed types. Copying
    // the bytes avoids an unaligned or wrongly typed read.
    auto read16 = [](const std::vector<uint8_t>& bytes) {
        uint16_t value;
        std::memcpy(&value, bytes.data(), 2);
        return value;
    };
    // Each channel keeps its top four bits: 0xFF gives 15, 0x80 gives 8 and 0x40 gives 4, with red
    // highest and alpha lowest.
    uint16_t r4444 = read16(GLConvertTile(&image, GLTEXFMT_RGBA4444, 0, 0, 1, 1, 1, 1, false, false));
    EXPECT_EQ(r4444 >> 12, 15);
    EXPECT_EQ((r4444 >> 8) & 15, 8);
    EXPECT_EQ((r4444 >> 4) & 15, 4);
    EXPECT_EQ(r4444 & 15, 8);
    uint16_t r565 = read16(GLConvertTile(&image, GLTEXFMT_RGB565, 0, 0, 1, 1, 1, 1, false, false));
    // Red and blue lose three bits and green two: 255 >> 3 = 31, 128 >> 2 = 32, 64 >> 3 = 8.
    EXPECT_EQ(r565 >> 11, 31);
    EXPECT_EQ((r565 >> 5) & 63, 32);
    EXPECT_EQ(r565 & 31, 8);
}

TEST(GLTileConversion, PadsOneColumnRightAndEveryRowBelow)
{
    MemoryImage image(nullptr);
    // Each pixel carries its own position, x in green and y in blue, so a padded texel tells which
    // pixel it was copied from. The full alpha sets copies apart from untouched texels, which are
    // zero.
    std::vector<uint32_t> pixels(100 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            pixels[size_t(y * 100 + x)] = 0xFF000000u | uint32_t(x << 8) | uint32_t(y);
    image.SetBits(pixels.data(), 100, 100, true);
    auto texels = GLConvertTile(&image, GLTEXFMT_RGBA8888, 0, 0, 100, 100, 128, 128, true, true);
    auto texel = [&](int x, int y) {
        const uint8_t* t = &texels[size_t(y * 128 + x) * 4];
        return std::vector<uint8_t>{t[0], t[1], t[2], t[3]};
    };
    EXPECT_EQ(texel(99, 5), (std::vector<uint8_t>{0, 99, 5, 255}));
    // Linear filtering at the image's right edge can reach one texel further, so column 100
    // repeats column 99. Column 101 is not filled.
    EXPECT_EQ(texel(100, 5), texel(99, 5));
    EXPECT_EQ(texel(101, 5), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The first and last rows under the image. Both repeat row 99, including its padded column.
    for (int y : {100, 127})
    {
        SCOPED_TRACE(y);
        EXPECT_EQ(texel(0, y), texel(0, 99));
        EXPECT_EQ(texel(100, y), texel(100, 99));
    }
}

TEST_F(RecordedGL, UploadChoosesTheFormatFromAlphaAndFlags)
{
    struct Case
    {
        const char* name;
        uint32_t oddPixel;
        uint32_t flags;
        double format;
        double type;
    };
    const Case cases[] = {
        {"opaque", 0xFF000000, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {"one partial alpha", 0xFE000000, 0, GL_RGBA, GL_UNSIGNED_BYTE},
        {"one transparent", 0x00000000, 0, GL_RGBA, GL_UNSIGNED_BYTE},
        {"partial alpha asking for 4444", 0xFE000000, IMAGEFLAG_USE_4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {"opaque asking for 8888", 0xFF000000, IMAGEFLAG_USE_8888, GL_RGBA, GL_UNSIGNED_BYTE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(100, 100, 0xFF808080);
        // The other pixels are opaque, so this single one decides the format. BitsChanged has to
        // follow a direct write, as it marks the pixels as newer than what was known about them.
        image->GetBits()[0] = c.oddPixel;
        image->BitsChanged();
        image->storageFlags = c.flags;
        recorder.Clear();
        ASSERT_TRUE(gl->EnsureTexture(image.get()));
        auto uploads = recorder.Named("glTexImage2D");
        ASSERT_EQ(uploads.size(), 1u);
        // The recorder keeps a selection of the call's arguments: 1 and 2 are the width and
        // height, 3 and 4 the format and type. The size is 128 because 100 is rounded up to the
        // tile size.
        EXPECT_EQ(uploads[0].args[1], 128);
        EXPECT_EQ(uploads[0].args[2], 128);
        EXPECT_EQ(uploads[0].args[3], c.format);
        EXPECT_EQ(uploads[0].args[4], c.type);
    }
}

TEST_F(RecordedGL, ChangedPixelsRefillAndNewSizesRecreate)
{
    auto image = MakeImage(100, 100);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    uint32_t texture = image->textureData->tiles[0].texture;
    recorder.Clear();
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    EXPECT_TRUE(recorder.calls.empty()); // current: nothing to do

    // The new pixel is opaque, so the format stays the same. With equal size and format the
    // existing texture is refilled in place and keeps its name.
    image->GetBits()[5] = 0xFF000000;
    image->BitsChanged();
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    EXPECT_EQ(recorder.Count("glTexSubImage2D"), 1);
    EXPECT_EQ(recorder.Count("glGenTextures"), 0);
    EXPECT_EQ(image->textureData->tiles[0].texture, texture);

    recorder.Clear();
    image->Create(300, 20);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    // 300 by 20 is two tiles, 256 and 64 wide, 32 high; Create leaves it transparent, so 8888.
    EXPECT_EQ(recorder.Count("glDeleteTextures"), 1);
    EXPECT_EQ(recorder.Count("glGenTextures"), 2);
    EXPECT_EQ(recorder.Count("glTexImage2D"), 2);
    EXPECT_EQ(registry.texturedImages.count(image.get()), 1u);

    // These statistics are not reset by recorder.Clear(), so they cover the whole test: the first
    // upload, the refill and the two new tiles make 4.
    GLBatchStats stats = GLTakeBatchStats();
    EXPECT_EQ(stats.textureUploads, 4);
    // Two uploads of 128 by 128 at 2 bytes a texel give 65536 bytes, and the two tiles at 4 bytes
    // a texel give 40960, together 106496.
    EXPECT_EQ(stats.textureUploadBytes, 128 * 128 * 2 * 2 + (256 + 64) * 32 * 4);
}

TEST_F(RecordedGL, AnImageWantingPurgeDropsItsPixelsAfterUpload)
{
    auto image = MakeImage(10, 10);
    // Until a texture exists the pixels are the only copy, so the request is merely remembered and
    // carried out after the upload.
    image->PurgeBits();
    EXPECT_NE(image->pixels, nullptr); // no texture yet
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    EXPECT_EQ(image->pixels, nullptr);
}

TEST_F(RecordedGL, EmptyImagesAndOtherThreadsGetNoTexture)
{
    GLImage empty(gl.get());
    EXPECT_FALSE(gl->EnsureTexture(&empty));

    auto image = MakeImage(4, 4);
    // Starts as true so that the false checked below can only come from the call. Joining the
    // worker first makes the value ready to read.
    bool result = true;
    std::thread worker([&] { result = gl->EnsureTexture(image.get()); });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(image->textureData, nullptr);
    EXPECT_EQ(recorder.Count("glTexImage2D"), 0);
    // The worker's request was left in the registry; the upload happens here, on the main thread.
    gl->ProcessPendingWork();
    EXPECT_EQ(recorder.Count("glTexImage2D"), 1);
    EXPECT_NE(image->textureData, nullptr);
}

TEST_F(RecordedGL, TexturesReleasedOffTheMainThreadAreDeletedByTheMainThread)
{
    auto image = MakeImage(4, 4);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    recorder.Clear();
    // The destructor runs on the worker, where GL must not be called. It hands the texture name to
    // the registry and takes the image off the list, and FlushFrame later deletes the texture.
    std::thread worker([&] { image.reset(); });
    worker.join();
    EXPECT_EQ(recorder.Count("glDeleteTextures"), 0);
    EXPECT_EQ(registry.pendingTextureDeletes.size(), 1u);
    gl->FlushFrame();
    EXPECT_EQ(recorder.Count("glDeleteTextures"), 1);
    EXPECT_TRUE(registry.pendingTextureDeletes.empty());
    EXPECT_TRUE(registry.texturedImages.empty());
}

TEST(GLReadBack, RefusedOnADesktopContextWithoutFramebufferObjects)
{
    struct Case
    {
        const char* name;
        bool desktop;
        const char* version;
        const char* extensions;
        bool readsBack;
    };
    // Framebuffer objects are part of ES 2.0 and of desktop 3.0. An older desktop context has them
    // only if the extension string names them.
    const Case cases[] = {
        {"ES 2.0", false, "OpenGL ES 2.0", "", true},
        {"desktop 2.1 without the extension", true, "2.1 Mesa", "GL_ARB_multitexture", false},
        {"desktop 2.1 with the extension", true, "2.1 Mesa", "GL_ARB_framebuffer_object", true},
        {"desktop 3.0", true, "3.0 Mesa", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Restores the context kind after each case, so one case's desktop setting does not reach
        // the next.
        TestSupport::ScopedGLGlobals restoreContextKind;
        GLDesktopContext = c.desktop;
        ImageRegistry registry;
        TestSupport::GLRecorder recorder;
        // The strings have to be in place before Init, which queries the context through the
        // recorder's loader.
        recorder.version = c.version;
        recorder.extensions = c.extensions;
        {
            GLInterface gl(&registry, nullptr);
            ASSERT_TRUE(gl.Init(TestSupport::GLRecorder::Loader));
            GLImage image(&gl);
            // Partial alpha leads to an 8888 texture, so no case is refused for having lost
            // precision.
            std::vector<uint32_t> pixels(16, 0x80FFFFFF);
            image.SetBits(pixels.data(), 4, 4, true);
            ASSERT_TRUE(gl.EnsureTexture(&image));
            recorder.Clear();
            EXPECT_EQ(GLReadBackBits(&image), c.readsBack);
            // A refusal must come before a framebuffer is created, not after a failed attempt.
            EXPECT_EQ(recorder.Count("glGenFramebuffers"), c.readsBack ? 1 : 0);
        }
    }
}

TEST_F(RecordedGL, StaleOrLossyTexturesAreNotReadBack)
{
    auto image = MakeImage(8, 8, 0x80FFFFFF);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    EXPECT_TRUE(GLReadBackBits(image.get()));
    // The pixels now count as newer than the texture, and reading back would replace them with the
    // old contents.
    image->BitsChanged();
    EXPECT_FALSE(GLReadBackBits(image.get())); // stale

    // Opaque, so it is stored as 565 and loses bits: red 0x12 is 18, kept as 2, and would come
    // back as 16.
    auto opaque = MakeImage(8, 8, 0xFF123456);
    ASSERT_TRUE(gl->EnsureTexture(opaque.get()));
    opaque->filePath = "kept/on/disk.png";
    EXPECT_FALSE(GLReadBackBits(opaque.get())); // 565 with a file: reload instead
}

TEST_F(RecordedGL, DeleteTextureDataUnregistersTheImage)
{
    auto image = MakeImage(8, 8);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    EXPECT_EQ(registry.texturedImages.size(), 1u);
    recorder.Clear();
    // Only the texture goes. The pixels stay, so a later EnsureTexture can build it again.
    image->DeleteDerivedData();
    EXPECT_EQ(image->textureData, nullptr);
    EXPECT_TRUE(registry.texturedImages.empty());
    EXPECT_EQ(recorder.Count("glDeleteTextures"), 1);
    EXPECT_NE(image->pixels, nullptr);
}

// An image may have no registry of its own (tools, scratch images); its textures still belong to
// the interface that made them and are freed with whichever of the two goes first.
TEST(GLTextureRelease, TexturesOfAnImageWithoutARegistryAreFreed)
{
    enum class End
    {
        ImageFirst,
        ImageOnAnotherThread,
        InterfaceFirst,
    };
    const struct
    {
        const char* name;
        End end;
    } cases[] = {
        {"image destroyed first", End::ImageFirst},
        {"image destroyed on another thread", End::ImageOnAnotherThread},
        {"interface destroyed first", End::InterfaceFirst},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedGLGlobals globals;
        ImageRegistry registry;
        TestSupport::GLRecorder recorder;
        auto gl = std::make_unique<GLInterface>(&registry, nullptr, 800, 600);
        ASSERT_TRUE(gl->Init(TestSupport::GLRecorder::Loader));
        auto image = std::make_unique<MemoryImage>(nullptr);
        // At 300 by 20 the image takes two tiles, so a release that frees only the first one is
        // caught.
        std::vector<uint32_t> pixels(300 * 20, 0xFF336699);
        image->SetBits(pixels.data(), 300, 20, true);
        ASSERT_TRUE(gl->EnsureTexture(image.get()));
        ASSERT_EQ(image->textureData->tiles.size(), 2u);
        // The image has no registry itself, so it is listed in the one belonging to the interface
        // that made its textures.
        EXPECT_EQ(registry.texturedImages.count(image.get()), 1u);
        recorder.Clear();

        switch (c.end)
        {
        case End::ImageFirst:
            image.reset();
            break;
        case End::ImageOnAnotherThread:
        {
            std::thread worker([&] { image.reset(); });
            worker.join();
            EXPECT_EQ(recorder.Count("glDeleteTextures"), 0);
            // The names were queued by the worker, and the deletion happens only now, on the main
            // thread.
            gl->FlushFrame();
            break;
        }
        case End::InterfaceFirst:
            gl.reset();
            // The interface clears the image's texture data as it goes, so the image's destructor
            // does not reach back to an interface that no longer exists.
            EXPECT_EQ(image->textureData, nullptr);
            break;
        }
        EXPECT_EQ(recorder.Count("glDeleteTextures"), 2);
        EXPECT_TRUE(registry.texturedImages.empty());
        EXPECT_TRUE(registry.pendingTextureDeletes.empty());
        // Whichever of the two is left is destroyed now and must not delete the same textures
        // again. Resetting a pointer that is already empty does nothing.
        recorder.Clear();
        image.reset();
        gl.reset();
        EXPECT_EQ(recorder.Count("glDeleteTextures"), 0);
    }
}

TEST_F(RecordedGL, ImagesWithoutARegistryAreNotQueuedForUploadByOtherThreads)
{
    MemoryImage image(nullptr);
    std::vector<uint32_t> pixels(16, 0xFF336699);
    image.SetBits(pixels.data(), 4, 4, true);
    bool result = true;
    std::thread worker([&] { result = gl->EnsureTexture(&image); });
    worker.join();
    EXPECT_FALSE(result);
    // An image that has a registry would be queued by the same call, as tested further up. This
    // one has to be passed to EnsureTexture again on the main thread to get its texture.
    EXPECT_TRUE(registry.pendingUploads.empty());
}
