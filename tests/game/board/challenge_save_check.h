#pragma once

// A level saved in the middle of a mode's own rule: the file loads to the state it was saved in,
// and two loads of it, given the same generator, play on alike. The loaded level is compared with
// another load, not with the level that went on unsaved: loaded records get their links back only
// once the board restores them after a load.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/save/saved_game.h"
#include "tests/support/board_fixture.h"

namespace TestSupport
{

// loaded, when given, checks each loaded board before it plays on.
inline void ExpectSavedLevelPlaysOnAlike(BoardTestApp& app, const std::function<void(int)>& tick, int updates = 2000,
                                         const std::function<void(Board&)>& loaded = {})
{
    std::vector<uint8_t> file;
    ASSERT_TRUE(BuildSavedGame(*app.mBoard, app.mMusicPlayer.get(), file));
    const uint64_t savedHash = SavedStateHash(*app.mBoard);
    const Tavo::MersenneTwister generator = gRandom;
    uint64_t playedOn[2] = {};
    for (uint64_t& hash : playedOn)
    {
        app.MakeNewBoard();
        app.ProcessSafeDeleteList();
        std::string failure;
        ASSERT_TRUE(LoadSavedGame(*app.mBoard, file, app.mMusicPlayer.get(), failure)) << failure;
        EXPECT_EQ(SavedStateHash(*app.mBoard), savedHash);
        if (loaded)
            loaded(*app.mBoard);
        app.mGameScene = SCENE_PLAYING;
        gRandom = generator;
        tick(updates);
        ASSERT_NE(app.mBoard, nullptr);
        hash = SavedStateHash(*app.mBoard);
    }
    EXPECT_EQ(playedOn[0], playedOn[1]);
}

} // namespace TestSupport
