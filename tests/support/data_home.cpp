/*
 * Keeps the process environment and SDL's copy in step, both when the variable is set and when it
 * is put back.
 */
#include "tests/support/data_home.h"

#include <SDL3/SDL_stdinc.h>

#include <cstdlib>

namespace TestSupport
{

namespace
{

constexpr const char* kDataHome = "XDG_DATA_HOME";

} // namespace

void SetDataHome(const std::string& folder)
{
    setenv(kDataHome, folder.c_str(), 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), kDataHome, folder.c_str(), true);
}

ScopedDataHome::ScopedDataHome(const std::string& folder)
{
    // Copied before SetDataHome changes the variable; null leaves mPrevious empty, which the
    // destructor answers by unsetting.
    if (const char* previous = std::getenv(kDataHome))
        mPrevious = previous;
    SetDataHome(folder);
}

ScopedDataHome::~ScopedDataHome()
{
    if (mPrevious)
    {
        SetDataHome(*mPrevious);
        return;
    }
    unsetenv(kDataHome);
    SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), kDataHome);
}

} // namespace TestSupport
