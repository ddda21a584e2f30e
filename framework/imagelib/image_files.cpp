#include "framework/imagelib/image_files.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "framework/files/pak_file_read.h"
#include "framework/files/pak_interface.h"
#include "framework/imagelib/image_decoders.h"
#include "framework/util/ascii_case.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace ImageLib
{

thread_local uint32_t gImageAlphaColour = 0xFFFFFF;

namespace
{

using Loader = std::unique_ptr<Image> (*)(const std::string& fileName);
using Decoder = std::unique_ptr<Image> (*)(std::span<const uint8_t> bytes, std::string& error);

struct ImageLoaderRow
{
    const char* extension;
    size_t length;
    Loader loader;
};

// Tried in this order when a name has no extension.
constexpr ImageLoaderRow ImageLoaderTable[] = {
    {".png", 4, GetPNGImage},
    {".jpg", 4, GetJPEGImage},
    {".gif", 4, GetGIFImage},
    {".tga", 4, GetTGAImage},
};

constexpr const char* kExistenceSuffixes[] = {".png", ".jpg", ".gif", ".tga"};

// Folders under the resource folder known not to exist, by their full path. The main thread and
// the loading thread look names up at the same time; the set only ever grows.
struct MissingFolders
{
    std::mutex mutex;
    std::set<std::string> folders;
};

MissingFolders gMissingImageFolders;

bool IsKnownMissing(const std::string& folderPath)
{
    std::lock_guard<std::mutex> lock(gMissingImageFolders.mutex);
    return gMissingImageFolders.folders.count(folderPath) != 0;
}

void RememberMissing(const std::string& folderPath)
{
    std::lock_guard<std::mutex> lock(gMissingImageFolders.mutex);
    gMissingImageFolders.folders.insert(folderPath);
}

bool ExtensionMatches(const std::string& extension, const ImageLoaderRow& row)
{
    return Tavo::EqualsIgnoringCase(extension, std::string_view(row.extension, row.length));
}

std::unique_ptr<Image> LoadWith(const std::string& fileName, Decoder decode)
{
    if (gPakInterface == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (Tavo::ReadPakFile(fileName, bytes) != Tavo::FileReadResult::kOk)
        return nullptr;
    std::string error;
    std::unique_ptr<Image> image = decode(bytes, error);
    if (!image && !error.empty())
        LogFormatted("Can't load image '{}': {}", fileName, error);
    return image;
}

// The alpha companion of name: "_" in front of its last path part, else "_" after the whole name.
std::unique_ptr<Image> LoadAlphaCompanion(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const std::string leading =
        slash == std::string::npos ? "_" + name : name.substr(0, slash + 1) + "_" + name.substr(slash + 1);
    std::unique_ptr<Image> alpha;
    if (ImageFileExists(leading))
        alpha = GetImage(leading, false);
    if (!alpha)
    {
        const std::string trailing = name + "_";
        if (ImageFileExists(trailing))
            alpha = GetImage(trailing, false);
    }
    return alpha;
}

} // namespace

Image::Image(int imageWidth, int imageHeight)
    : width(imageWidth), height(imageHeight),
      // Cleared pages that a short or broken file never reaches are never touched, so a small file
      // that claims a large size costs no memory.
      pixels(Tavo::NewPixelArray(size_t(imageWidth > 0 ? imageWidth : 0) * size_t(imageHeight > 0 ? imageHeight : 0)))
{
}

std::unique_ptr<Image> GetPNGImage(const std::string& fileName)
{
    return LoadWith(fileName, DecodePNGImage);
}

std::unique_ptr<Image> GetJPEGImage(const std::string& fileName)
{
    return LoadWith(fileName, DecodeJPEGImage);
}

std::unique_ptr<Image> GetGIFImage(const std::string& fileName)
{
    return LoadWith(fileName, DecodeGIFImage);
}

std::unique_ptr<Image> GetTGAImage(const std::string& fileName)
{
    return LoadWith(fileName, DecodeTGAImage);
}

std::unique_ptr<Image> GetImage(const std::string& name, bool lookForAlpha)
{
    // Only "/" separates folders here: "images.old/x" has no extension.
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    std::string extension;
    std::string base = name;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        extension = name.substr(dot);
        base = name.substr(0, dot);
    }

    std::unique_ptr<Image> image;
    for (const ImageLoaderRow& row : ImageLoaderTable)
    {
        if (!extension.empty() && !ExtensionMatches(extension, row))
            continue;
        // Spelled as in the table: "x.PNG" loads "x.png".
        image = row.loader(base + row.extension);
        if (image)
            break;
    }

    if (!lookForAlpha)
        return image;
    std::unique_ptr<Image> alpha = LoadAlphaCompanion(name);
    if (!alpha)
        return image;

    if (!image)
    {
        const uint32_t colour = gImageAlphaColour & 0xFFFFFF;
        const size_t count = size_t(alpha->width) * size_t(alpha->height);
        for (size_t i = 0; i < count; ++i)
            alpha->pixels[i] = (alpha->pixels[i] & 0xFF) << 24 | colour;
        return alpha;
    }
    if (alpha->width == image->width && alpha->height == image->height)
    {
        // The blue channel carries the alpha; for a grey companion that is its grey level.
        const size_t count = size_t(image->width) * size_t(image->height);
        for (size_t i = 0; i < count; ++i)
            image->pixels[i] = (image->pixels[i] & 0xFFFFFF) | (alpha->pixels[i] & 0xFF) << 24;
    }
    return image;
}

bool ImageFileExists(const std::string& name)
{
    if (name.empty())
        return false;
    if (std::filesystem::path(name).has_extension())
        return FileExists(name);
    for (const char* suffix : kExistenceSuffixes)
    {
        if (FileExists(name + suffix))
            return true;
    }
    return false;
}

bool FileExists(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    // Absolute names open from the disk as given, never from the archive, even when they lie
    // under the resource folder and the archive holds an entry of that name.
    if (IsAbsolutePath(fileName))
        return PathExists(fileName);
    if (gPakInterface != nullptr && gPakInterface->FindRecord(NormalisePakPath(fileName)) != nullptr)
        return true;

    const std::string folder = GetParentPath(fileName);
    const std::string folderPath = ResolveResourcePath(folder);
    if (!folder.empty() && IsKnownMissing(folderPath))
        return false;
    if (DataPathExistsInFolder(gResourceFolder, fileName))
        return true;
    if (!folder.empty() && !DataPathExistsInFolder(gResourceFolder, folder))
        RememberMissing(folderPath);
    return false;
}

} // namespace ImageLib
