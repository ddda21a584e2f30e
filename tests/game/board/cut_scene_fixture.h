#pragma once

// Boards in their level intro: the play fixture with a seed bank picture, animations without
// definitions (records with no tracks) and a way to answer the dialogs the intro waits for.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/definitions/reanim_definitions.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/board_play_fixture.h"

namespace TestSupport
{

class CutSceneFixture : public BoardPlayFixture
{
protected:
    static constexpr int kSeedBankHeight = 87;
    static constexpr int kReadySetPlant = 108;
    static constexpr int kBungeeScream = 109;

    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        FreeReanimDefinitions();
        MakeImage(IMAGE_SEEDBANK, 522, kSeedBankHeight, 0xFF806040);
        SOUND_READYSETPLANT = kReadySetPlant;
        SOUND_BUNGEE_SCREAM = kBungeeScream;
    }

    static int32_t Time(const Board& board) { return board.mCutScene->mCutsceneTime; }

    // Updates until the intro's time reaches t (or the intro ends); false when it did not within the
    // limit, so a held timeline fails the test instead of hanging it.
    bool RunUntil(const Board& board, int32_t t, int limit = 5000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (Time(board) >= t || app.mGameScene != SCENE_LEVEL_INTRO)
                return Time(board) >= t;
            Tick();
        }
        return false;
    }

    int CountLiveReanims(int32_t type) const { return CountReanimations(type); }

    int CountParticles(int32_t type) const
    {
        int count = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            if (!system.mDead && system.mParticleType == type)
                ++count;
        }
        return count;
    }

    int CountStreetZombies(const Board& board) const
    {
        int count = 0;
        for (const Zombie& zombie : board.mZombies)
        {
            if (!zombie.mDead && zombie.mFromWave == kZombieFromWaveStreet)
                ++count;
        }
        return count;
    }

    const ZiroMower* MowerOfRow(const Board& board, int32_t row) const
    {
        for (const ZiroMower& mower : board.mZiroMowers)
        {
            if (!mower.mDead && mower.mRow == row)
                return &mower;
        }
        return nullptr;
    }

    // The guide's texts: each key "[ZIZID_VURI_n]" with a plain text.
    void SetGuideTexts(const std::vector<int32_t>& messages)
    {
        for (int32_t message : messages)
            app.SetString("ZIZID_VURI_" + std::to_string(message), "Message " + std::to_string(message));
    }
};

} // namespace TestSupport
