// Decoding a 1024 by 1024 PNG and JPEG through the image loaders (whole-file read, decode into
// 0xAARRGGBB pixels), each beside libpng's and libjpeg's own decode of the same bytes from memory.
// The images are made here, since benchmarks do not link the test builders.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "framework/imagelib/image_files.h"
#include "framework/util/paths.h"

namespace
{

// Edge length of the square picture. The reference decoders size their output buffers from it, not
// from the decoded header, so picture and buffers must change together: 1024 x 1024 x 4 is
// 4,194,304 bytes for RGBA.
constexpr int kSide = 1024;

// Smooth gradients with a little noise and hard edges: compresses like drawn game art, not like a
// flat fill.
std::vector<uint8_t> RgbaPicture()
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(kSide) * kSide * 4);
    // A fixed starting value gives the same pixels in each run, so timings stay comparable.
    uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            // The unsigned product wraps modulo 2^32 by design. The jitter takes bits 16 to 18,
            // giving 0 to 7, because the lowest bits of such a generator repeat after very few
            // steps.
            noise = noise * 1103515245u + 12345u;
            const int jitter = int((noise >> 16) & 7);
            // A checkerboard of 128-pixel squares supplies the hard edges: x = 130, y = 10 gives 1
            // + 0, which is odd, so that pixel gets blue 40 and a graded alpha.
            const bool inside = ((x / 128) + (y / 128)) % 2 == 0;
            // The mask makes the sum wrap: at x = 1020 with jitter 3, 255 + 3 = 258 is stored as
            // 2.
            rgba.push_back(uint8_t((x / 4 + jitter) & 0xFF));
            rgba.push_back(uint8_t((y / 4 + jitter) & 0xFF));
            rgba.push_back(uint8_t(inside ? 200 : 40));
            // The graded alpha needs no mask, since (1023 + 1023) / 8 is 255 at most.
            rgba.push_back(uint8_t(inside ? 255 : (x + y) / 8));
        }
    }
    return rgba;
}

std::string EncodePng(const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer this call only reports the size needed; the second call then writes
    // into a string of that size. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        std::abort();
    // The second call stores the number of bytes really written in size, so any surplus is cut
    // off.
    bytes.resize(size);
    return bytes;
}

// Drops the alpha byte of each pixel first, as the compressor is fed three components.
std::string EncodeJpeg(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(kSide) * kSide * 3);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Starting from a null pointer, libjpeg allocates the output itself and replaces it as it
    // grows. The pointer and size are final only after jpeg_finish_compress, and the caller must
    // free the buffer.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = rgb.data() + size_t(info.next_scanline) * kSide * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    std::free(out);
    return bytes;
}

// Writes both files once into a folder of their own and makes it the resource folder.
struct Files
{
    std::string png;
    std::string jpeg;

    Files()
    {
        const std::vector<uint8_t> picture = RgbaPicture();
        png = EncodePng(picture);
        jpeg = EncodeJpeg(picture);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavo-bench-images";
        std::filesystem::create_directories(folder);
        // The pairs hold pointers, so the encoded bytes are not copied into the list.
        for (const auto& [name, bytes] : {std::pair{"picture.png", &png}, std::pair{"picture.jpg", &jpeg}})
        {
            FILE* file = std::fopen((folder / name).string().c_str(), "wb");
            if (file == nullptr || std::fwrite(bytes->data(), 1, bytes->size(), file) != bytes->size())
                std::abort();
            std::fclose(file);
        }
        gResourceFolder = folder.string();
    }
};

// The files are made on the first call, whichever benchmark that comes from, and reused
// afterwards.
const Files& TheFiles()
{
    static const Files files;
    return files;
}

void LoaderPng(benchmark::State& state)
{
    // Called for its effect before the loop, so that encoding and writing the files stay out of
    // the measured time.
    TheFiles();
    for (auto _ : state)
    {
        auto image = ImageLib::GetPNGImage("picture.png");
        if (!image)
        {
            state.SkipWithError("the PNG did not load");
            break;
        }
        benchmark::DoNotOptimize(image->pixels[0]);
    }
}
BENCHMARK(LoaderPng)->Unit(benchmark::kMillisecond);

void LibpngSimplifiedReference(benchmark::State& state)
{
    const std::string& bytes = TheFiles().png;
    // Allocated once and reused, so the reference does not pay for an output buffer in each
    // iteration.
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (auto _ : state)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        bool decoded = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
        // The format asked for is set between the two calls: the first one reads the file's own.
        image.format = PNG_FORMAT_BGRA;
        // A failed header read skips this call. Finishing also releases what the first call
        // allocated, so each iteration starts with a fresh png_image.
        decoded = decoded && png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
        if (!decoded)
        {
            state.SkipWithError("libpng did not decode the PNG");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(LibpngSimplifiedReference)->Unit(benchmark::kMillisecond);

void LoaderJpeg(benchmark::State& state)
{
    TheFiles();
    for (auto _ : state)
    {
        auto image = ImageLib::GetJPEGImage("picture.jpg");
        if (!image)
        {
            state.SkipWithError("the JPEG did not load");
            break;
        }
        benchmark::DoNotOptimize(image->pixels[0]);
    }
}
BENCHMARK(LoaderJpeg)->Unit(benchmark::kMillisecond);

void LibjpegMemorySourceReference(benchmark::State& state)
{
    const std::string& bytes = TheFiles().jpeg;
    std::vector<uint8_t> samples(size_t(kSide) * kSide * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // The standard handler ends the process on a fatal error, which is why no result is
        // checked below.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = samples.data() + size_t(info.output_scanline) * kSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        // Setting up and destroying the decompressor are part of each measured iteration.
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(LibjpegMemorySourceReference)->Unit(benchmark::kMillisecond);

} // namespace
