/*
 * Decodes a complete JPEG or PNG from a byte string into a vector the caller supplies and may
 * reuse, resized to the picture's own dimensions. A fatal libjpeg error comes back as false
 * through a long jump, a libpng error through its return values.
 */
#pragma once

// The floor of the loading benchmarks: libjpeg's and libpng's own decode of a picture file held in
// memory, with nothing of the program's around them.
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace BenchDecoders
{

// The manager must stay the first member: libjpeg hands back only a pointer to it, which the
// handler casts to the whole struct.
struct JpegJump
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] inline void JumpOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegJump*>(info->err)->jump, 1);
}

inline bool DecodeJpeg(const std::string& bytes, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct info{};
    JpegJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    // Replaces the process-ending handler that jpeg_std_error has just installed, so it must
    // follow that call.
    errors.manager.error_exit = JumpOnJpegError;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Greyscale has one component and colour usually three, so a row 100 pixels wide takes 100 or
    // 300 bytes.
    const size_t stride = size_t(info.output_width) * size_t(info.output_components);
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

inline bool DecodePng(const std::string& bytes, std::vector<uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // PNG_IMAGE_SIZE depends on the format, so it is chosen before the resize.
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

} // namespace BenchDecoders
