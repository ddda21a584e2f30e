/*
 * Writes 0xAARRGGBB pixels as an 8-bit RGBA PNG through libpng, one converted row at a time. Once
 * the file is open, each way out releases both libpng's structures and the file.
 */
#include "tests/support/png_writer.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

namespace TestSupport
{

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    // Surplus pixels are ignored; too few would make the row loop read past the end.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // Created before setjmp, so that a jump out of libpng does not bypass its destructor.
    std::vector<uint8_t> row(size_t(width) * 4);
    // libpng reports an error by jumping back here with a non-zero result; the partly written file
    // stays on disk.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* in = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            // Shifts give R, G, B, A on any host byte order: 0x80FF4020 becomes FF 40 20 80.
            row[size_t(x) * 4 + 0] = uint8_t(in[x] >> 16);
            row[size_t(x) * 4 + 1] = uint8_t(in[x] >> 8);
            row[size_t(x) * 4 + 2] = uint8_t(in[x]);
            row[size_t(x) * 4 + 3] = uint8_t(in[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error may show only here.
    return std::fclose(file) == 0;
}

} // namespace TestSupport
