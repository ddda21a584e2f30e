#include "tests/support/scoped_state.h"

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

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value) : mName(std::move(name))
{
    if (const char* previous = std::getenv(mName.c_str()))
        mPrevious = previous;
    Set(value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    Set(mPrevious ? mPrevious->c_str() : nullptr);
}

void ScopedEnvironment::Set(const char* value) const
{
    if (value == nullptr)
    {
        unsetenv(mName.c_str());
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), mName.c_str());
        return;
    }
    setenv(mName.c_str(), value, 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), mName.c_str(), value, true);
}

} // namespace TestSupport
