#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// The settings store: a small registry imitation kept in one binary file ("registry.regemu" in the
// per-user data folder), and that file's format. Main thread only.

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
    // Empties the store and reads the file's bytes into it; name only labels the log lines. False
    // when the bytes are not a whole settings file; the keys read before the damage stay.
    bool LoadBytes(std::span<const uint8_t> bytes, const std::string& name);
    // Writes the whole store to the remembered path through the atomic write routine. False when
    // there is no path or the write fails; the log line naming the failed step is not repeated
    // while the same failure goes on, and a save that succeeds after failures says so.
    bool Save();
    // The file's bytes for the whole store.
    std::vector<uint8_t> ToBytes() const;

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
    // The reason the last save failed; empty after a success.
    std::string mSaveFailure;
};

// The process-wide store behind the application's registry operations.
extern RegEmu gRegEmu;
