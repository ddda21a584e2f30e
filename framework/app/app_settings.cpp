#include "framework/app/app_settings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/util/byte_reader.h"
#include "framework/util/byte_writer.h"
#include "framework/util/log.h"
#include "framework/util/paths.h"

namespace Tavo
{

namespace
{
constexpr const char* kRegistryFileName = "registry.regemu";

// The framework's own settings, in the order they are written; all are numbers.
enum class FrameworkSetting
{
    kMusicVolume,
    kSfxVolume,
    kMuted,
    kScreenMode,
    kPreferredX,
    kPreferredY,
    kCustomCursors,
    kInProgress,
    kWaitForVSync,
};

struct FrameworkSettingRow
{
    FrameworkSetting setting;
    const char* name;
};

constexpr FrameworkSettingRow kFrameworkSettings[] = {
    {FrameworkSetting::kMusicVolume, "MusicVolume"},
    {FrameworkSetting::kSfxVolume, "SfxVolume"},
    {FrameworkSetting::kMuted, "Muted"},
    {FrameworkSetting::kScreenMode, "ScreenMode"},
    {FrameworkSetting::kPreferredX, "PreferredX"},
    {FrameworkSetting::kPreferredY, "PreferredY"},
    {FrameworkSetting::kCustomCursors, "CustomCursors"},
    {FrameworkSetting::kInProgress, "InProgress"},
    {FrameworkSetting::kWaitForVSync, "WaitForVSync"},
};

// Read back in another order: the run-in-progress mark last.
constexpr FrameworkSetting kReadOrder[] = {
    FrameworkSetting::kMusicVolume, FrameworkSetting::kSfxVolume,     FrameworkSetting::kMuted,
    FrameworkSetting::kScreenMode,  FrameworkSetting::kPreferredX,    FrameworkSetting::kPreferredY,
    FrameworkSetting::kCustomCursors, FrameworkSetting::kWaitForVSync, FrameworkSetting::kInProgress,
};

const char* SettingName(FrameworkSetting setting)
{
    return kFrameworkSettings[static_cast<size_t>(setting)].name;
}

// A volume is stored as whole percent, truncated. A volume read back from n percent is n / 100,
// whose product with 100 can fall just short of n (0.58 * 100 is 57.99...); the margin keeps the
// round trip exact so that volumes do not drift down from run to run.
constexpr double kPercentMargin = 1e-7;

int32_t VolumePercent(double volume)
{
    return static_cast<int32_t>(std::clamp(volume, 0.0, 1.0) * 100.0 + kPercentMargin);
}

int32_t StoredValue(const TavoAppBase& app, FrameworkSetting setting)
{
    switch (setting)
    {
    case FrameworkSetting::kMusicVolume: return VolumePercent(app.musicVolume);
    case FrameworkSetting::kSfxVolume: return VolumePercent(app.sfxVolume);
    case FrameworkSetting::kMuted: return app.muteCount > app.autoMuteCount ? 1 : 0;
    case FrameworkSetting::kScreenMode: return app.windowed ? 0 : 1;
    case FrameworkSetting::kPreferredX: return app.preferredX;
    case FrameworkSetting::kPreferredY: return app.preferredY;
    case FrameworkSetting::kCustomCursors: return app.customCursors ? 1 : 0;
    case FrameworkSetting::kInProgress: return 0;
    case FrameworkSetting::kWaitForVSync: return app.waitForVSync ? 1 : 0;
    }
    return 0;
}

// Values from the file are clamped to what the program ever writes.
void ApplyValue(TavoAppBase& app, FrameworkSetting setting, int32_t value)
{
    switch (setting)
    {
    case FrameworkSetting::kMusicVolume: app.musicVolume = std::clamp(value, 0, 100) / 100.0; break;
    case FrameworkSetting::kSfxVolume: app.sfxVolume = std::clamp(value, 0, 100) / 100.0; break;
    // Only 0 and 1 are ever written: a damaged count could otherwise keep the sound muted for good.
    case FrameworkSetting::kMuted: app.muteCount = std::clamp(value, 0, 1); break;
    case FrameworkSetting::kScreenMode: app.windowed = value == 0; break;
    case FrameworkSetting::kPreferredX: app.preferredX = value; break;
    case FrameworkSetting::kPreferredY: app.preferredY = value; break;
    case FrameworkSetting::kCustomCursors: app.customCursors = value != 0; break;
    case FrameworkSetting::kInProgress: break;
    case FrameworkSetting::kWaitForVSync: app.waitForVSync = value != 0; break;
    }
}

// Hands a value to a caller whose area holds capacity bytes; a value that does not fit is refused.
bool CopyValueOut(const std::string& valueName, int32_t storedType, const std::vector<uint8_t>& stored, int32_t& type,
                  uint8_t* data, int32_t capacity, int32_t& length)
{
    if (stored.size() > static_cast<size_t>(std::max(capacity, 0)) || (data == nullptr && !stored.empty()))
    {
        LogFormatted("RegEmu: Value '{}' holds {} bytes, more than the {} the caller has room for", valueName,
                     stored.size(), capacity);
        return false;
    }
    type = storedType;
    length = static_cast<int32_t>(stored.size());
    if (!stored.empty())
        std::memcpy(data, stored.data(), stored.size());
    return true;
}

// A number value: its four bytes, least significant first.
std::vector<uint8_t> NumberBytes(int32_t value)
{
    ByteWriter out(4);
    out.I32(value);
    return out.Take();
}
} // namespace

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
    return CopyValueOut(valueName, value->second.type, value->second.data, type, data, capacity, length);
}

bool TavoAppBase::RegistryWrite(const std::string& name, int32_t type, const uint8_t* data, int32_t length)
{
    if (registryKey.empty())
        return false;
    if (PlaysDemoHere())
    {
        // The recorded answer; a replay stores nothing.
        bool result = false;
        if (mDemoEnded || !DemoAnswerConsumed(mDemoReader.ConsumeResult(DemoKind::kRegistryWrite, result)))
            return false;
        return result;
    }
    const bool result = RegistryWriteValue(gRegEmu, registryKey, name, type, data, length);
    if (RecordsDemoHere())
        mDemoWriter.Result(updateCount, DemoKind::kRegistryWrite, result);
    return result;
}

bool TavoAppBase::RegistryRead(const std::string& name, int32_t& type, uint8_t* data, int32_t capacity,
                               int32_t& length)
{
    if (registryKey.empty())
        return false;
    if (PlaysDemoHere())
    {
        bool result = false;
        int32_t recordedType = 0;
        std::vector<uint8_t> recorded;
        if (mDemoEnded ||
            !DemoAnswerConsumed(mDemoReader.ConsumeRegistryRead(result, recordedType, recorded)) || !result)
            return false;
        // The recorded value meets the same rule as a stored one: it must fit the caller's area.
        return CopyValueOut(name, recordedType, recorded, type, data, capacity, length);
    }
    const bool result = RegistryReadValue(gRegEmu, registryKey, name, type, data, capacity, length);
    if (RecordsDemoHere())
        mDemoWriter.RegistryRead(updateCount, result, type, data, result ? length : 0);
    return result;
}

bool TavoAppBase::WriteToRegistry()
{
    bool ok = true;
    for (const FrameworkSettingRow& row : kFrameworkSettings)
    {
        const std::vector<uint8_t> bytes = NumberBytes(StoredValue(*this, row.setting));
        ok = RegistryWrite(row.name, kRegEmuTypeNumber, bytes.data(), 4) && ok;
    }
    return ok;
}

void TavoAppBase::ReadFromRegistry()
{
    registryRead = true;
    if (propertyMaps.HasString("RegistryKey"))
        registryKey = propertyMaps.GetString("RegistryKey", registryKey);
    if (registryKey.empty())
    {
        LogFormatted("Settings: no \"RegistryKey\" in \"properties/partner.xml\"; settings are neither read nor "
                     "written");
        return;
    }

    gRegEmu.Load(ResolveUserDataPath(kRegistryFileName));

    // A value applies only when it was read and is a number; missing ones keep the application's.
    bool cursorsRead = false;
    for (FrameworkSetting setting : kReadOrder)
    {
        int32_t type = 0;
        int32_t length = 0;
        uint8_t bytes[4] = {};
        if (!RegistryRead(SettingName(setting), type, bytes, sizeof bytes, length) || type != kRegEmuTypeNumber ||
            length != 4)
            continue;
        int32_t value = 0;
        ByteReader(bytes, sizeof bytes).I32(value);
        ApplyValue(*this, setting, value);
        cursorsRead = cursorsRead || setting == FrameworkSetting::kCustomCursors;
    }
    if (cursorsRead)
        EnforceCursor();

    // A 1 found at the next start means this run ended without writing its settings.
    if (!screensaverMode)
    {
        RegistryWrite("InProgress", kRegEmuTypeNumber, NumberBytes(1).data(), 4);
    }
}

} // namespace Tavo
