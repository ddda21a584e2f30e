#include "tools/sampledata/sample_set.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/util/ascii_case.h"

namespace SampleData
{

std::string FileStem(const ResourceIdEntry& entry)
{
    return Tavo::AsciiLowered(entry.name);
}

std::string ManifestPath(const ResourceIdEntry& entry)
{
    switch (entry.kind)
    {
    case ResourceKind::kImage:
        return "images/" + FileStem(entry);
    case ResourceKind::kSound:
        return "sounds/" + FileStem(entry);
    case ResourceKind::kFont:
        return "fonts/" + FileStem(entry) + ".txt";
    }
    return {};
}

std::vector<SampleFile> BuildSampleSet(const std::vector<ResourceIdEntry>& ids)
{
    std::vector<SampleFile> files;
    AddPropertiesFiles(ids, files);
    AddImageFiles(ids, files);
    AddFontFiles(ids, files);
    AddSoundFiles(ids, files);
    AddSongFiles(files);
    AddDefinitionFiles(ids, files);
    std::sort(files.begin(), files.end(), [](const SampleFile& a, const SampleFile& b) { return a.name < b.name; });
    return files;
}

bool WriteSampleFolder(const std::string& folder, const std::vector<SampleFile>& files, std::string& error)
{
    for (const SampleFile& file : files)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / file.name;
        std::error_code failure;
        std::filesystem::create_directories(path.parent_path(), failure);
        if (failure)
        {
            error = "cannot make the folder " + path.parent_path().string() + ": " + failure.message();
            return false;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data.data(), std::streamsize(file.data.size()));
        out.close();
        if (!out)
        {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

std::string BuildSamplePak(const std::vector<SampleFile>& files)
{
    return Writers::ScramblePak(Writers::BuildPlainPak(files));
}

} // namespace SampleData
