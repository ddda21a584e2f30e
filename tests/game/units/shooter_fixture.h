#pragma once

// Boards in play whose plant animations have the clips the shooters and producers play, each a
// short run of frames of its own, so that a shot's clip ends well inside its countdown; the stem
// stands at a known point. Plants are updated one by one, and zombies stand where a test puts
// them, so that the updates a shot takes are counted exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/plant_fixture.h"
#include "tests/support/test_reanim_xml.h"

namespace TestSupport
{

class ShooterFixture : public PlantFixture
{
protected:
    static constexpr float kStemX = 30.0f;
    static constexpr float kStemY = 41.0f;
    static constexpr int kClipFrames = 4;

    void SetUp() override
    {
        PlantFixture::SetUp();
        for (const PlantDefinition& plant : gPlantDefs)
            WriteShooterReanim(ReanimType(plant.mReanimType), true);
        // The sun the producers drop.
        WriteReanim(ReanimType(22), {{"anim_idle"}});
    }

    // Every clip a plant plays, with or without the body's and head's "anim_shooting".
    void WriteShooterReanim(ReanimType type, bool withShooting)
    {
        std::vector<std::string> clips = {
            "anim_idle",          "anim_head_idle",  "anim_splitpea_idle", "anim_splitpea_shooting",
            "anim_head_idle1",    "anim_head_idle2", "anim_head_idle3",    "anim_shooting1",
            "anim_shooting2",     "anim_shooting3",  "anim_shoot",         "anim_shootinghigh",
            "anim_idlehigh",      "anim_rise",       "anim_lower",         "anim_grow",
            "anim_bigidle",       "anim_unarmed_idle", "anim_sleep",       "anim_blink",
        };
        if (withShooting)
            clips.push_back("anim_shooting");
        const int frames = int(clips.size()) * kClipFrames;
        std::vector<ReanimXmlTest::TestTrack> tracks;
        for (size_t i = 0; i < clips.size(); ++i)
            tracks.push_back({clips[i], int(i) * kClipFrames, int(i + 1) * kClipFrames - 1});
        for (const char* part : {"anim_head1", "anim_head2", "anim_head3", "anim_face", "Cornpult_butter",
                                 "Cornpult_kernal"})
            tracks.push_back({part, 0, frames - 1});
        tracks.push_back({"anim_stem", 0, frames - 1, kStemX, kStemY});
        ASSERT_TRUE(resources.Write(gReanimFileTable[type].mFileName, ReanimXmlTest::TestReanimXml(12, frames, tracks)));
    }

    // A night board in play (no mushroom sleeps), sounds recorded.
    Board& NightBoard()
    {
        Board& board = NewAdventureBoard(14, 1);
        board.mBackground = BACKGROUND_NIGHT;
        BeginPlay();
        app.sounds.clear();
        return board;
    }

    // A zombie of the kind standing with its corner at x in the row; it does not move unless a test
    // updates it.
    Zombie& ZombieAt(Board& board, int32_t type, int32_t row, float x)
    {
        Zombie& zombie = AddZombie(board, type, row);
        zombie.mPosX = x;
        zombie.mX = int32_t(x);
        return zombie;
    }

    static int LiveProjectiles(const Board& board)
    {
        int count = 0;
        for (const Projectile& projectile : board.mProjectiles)
            count += projectile.mDead ? 0 : 1;
        return count;
    }

    // Updates the plant alone; gives the updates (1 = the first) on which projectiles appeared, one
    // entry per projectile.
    std::vector<int> UpdatesWithShots(Board& board, Plant& plant, int updates)
    {
        std::vector<int> shots;
        for (int i = 1; i <= updates; ++i)
        {
            const int before = LiveProjectiles(board);
            plant.Update();
            for (int made = LiveProjectiles(board) - before; made > 0; --made)
                shots.push_back(i);
        }
        return shots;
    }

    // The projectiles in pool order.
    static std::vector<const Projectile*> Projectiles(const Board& board)
    {
        std::vector<const Projectile*> list;
        for (const Projectile& projectile : board.mProjectiles)
            list.push_back(&projectile);
        return list;
    }

    int CountSounds(int32_t kind) const
    {
        int count = 0;
        for (int32_t sound : app.sounds)
            count += sound == kind ? 1 : 0;
        return count;
    }
};

} // namespace TestSupport
