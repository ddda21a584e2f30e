#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "effects/definitions/reanim_definitions.h"
#include "tests/support/temp_folder.h"

namespace TestSupport
{
// A level's intro preloads the animations of what it may show (street zombies, the mowers, the
// plants placed at its start). A fixture that writes only the animations its test looks at gets
// empty ones for every other type, so that the preload finds each file it asks for.
inline void WriteMissingReanims(const TempFolder& folder)
{
    for (int type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        const std::string name = gReanimFileTable[type].mFileName;
        if (!std::filesystem::exists(folder.Join(name)))
        {
            EXPECT_TRUE(folder.Write(name, "<fps>12</fps>")) << name;
        }
    }
}
} // namespace TestSupport
