#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

// The virtual file system: every data file is looked up first in the mounted "main.pak" archives
// (held whole in memory, descrambled) and then on disk under the resource folder.

// Every byte of an archive, header included, is stored combined with this value by exclusive-or.
inline constexpr uint8_t kPakScrambleByte = 0xF7;
inline constexpr uint32_t kPakMagic = 0xBAC04AC0;
inline constexpr uint32_t kPakVersion = 0;
// Bit 7 of a directory flags byte ends the directory.
inline constexpr uint8_t kPakEndOfDirectory = 0x80;

// One mounted archive file, descrambled.
struct PakArchiveData
{
    std::vector<uint8_t> bytes;
};

// One directory entry; start and size were checked to lie inside the archive's bytes.
struct PakRecord
{
    PakArchiveData* archive = nullptr;
    std::string name;
    uint64_t fileTime = 0;
    int32_t start = 0;
    int32_t size = 0;
};

// An open file: an archive entry (record set) or a real file (file set).
struct PakFileHandle
{
    PakRecord* record = nullptr;
    int32_t position = 0;
    FILE* file = nullptr;
};

class PakInterfaceBase
{
public:
    virtual PakFileHandle* FOpen(const char* name, const char* mode) = 0;
    virtual int FClose(PakFileHandle* handle) = 0;
    virtual int FSeek(PakFileHandle* handle, int32_t offset, int origin) = 0;
    virtual int32_t FTell(PakFileHandle* handle) = 0;
    virtual int32_t FRead(void* buffer, int32_t elementSize, int32_t count, PakFileHandle* handle) = 0;
    virtual int FGetC(PakFileHandle* handle) = 0;
    virtual int UnGetC(int character, PakFileHandle* handle) = 0;
    virtual char* FGets(char* buffer, int length, PakFileHandle* handle) = 0;
    virtual int FEof(PakFileHandle* handle) = 0;

protected:
    // Never deleted through this interface.
    ~PakInterfaceBase() = default;
};

class PakInterface : public PakInterfaceBase
{
public:
    PakInterface() = default;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;
    virtual ~PakInterface() = default;

    // Reads a whole archive file into memory and enters its entries into the directory. False when
    // the file does not open or read whole, or its header or directory is unusable; the header is
    // checked before the rest of the file is read.
    bool MountPakFile(const std::string& path);
    // Mounts an archive's bytes as the file holds them (scrambled); name labels the log lines.
    bool MountPakBytes(std::vector<uint8_t> bytes, const std::string& name);

    // The directory entry under a key made by NormalisePakPath, or null.
    const PakRecord* FindRecord(const std::string& key) const;

    PakFileHandle* FOpen(const char* name, const char* mode) override;
    int FClose(PakFileHandle* handle) override;
    int FSeek(PakFileHandle* handle, int32_t offset, int origin) override;
    int32_t FTell(PakFileHandle* handle) override;
    int32_t FRead(void* buffer, int32_t elementSize, int32_t count, PakFileHandle* handle) override;
    int FGetC(PakFileHandle* handle) override;
    int UnGetC(int character, PakFileHandle* handle) override;
    char* FGets(char* buffer, int length, PakFileHandle* handle) override;
    int FEof(PakFileHandle* handle) override;

private:
    // A list, so that records keep pointing at their archive while later archives are mounted.
    std::list<PakArchiveData> mArchives;
    // Node-based: open handles keep pointing at their record while entries are added.
    std::map<std::string, PakRecord> mDirectory;
};

// Created before main runs and never destroyed.
extern PakInterface* gPakInterface;

// The directory key of a path: relative to gResourceFolder when the path lies under it, "\" read
// as "/", lexically normalised, ASCII letters upper-cased. "images\Foo.png" and
// "./images/x/../FOO.PNG" both give "IMAGES/FOO.PNG".
std::string NormalisePakPath(const std::string& path);

// A name from a data file as a relative "/"-separated path inside its folder: "\" read as "/",
// lexically normalised. False for an empty, absolute or escaping name, or one naming a folder.
bool NormaliseDataName(const std::string& name, std::string& relative);

// Opens a data file on disk under a folder (the current folder when empty). The name may use "\"
// and need not match the letter case on disk; a name that is absolute or leaves the folder is
// refused with one log line.
FILE* OpenFileInFolder(const std::string& folder, const std::string& name, const char* mode);

// Whether OpenFileInFolder would find a file or folder of that name: the same refusals and the same
// letter-case retry, without opening anything.
bool DataPathExistsInFolder(const std::string& folder, const std::string& name);
