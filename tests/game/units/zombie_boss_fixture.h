#pragma once

// The last level with a boss whose animations are the test's own: each clip a run of frames of its
// own, so that a test can tell which clip plays and when its moments pass, the machine's parts as
// tracks, a driver, and the two balls with a ground track that stands while the ball forms and
// moves 100 pixels a frame while it rolls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "game/units/zombie.h"
#include "tests/game/units/zombie_fixture.h"
#include "tests/support/test_reanim_xml.h"

namespace TestSupport
{

inline constexpr int kBossClipFrames = 10;
inline constexpr const char* kBossClips[] = {
    "anim_enter",        "anim_idle",           "anim_spawn_1",        "anim_spawn_2",       "anim_spawn_3",
    "anim_spawn_4",      "anim_spawn_5",        "anim_stomp_1",        "anim_stomp_2",       "anim_stomp_3",
    "anim_stomp_4",      "anim_bungee_1_enter", "anim_bungee_1_leave", "anim_RV_1",          "anim_head_enter",
    "anim_head_idle",    "anim_head_attack_1",  "anim_head_attack_2",  "anim_head_attack_3", "anim_head_attack_4",
    "anim_head_attack_5", "anim_head_leave",    "anim_death"};
inline constexpr const char* kBossParts[] = {
    "Boss_innerleg_foot", "Boss_outerleg_foot", "Boss_body2",         "Boss_innerarm", "Boss_RV",
    "Boss_head",          "Boss_head2",         "Boss_jaw",           "Boss_eyeglow_red", "Boss_mouthglow_red",
    "Boss_outerarm_hand", "Boss_outerarm_thumb2", "Boss_innerleg_foot2"};
inline constexpr const char* kDriverClips[] = {"anim_idle", "anim_drive", "anim_laugh",
                                               "anim_death", "anim_flag", "anim_flag_loop"};
inline constexpr int kDriverClipFrames = 5;

class BossFixture : public ZombieFixture
{
protected:
    static constexpr int kBossReanim = 74;
    static constexpr int kDriverReanim = 95;
    static constexpr int kIceBallReanim = 83;
    static constexpr int kFireBallReanim = 84;
    static constexpr int kBallFormFrames = 5;
    static constexpr int kBallFrames = 15;
    static constexpr float kRollStep = 100.0f;

    void SetUp() override
    {
        ZombieFixture::SetUp();
        std::vector<ReanimXmlTest::TestTrack> tracks;
        int frame = 0;
        for (const char* clip : kBossClips)
        {
            tracks.push_back({clip, frame, frame + kBossClipFrames - 1});
            frame += kBossClipFrames;
        }
        for (const char* part : kBossParts)
            tracks.push_back({part, 0, frame - 1, 300.0f, 200.0f});
        ASSERT_TRUE(resources.Write(gReanimFileTable[kBossReanim].mFileName,
                                    ReanimXmlTest::TestReanimXml(12, frame, tracks)));

        std::vector<ReanimXmlTest::TestTrack> driver;
        for (size_t i = 0; i < std::size(kDriverClips); ++i)
        {
            const int first = int(i) * kDriverClipFrames;
            driver.push_back({kDriverClips[i], first, first + kDriverClipFrames - 1});
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[kDriverReanim].mFileName,
                                    ReanimXmlTest::TestReanimXml(12, int(std::size(kDriverClips)) * kDriverClipFrames,
                                                                 driver)));
        ASSERT_TRUE(resources.Write(gReanimFileTable[kFireBallReanim].mFileName, BallXml({"additive", "superglow"})));
        ASSERT_TRUE(resources.Write(gReanimFileTable[kIceBallReanim].mFileName, BallXml({"ice_highlight"})));
    }

    static std::string BallXml(const std::vector<std::string>& glows)
    {
        std::string xml = "<fps>12</fps>";
        const auto shownTrack = [&](const std::string& name, int first, int last) {
            xml += "<track><name>" + name + "</name>";
            for (int f = 0; f < kBallFrames; ++f)
            {
                if (f == 0)
                    xml += std::string("<t><x>0</x><y>0</y><f>") + (first == 0 ? "0" : "-1") + "</f></t>";
                else if (f == first)
                    xml += "<t><f>0</f></t>";
                else if (f == last + 1)
                    xml += "<t><f>-1</f></t>";
                else
                    xml += "<t/>";
            }
            xml += "</track>";
        };
        shownTrack("anim_form", 0, kBallFormFrames - 1);
        shownTrack("anim_role", kBallFormFrames, kBallFrames - 1);
        shownTrack("ball", 0, kBallFrames - 1);
        for (const std::string& glow : glows)
            shownTrack(glow, 0, kBallFrames - 1);
        xml += "<track><name>_ground</name>";
        for (int f = 0; f < kBallFrames; ++f)
            xml += "<t><x>" + std::to_string(f < kBallFormFrames ? 0.0f : float(f - kBallFormFrames + 1) * kRollStep) +
                   "</x></t>";
        xml += "</track>";
        return xml;
    }

    // The last level in play with its boss set up as the intro adds it.
    Zombie& StartBossLevel()
    {
        Board& board = NewAdventureBoard(50);
        BeginPlay();
        // The ziro starts empty: what the tests put there is all there is.
        for (Plant& plant : board.mPlants)
            plant.mDead = true;
        board.RemoveDeadObjects();
        Zombie& boss = AddZombie(board, BOSS, 0, 0);
        app.sounds.clear();
        app.samples.clear();
        return boss;
    }

    // Which clip of the list plays, by its first frame.
    template <size_t N>
    static std::string ClipOf(const Reanimation* reanim, const char* const (&clips)[N], int frames)
    {
        if (reanim == nullptr)
            return "no animation";
        for (size_t i = 0; i < N; ++i)
        {
            if (reanim->mFrameStart == int(i) * frames && reanim->mFrameCount == frames)
                return clips[i];
        }
        return "whole range";
    }
    static std::string BodyClip(const Zombie& boss) { return ClipOf(boss.BodyReanim(), kBossClips, kBossClipFrames); }
    static std::string DriverClip(const Zombie& boss)
    {
        return ClipOf(boss.BossDriver(), kDriverClips, kDriverClipFrames);
    }

    // Updates the boss alone until the condition holds; false when it never did.
    template <typename Condition>
    static bool UpdateUntil(Zombie& boss, Condition done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            boss.Update();
        }
        return done();
    }

    // The idle boss with every countdown but the chosen ones still running.
    static void ReadyToChoose(Zombie& boss)
    {
        boss.mPhase = PHASE_BOSS_IDLE;
        boss.mPhaseCountdown = 0;
        boss.mSpecialCounter = 1000;
        boss.mBossHeadCountdown = 1000;
        boss.mBossStompCountdown = 1000;
        boss.mBossBungeeCountdown = 1000;
    }
};

} // namespace TestSupport
