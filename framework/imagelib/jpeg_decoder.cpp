#include <csetjmp>
#include <cstdio>
#include <vector>

#include <fmt/format.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "framework/imagelib/image_decoders.h"

namespace ImageLib
{

namespace
{

// A small file can describe a progressive image of thousands of scans, each a pass over the whole
// image; no real image needs more than a few dozen.
constexpr int kMaxScans = 500;

struct JpegErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

struct JpegProgress
{
    jpeg_progress_mgr manager;
    bool tooManyScans;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void JpegLimitScans(j_common_ptr info)
{
    if (!info->is_decompressor || reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans)
        return;
    reinterpret_cast<JpegProgress*>(info->progress)->tooManyScans = true;
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

enum class JpegRefusal
{
    kNone,
    kSize,
    kComponents,
};

// The functions below are where libjpeg's long jump lands; their frames hold plain values only.
// The decompressor lives in DecodeJPEGImage's frame, which the jump never crosses.

bool JpegCreate(jpeg_decompress_struct* info, JpegErrorManager* errors)
{
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = JpegErrorExit;
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    return true;
}

// Reads the header and starts decompression into blue, green, red, alpha bytes per pixel (which is
// 0xAARRGGBB). A file that ends early is completed by the memory source with an end marker and a
// warning.
bool JpegStart(jpeg_decompress_struct* info, JpegErrorManager* errors, const uint8_t* data, size_t size,
               JpegRefusal* refusal)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    if (!ImageSizeAllowed(info->image_width, info->image_height))
    {
        *refusal = JpegRefusal::kSize;
        return false;
    }
    // CMYK and YCCK files have four components; only grey and colour files are images here.
    const bool grey = info->jpeg_color_space == JCS_GRAYSCALE && info->num_components == 1;
    const bool colour =
        (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB) && info->num_components == 3;
    if (!grey && !colour)
    {
        *refusal = JpegRefusal::kComponents;
        return false;
    }
    info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    return true;
}

bool JpegReadRows(jpeg_decompress_struct* info, JpegErrorManager* errors, JSAMPROW* rows)
{
    if (setjmp(errors->jump))
        return false;
    while (info->output_scanline < info->output_height)
    {
        const JDIMENSION done = info->output_scanline;
        if (jpeg_read_scanlines(info, rows + done, info->output_height - done) == 0)
            break;
    }
    jpeg_finish_decompress(info);
    return true;
}

// Destroys the decompressor however DecodeJPEGImage returns.
struct JpegDecompressor
{
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    JpegProgress progress{};
    bool created = false;

    JpegDecompressor() = default;
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
    ~JpegDecompressor()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

} // namespace

std::unique_ptr<Image> DecodeJPEGImage(std::span<const uint8_t> bytes, std::string& error)
{
    JpegDecompressor jpeg;
    if (!JpegCreate(&jpeg.info, &jpeg.errors))
        return nullptr;
    jpeg.created = true;
    jpeg.progress.manager.progress_monitor = JpegLimitScans;
    jpeg.info.progress = &jpeg.progress.manager;

    JpegRefusal refusal = JpegRefusal::kNone;
    if (!JpegStart(&jpeg.info, &jpeg.errors, bytes.data(), bytes.size(), &refusal))
    {
        if (refusal == JpegRefusal::kSize)
            error = ImageSizeRefusal(jpeg.info.image_width, jpeg.info.image_height);
        else if (refusal == JpegRefusal::kComponents)
            error = fmt::format("{} colour components (only grey and colour images load)",
                                jpeg.info.num_components);
        else if (jpeg.progress.tooManyScans)
            error = fmt::format("more than {} scans", kMaxScans);
        return nullptr;
    }
    if (jpeg.info.output_components != 4 ||
        !ImageSizeAllowed(jpeg.info.output_width, jpeg.info.output_height))
        return nullptr;

    const int width = static_cast<int>(jpeg.info.output_width);
    const int height = static_cast<int>(jpeg.info.output_height);
    auto image = std::make_unique<Image>(width, height);
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = reinterpret_cast<JSAMPROW>(image->pixels.get() + size_t(y) * size_t(width));
    if (!JpegReadRows(&jpeg.info, &jpeg.errors, rows.data()))
    {
        if (jpeg.progress.tooManyScans)
            error = fmt::format("more than {} scans", kMaxScans);
        return nullptr;
    }
    return image;
}

} // namespace ImageLib
