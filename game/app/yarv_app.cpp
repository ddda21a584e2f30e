#include "game/app/yarv_app.h"

#include <cstring>

#include "framework/app/regemu.h"
#include "framework/graphics/raster/triangle_raster.h"
#include "framework/resources/resource_manager.h"
#include "game/app/kerm_resource_manager.h"
#include "game/modes/player_progress.h"

YarvApp* gYarvApp = nullptr;

namespace
{
constexpr const char* kProductName = "Yarv";
constexpr const char* kVersion = "1.0.0";
constexpr unsigned int kBuildNumber = 1;
constexpr const char* kCommitDate = "2026-12-14";
constexpr const char* kCurUserSetting = "CurUser";
constexpr int32_t kMaxCurUserBytes = 1023;
constexpr const char* kResourceManifest = "properties/resources.xml";
} // namespace

YarvApp::YarvApp()
{
    gYarvApp = this;
    width = 800;
    height = 600;
    productName = kProductName;
    title = kProductName;
    versionString = kVersion;
    buildNumber = kBuildNumber;
    commitDate = kCommitDate;
    startLoadingThread = false;
    BuildRasterTable();
    mProfileMgr = std::make_unique<ProfileMgr>();
    SetEffectsHost(&mEffectsHost);
    resourceManager = std::make_unique<KermResourceManager>(this);
}

YarvApp::~YarvApp()
{
    if (&GetEffectsHost() == &mEffectsHost)
        SetEffectsHost(nullptr);
    if (gYarvApp == this)
        gYarvApp = nullptr;
}

void YarvApp::Init()
{
    ParseCommandLine();
    TavoApp::Init();
    if (shutdownFlag)
        return;

    // On the main thread, before the loading thread exists: both calls end the program on missing data.
    if (!resourceManager->ParseManifestFile(kResourceManifest))
    {
        ShowMissingDataError(true);
        return;
    }
    LoadResourceGroupTimed(resourceManager.get(), "Init");
}

void YarvApp::Shutdown()
{
    // The loading thread works on objects the shut-down would tear down: wait for it to end.
    if (loadingThreadStarted && !loadingThreadDone)
    {
        stopRequested = true;
        return;
    }
    TavoApp::Shutdown();
}

bool YarvApp::UpdateAppStep(bool* updated)
{
    if (updated)
        *updated = false;
    if (stopRequested && !shutdownFlag)
    {
        Shutdown();
        return !shutdownFlag ? TavoApp::UpdateAppStep(updated) : false;
    }
    return TavoApp::UpdateAppStep(updated);
}

void YarvApp::CloseRequest()
{
    breakUpdateLoop = true;
    stopRequested = true;
}

bool YarvApp::WriteToRegistry()
{
    bool ok = true;
    if (mProfile)
    {
        const std::string& name = mProfile->mName;
        ok = RegistryWrite(kCurUserSetting, kRegEmuTypeText, reinterpret_cast<const uint8_t*>(name.data()),
                           static_cast<int32_t>(name.size()));
        ok = mProfile->SaveDetails() && ok;
    }
    return TavoApp::WriteToRegistry() && ok;
}

void YarvApp::LoadPlayerList()
{
    mProfileMgr->Load();
    if (!mProfile)
    {
        uint8_t bytes[kMaxCurUserBytes];
        int32_t type = 0;
        int32_t length = 0;
        if (RegistryRead(kCurUserSetting, type, bytes, kMaxCurUserBytes, length) && type == kRegEmuTypeText)
        {
            // Stored as C text: a zero byte ends the name.
            const char* text = reinterpret_cast<const char*>(bytes);
            mProfile = mProfileMgr->GetProfile(std::string(text, strnlen(text, static_cast<size_t>(length))));
        }
    }
    if (!mProfile)
        mProfile = mProfileMgr->GetAnyProfile();
}

bool YarvApp::HasSeedType(int32_t seedType) const
{
    return ::HasSeedType(mProfile, seedType);
}

int32_t YarvApp::GetUnlockedSeedCount() const
{
    return ::GetUnlockedSeedCount(mProfile);
}

bool YarvApp::HasTrophyForMode(int32_t mode) const
{
    return ::HasTrophyForMode(mProfile, mode);
}

int32_t YarvApp::CountTrophiesOnPage(int32_t page) const
{
    return ::CountTrophiesOnPage(mProfile, page);
}

bool YarvApp::HasAllTrophies() const
{
    return ::HasAllTrophies(mProfile);
}
