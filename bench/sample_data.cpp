// Loading every resource group of the sample data set from its "main.pak" through the resource
// manager (manifest, PNG and JPEG decodes, alpha companions, font descriptions and sheets, WAV
// sounds), beside the floor: libpng's and libjpeg's own decode of the same picture files from memory.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "framework/app/tavo_app_base.h"
#include "framework/audio/sdl_sound_manager.h"
#include "framework/files/pak_interface.h"
#include "framework/resources/resource_manager.h"
#include "game/data/resource_table.h"
#include "tools/sampledata/sample_set.h"

namespace
{

const std::vector<SampleData::SampleFile>& SampleSet()
{
    static const std::vector<SampleData::SampleFile> files = [] {
        std::ifstream in(TAVO_RESOURCE_ID_LIST, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<SampleData::ResourceIdEntry> ids;
        std::string error;
        if (!SampleData::ParseResourceIdList(text.str(), ids, error))
            std::abort();
        return SampleData::BuildSampleSet(ids);
    }();
    return files;
}

void LoadEveryGroup(benchmark::State& state)
{
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    const std::string pak = SampleData::BuildSamplePak(SampleSet());
    PakInterface* previous = gPakInterface;
    for (auto _ : state)
    {
        PakInterface files;
        if (!files.MountPakBytes(std::vector<uint8_t>(pak.begin(), pak.end()), "main.pak"))
            std::abort();
        gPakInterface = &files;
        {
            auto app = std::make_unique<Tavo::TavoAppBase>();
            app->soundManager = std::make_unique<Tavo::SDLSoundManager>(*app);
            Tavo::ResourceManager& manager = *app->resourceManager;
            if (!manager.ParseManifestFile(SampleData::kManifestPath))
                std::abort();
            for (const ResourceGroupAssigner& group : gResourceGroupAssigners)
                if (!manager.LoadGroup(group.name))
                    state.SkipWithError(("group " + std::string(group.name) + " failed: " + manager.GetErrorText()).c_str());
        }
        gPakInterface = previous;
    }
}
BENCHMARK(LoadEveryGroup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct JpegJump
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void JumpOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegJump*>(info->err)->jump, 1);
}

bool DecodeJpeg(const std::string& bytes, std::vector<uint8_t>& pixels)
{
    jpeg_decompress_struct info{};
    JpegJump errors{};
    info.err = jpeg_std_error(&errors.manager);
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

bool DecodePng(const std::string& bytes, std::vector<uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

void DecodeEveryPictureWithLibraries(benchmark::State& state)
{
    std::vector<uint8_t> pixels;
    for (auto _ : state)
    {
        for (const SampleData::SampleFile& file : SampleSet())
        {
            const bool png = file.name.ends_with(".png");
            if (!png && !file.name.ends_with(".jpg"))
                continue;
            if (!(png ? DecodePng(file.data, pixels) : DecodeJpeg(file.data, pixels)))
                std::abort();
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}
BENCHMARK(DecodeEveryPictureWithLibraries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
