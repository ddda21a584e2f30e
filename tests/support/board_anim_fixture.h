#pragma once

#include "tests/support/missing_reanims.h"

// Boards in play with test-made mower animations: each clip a run of frames of its own, so that a
// test can tell which clip plays.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/definitions/reanim_definitions.h"
#include "game/data/zombie_definitions.h"
#include "game/board/board.h"
#include "game/board/ziro_mower.h"
#include "tests/support/test_reanim_xml.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace TestSupport
{

// The clips the mowers play, four frames each in this order.
inline constexpr const char* kMowerClips[] = {"anim_normal", "anim_tricked", "anim_land",
                                              "anim_water",  "anim_suck",    "anim_landsuck"};
inline constexpr int kMowerClipFrames = 4;

inline int MowerClipStart(const std::string& clip)
{
    for (size_t i = 0; i < std::size(kMowerClips); ++i)
    {
        if (clip == kMowerClips[i])
            return int(i) * kMowerClipFrames;
    }
    ADD_FAILURE() << "no clip " << clip;
    return -1;
}

class BoardAnimFixture : public BoardPlayFixture
{
protected:
    static constexpr int kMowerReanims[] = {8, 90, 91};
    static constexpr int kSplashReanim = 32;

    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        std::vector<ReanimXmlTest::TestTrack> tracks;
        for (const char* clip : kMowerClips)
        {
            const int first = MowerClipStart(clip);
            tracks.push_back({clip, first, first + kMowerClipFrames - 1});
        }
        const int frames = int(std::size(kMowerClips)) * kMowerClipFrames;
        tracks.push_back({"body", 0, frames - 1});
        InitReanimDefinitions();
        for (int type : kMowerReanims)
            EXPECT_TRUE(resourceDir.Write(gReanimFileTable[type].mFileName, ReanimXmlTest::TestReanimXml(12, frames, tracks)));
        // Every zombie kind walks on one plain body.
        const std::string zombie = ReanimXmlTest::TestReanimXml(
            12, 8, {{"anim_walk", 0, 3}, {"anim_idle", 4, 7}, {"_ground", 0, 7, 0, 0, {}, 2}, {"Zombie_body", 0, 7}});
        std::set<int32_t> zombieTypes;
        for (const ZombieDefinition& definition : gZombieDefs)
            zombieTypes.insert(definition.mReanimType);
        for (int32_t type : zombieTypes)
        {
            if (type >= 0 && type < NUM_REANIM_TYPES)
            {
                EXPECT_TRUE(resourceDir.Write(gReanimFileTable[type].mFileName, zombie));
            }
        }
        EXPECT_TRUE(resourceDir.Write(gReanimFileTable[kSplashReanim].mFileName,
                                    ReanimXmlTest::TestReanimXml(12, 4, {{"splash", 0, 3}})));
        TestSupport::WriteMissingReanims(resourceDir);
    }

    void TearDown() override
    {
        BoardPlayFixture::TearDown();
        FreeReanimDefinitions();
    }

    // A new mower of the board's pool in the row, as the level's fixtures make it.
    ZiroMower& AddMower(Board& board, int32_t row)
    {
        ZiroMower* mower = board.mZiroMowers.Alloc();
        EXPECT_NE(mower, nullptr);
        mower->Init(row);
        return *mower;
    }

    // A zombie of the type standing still in the row with the left edge of its hit rectangle at x.
    Zombie& PlaceZombie(Board& board, int32_t type, int32_t row, int32_t hitLeft)
    {
        Zombie* zombie = board.AddZombieInRow(type, row, 0);
        EXPECT_NE(zombie, nullptr);
        const int32_t shift = hitLeft - zombie->GetHitRect().x;
        zombie->mX += shift;
        zombie->mPosX += float(shift);
        return *zombie;
    }

    // Which clip the animation plays, by its first frame.
    static std::string PlayingClip(const Reanimation& reanim)
    {
        for (const char* clip : kMowerClips)
        {
            if (MowerClipStart(clip) == reanim.mFrameStart && reanim.mFrameCount == kMowerClipFrames)
                return clip;
        }
        return "whole range";
    }

    TempFolder resourceDir;
    ScopedResourceFolder resourceFolder{resourceDir.Path() + "/"};
};

} // namespace TestSupport
