#pragma once

#include <cstdint>
#include <vector>

#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_interface.h"
#include "game/screens/seed_chooser.h"

namespace TestSupport
{
// A player on a level that chooses seeds fills the bank in the chooser, sunflower and peashooter
// first, then the owned plants from the last of the grid, and starts without the start button's
// warnings.
inline void ChooseSeedsAndStart(YarvApp& app, Board& board, SeedChooserScreen& chooser)
{
    std::vector<int32_t> wanted = {SUNFLOWER, PEASHOOTER};
    for (int32_t type = SeedChooserScreen::kNumChooserSeeds - 1; type >= 0; --type)
    {
        if (type != SUNFLOWER && type != PEASHOOTER)
            wanted.push_back(type);
    }
    for (int32_t type : wanted)
    {
        if (chooser.mSeedsInBank >= board.mSeedBank->mNumPackets)
            break;
        if (app.HasSeedType(type) && !chooser.IsSeedChosen(type))
            chooser.FlyToBank(chooser.mChosenSeeds[type]);
    }
    chooser.LandFlyingSeeds();
    chooser.CloseSeedChooser();
}
} // namespace TestSupport
