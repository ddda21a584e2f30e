/*
 * Changes environment variables in both the process and SDL's copy, so that code reading either
 * one sees the same value. The guards build on that one function for setting and for restoring.
 */
#include "tests/support/scoped_state.h"

#include <SDL3/SDL_stdinc.h>

#include <cstdlib>

namespace TestSupport
{

namespace
{

constexpr const char* kDataHome = "XDG_DATA_HOME";

} // namespace

void SetEnvironment(const std::string& name, const char* value)
{
    if (value == nullptr)
    {
        unsetenv(name.c_str());
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name.c_str());
        return;
    }
    setenv(name.c_str(), value, 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name.c_str(), value, true);
}

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value) : mName(std::move(name))
{
    // Copies the text before the change, because a later setenv may invalidate the pointer from
    // getenv. A variable set to an empty string still counts as present and is restored as such.
    if (const char* previous = std::getenv(mName.c_str()))
        mPrevious = previous;
    SetEnvironment(mName, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    SetEnvironment(mName, mPrevious ? mPrevious->c_str() : nullptr);
}

void SetDataHome(const std::string& folder)
{
    SetEnvironment(kDataHome, folder.c_str());
}

ScopedDataHome::ScopedDataHome(const std::string& folder) : mRoot(kDataHome, folder.c_str())
{
}

} // namespace TestSupport
