#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/sample_morbex.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>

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
    AddAwardPictures(ids, files);
    AddMorbexPictures(ids, files);
    AddFontFiles(ids, files);
    AddSoundFiles(ids, files);
    AddSongFiles(files);
    AddDefinitionFiles(ids, files);
    std::sort(files.begin(), files.end(), [](const SampleFile& a, const SampleFile& b) { return a.name < b.name; });
    return files;
}

namespace
{
namespace fs = std::filesystem;

bool WriteFilesUnder(const fs::path& folder, const std::vector<SampleFile>& files, std::string& error)
{
    for (const SampleFile& file : files)
    {
        const fs::path path = folder / file.name;
        std::error_code failure;
        fs::create_directories(path.parent_path(), failure);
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

// Puts the fresh folder where the target is. Where the file system can, the two are exchanged in
// one step, so a reader sees the whole old set or the whole new one; elsewhere the old set is moved
// aside first and put back if the new one cannot take its place.
bool SwapIn(const fs::path& fresh, const fs::path& target, const fs::path& aside, std::string& error)
{
    std::error_code failure;
    if (!fs::exists(target, failure))
        fs::rename(fresh, target, failure);
    else if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
    {
        // The fresh name now holds the older set; a copy left here is removed by the next run.
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
    }
    else
    {
        fs::rename(target, aside, failure);
        if (!failure)
        {
            fs::rename(fresh, target, failure);
            std::error_code ignored;
            if (failure)
                fs::rename(aside, target, ignored);
            else
                fs::remove_all(aside, ignored);
        }
    }
    if (failure)
    {
        error = "cannot put the new set in place of " + target.string() + ": " + failure.message();
        return false;
    }
    return true;
}
// A folder the generator may replace: missing, holding no file (the build makes the folders of
// its outputs before running the generator), or holding an earlier set, loose or packed.
bool MayReplace(const fs::path& target)
{
    std::error_code failure;
    if (fs::is_regular_file(target / kManifestPath, failure) || fs::is_regular_file(target / "main.pak", failure))
        return true;
    if (!fs::exists(target, failure))
        return true;
    fs::recursive_directory_iterator it(target, failure);
    for (; !failure && it != fs::recursive_directory_iterator(); it.increment(failure))
        if (!it->is_directory(failure))
            return false;
    return !failure;
}
} // namespace

bool WriteSampleFolder(const std::string& folder, const std::vector<SampleFile>& files, std::string& error)
{
    // The whole set is written into a fresh folder beside the target and swapped in, so no file of
    // an older set survives beside the new one (an old ".png" would be found before a new ".jpg"),
    // and a failed run leaves the older set as it was.
    std::error_code failure;
    fs::path target = fs::absolute(fs::path(folder), failure).lexically_normal();
    if (!target.has_filename())
        target = target.parent_path();
    if (!MayReplace(target))
    {
        error = target.string() + " holds other files than a sample set; it is left as it is";
        return false;
    }
    const fs::path fresh = target.string() + ".writing";
    const fs::path aside = target.string() + ".old";
    // Either may be left by a run that was killed.
    for (const fs::path& leftover : {fresh, aside})
    {
        if (fs::remove_all(leftover, failure) == static_cast<std::uintmax_t>(-1))
        {
            error = "cannot remove " + leftover.string() + ": " + failure.message();
            return false;
        }
    }
    if (!fs::create_directories(fresh, failure))
    {
        error = "cannot make the folder " + fresh.string() + ": " + failure.message();
        return false;
    }
    if (!WriteFilesUnder(fresh, files, error) || !SwapIn(fresh, target, aside, error))
    {
        fs::remove_all(fresh, failure);
        return false;
    }
    return true;
}

std::string BuildSamplePak(const std::vector<SampleFile>& files)
{
    return Writers::ScramblePak(Writers::BuildPlainPak(files));
}

} // namespace SampleData
