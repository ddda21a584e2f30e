#pragma once

#include <filesystem>
#include <optional>
#include <system_error>
#include <string>

#include "framework/files/pak_interface.h"
#include "framework/graphics/gl_interface.h"
#include "framework/graphics/gl_texture_data.h"
#include "framework/util/paths.h"
#include "framework/util/random.h"

// Guards that put one item of process-wide state back on destruction, so that no later test in the
// same program starts from what an earlier one left behind. Each takes its snapshot on construction.

namespace TestSupport
{

// The global generator's whole state: a test that seeds or draws from it leaves the sequence where
// it found it.
class ScopedRandomState
{
public:
    ScopedRandomState() : mSaved(gRandom) {}
    ~ScopedRandomState() { gRandom = mSaved; }
    ScopedRandomState(const ScopedRandomState&) = delete;
    ScopedRandomState& operator=(const ScopedRandomState&) = delete;

private:
    Tavo::MersenneTwister mSaved;
};

// The resource and per-user data folders; an application's Init sets both.
class ScopedAppFolders
{
public:
    ScopedAppFolders() : mResource(gResourceFolder), mUserData(gUserDataFolder) {}
    ~ScopedAppFolders()
    {
        gResourceFolder = mResource;
        gUserDataFolder = mUserData;
    }
    ScopedAppFolders(const ScopedAppFolders&) = delete;
    ScopedAppFolders& operator=(const ScopedAppFolders&) = delete;

private:
    std::string mResource;
    std::string mUserData;
};

// Sets gResourceFolder for the guard's lifetime.
class ScopedResourceFolder
{
public:
    explicit ScopedResourceFolder(std::string folder) : mPrevious(gResourceFolder) { gResourceFolder = std::move(folder); }
    ~ScopedResourceFolder() { gResourceFolder = mPrevious; }
    ScopedResourceFolder(const ScopedResourceFolder&) = delete;
    ScopedResourceFolder& operator=(const ScopedResourceFolder&) = delete;

private:
    std::string mPrevious;
};

// Makes folder the working folder for the guard's lifetime, as a program started there has it.
class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const std::string& folder) : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path mPrevious;
};

// Makes gPakInterface a fresh, empty file system for the guard's lifetime.
class ScopedPakInterface
{
public:
    ScopedPakInterface() : mPrevious(gPakInterface) { gPakInterface = &mOwn; }
    ~ScopedPakInterface() { gPakInterface = mPrevious; }
    ScopedPakInterface(const ScopedPakInterface&) = delete;
    ScopedPakInterface& operator=(const ScopedPakInterface&) = delete;

    PakInterface& Get() { return mOwn; }

private:
    PakInterface mOwn;
    PakInterface* mPrevious;
};

// The process-wide GL limits and context kind that a GL interface's Init (or a test) sets.
class ScopedGLGlobals
{
public:
    ScopedGLGlobals()
        : mTextureSize(Tavo::GLMaxTextureSize), mTileWidth(Tavo::GLMaxTileWidth), mTileHeight(Tavo::GLMaxTileHeight),
          mDesktop(Tavo::GLDesktopContext)
    {
    }
    ~ScopedGLGlobals()
    {
        Tavo::GLMaxTextureSize = mTextureSize;
        Tavo::GLMaxTileWidth = mTileWidth;
        Tavo::GLMaxTileHeight = mTileHeight;
        Tavo::GLDesktopContext = mDesktop;
        Tavo::GLResetTileSizeTable();
    }
    ScopedGLGlobals(const ScopedGLGlobals&) = delete;
    ScopedGLGlobals& operator=(const ScopedGLGlobals&) = delete;

private:
    int mTextureSize;
    int mTileWidth;
    int mTileHeight;
    bool mDesktop;
};

// Sets an environment variable to value, or removes it when value is null, in the process and in
// SDL's own copy (SDL reads the environment through its copy, taken once).
void SetEnvironment(const std::string& name, const char* value);

// Sets an environment variable like SetEnvironment and puts the earlier value (or its absence) back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

// Points the platform's per-user data folder root (XDG_DATA_HOME) at folder, so that an
// application's Init makes its folder there and not in the real home.
void SetDataHome(const std::string& folder);

// Sets the per-user data folder root like SetDataHome and puts the earlier value (or its absence)
// back, so that no later test finds a root that no longer exists.
class ScopedDataHome
{
public:
    explicit ScopedDataHome(const std::string& folder);

    void Set(const std::string& folder) { SetDataHome(folder); }

private:
    ScopedEnvironment mRoot;
};

} // namespace TestSupport
