#pragma once

// Boards with zombie animations of the test's own: a resource folder holding body animations
// whose tracks the zombie set-up reads, loaded through the program's own definition reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "tests/support/board_fixture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace TestSupport
{

// One track of a test animation: every frame shown, x stepping by the given amount a frame.
struct TestTrack
{
    std::string mName;
    float mStepX = 0.0f;
};

class ZombieFixture : public BoardFixture
{
protected:
    // Frames of every test body animation; its "_ground" track covers 47 pixels over them.
    static constexpr int kFrames = 40;
    static constexpr float kGroundDistance = 47.0f;

    void SetUp() override
    {
        BoardFixture::SetUp();
        gResourceFolder = resources.Path() + "/";
        InitReanimDefinitions();
        const std::vector<TestTrack> body = {
            {"_ground", kGroundDistance / (kFrames - 1)},
            {"anim_walk"}, {"anim_idle"}, {"anim_tongue"}, {"anim_cone"}, {"anim_bucket"}, {"anim_hair"},
            {"anim_head1"}, {"anim_head2"}, {"anim_screendoor"}, {"Zombie_flaghand"},
            {"Zombie_innerarm_screendoor"}, {"Zombie_outerarm_hand"}, {"Zombie_outerarm_upper"},
            {"anim_innerarm1"}, {"Zombie_duckytube"}, {"Zombie_whitewater"}, {"Zombie_mustache"},
            {"Zombie_paper_paper"}, {"Zombie_paper_hands"}, {"Zombie_ladder_1"}, {"Zombie_outerarm_lower"},
            {"anim_eat"}, {"anim_death"},
        };
        // Every zombie kind's body, and the animations the set-up attaches.
        for (const ZombieDefinition& kind : gZombieDefs)
            WriteReanim(ReanimType(kind.mReanimType), body);
        for (int type : {4, 5, 11, 16, 32, 33, 36, 37, 38, 39, 40, 41, 59, 69, 80, 83, 84, 95, 96, 98, 142})
            WriteReanim(ReanimType(type), {{"anim_idle"}, {"anim_head_idle"}, {"Zombie_flag"}});
        // What the level intro loads and shows: the mowers and cleaners, the guide, the sod roll,
        // ready-set-plant, the zombies-won screen, coins, the rake, the hammer and the rain.
        for (int type : {2, 8, 9, 32, 35, 72, 90, 91, 97, 99, 111, 114, 115, 116, 118})
            WriteReanim(ReanimType(type), {{"anim_idle"}, {"anim_normal"}});
        // Later levels' intros preload more (the pots of the roof): empty ones for the rest.
        TestSupport::WriteMissingReanims(resources);
    }

    void TearDown() override
    {
        BoardFixture::TearDown();
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        FreeReanimDefinitions();
    }

    void WriteReanim(ReanimType type, const std::vector<TestTrack>& tracks)
    {
        std::string xml = "<fps>12</fps>";
        for (const TestTrack& track : tracks)
        {
            xml += "<track><name>" + track.mName + "</name>";
            for (int frame = 0; frame < kFrames; ++frame)
                xml += "<t><f>0</f><x>" + std::to_string(track.mStepX * float(frame)) + "</x></t>";
            xml += "</track>";
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[type].mFileName, xml));
    }

    // A zombie of the board's pool, set up as the board's adder does.
    Zombie& AddZombie(Board& board, int32_t type, int32_t row = 2, int32_t fromWave = 0, Zombie* parent = nullptr)
    {
        Zombie* zombie = board.mZombies.Alloc();
        EXPECT_NE(zombie, nullptr);
        zombie->ZombieInitialize(row, type, false, parent, fromWave);
        return *zombie;
    }

    // A day level in play.
    Board& PlayingBoard(int32_t level = 10)
    {
        Board& board = NewAdventureBoard(level, 1);
        BeginPlay();
        return board;
    }

    // The zombie stands with its corner at x.
    static void PlaceAt(Zombie& zombie, float x)
    {
        zombie.mPosX = x;
        zombie.mX = int32_t(x);
    }

    // A ladder placed on a cell.
    GridItem& AddLadder(Board& board, int32_t col, int32_t row)
    {
        GridItem* item = board.mGridItems.Alloc();
        EXPECT_NE(item, nullptr);
        item->mType = GRIDITEM_LADDER;
        item->mColumn = col;
        item->mRow = row;
        return *item;
    }

    static int32_t Group(const Zombie& zombie, const char* track)
    {
        const Reanimation* body = zombie.BodyReanim();
        if (body == nullptr || !body->HasTrack(track))
            return -100;
        return body->mTrackInstances[body->TrackIndexByName(track)].mRenderGroup;
    }

    TempFolder resources;
    ScopedPakInterface pak;
};

} // namespace TestSupport
