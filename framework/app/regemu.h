#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The settings store: a small registry imitation kept in one binary file ("registry.regemu" in the
// per-user data folder). Main thread only.

inline constexpr int32_t kRegEmuTypeText = 1;
inline constexpr int32_t kRegEmuTypeNumber = 4;

struct RegEmuValue
{
    // 1 text, 4 a 32-bit little-endian number; other types are kept and returned unchanged.
    int32_t type = 0;
    std::vector<uint8_t> data;
};

class RegEmu
{
public:
    using ValueMap = std::map<std::string, RegEmuValue>;
    using KeyMap = std::map<std::string, ValueMap>;

    // Remembers the path, empties the store and reads the file. What was read before a damaged part
    // is kept, and the damaged file is set aside as ".bad" before the next save replaces it.
    void Load(const std::string& path);
    // Writes the whole store to the remembered path through the atomic write routine. False, with
    // one log line, when there is no path or the write fails.
    bool Save();

    // Adds or replaces one value and saves. False when the file could not be written; the value
    // is kept in memory all the same.
    bool SetValue(const std::string& keyPath, const std::string& valueName, int32_t type, const uint8_t* data,
                  int32_t length);
    const KeyMap& GetKeys() const { return mKeys; }
    const std::string& GetFileName() const { return mFileName; }

private:
    std::string mFileName;
    KeyMap mKeys;
    bool mFileDamaged = false;
};

// The process-wide store behind the application's registry operations.
extern RegEmu gRegEmu;

// The key path ("SOFTWARE\" and the registry key, normalised like a file path with "\" separators)
// and the value name of a value. A name holding "\" moves its part before the last one into the
// key path.
void MakeRegistryPath(const std::string& registryKey, const std::string& name, std::string& keyPath,
                      std::string& valueName);

// Stores one value under the registry key and saves. False when the key is empty or the save fails.
bool RegistryWriteValue(RegEmu& store, const std::string& registryKey, const std::string& name, int32_t type,
                        const uint8_t* data, int32_t length);
// Fetches one value into the caller's area of capacity bytes. False, leaving the outputs alone,
// when the key is empty, the key or value is missing, or the value does not fit the area.
bool RegistryReadValue(const RegEmu& store, const std::string& registryKey, const std::string& name, int32_t& type,
                       uint8_t* data, int32_t capacity, int32_t& length);

// The framework's own settings as they travel through the store.
struct FrameworkSettings
{
    double musicVolume = 1.0;
    double sfxVolume = 1.0;
    int32_t muteCount = 0;
    int32_t autoMuteCount = 0;
    bool windowed = true;
    int32_t preferredX = -1;
    int32_t preferredY = -1;
    bool customCursors = true;
    bool waitForVSync = true;
};

// The application's RegistryRead and RegistryWrite, which also take part in input recording.
using RegistryReader = std::function<bool(const std::string& name, int32_t& type, uint8_t* data, int32_t capacity,
                                          int32_t& length)>;
using RegistryWriter = std::function<bool(const std::string& name, int32_t type, const uint8_t* data, int32_t length)>;

// Reads "MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY",
// "CustomCursors", "WaitForVSync" and "InProgress" in that order; a value applies only when it was
// read and is a number. Volumes and the mute count are clamped to their ranges. Returns whether
// "CustomCursors" was read, since the cursor must then be enforced again.
bool ReadFrameworkSettings(const RegistryReader& read, FrameworkSettings& settings);
// Writes the same values (with "InProgress" 0) in the order of the settings table. False when any
// write failed.
bool WriteFrameworkSettings(const RegistryWriter& write, const FrameworkSettings& settings);
