#include "framework/app/regemu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/util/atomic_write.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

RegEmu gRegEmu;

namespace
{
constexpr char kHeader[6] = {'R', 'E', 'G', 'E', 'M', 'U'};
constexpr uint16_t kVersion = 1;

// Every read is checked against the bytes left; a failed read leaves the cursor where it was.
class ByteCursor
{
public:
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    size_t Left() const { return mBytes.size() - mOffset; }
    bool Skip(size_t count)
    {
        if (Left() < count)
            return false;
        mOffset += count;
        return true;
    }
    bool I32(int32_t& value)
    {
        if (Left() < 4)
            return false;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(mBytes[mOffset + i]) << (8 * i);
        mOffset += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
    // A length-prefixed name: the stored length counts a terminating zero, and the name is the text
    // up to the first zero byte.
    bool Name(std::string& name)
    {
        int32_t length = 0;
        if (!I32(length) || length <= 0 || static_cast<size_t>(length) > Left())
            return false;
        const char* start = reinterpret_cast<const char*>(mBytes.data() + mOffset);
        name.assign(start, strnlen(start, static_cast<size_t>(length)));
        mOffset += static_cast<size_t>(length);
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out, int32_t length)
    {
        if (length < 0 || static_cast<size_t>(length) > Left())
            return false;
        out.assign(mBytes.begin() + static_cast<std::ptrdiff_t>(mOffset),
                   mBytes.begin() + static_cast<std::ptrdiff_t>(mOffset + static_cast<size_t>(length)));
        mOffset += static_cast<size_t>(length);
        return true;
    }
    const uint8_t* Here() const { return mBytes.data() + mOffset; }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mOffset = 0;
};

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = OpenFileUtf8(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return true;
}

void AppendI32(std::vector<uint8_t>& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendName(std::vector<uint8_t>& out, const std::string& name)
{
    AppendI32(out, static_cast<int32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}
} // namespace

void RegEmu::Load(const std::string& path)
{
    mFileName = path;
    mKeys.clear();
    mFileDamaged = false;

    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes))
    {
        LogFormatted("RegEmu: Can't read '{}': File does not exist", path);
        // Something that is there but will not open is still the player's: keep it aside rather than
        // let the next save replace it.
        mFileDamaged = PathExists(path);
        return;
    }
    ByteCursor in(bytes);
    if (in.Left() < sizeof kHeader || std::memcmp(in.Here(), kHeader, sizeof kHeader) != 0)
    {
        LogFormatted("RegEmu: Can't read '{}': Invalid header", path);
        mFileDamaged = true;
        return;
    }
    in.Skip(sizeof kHeader);

    int32_t keyCount = 0;
    // Any version is accepted.
    bool whole = in.Skip(2) && in.I32(keyCount) && keyCount >= 0;
    for (int32_t k = 0; whole && k < keyCount; ++k)
    {
        std::string keyPath;
        int32_t valueCount = 0;
        whole = in.Name(keyPath);
        if (!whole)
            break;
        // A key given twice keeps the values of its last record only.
        ValueMap& values = mKeys[keyPath];
        values.clear();
        whole = in.I32(valueCount) && valueCount >= 0;
        for (int32_t v = 0; whole && v < valueCount; ++v)
        {
            std::string name;
            RegEmuValue value;
            int32_t length = 0;
            whole = in.Name(name) && in.I32(value.type) && in.I32(length) && in.Bytes(value.data, length);
            if (!whole)
                break;
            // A number is always 4 bytes; a shorter or longer one would be read past its end later.
            if (value.type == kRegEmuTypeNumber && value.data.size() != 4)
            {
                LogFormatted("RegEmu: '{}' holds number '{}' with {} bytes; ignored", path, name, value.data.size());
                continue;
            }
            values[name] = std::move(value);
        }
    }

    if (!whole)
    {
        LogFormatted("RegEmu: '{}' is damaged; keeping the {} key(s) read before the damage", path, mKeys.size());
        mFileDamaged = true;
        return;
    }
    LogFormatted("RegEmu: Loaded from '{}': {} total key(s)", path, mKeys.size());
}

bool RegEmu::Save()
{
    if (mFileName.empty())
    {
        LogFormatted("RegEmu: Filename not specified, can't save");
        return false;
    }

    std::vector<uint8_t> out(kHeader, kHeader + sizeof kHeader);
    out.push_back(static_cast<uint8_t>(kVersion & 0xFF));
    out.push_back(static_cast<uint8_t>(kVersion >> 8));
    AppendI32(out, static_cast<int32_t>(mKeys.size()));
    for (const auto& [keyPath, values] : mKeys)
    {
        AppendName(out, keyPath);
        AppendI32(out, static_cast<int32_t>(values.size()));
        for (const auto& [name, value] : values)
        {
            AppendName(out, name);
            AppendI32(out, value.type);
            AppendI32(out, static_cast<int32_t>(value.data.size()));
            out.insert(out.end(), value.data.begin(), value.data.end());
        }
    }

    // The player's damaged file is kept for inspection rather than silently replaced.
    if (mFileDamaged)
    {
        std::string aside = mFileName + ".bad";
        if (std::rename(mFileName.c_str(), aside.c_str()) == 0)
            LogFormatted("RegEmu: Kept the unreadable '{}' as '{}'", mFileName, aside);
        mFileDamaged = false;
    }

    std::string parent = GetParentPath(mFileName);
    if (!parent.empty())
        CreateDirectories(parent);
    if (!WriteFileAtomically(mFileName, out.data(), out.size()))
    {
        LogFormatted("RegEmu: Couldn't open '{}' for writing", mFileName);
        return false;
    }
    return true;
}

bool RegEmu::SetValue(const std::string& keyPath, const std::string& valueName, int32_t type, const uint8_t* data,
                      int32_t length)
{
    RegEmuValue& value = mKeys[keyPath][valueName];
    value.type = type;
    if (data != nullptr && length > 0)
        value.data.assign(data, data + length);
    else
        value.data.clear();
    return Save();
}

void MakeRegistryPath(const std::string& registryKey, const std::string& name, std::string& keyPath,
                      std::string& valueName)
{
    std::string path = "SOFTWARE\\" + registryKey;
    std::replace(path.begin(), path.end(), '\\', '/');
    keyPath = std::filesystem::path(path).lexically_normal().generic_string();
    std::replace(keyPath.begin(), keyPath.end(), '/', '\\');

    size_t split = name.rfind('\\');
    if (split == std::string::npos)
    {
        valueName = name;
        return;
    }
    keyPath += '\\';
    keyPath.append(name, 0, split);
    valueName = name.substr(split + 1);
}

bool RegistryWriteValue(RegEmu& store, const std::string& registryKey, const std::string& name, int32_t type,
                        const uint8_t* data, int32_t length)
{
    if (registryKey.empty())
        return false;
    std::string keyPath;
    std::string valueName;
    MakeRegistryPath(registryKey, name, keyPath, valueName);
    return store.SetValue(keyPath, valueName, type, data, length);
}

bool RegistryReadValue(const RegEmu& store, const std::string& registryKey, const std::string& name, int32_t& type,
                       uint8_t* data, int32_t capacity, int32_t& length)
{
    if (registryKey.empty())
        return false;
    std::string keyPath;
    std::string valueName;
    MakeRegistryPath(registryKey, name, keyPath, valueName);

    auto key = store.GetKeys().find(keyPath);
    if (key == store.GetKeys().end())
    {
        LogFormatted("RegEmu: Key '{}' does not exist", keyPath);
        return false;
    }
    auto value = key->second.find(valueName);
    if (value == key->second.end())
    {
        LogFormatted("RegEmu: Value '{}' does not exist", valueName);
        return false;
    }
    const std::vector<uint8_t>& stored = value->second.data;
    if (stored.size() > static_cast<size_t>(std::max(capacity, 0)) || (data == nullptr && !stored.empty()))
    {
        LogFormatted("RegEmu: Value '{}' holds {} bytes, more than the {} the caller has room for", valueName,
                     stored.size(), capacity);
        return false;
    }
    type = value->second.type;
    length = static_cast<int32_t>(stored.size());
    if (!stored.empty())
        std::memcpy(data, stored.data(), stored.size());
    return true;
}

namespace
{
bool ReadNumber(const RegistryReader& read, const char* name, int32_t& out)
{
    int32_t type = 0;
    int32_t length = 0;
    uint8_t bytes[4] = {};
    if (!read(name, type, bytes, sizeof bytes, length) || type != kRegEmuTypeNumber || length != 4)
        return false;
    out = static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    return true;
}

bool WriteNumber(const RegistryWriter& write, const char* name, int32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return write(name, kRegEmuTypeNumber, bytes, 4);
}

int32_t VolumePercent(double volume)
{
    // Truncated toward zero; a volume outside 0..1 never reaches the file.
    return static_cast<int32_t>(std::clamp(volume, 0.0, 1.0) * 100.0);
}
} // namespace

bool ReadFrameworkSettings(const RegistryReader& read, FrameworkSettings& settings)
{
    int32_t value = 0;
    if (ReadNumber(read, "MusicVolume", value))
        settings.musicVolume = std::clamp(value, 0, 100) / 100.0;
    if (ReadNumber(read, "SfxVolume", value))
        settings.sfxVolume = std::clamp(value, 0, 100) / 100.0;
    // Only 0 and 1 are ever written: a damaged count could otherwise keep the sound muted for good.
    if (ReadNumber(read, "Muted", value))
        settings.muteCount = std::clamp(value, 0, 1);
    if (ReadNumber(read, "ScreenMode", value))
        settings.windowed = value == 0;
    if (ReadNumber(read, "PreferredX", value))
        settings.preferredX = value;
    if (ReadNumber(read, "PreferredY", value))
        settings.preferredY = value;
    bool cursorsRead = ReadNumber(read, "CustomCursors", value);
    if (cursorsRead)
        settings.customCursors = value != 0;
    if (ReadNumber(read, "WaitForVSync", value))
        settings.waitForVSync = value != 0;
    ReadNumber(read, "InProgress", value);
    return cursorsRead;
}

bool WriteFrameworkSettings(const RegistryWriter& write, const FrameworkSettings& settings)
{
    bool ok = WriteNumber(write, "MusicVolume", VolumePercent(settings.musicVolume));
    ok = WriteNumber(write, "SfxVolume", VolumePercent(settings.sfxVolume)) && ok;
    ok = WriteNumber(write, "Muted", settings.muteCount > settings.autoMuteCount ? 1 : 0) && ok;
    ok = WriteNumber(write, "ScreenMode", settings.windowed ? 0 : 1) && ok;
    ok = WriteNumber(write, "PreferredX", settings.preferredX) && ok;
    ok = WriteNumber(write, "PreferredY", settings.preferredY) && ok;
    ok = WriteNumber(write, "CustomCursors", settings.customCursors ? 1 : 0) && ok;
    ok = WriteNumber(write, "InProgress", 0) && ok;
    ok = WriteNumber(write, "WaitForVSync", settings.waitForVSync ? 1 : 0) && ok;
    return ok;
}
