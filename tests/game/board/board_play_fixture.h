#pragma once

// Boards in play: the board fixture with the sounds the wave clock and the level end play given
// numbers of their own, so that the recorded samples say which played.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "tests/support/board_fixture.h"

namespace TestSupport
{

class BoardPlayFixture : public BoardFixture
{
protected:
    static constexpr int kAwooga = 101;
    static constexpr int kSiren = 102;
    static constexpr int kHugeWave = 103;
    static constexpr int kFinalWave = 104;
    static constexpr int kLightFill = 105;
    static constexpr int kLoseMusic = 106;
    static constexpr int kAchievement = 107;
    static constexpr int32_t kHeldUpdates = 1000000;

    void SetUp() override
    {
        BoardFixture::SetUp();
        SOUND_AWOOGA = kAwooga;
        SOUND_SIREN = kSiren;
        SOUND_HUGE_WAVE = kHugeWave;
        SOUND_FINALWAVE = kFinalWave;
        SOUND_LIGHTFILL = kLightFill;
        SOUND_LOSEMUSIC = kLoseMusic;
        SOUND_ACHIEVEMENT = kAchievement;
    }

    void TearDown() override
    {
        app.mMusicPlayer.reset();
        BoardFixture::TearDown();
    }

    // A music player with no music behind it, for its fields alone; made once the board exists and
    // gone before the board, since nothing may play through it.
    MusicPlayer& MakeMusicPlayer()
    {
        app.mMusicPlayer = std::make_unique<MusicPlayer>(nullptr, nullptr);
        return *app.mMusicPlayer;
    }

    // A level whose intro has ended: play begins as the cut-scene starts it.
    Board& PlayAdventure(int32_t level, int32_t finished = 0)
    {
        Board& board = NewAdventureBoard(level, finished);
        BeginPlay();
        board.StartLevel();
        return board;
    }

    Board& PlayMode(GameMode mode)
    {
        Board& board = NewBoard(mode);
        BeginPlay();
        board.StartLevel();
        return board;
    }

    int CountSamples(int soundId) const
    {
        return int(std::count(app.samples.begin(), app.samples.end(), soundId));
    }

    // Updates until the board's current wave passes the given one; the updates taken, or -1 when it
    // did not within the limit. The zombies are held in ice where they stand, so that none reaches
    // the house and ends play while the waves are counted.
    int TicksUntilWaveAfter(Board& board, int32_t wave, int limit)
    {
        for (int i = 1; i <= limit; ++i)
        {
            for (Zombie& zombie : board.mZombies)
                zombie.mIceTrapCountdown = std::max(zombie.mIceTrapCountdown, kHeldUpdates);
            Tick();
            if (board.mCurrentWave > wave)
                return i;
        }
        return -1;
    }

    // The types of the live zombies that came with the wave.
    std::vector<int32_t> TypesOfWave(const Board& board, int32_t wave) const
    {
        std::vector<int32_t> types;
        for (const Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mFromWave == wave)
                types.push_back(zombie.mZombieType);
        }
        return types;
    }

    int CountReanimations(int32_t type) const
    {
        int count = 0;
        for (const Reanimation& reanimation : *app.mEffectSystem->mReanimationHolder)
        {
            if (!reanimation.mDead && reanimation.mReanimationType == type)
                ++count;
        }
        return count;
    }
};

} // namespace TestSupport
