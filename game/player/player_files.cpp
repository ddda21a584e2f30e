#include "game/player/player_files.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "framework/app/tavo_app_base.h"
#include "framework/util/atomic_write.h"
#include "framework/util/file_aside.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace
{
constexpr char kPlayerFolder[] = "userdata";

// FNV-1a over the bytes: a short name for what a save holds.
uint64_t BytesHash(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

bool IsPlayingBackInput()
{
    return gTavoAppBase != nullptr && gTavoAppBase->demoPlaying;
}

// The number after prefix at the start of name when the text after it begins with ending.
bool IdAfterPrefix(const std::string& name, const std::string& prefix, const std::string& ending, uint32_t& id)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, id);
    if (error != std::errc() || end == first)
        return false;
    return name.compare(static_cast<size_t>(end - name.data()), ending.size(), ending) == 0;
}
} // namespace

std::string ProfileFileName(uint32_t profileId)
{
    return fmt::format("userdata/user{}.dat", profileId);
}

std::string GetSaveGameFileName(int32_t gameMode, uint32_t profileId)
{
    return ResolveUserDataPath(fmt::format("userdata/game{}_{}.v4", profileId, gameMode));
}

std::string GetLegacySaveGameFileName(int32_t gameMode, uint32_t profileId)
{
    return ResolveUserDataPath(fmt::format("userdata/game{}_{}.dat", profileId, gameMode));
}

Tavo::FileReadResult ReadPlayerFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    const std::string path = ResolveUserDataPath(name);
    // Through the application, so that an input recording keeps what was read and its replay reads
    // the same bytes whatever the disk holds by then.
    if (gTavoAppBase != nullptr)
        return gTavoAppBase->ReadDiskFileRecorded(path, bytes);
    return Tavo::ReadDiskFile(path, bytes);
}

bool WritePlayerFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = ResolveUserDataPath(name);
    // The application writes atomically as well, and a replay of a recording writes nothing.
    if (gTavoAppBase != nullptr)
    {
        const bool saved = gTavoAppBase->WriteBufferToFile(path, bytes.data(), static_cast<int64_t>(bytes.size()));
        // A replay writes nothing: a recording and its replay log what each save holds, and whether
        // it landed, so that the replay can be checked to have saved the same bytes.
        if (gTavoAppBase->demoRecording || gTavoAppBase->demoPlaying)
        {
            LogFormatted("{} the player file '{}': bytes {:016x}", saved ? "Saved" : "Couldn't save", name,
                         BytesHash(bytes));
        }
        return saved;
    }
    CreateDirectories(ResolveUserDataPath(kPlayerFolder));
    std::string failure;
    if (!WriteFileAtomically(path, bytes.data(), bytes.size(), &failure))
    {
        LogFormatted("Couldn't save the player file '{}': {}", path, failure);
        return false;
    }
    return true;
}

void DeletePlayerFile(const std::string& path)
{
    if (IsPlayingBackInput())
        return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string KeepPlayerFileAside(const std::string& what, const std::string& name, const std::string& problem)
{
    const std::string path = ResolveUserDataPath(name);
    // The bytes came from the recording; the file on the disk is not the one that was read.
    if (IsPlayingBackInput())
    {
        LogFormatted("{} '{}' {}", what, path, problem);
        return {};
    }
    const std::string aside = KeepFileAside(path);
    if (!aside.empty())
    {
        LogFormatted("{} '{}' {}; kept it as '{}'", what, path, problem, aside);
        return name + aside.substr(path.size());
    }
    LogFormatted("{} '{}' {}; could not keep it aside", what, path, problem);
    return {};
}

std::set<uint32_t> PlayerFileIds()
{
    std::set<uint32_t> ids;
    std::error_code error;
    std::filesystem::directory_iterator it(ResolveUserDataPath(kPlayerFolder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        uint32_t id = 0;
        if (IdAfterPrefix(name, "user", ".dat", id) || IdAfterPrefix(name, "game", "_", id))
            ids.insert(id);
    }
    return ids;
}
