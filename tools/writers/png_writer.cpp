/*
 * Turns pixels into PNG bytes in memory through libpng. WritePng calls EncodeArgbPng, which
 * reorders the pixels into RGBA rows for EncodePng; that checks the sizes, prepares the pointer
 * tables and owns the libpng structures, while WriteWithLibpng makes the encoding calls. Failure
 * travels up as an empty string, which WritePng turns into false before it opens a file.
 */
#include "tools/writers/png_writer.h"

#include <csetjmp>

#include <png.h>

#include "tools/writers/byte_builder.h"

namespace Writers
{

namespace
{

// The io pointer is the string that WriteWithLibpng registers with png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

size_t RowBytes(const PngDescription& d)
{
    // Grey and palette images both fall through to one channel.
    const int channels = d.colourType == 2 ? 3 : d.colourType == 4 ? 2 : d.colourType == 6 ? 4 : 1;
    // Rounds up to whole bytes: a palette row 3 pixels wide at 4 bits is 12 bits, and (12 + 7) / 8
    // gives 2 bytes.
    return (size_t(d.width) * size_t(channels) * size_t(d.bitDepth) + 7) / 8;
}

// Holds only plain values: libpng's error jumps back into this frame.
bool WriteWithLibpng(png_structp png, png_infop info, const PngDescription& d, png_bytepp rowPointers,
                     png_colorp palette, std::string* out)
{
    // The first pass returns zero and goes on. When a later libpng call fails, control comes back
    // here with a non-zero value, and the caller still gets to free the structures.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendToString, NoFlush);
    // A fixed level, so that the same pixels always give the same bytes whatever zlib's default.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(d.width), png_uint_32(d.height), d.bitDepth, d.colourType,
                 d.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The count drops an incomplete last triple, just as EncodePng does when it fills the table: 7
    // bytes make 2 entries.
    if (!d.palette.empty())
        png_set_PLTE(png, info, palette, int(d.palette.size() / 3));
    if (!d.transparency.empty())
        png_set_tRNS(png, info, d.transparency.data(), int(d.transparency.size()), nullptr);
    png_write_info(png, info);
    if (d.interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::string EncodePng(const PngDescription& description)
{
    // The sign checks come first, since a negative size cast to size_t would become huge.
    if (description.width <= 0 || description.height <= 0 ||
        description.rows.size() < RowBytes(description) * size_t(description.height))
        return {};
    std::vector<png_bytep> rowPointers(size_t(description.height));
    // A copy, because libpng takes pointers to non-const rows while the description is const.
    std::vector<uint8_t> rows = description.rows;
    for (int y = 0; y < description.height; ++y)
        rowPointers[size_t(y)] = rows.data() + size_t(y) * RowBytes(description);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < description.palette.size(); i += 3)
        palette.push_back({description.palette[i], description.palette[i + 1], description.palette[i + 2]});

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string out;
    const bool ok = png != nullptr && info != nullptr &&
                    WriteWithLibpng(png, info, description, rowPointers.data(), palette.data(), &out);
    // Runs after success and failure alike, and copes with either pointer being null.
    png_destroy_write_struct(&png, &info);
    // A failed write may have left part of a PNG in out, so that is dropped.
    return ok ? out : std::string();
}

std::string EncodeArgbPng(int width, int height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height))
        return {};
    PngDescription description;
    description.width = width;
    description.height = height;
    description.rows.reserve(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    {
        // PNG wants the bytes as R, G, B, A: 0x80FF4020 becomes FF 40 20 80.
        description.rows.push_back(uint8_t(pixels[i] >> 16));
        description.rows.push_back(uint8_t(pixels[i] >> 8));
        description.rows.push_back(uint8_t(pixels[i]));
        description.rows.push_back(uint8_t(pixels[i] >> 24));
    }
    return EncodePng(description);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    const std::string bytes = EncodeArgbPng(width, height, pixels);
    return !bytes.empty() && ByteBuilder().Str(bytes).WriteToFile(path);
}

} // namespace Writers
