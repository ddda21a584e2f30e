#include <csetjmp>
#include <vector>

#include <png.h>

#include "framework/imagelib/image_decoders.h"
#include "framework/util/byte_reader.h"

namespace ImageLib
{

namespace
{

// Owns libpng's two structures. It lives in DecodePNGImage's frame, which libpng's long jump never
// crosses: the jumps land in the two functions below, whose frames hold plain values only.
struct PngReadStructs
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngReadStructs() = default;
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;
    ~PngReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

void PngReadData(png_structp png, png_bytep out, size_t length)
{
    auto* reader = static_cast<Tavo::ByteReader*>(png_get_io_ptr(png));
    if (!reader->Bytes(length, out))
        png_error(png, "Read Error");
}

// Reads the header and sets up the conversions to blue, green, red, alpha bytes per pixel. False
// on a libpng error (reported by libpng) or a size outside the limits (sizeRefused set).
bool PngReadHeader(png_structp png, png_infop info, int* width, int* height, bool* sizeRefused)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!ImageSizeAllowed(w, h))
    {
        *width = static_cast<int>(w);
        *height = static_cast<int>(h);
        *sizeRefused = true;
        return false;
    }

    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    // 16-bit samples would double the row and overrun the pixels.
    png_set_scale_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{w} * 4)
        png_error(png, "rows do not convert to 4 bytes per pixel");
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool PngReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::unique_ptr<Image> DecodePNGImage(std::span<const uint8_t> bytes, std::string& error)
{
    Tavo::ByteReader reader(bytes);
    PngReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (structs.png == nullptr)
        return nullptr;
    structs.info = png_create_info_struct(structs.png);
    if (structs.info == nullptr)
        return nullptr;
    png_set_read_fn(structs.png, &reader, PngReadData);
    // No user limits: libpng would refuse a large side itself, silently as far as the log goes. The
    // header check below refuses it before any row is allocated and says why.

    int width = 0;
    int height = 0;
    bool sizeRefused = false;
    if (!PngReadHeader(structs.png, structs.info, &width, &height, &sizeRefused))
    {
        if (sizeRefused)
            error = ImageSizeRefusal(width, height);
        return nullptr;
    }

    auto image = std::make_unique<Image>(width, height);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = reinterpret_cast<png_bytep>(image->pixels.get() + size_t(y) * size_t(width));
    if (!PngReadRows(structs.png, rows.data()))
        return nullptr;
    return image;
}

} // namespace ImageLib
