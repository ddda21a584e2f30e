#include "game/app/yarv_app.h"

#include "framework/graphics/raster/triangle_raster.h"

YarvApp* gYarvApp = nullptr;

namespace
{
constexpr const char* kProductName = "Yarv";
constexpr const char* kVersion = "1.0.0";
constexpr unsigned int kBuildNumber = 1;
constexpr const char* kCommitDate = "2026-12-14";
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
}

YarvApp::~YarvApp()
{
    if (gYarvApp == this)
        gYarvApp = nullptr;
}

void YarvApp::Init()
{
    ParseCommandLine();
    TavoApp::Init();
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
