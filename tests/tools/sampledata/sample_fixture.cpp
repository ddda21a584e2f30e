/*
 * Shared helpers for tests that need sample game data. The resource id list feeds the sample set,
 * both are built on first use and kept for the rest of the run, and lookups return pointers into
 * those vectors. Picture, font and string helpers find their bytes by name in that in-memory set,
 * and the two fixtures write it to disk for code that loads from folders. The remaining helpers
 * measure colours, inspect animation tracks and read the game's sources.
 */
#include "tests/tools/sampledata/sample_fixture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "effects/text/text_table.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/paths.h"

namespace TestSupport
{

// An unreadable list throws out of the initialiser, which leaves the static unset, so the next
// call tries the read again.
const std::vector<SampleData::ResourceIdEntry>& ProjectResourceIds()
{
    static const std::vector<SampleData::ResourceIdEntry> ids = [] {
        std::vector<SampleData::ResourceIdEntry> entries;
        std::string error;
        if (!SampleData::ReadResourceIdListFile(TAVO_RESOURCE_ID_LIST, entries, error))
            throw std::runtime_error("cannot read the resource id list: " + error);
        return entries;
    }();
    return ids;
}

// Linear search that returns the first match; an unknown name gives null.
const SampleData::ResourceIdEntry* FindSampleId(const std::string& name)
{
    for (const SampleData::ResourceIdEntry& entry : ProjectResourceIds())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The manifest path carries no extension, so PNG is tried first, then JPEG. The first file present
// decides the result: if it fails to decode, null comes back with the decoder's error and the
// other extension is not tried.
std::unique_ptr<ImageLib::Image> DecodeSamplePicture(const SampleData::ResourceIdEntry& entry, std::string& error)
{
    const std::string stem = SampleData::ManifestPath(entry);
    for (const char* extension : {".png", ".jpg"})
    {
        const SampleData::SampleFile* file = FindSampleFile(stem + extension);
        if (file == nullptr)
            continue;
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file->data.data()), file->data.size());
        return std::string_view(extension) == ".png" ? ImageLib::DecodePNGImage(bytes, error)
                                                     : ImageLib::DecodeJPEGImage(bytes, error);
    }
    error = "no picture for " + entry.name;
    return nullptr;
}

// Every name not ending in .jpg is decoded as PNG. A decode failure is recorded without stopping
// the test and null is still returned, so callers must check the pointer.
std::unique_ptr<ImageLib::Image> DecodeSampleFile(const SampleData::SampleFile& file)
{
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data.data()), file.data.size());
    std::string error;
    std::unique_ptr<ImageLib::Image> image = file.name.ends_with(".jpg") ? ImageLib::DecodeJPEGImage(bytes, error)
                                                                         : ImageLib::DecodePNGImage(bytes, error);
    if (image == nullptr)
        ADD_FAILURE() << file.name << " does not decode: " << error;
    return image;
}

// A name absent from the set gives null with no failure recorded, unlike a file that is present
// but does not decode.
std::unique_ptr<ImageLib::Image> DecodeSampleFile(const std::string& name)
{
    const SampleData::SampleFile* file = FindSampleFile(name);
    return file != nullptr ? DecodeSampleFile(*file) : nullptr;
}

uint32_t PixelAt(const ImageLib::Image& image, int x, int y)
{
    // Rows are stored one after another: with width 10, x 3 and y 2 read index 23. Nothing checks
    // the range, so x and y must lie inside the image.
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
}

// WCAG relative luminance, from 0 for black to 1 for white. Each channel is made linear before
// weighting, and bits above the low 24 are ignored.
double Luminance(uint32_t rgb)
{
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

// Dividing the lighter by the darker makes argument order irrelevant. Black against white gives
// 1.05 / 0.05 = 21, and equal colours give 1.
double ContrastRatio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

bool ColoursNear(uint32_t a, uint32_t b, int tolerance)
{
    // Each channel is compared alone and the limit is inclusive: 0x102030 and 0x122030 are near at
    // tolerance 2 but not at 1. The casts to int come before the subtraction so that a negative
    // difference does not wrap.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

const ReanimTrack* FindReanimTrack(const ReanimDefinition& definition, std::string_view name)
{
    if (definition.mTracks.mItems == nullptr)
        return nullptr;
    // Unnamed tracks are skipped, since comparing a string_view with a null char pointer is
    // undefined.
    for (const ReanimTrack& track : std::span(definition.mTracks.mItems, size_t(definition.mTracks.mCount)))
        if (track.mName != nullptr && name == track.mName)
            return &track;
    return nullptr;
}

// Returns frame indices in ascending order; a negative mFrame marks a frame as not shown.
std::vector<int> ShownFrames(const ReanimTrack& track)
{
    std::vector<int> frames;
    for (int frame = 0; frame < track.mTransforms.mCount; ++frame)
        if (track.mTransforms.mItems[frame].mFrame >= 0)
            frames.push_back(frame);
    return frames;
}

// Reads an integer after the first occurrence of marker in the font's file, passing over skip
// space-separated values. A missing id, file, marker or space gives 0, whereas text there that is
// not a number makes std::stoi throw.
int SampleFontNumber(const std::string& fontId, const std::string& marker, int skip)
{
    const SampleData::ResourceIdEntry* entry = FindSampleId(fontId);
    const SampleData::SampleFile* file = entry != nullptr ? FindSampleFile(SampleData::ManifestPath(*entry)) : nullptr;
    if (file == nullptr)
        return 0;
    size_t at = file->data.find(marker);
    if (at == std::string::npos)
        return 0;
    at += marker.size();
    // For marker "Rects (0 0 " and skip 1, text continuing "12 15" moves past "12 " and yields 15,
    // the height rather than the width.
    for (int i = 0; i < skip; ++i)
    {
        at = file->data.find(' ', at);
        if (at == std::string::npos)
            return 0;
        ++at;
    }
    return std::stoi(file->data.substr(at));
}

int SampleFontAdvance(const std::string& fontId)
{
    return SampleFontNumber(fontId, "Define Widths (");
}

int SampleFontCelHeight(const std::string& fontId)
{
    return SampleFontNumber(fontId, "Rects (0 0 ", 1);
}

int SampleFontAscent(const std::string& fontId)
{
    return SampleFontNumber(fontId, "LayerSetAscent Main ");
}

const std::vector<std::pair<std::string, std::string>>& GameSources()
{
    static const std::vector<std::pair<std::string, std::string>> sources = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVO_GAME_SOURCE_DIR))
        {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                files.push_back(entry.path());
        }
        // Directory iteration order is unspecified; sorting keeps the result stable between runs.
        std::sort(files.begin(), files.end());
        std::vector<std::pair<std::string, std::string>> read;
        for (const std::filesystem::path& path : files)
        {
            // Binary mode keeps line endings exactly as they are on disk.
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            read.emplace_back(std::filesystem::relative(path, TAVO_GAME_SOURCE_DIR).string(), text.str());
        }
        return read;
    }();
    return sources;
}

const std::vector<SampleData::SampleFile>& ProjectSampleSet()
{
    static const std::vector<SampleData::SampleFile> files = SampleData::BuildSampleSet(ProjectResourceIds());
    return files;
}

const SampleData::SampleFile* FindSampleFile(const std::string& name)
{
    const std::vector<SampleData::SampleFile>& files = ProjectSampleSet();
    // The binary search relies on the set being sorted by name. It lands on the first name not
    // less than the key, so equality still has to be checked.
    auto found = std::lower_bound(files.begin(), files.end(), name,
                                  [](const SampleData::SampleFile& file, const std::string& key) { return file.name < key; });
    return found != files.end() && found->name == name ? &*found : nullptr;
}

::testing::AssertionResult SampleFilesOnDisk::Write(std::initializer_list<const char*> names) const
{
    // Stops at the first failure, leaving files already written in the folder.
    for (const char* name : names)
    {
        const SampleData::SampleFile* file = FindSampleFile(name);
        if (file == nullptr)
            return ::testing::AssertionFailure() << "the set has no " << name;
        if (!folder.Write(name, file->data))
            return ::testing::AssertionFailure() << "cannot write " << name;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SampleFilesOnDisk::LoadStrings() const
{
    if (::testing::AssertionResult written = Write({SampleData::kStringsPath}); !written)
        return written;
    if (!LoadStringTable("Properties/YarvStrings.txt"))
        return ::testing::AssertionFailure() << "the text table does not load";
    return ::testing::AssertionSuccess();
}

// Order matters: ASSERT_TRUE returns on failure, so the global folders are redirected only once
// the whole set is on disk, and the manifest is parsed after that.
void SampleOnDisk::SetUp()
{
    std::string error;
    ASSERT_TRUE(SampleData::WriteSampleFolder(resources.Path(), ProjectSampleSet(), error)) << error;
    gResourceFolder = resources.Path() + "/";
    gUserDataFolder = user.Path() + "/";
    ASSERT_TRUE(app->resourceManager->ParseManifestFile(SampleData::kManifestPath))
        << app->resourceManager->GetErrorText();
}

} // namespace TestSupport
