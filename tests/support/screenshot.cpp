/*
 * Copies the framebuffer into memory as top-down RGBA rows, gives single pixels as packed numbers
 * and writes the image to a PNG file. Reading needs a current OpenGL context, while saving works
 * on the stored pixels alone.
 */
#include "tests/support/screenshot.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <SDL3/SDL_video.h>
#include <png.h>

#include "framework/graphics/gl_functions.h"

namespace TestSupport
{

uint32_t Screenshot::At(int x, int y) const
{
    // Four bytes per pixel, row by row: in an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36. The point must lie inside the image.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (uint32_t{rgba[i]} << 24) | (uint32_t{rgba[i + 1]} << 16) | (uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

bool ReadFramebuffer(int width, int height, Screenshot& shot)
{
    using ReadPixelsFn = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
    using PixelStoreFn = void (*)(unsigned int, int);
    auto readPixels = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
    auto pixelStore = reinterpret_cast<PixelStoreFn>(SDL_GL_GetProcAddress("glPixelStorei"));
    if (!readPixels || !pixelStore || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Packs rows without padding, as the buffer size assumes. With an alignment of 8, a row 3
    // pixels wide would take 16 bytes instead of 12.
    pixelStore(Tavo::GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, width, height, Tavo::GL_RGBA, Tavo::GL_UNSIGNED_BYTE, bottomUp.data());
    shot.width = width;
    shot.height = height;
    shot.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        // Flips the rows: with a height of 3, output row 0 comes from row 2 of the buffer.
        const uint8_t* src = bottomUp.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy(src, src + row, shot.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    }
    return true;
}

bool SavePng(const std::string& path, const Screenshot& shot)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set after setjmp and read after a possible longjmp.
    volatile bool ok = false;
    // libpng reports an error by jumping back here with a nonzero value, which skips the writing
    // and leaves ok false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(shot.width), static_cast<png_uint_32>(shot.height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < shot.height; ++y)
            png_write_row(png, shot.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(shot.width) * 4);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closes the file first so that it is closed after a failed write too; a failure to flush the
    // last bytes also makes the result false.
    return std::fclose(file) == 0 && ok;
}

} // namespace TestSupport
