#pragma once

// Boards of the special levels in play, with the plant animations of the plant fixture: a mode,
// or an adventure level of a player who has finished the adventure once.

#include <algorithm>
#include <cstdint>

#include "game/board/board.h"
#include "tests/game/units/plant_fixture.h"

namespace TestSupport
{

class ChallengeRulesFixture : public PlantFixture
{
protected:
    Board& Play(GameMode mode, int32_t level = 1)
    {
        Board& board = mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(level, 1) : NewBoard(mode);
        BeginPlay();
        board.StartLevel();
        app.sounds.clear();
        return board;
    }

    int CountSounds(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }
};

} // namespace TestSupport
