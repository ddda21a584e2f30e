#include "framework/app/regemu.h"
#include "framework/app/tavo_app_base.h"
#include "framework/util/paths.h"

namespace Tavo
{

namespace
{
constexpr const char* kRegistryFileName = "registry.regemu";

FrameworkSettings CurrentSettings(const TavoAppBase& app)
{
    FrameworkSettings settings;
    settings.musicVolume = app.musicVolume;
    settings.sfxVolume = app.sfxVolume;
    settings.muteCount = app.muteCount;
    settings.autoMuteCount = app.autoMuteCount;
    settings.windowed = app.windowed;
    settings.preferredX = app.preferredX;
    settings.preferredY = app.preferredY;
    settings.customCursors = app.customCursors;
    settings.waitForVSync = app.waitForVSync;
    return settings;
}
} // namespace

bool TavoAppBase::RegistryWrite(const std::string& name, int32_t type, const uint8_t* data, int32_t length)
{
    if (registryKey.empty())
        return false;
    return RegistryWriteValue(gRegEmu, registryKey, name, type, data, length);
}

bool TavoAppBase::RegistryRead(const std::string& name, int32_t& type, uint8_t* data, int32_t capacity,
                               int32_t& length)
{
    if (registryKey.empty())
        return false;
    return RegistryReadValue(gRegEmu, registryKey, name, type, data, capacity, length);
}

bool TavoAppBase::WriteToRegistry()
{
    FrameworkSettings settings = CurrentSettings(*this);
    return WriteFrameworkSettings(
        [this](const std::string& name, int32_t type, const uint8_t* data, int32_t length) {
            return RegistryWrite(name, type, data, length);
        },
        settings);
}

void TavoAppBase::ReadFromRegistry()
{
    registryRead = true;
    if (propertyMaps.HasString("RegistryKey"))
        registryKey = propertyMaps.GetString("RegistryKey", registryKey);
    if (registryKey.empty())
        return;

    gRegEmu.Load(ResolveUserDataPath(kRegistryFileName));

    // Values missing from the file keep the application's own.
    FrameworkSettings settings = CurrentSettings(*this);
    const bool cursorsRead = ReadFrameworkSettings(
        [this](const std::string& name, int32_t& type, uint8_t* data, int32_t capacity, int32_t& length) {
            return RegistryRead(name, type, data, capacity, length);
        },
        settings);
    musicVolume = settings.musicVolume;
    sfxVolume = settings.sfxVolume;
    muteCount = settings.muteCount;
    windowed = settings.windowed;
    preferredX = settings.preferredX;
    preferredY = settings.preferredY;
    customCursors = settings.customCursors;
    waitForVSync = settings.waitForVSync;
    if (cursorsRead)
        EnforceCursor();

    // A 1 found at the next start means this run ended without writing its settings.
    if (!screensaverMode)
    {
        const uint8_t one[4] = {1, 0, 0, 0};
        RegistryWrite("InProgress", kRegEmuTypeNumber, one, 4);
    }
}

} // namespace Tavo
