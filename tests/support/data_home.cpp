#include "tests/support/data_home.h"

#include <SDL3/SDL_stdinc.h>

#include <cstdlib>

namespace TestSupport
{

void SetDataHome(const std::string& folder)
{
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME", folder.c_str(), true);
}

} // namespace TestSupport
