// The start-up's preload of animation definitions whose compiled caches are current (each cache's
// freshness checked, then read) against zlib's uncompress of the same cache files' bodies alone.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_xml_reader.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/files/xml_parser.h"
#include "framework/util/paths.h"

namespace
{
// An animation of 12 tracks of 40 frames, each frame stating a transform.
std::string AnimationText()
{
    std::string text = "<fps>12</fps>\n";
    for (int track = 0; track < 12; ++track)
    {
        // The track number scales y and the frame number scales x, so track 11 has y 24.750000
        // throughout while x runs from 0.000000 to 58.500000; std::to_string gives the six
        // decimals.
        text += "<track>\n<name>track" + std::to_string(track) + "</name>\n";
        for (int frame = 0; frame < 40; ++frame)
            text += "<t><x>" + std::to_string(frame * 1.5) + "</x><y>" + std::to_string(track * 2.25) +
                    "</y><sx>0.85</sx><sy>0.85</sy><f>0</f><a>1</a></t>\n";
        text += "</track>\n";
    }
    return text;
}

// The parent folders come first because an ofstream creates none. The stream is a temporary, so
// the file is closed by the end of the statement and a time stamped on it afterwards is not
// overwritten by a late flush.
void WriteFile(const std::filesystem::path& path, const void* data, size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A resource folder with every animation's source and a per-user folder with its current cache.
class StartUpFolders
{
public:
    StartUpFolders()
    {
        mRoot = std::filesystem::temp_directory_path() / ("tavo_bench_start_up_" + std::to_string(::getpid()));
        // The closing slash is needed because file names are appended to this string directly.
        gResourceFolder = (mRoot / "data").string() + "/";
        gUserDataFolder = (mRoot / "user").string() + "/";
        const std::string text = AnimationText();
        std::vector<uint8_t> record(ReanimDefinitionSchema.mRecordSize);
        Tavo::XMLParser parser;
        parser.SetSourceText(text);
        ReadDefinitionRecord(parser, ReanimDefinitionSchema, record.data());
        // The text is parsed and compiled once, and the same bytes then serve as the cache of
        // every entry.
        const std::vector<uint8_t> cache = CompileDefinitionBytes(ReanimDefinitionSchema, record.data());
        // The vector frees only the record's own bytes, so what the reader allocated for its
        // fields is released here, after the compile has read it.
        FreeDefinition(ReanimDefinitionSchema, record.data());
        // Sources are stamped an hour back, so each cache, written just now, is newer than its
        // source.
        const auto sourceTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const ReanimFileEntry& entry : gReanimFileTable)
        {
            const std::filesystem::path source = gResourceFolder + entry.mFileName;
            WriteFile(source, text.data(), text.size());
            std::filesystem::last_write_time(source, sourceTime);
            const std::string cachePath = CachePath(CompiledDefinitionPath(entry.mFileName));
            WriteFile(cachePath, cache.data(), cache.size());
            mCachePaths.push_back(cachePath);
        }
    }
    ~StartUpFolders()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    std::vector<std::string> mCachePaths;

private:
    std::filesystem::path mRoot;
};

StartUpFolders& Folders()
{
    // Built on the first call and shared by both benchmarks, so the files are written once, and
    // removed when the program exits.
    static StartUpFolders folders;
    return folders;
}

void BM_PreloadCurrentDefinitions(benchmark::State& state)
{
    // Called for its effect alone: the folders must be set and filled before the timed loop.
    Folders();
    for (auto _ : state)
    {
        InitReanimDefinitions();
        for (int32_t type = 0; type < NUM_REANIM_TYPES; ++type)
        {
            if (IsCompiledDefinitionCurrent(gReanimFileTable[type].mFileName))
                EnsureReanimDefinitionLoaded(ReanimType(type), true);
        }
        benchmark::DoNotOptimize(IsReanimDefinitionLoaded(ReanimType(NUM_REANIM_TYPES - 1)));
        state.PauseTiming();
        // Released with the clock stopped, so that the next iteration has to load again.
        FreeReanimDefinitions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreloadCurrentDefinitions)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressOfTheCaches(benchmark::State& state)
{
    const std::vector<std::string>& paths = Folders().mCachePaths;
    std::vector<uint8_t> file;
    std::vector<uint8_t> body;
    for (auto _ : state)
    {
        for (const std::string& path : paths)
        {
            std::ifstream in(path, std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // The body's size is stored low byte first in bytes 4 to 7: 10 27 00 00 in hex gives
            // 16 + 39 * 256 = 10000. The top byte is cast first, since shifting it by 24 as an int
            // could reach the sign bit.
            const uint32_t size = file[4] | file[5] << 8 | file[6] << 16 | static_cast<uint32_t>(file[7]) << 24;
            body.resize(size);
            // uncompress takes the room available in length and leaves the bytes written there, so
            // it is set anew for each file.
            uLongf length = size;
            benchmark::DoNotOptimize(uncompress(body.data(), &length, file.data() + 8, file.size() - 8));
        }
    }
}
BENCHMARK(BM_ZlibUncompressOfTheCaches)->Unit(benchmark::kMillisecond);
} // namespace
