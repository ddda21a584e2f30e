// Opening and reading archive entries, reading XML item by item, and looking up missing files on disk
// ignoring case: the paths every resource load takes. The archive is built with the writer the tests
// share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/files/pak_interface.h"
#include "framework/files/xml_parser.h"
#include "framework/util/ascii_case.h"
#include "tools/writers/pak_writer.h"

namespace
{
constexpr int kEntries = 1000;
constexpr int kEntrySize = 4096;

std::string EntryName(int i)
{
    return "images/folder" + std::to_string(i % 10) + "/Image" + std::to_string(i) + ".png";
}

// Mounts one archive of kEntries entries into a file system of its own, once per process.
PakInterface& MountedArchive()
{
    static PakInterface* pak = [] {
        std::vector<Writers::PakFile> files;
        for (int i = 0; i < kEntries; ++i)
            files.push_back({EntryName(i), std::string(kEntrySize, 'x')});
        std::string path = (std::filesystem::temp_directory_path() / "tavo-bench-main.pak").string();
        if (!Writers::WritePak(path, files))
            std::abort();
        auto* mounted = new PakInterface();
        if (!mounted->MountPakFile(path))
            std::abort();
        std::filesystem::remove(path);
        return mounted;
    }();
    return *pak;
}

void BM_PakOpenMeasureAndRead(benchmark::State& state)
{
    PakInterface& pak = MountedArchive();
    std::vector<std::string> names;
    for (int i = 0; i < kEntries; i += 7)
        names.push_back(EntryName(i));
    std::vector<char> buffer(kEntrySize);
    size_t next = 0;
    for (auto _ : state)
    {
        PakFileHandle* handle = pak.FOpen(names[next].c_str(), "rb");
        pak.FSeek(handle, 0, SEEK_END);
        int32_t size = pak.FTell(handle);
        pak.FSeek(handle, 0, SEEK_SET);
        benchmark::DoNotOptimize(pak.FRead(buffer.data(), 1, size, handle));
        pak.FClose(handle);
        next = (next + 1) % names.size();
    }
    state.SetBytesProcessed(state.iterations() * kEntrySize);
}
BENCHMARK(BM_PakOpenMeasureAndRead);

void BM_XmlReadPropertiesText(benchmark::State& state)
{
    std::string text = "<?xml version=\"1.0\"?>\n<Properties>\n";
    for (int i = 0; i < 200; ++i)
        text += "  <String id=\"Key" + std::to_string(i) + "\">Some text &amp; more text</String>\n";
    text += "</Properties>\n";
    for (auto _ : state)
    {
        Tavo::XMLParser parser;
        parser.SetSourceText(text);
        Tavo::XMLElement element;
        int items = 0;
        while (parser.NextElement(&element))
            ++items;
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlReadPropertiesText);

constexpr int kFolderPictures = 800;

// An image folder as the sample set has it: many pictures, few of them with a "_" alpha companion.
// Its time lies an hour back, as an installed game's folder would.
const std::string& PictureFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "tavo-bench-pictures";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "images");
        for (int i = 0; i < kFolderPictures; ++i)
            std::fclose(std::fopen((path / "images" / ("picture" + std::to_string(i) + ".png")).c_str(), "wb"));
        std::filesystem::last_write_time(path / "images",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return path.string();
    }();
    return folder;
}

std::string MissingCompanion(int i)
{
    return "IMAGES/_Picture" + std::to_string(i % kFolderPictures) + ".png";
}

// What the lookup costs without a listing kept between calls: the exact name is tried, then every
// entry of the folder is compared ignoring case.
bool PlainScanFinds(const std::string& folder, const std::string& name)
{
    std::filesystem::path current = folder;
    for (const auto& element : std::filesystem::path(name))
    {
        std::error_code error;
        if (std::filesystem::exists(current / element, error))
        {
            current /= element;
            continue;
        }
        const std::string wanted = element.string();
        bool found = false;
        std::filesystem::directory_iterator it(current, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        {
            const std::string candidate = it->path().filename().string();
            if (Tavo::EqualsIgnoringCase(candidate, wanted))
            {
                current /= candidate;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void BM_MissingCompanionLookup(benchmark::State& state)
{
    const std::string& folder = PictureFolder();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(DataPathExistsInFolder(folder, MissingCompanion(i++)));
}
BENCHMARK(BM_MissingCompanionLookup);

void BM_MissingCompanionPlainScan(benchmark::State& state)
{
    const std::string& folder = PictureFolder();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainScanFinds(folder, MissingCompanion(i++)));
}
BENCHMARK(BM_MissingCompanionPlainScan);
} // namespace
