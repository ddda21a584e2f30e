#pragma once

#include <string>

#include "framework/util/paths.h"
#include "framework/util/random.h"

namespace TestSupport
{

// Puts the global generator's whole state back on destruction: a test that seeds or draws from it
// leaves the sequence where it found it.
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

// Puts the resource and per-user data folders back on destruction; an application's Init sets both.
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

} // namespace TestSupport
