#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include "framework/files/pak_interface.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"
#include "framework/util/strings.h"

namespace
{
bool IsReadMode(const char* mode)
{
    return mode != nullptr && mode[0] == 'r' && std::string(mode).find('+') == std::string::npos;
}

// A folder's entries by their upper-cased names, each name mapped to the first entry in the
// folder's listing order that has it, as a scan would meet it.
struct FolderListing
{
    std::filesystem::file_time_type modified;
    std::unordered_map<std::string, std::string> firstByFoldedName;
};

// Listings of the folders that case-free lookups have scanned. Without them every missing name (each
// absent "_" alpha companion of an image) would cost a scan of its whole folder. A listing is used
// only while its folder's modification time is the one read before the scan, since creating,
// removing or renaming an entry changes it; and it is kept only when that time lies clearly before
// the scan began, so that an entry made in the same clock tick as the scan cannot hide behind an
// unchanged time. The main thread and the loading thread look names up at the same time.
class FolderListingCache
{
public:
    // The entry of the folder whose name equals the wanted one ignoring letter case; empty when none.
    std::string FindEntry(const std::filesystem::path& folder, const std::string& wanted)
    {
        std::error_code error;
        const std::filesystem::path key = std::filesystem::absolute(folder, error);
        if (error)
            return {};
        const std::filesystem::file_time_type modified = std::filesystem::last_write_time(key, error);
        if (error)
            return {};
        const std::string folded = StringToUpper(wanted);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            auto it = mListings.find(key.native());
            if (it != mListings.end() && it->second->modified == modified)
                return Lookup(*it->second, folded);
        }

        bool trusted = false;
        std::shared_ptr<const FolderListing> listing = Scan(key, trusted);
        if (listing == nullptr)
            return {};
        if (trusted)
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mListings.size() >= kMaxFolders)
                mListings.clear();
            mListings[key.native()] = listing;
        }
        return Lookup(*listing, folded);
    }

private:
    // Test folders come and go; a bound keeps their listings from piling up.
    static constexpr size_t kMaxFolders = 256;

    static std::string Lookup(const FolderListing& listing, const std::string& folded)
    {
        auto it = listing.firstByFoldedName.find(folded);
        return it == listing.firstByFoldedName.end() ? std::string() : it->second;
    }

    // How long before the scan the folder's time must lie to be trusted: a time of whole seconds may
    // come from a file system that keeps coarse times (two seconds on FAT); finer times still lag
    // the clock by up to a scheduler tick.
    static std::filesystem::file_time_type::duration TrustMargin(std::filesystem::file_time_type modified)
    {
        using namespace std::chrono;
        const bool wholeSecond = duration_cast<nanoseconds>(modified.time_since_epoch()).count() % 1000000000 == 0;
        return duration_cast<std::filesystem::file_time_type::duration>(wholeSecond ? milliseconds(2100)
                                                                                     : milliseconds(100));
    }

    // The folder's listing, or null when it cannot be read; trusted tells whether it may be kept.
    static std::shared_ptr<const FolderListing> Scan(const std::filesystem::path& folder, bool& trusted)
    {
        const std::filesystem::file_time_type began = std::filesystem::file_time_type::clock::now();
        std::error_code error;
        auto listing = std::make_shared<FolderListing>();
        listing->modified = std::filesystem::last_write_time(folder, error);
        if (error)
            return nullptr;
        std::filesystem::directory_iterator it(folder, error);
        for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
        {
            std::string name = it->path().filename().string();
            listing->firstByFoldedName.emplace(StringToUpper(name), std::move(name));
        }
        if (error)
            return nullptr;
        trusted = listing->modified + TrustMargin(listing->modified) < began;
        return listing;
    }

    std::mutex mMutex;
    std::unordered_map<std::string, std::shared_ptr<const FolderListing>> mListings;
};

FolderListingCache gFolderListings;

// Data made on Windows names its files in any letter case. Walks the name one element at a time and
// takes, where the exact element is missing, the first entry of the folder that differs only in
// letter case. Empty when some element has no match at all.
std::string FindIgnoringCase(const std::filesystem::path& base, const std::filesystem::path& relative)
{
    std::filesystem::path current = base;
    for (const auto& element : relative)
    {
        std::error_code error;
        std::filesystem::path exact = current / element;
        if (std::filesystem::exists(exact, error))
        {
            current = exact;
            continue;
        }
        const std::string candidate = gFolderListings.FindEntry(current.empty() ? "." : current, element.string());
        if (candidate.empty())
            return {};
        current /= candidate;
    }
    return current.string();
}

std::string JoinFolder(const std::string& folder, const std::string& relative)
{
    if (folder.empty())
        return relative;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + relative;
    return folder + "/" + relative;
}
} // namespace

bool NormaliseDataName(const std::string& name, std::string& relative)
{
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::filesystem::path normal = std::filesystem::path(slashed).lexically_normal();
    if (normal.empty() || normal == "." || !normal.has_filename())
        return false;
    if (normal.is_absolute() || *normal.begin() == "..")
        return false;
    relative = normal.generic_string();
    return true;
}

FILE* OpenFileInFolder(const std::string& folder, const std::string& name, const char* mode)
{
    std::string relative;
    if (!NormaliseDataName(name, relative))
    {
        LogFormatted("Refused to open '{}': not a file name inside the resource folder", name);
        return nullptr;
    }

    const std::string path = JoinFolder(folder, relative);
    FILE* file = OpenFileUtf8(path.c_str(), mode);
    if (file != nullptr || !IsReadMode(mode))
        return file;

    std::string found = FindIgnoringCase(folder, relative);
    if (found.empty() || found == path)
        return nullptr;
    return OpenFileUtf8(found.c_str(), mode);
}

bool DataPathExistsInFolder(const std::string& folder, const std::string& name)
{
    std::string relative;
    if (!NormaliseDataName(name, relative))
        return false;
    return PathExists(JoinFolder(folder, relative)) || !FindIgnoringCase(folder, relative).empty();
}
