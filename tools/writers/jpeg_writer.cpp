/*
 * Converts between raw 8-bit samples and JPEG bytes in memory through libjpeg. Each public
 * function installs the error handler, creates the libjpeg object, runs the row-by-row work in a
 * helper, then destroys the object whether or not the helper succeeded. A fatal libjpeg error
 * jumps back into the helper, which returns false, so the objects owning memory stay in the outer
 * function, where their destructors still run.
 */
#include "tools/writers/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace Writers
{

namespace
{

// The manager must stay the first member: libjpeg holds a pointer to it alone, and the error
// handler casts that pointer back to the whole struct.
struct ErrorJump
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    // libjpeg requires that error_exit never return to it, hence the jump; the 1 makes setjmp
    // report failure.
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Plain values only in these frames: libjpeg's errors jump back into them.
bool Compress(jpeg_compress_struct* info, ErrorJump* errors, int width, int height, int components,
              const uint8_t* samples, int quality, unsigned char** out, unsigned long* outSize)
{
    // setjmp gives 0 when called directly and 1 when an error lands here, so it must run before
    // the libjpeg calls below.
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_dest(info, out, outSize);
    info->image_width = JDIMENSION(width);
    info->image_height = JDIMENSION(height);
    info->input_components = components;
    // Any count but 1 or 3 is declared CMYK, so 2 components reach libjpeg as a mismatch that it
    // refuses.
    info->in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(info->next_scanline) * size_t(width) * size_t(components));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

bool Decompress(jpeg_decompress_struct* info, ErrorJump* errors, const std::string& bytes, int* width,
                int* height, int* components, std::vector<uint8_t>* samples)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    jpeg_start_decompress(info);
    *width = int(info->output_width);
    *height = int(info->output_height);
    *components = info->output_components;
    samples->resize(size_t(*width) * size_t(*height) * size_t(*components));
    while (info->output_scanline < info->output_height)
    {
        // One row is width times components bytes: at 10 RGB pixels, row 2 starts at byte 60.
        JSAMPROW row = samples->data() + size_t(info->output_scanline) * size_t(*width) * size_t(*components);
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

std::string EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality)
{
    // A buffer that is too short would be read past its end: 2 by 2 RGB pixels need 12 samples,
    // while extra ones are ignored.
    if (width <= 0 || height <= 0 || samples.size() < size_t(width) * size_t(height) * size_t(components))
        return {};
    jpeg_compress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = Compress(&info, &errors, width, height, components, samples.data(), quality, &out, &outSize);
    jpeg_destroy_compress(&info);
    std::string bytes = ok && out != nullptr ? std::string(reinterpret_cast<const char*>(out), outSize) : std::string();
    // libjpeg allocated this buffer with malloc and leaves it to the caller, so it is freed once
    // copied; a null pointer is fine.
    std::free(out);
    return bytes;
}

bool DecodeJpegWithLibjpeg(const std::string& bytes, int& width, int& height, int& components,
                           std::vector<uint8_t>& samples)
{
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    // Warnings (a file that ends early) are not errors here, as they are not for the loader.
    jpeg_create_decompress(&info);
    const bool ok = Decompress(&info, &errors, bytes, &width, &height, &components, &samples);
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace Writers
