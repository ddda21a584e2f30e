#include "framework/app/regemu.h"

#include "framework/util/atomic_write.h"
#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"
#include "framework/util/file_aside.h"
#include "framework/util/file_read.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

RegEmu gRegEmu;

namespace
{
constexpr char kHeader[6] = {'R', 'E', 'G', 'E', 'M', 'U'};
constexpr uint16_t kVersion = 1;

// A name: the stored length counts a terminating zero, and the name is the text up to the first
// zero byte.
bool ReadName(Tavo::ByteReader& in, std::string& name)
{
    int32_t length = 0;
    std::string stored;
    if (!in.I32(length) || length <= 0 || !in.String(static_cast<uint64_t>(length), stored))
        return false;
    name = stored.substr(0, stored.find('\0'));
    return true;
}

void WriteName(Tavo::ByteWriter& out, const std::string& name)
{
    out.I32(static_cast<int32_t>(name.size() + 1));
    out.String(name);
    out.U8(0);
}
} // namespace

void RegEmu::Load(const std::string& path)
{
    mFileName = path;
    mKeys.clear();
    mFileDamaged = false;
    mSaveFailure.clear();

    std::vector<uint8_t> bytes;
    switch (Tavo::ReadDiskFile(path, bytes))
    {
    case Tavo::FileReadResult::kOk:
        mFileDamaged = !LoadBytes(bytes, path);
        return;
    case Tavo::FileReadResult::kMissing:
        LogFormatted("RegEmu: Can't read '{}': File does not exist", path);
        break;
    case Tavo::FileReadResult::kTooLarge:
    case Tavo::FileReadResult::kReadError:
        break;
    }
    // Something that is there but will not open or read is still the player's: keep it aside
    // rather than let the next save replace it.
    mFileDamaged = PathExists(path);
}

bool RegEmu::LoadBytes(std::span<const uint8_t> bytes, const std::string& name)
{
    mKeys.clear();
    Tavo::ByteReader in(bytes);
    std::string header;
    if (!in.String(sizeof kHeader, header) || header.compare(0, sizeof kHeader, kHeader, sizeof kHeader) != 0)
    {
        LogFormatted("RegEmu: Can't read '{}': Invalid header", name);
        return false;
    }

    // Counts are not checked against the bytes left: the records before a cut are kept, and the
    // loops stop at the first short read, so a huge count costs nothing.
    uint16_t version = 0;
    int32_t keyCount = 0;
    // Any version is accepted.
    bool whole = in.U16(version) && in.I32(keyCount) && keyCount >= 0;
    for (int32_t k = 0; whole && k < keyCount; ++k)
    {
        std::string keyPath;
        int32_t valueCount = 0;
        whole = ReadName(in, keyPath);
        if (!whole)
            break;
        // A key given twice keeps the values of its last record only.
        ValueMap& values = mKeys[keyPath];
        values.clear();
        whole = in.I32(valueCount) && valueCount >= 0;
        for (int32_t v = 0; whole && v < valueCount; ++v)
        {
            std::string valueName;
            RegEmuValue value;
            int32_t length = 0;
            whole = ReadName(in, valueName) && in.I32(value.type) && in.I32(length) && length >= 0 &&
                    in.Bytes(static_cast<uint64_t>(length), value.data);
            if (!whole)
                break;
            // A number is always 4 bytes; a shorter or longer one would be read past its end later.
            if (value.type == kRegEmuTypeNumber && value.data.size() != 4)
            {
                LogFormatted("RegEmu: '{}' holds number '{}' with {} bytes; ignored", name, valueName, value.data.size());
                continue;
            }
            values[valueName] = std::move(value);
        }
    }

    if (!whole)
    {
        LogFormatted("RegEmu: '{}' is damaged; keeping the {} key(s) read before the damage", name, mKeys.size());
        return false;
    }
    LogFormatted("RegEmu: Loaded from '{}': {} total key(s)", name, mKeys.size());
    return true;
}

std::vector<uint8_t> RegEmu::ToBytes() const
{
    Tavo::ByteWriter out;
    out.Bytes(kHeader, sizeof kHeader);
    out.U16(kVersion);
    out.I32(static_cast<int32_t>(mKeys.size()));
    for (const auto& [keyPath, values] : mKeys)
    {
        WriteName(out, keyPath);
        out.I32(static_cast<int32_t>(values.size()));
        for (const auto& [valueName, value] : values)
        {
            WriteName(out, valueName);
            out.I32(value.type);
            out.I32(static_cast<int32_t>(value.data.size()));
            out.Bytes(value.data);
        }
    }
    return out.Take();
}

bool RegEmu::Save()
{
    if (mFileName.empty())
    {
        LogFormatted("RegEmu: Filename not specified, can't save");
        return false;
    }
    const std::vector<uint8_t> out = ToBytes();

    // The player's damaged file is kept for inspection rather than silently replaced.
    if (mFileDamaged)
    {
        const std::string aside = KeepFileAside(mFileName);
        if (!aside.empty())
            LogFormatted("RegEmu: Kept the unreadable '{}' as '{}'", mFileName, aside);
        else
            LogFormatted("RegEmu: Couldn't keep the unreadable '{}' aside; it is replaced", mFileName);
        mFileDamaged = false;
    }

    std::string parent = GetParentPath(mFileName);
    if (!parent.empty())
        CreateDirectories(parent);
    std::string failure;
    if (!WriteFileAtomically(mFileName, out.data(), out.size(), &failure))
    {
        // The settings are saved on every change, so a folder that stays unwritable would repeat
        // the same line many times a minute. The reason names the step and the error: a change
        // in either is news.
        if (failure != mSaveFailure)
            LogFormatted("RegEmu: Couldn't save the settings: {}", failure);
        mSaveFailure = failure;
        return false;
    }
    if (!mSaveFailure.empty())
        LogFormatted("RegEmu: Saved '{}' again", mFileName);
    mSaveFailure.clear();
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
