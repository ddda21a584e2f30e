/*
 * Checks how the application's settings travel between its fields and a registry file in a
 * temporary folder. A test sets fields on one SettingsApp, has WriteToRegistry store them, then
 * lets another instance call ReadFromRegistry and compares the two. The fixture looks at the file
 * through a separate store, so a value that only reached memory does not pass. Reading also sets
 * "InProgress" to 1 and writing sets it back to 0.
 */
#include "framework/app/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "framework/app/tavo_app_base.h"
#include "framework/util/paths.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

using namespace TestSupport;

namespace
{
// Counts the cursor refreshes that reading "CustomCursors" asks for, without a window.
class SettingsApp : public Tavo::TavoAppBase
{
public:
    SettingsApp() { registryKey = "Game"; }
    void EnforceCursor() override { ++cursorRefreshes; }
    int cursorRefreshes = 0;
};

class AppSettingsTest : public testing::Test
{
protected:
    void SetUp() override { gUserDataFolder = mFolder.Path(); }
    void TearDown() override { gRegEmu = mSavedStore; }

    std::string Path() const { return mFolder.Join("registry.regemu"); }
    // Loads the file into a fresh RegEmu instead of asking gRegEmu. INT32_MIN stands for a value
    // that is absent or not four bytes long, so it can't be mistaken for a stored 0.
    int32_t Stored(const std::string& name) const
    {
        RegEmu store;
        store.Load(Path());
        int32_t type = 0;
        int32_t length = 0;
        int32_t value = 0;
        uint8_t bytes[4] = {};
        if (!Tavo::RegistryReadValue(store, "Game", name, type, bytes, 4, length) || length != 4)
            return INT32_MIN;
        std::memcpy(&value, bytes, 4);
        return value;
    }
    void Store(const std::string& name, int32_t type, int32_t value)
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        ASSERT_TRUE(Tavo::RegistryWriteValue(gRegEmu, "Game", name, type, bytes, 4));
    }

    ScopedAppFolders mFolders;
    TempFolder mFolder;
    // Copied while the fixture is constructed, before SetUp and the test body, so TearDown can
    // undo what a test did to the global store.
    RegEmu mSavedStore = gRegEmu;
};
} // namespace

TEST_F(AppSettingsTest, WrittenSettingsAreReadBackByTheNextStart)
{
    SettingsApp first;
    first.ReadFromRegistry();
    EXPECT_EQ(Stored("InProgress"), 1);
    // Stored as whole percent with the fraction dropped: 0.857 becomes 85, not 86, and the next
    // start reads 0.85.
    first.musicVolume = 0.857;
    first.sfxVolume = 0.5;
    first.muteCount = 2;
    first.autoMuteCount = 1;
    first.windowed = false;
    first.preferredX = 12;
    first.preferredY = -40;
    first.customCursors = true;
    first.waitForVSync = false;
    ASSERT_TRUE(first.WriteToRegistry());
    const std::pair<const char*, int32_t> expected[] = {
        {"MusicVolume", 85}, {"SfxVolume", 50},     {"Muted", 1},         {"ScreenMode", 1},   {"PreferredX", 12},
        {"PreferredY", -40}, {"CustomCursors", 1}, {"InProgress", 0}, {"WaitForVSync", 0},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(Stored(name), value) << name;

    SettingsApp second;
    // Starts out unlike the stored value, so the true seen below must come from the store.
    second.customCursors = false;
    second.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(second.musicVolume, 0.85);
    EXPECT_DOUBLE_EQ(second.sfxVolume, 0.5);
    EXPECT_EQ(second.muteCount, 1);
    EXPECT_FALSE(second.windowed);
    EXPECT_EQ(second.preferredX, 12);
    EXPECT_EQ(second.preferredY, -40);
    EXPECT_TRUE(second.customCursors);
    EXPECT_FALSE(second.waitForVSync);
    EXPECT_EQ(second.cursorRefreshes, 1);
    EXPECT_EQ(Stored("InProgress"), 1);
}

TEST_F(AppSettingsTest, VolumesReadBackAreWrittenUnchanged)
{
    // Every percent is tried because binary fractions can fall just short: 0.29 * 100 gives
    // 28.999999999999996, which plain truncation would store as 28, losing a step.
    for (int percent = 0; percent <= 100; ++percent)
    {
        SCOPED_TRACE(percent);
        SettingsApp app;
        app.ReadFromRegistry();
        app.musicVolume = percent / 100.0;
        app.sfxVolume = percent / 100.0;
        ASSERT_TRUE(app.WriteToRegistry());
        EXPECT_EQ(Stored("MusicVolume"), percent);

        // Three more runs in which the player touches nothing.
        for (int run = 0; run < 3; ++run)
        {
            SettingsApp next;
            next.ReadFromRegistry();
            // Compared exactly, since a tiny drift could tip a later write to the percent below.
            EXPECT_EQ(next.musicVolume, percent / 100.0);
            EXPECT_EQ(next.sfxVolume, percent / 100.0);
            ASSERT_TRUE(next.WriteToRegistry());
        }
        EXPECT_EQ(Stored("MusicVolume"), percent);
        EXPECT_EQ(Stored("SfxVolume"), percent);
    }
}

TEST_F(AppSettingsTest, ValuesOutOfRangeAreClampedAndOtherTypesIgnored)
{
    gRegEmu.Load(Path());
    Store("MusicVolume", kRegEmuTypeNumber, 500);
    Store("SfxVolume", kRegEmuTypeNumber, -5);
    Store("Muted", kRegEmuTypeNumber, 7);
    // The number 1 would mean full screen here, but under the text type it is ignored and windowed
    // keeps its default.
    Store("ScreenMode", kRegEmuTypeText, 1);
    SettingsApp app;
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.musicVolume, 1.0);
    EXPECT_DOUBLE_EQ(app.sfxVolume, 0.0);
    EXPECT_EQ(app.muteCount, 1);
    EXPECT_TRUE(app.windowed);
    // "CustomCursors" was not read: the cursor stays as it is.
    EXPECT_EQ(app.cursorRefreshes, 0);
}

TEST_F(AppSettingsTest, WithoutARegistryKeyNothingIsReadOrWritten)
{
    SettingsApp app;
    app.registryKey.clear();
    app.musicVolume = 0.3;
    app.ReadFromRegistry();
    EXPECT_TRUE(app.registryRead);
    EXPECT_DOUBLE_EQ(app.musicVolume, 0.3);
    EXPECT_FALSE(app.WriteToRegistry());
    EXPECT_FALSE(std::filesystem::exists(Path()));

    // The "RegistryKey" property selects the key.
    SettingsApp keyed;
    // Clears the constructor's "Game", so the key can only come from the property.
    keyed.registryKey.clear();
    keyed.SetString("RegistryKey", "Game");
    keyed.ReadFromRegistry();
    EXPECT_EQ(Stored("InProgress"), 1);
}
