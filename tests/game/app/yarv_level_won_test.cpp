/*
 * Marks boards as won, runs an update and checks what the application moves on to: an award
 * screen, a challenge page, the next level, or the next survival stage on the same board. WinLevel
 * is the common path: it sets the player's progress, builds the board, begins play, raises the
 * completion flag and ticks once. The application, the profile and the list of shown screens
 * outlive a single case, so the table-driven tests clear what the case before left. The last two
 * tests call UpdateChallengeRecords directly, to check progress, trophies and achievements apart
 * from the screens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/data/achievement_table.h"
#include "tests/support/board_fixture.h"
#include "tests/support/fake_sound_instance.h"

namespace
{

using TestSupport::BoardFixture;

class LevelWonTest : public BoardFixture
{
protected:
    // A board of the mode played without earning any level achievement, then won: the next update
    // runs the level-won flow. Every achievement earned so far has been shown, unless one is to be
    // unseen.
    Board& WinLevel(GameMode mode, int32_t level, int32_t finished, int32_t survivalStage = 0,
                    bool unseenAchievement = false)
    {
        // With every achievement marked as shown, the Spudow pair set below is the only one that
        // can count as unseen when the win is handled.
        for (int32_t id = 0; id < PlayerProfile::kNumAchievements; ++id)
            profile->mAchievementsShown[id] = true;
        // Earned and shown are set as opposites. With unseenAchievement true it is earned but not
        // shown; with false it is not earned and marked shown, which also undoes an earlier case
        // that had it unseen.
        profile->mAchievements[ACHIEVEMENT_SPUDOW] = unseenAchievement;
        profile->mAchievementsShown[ACHIEVEMENT_SPUDOW] = !unseenAchievement;
        SetProgress(level, finished);
        Board& board = NewBoard(mode);
        BeginPlay();
        board.mPlantedPeaShooter = true;
        board.mPlantedCatapult = true;
        board.mPlantedMushroom = true;
        // Must be false: a day level won with mushrooms only earns an achievement, as the records
        // test below shows, and a freshly earned one would be unseen and could change the screen
        // expected.
        board.mOnlyMushrooms = false;
        board.mChallenge->mSurvivalStage = survivalStage;
        board.mLevelComplete = true;
        Tick();
        // Many wins take the board down within the tick, so the reference is for callers whose
        // mode goes on with the same board. The others ignore it and look at app.mBoard.
        return board;
    }
};

TEST_F(LevelWonTest, EachModeMovesOnToItsScreenOrLevel)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        int32_t finished;
        // The mode's record before the win (a record holds the trophy).
        int32_t record;
        bool unseenAchievement;
        // The screen shown, or empty when the next level plays.
        const char* screen;
    };
    // Rows that differ in one value show which one decides. Adventure level 10 replayed goes to
    // level 11 with no screen, while level 9, the last of its area, shows the award even on a
    // replay. War and Peas with a new trophy gives the award once the adventure is finished, but
    // its challenge page during the first play-through.
    const Case cases[] = {
        {"first play-through", GAMEMODE_ADVENTURE, 12, 0, 0, false, "award 0 after"},
        {"replay goes straight on", GAMEMODE_ADVENTURE, 10, 1, 0, false, ""},
        {"an area's last level again", GAMEMODE_ADVENTURE, 9, 1, 0, false, "award 0 after"},
        {"the adventure finished", GAMEMODE_ADVENTURE, 50, 0, 0, false, "award 0 after"},
        {"the adventure finished again", GAMEMODE_ADVENTURE, 50, 1, 0, false, "award 1 after"},
        {"replay with an unseen achievement", GAMEMODE_ADVENTURE, 12, 1, 0, true, "award 3 after"},
        {"new mini-game trophy, adventure finished", GAMEMODE_WAR_AND_PEAS, 1, 1, 0, false, "award 0 after"},
        {"new mini-game trophy, first play-through", GAMEMODE_WAR_AND_PEAS, 1, 0, 0, false, "challenge 1"},
        {"mini-game with an unseen achievement", GAMEMODE_WAR_AND_PEAS, 1, 0, 0, true, "award 3 after"},
        {"mini-game trophy held", GAMEMODE_WAR_AND_PEAS, 1, 1, 1, false, "challenge 1"},
        {"limbo page mode", GAMEMODE_TREE_OF_WISDOM, 1, 1, 1, false, "challenge 1"},
        {"new puzzle trophy, first play-through", GAMEMODE_SPOOKY_POTS_1, 1, 0, 0, false, "award 0 after"},
        {"puzzle 3 before the adventure is finished", GAMEMODE_SPOOKY_POTS_3, 1, 0, 0, false, "challenge 3"},
        {"puzzle trophy held", GAMEMODE_I_ZOMBIE_2, 1, 1, 1, false, "challenge 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Adventure rows have no challenge record to prepare; their outcome rests on the level and
        // the finished count.
        if (c.mode != GAMEMODE_ADVENTURE)
            profile->mChallengeRecords[c.mode] = c.record;
        // Shown screens accumulate in this list, and the checks below compare it whole, so a
        // leftover from the case before would fail this one.
        app.screens.clear();
        WinLevel(c.mode, c.level, c.finished, 0, c.unseenAchievement);
        if (c.screen[0] == '\0')
        {
            EXPECT_TRUE(app.screens.empty());
            ASSERT_NE(app.mBoard, nullptr);
            EXPECT_EQ(app.mBoard->mLevel, c.level + 1);
            EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
        }
        else
        {
            // Comparing the whole list also proves that exactly one screen was shown, not just
            // that the expected one was among them.
            EXPECT_EQ(app.screens, std::vector<std::string>{c.screen});
            EXPECT_EQ(app.mBoard, nullptr);
            // A won level goes on to the award screen or, for a won mode, back to its page.
            const bool award = std::string(c.screen).rfind("award", 0) == 0;
            // A search from the back that starts at position 0 can match only there, so this is a
            // prefix test.
            const bool challenge = std::string(c.screen).rfind("challenge", 0) == 0;
            EXPECT_EQ(app.mAwardScreen != nullptr, award);
            EXPECT_EQ(app.mChallengeScreen != nullptr, challenge);
            // Every screen named in the table is an award or a challenge page, so in this branch
            // the selector is expected to be absent.
            EXPECT_EQ(app.mGameSelector != nullptr, !award && !challenge);
            if (challenge)
            {
                EXPECT_EQ(app.mGameScene.load(), SCENE_CHALLENGE);
            }
        }
        // The screen a case ended on would still be there for the next one and upset its null
        // checks.
        app.KillAwardScreen();
        app.KillGameSelector();
        app.KillChallengeScreen();
        // A win can write the mode's record, so it goes back to 0 and no trophy carries over into
        // the cases of other modes.
        if (c.mode != GAMEMODE_ADVENTURE)
            profile->mChallengeRecords[c.mode] = 0;
    }
}

TEST_F(LevelWonTest, TheLastSurvivalStageEndsTheBoardAndOthersGoOnWithTheSameOne)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t stage;
        int32_t finished;
        const char* screen;
    };
    // Stage 4 is the last one for the normal mode and the hard mode alike. Lower stages go on
    // instead, as the two tests after this one show with stages 1 and 2.
    const Case cases[] = {
        {"last stage, new trophy, adventure finished", GAMEMODE_SURVIVAL_DAY_NORMAL, 4, 1, "award 0 after"},
        {"last stage, first play-through", GAMEMODE_SURVIVAL_DAY_NORMAL, 4, 0, "challenge 0"},
        {"last hard stage", GAMEMODE_SURVIVAL_ROOF_HARD, 4, 0, "challenge 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.screens.clear();
        WinLevel(c.mode, 1, c.finished, c.stage);
        EXPECT_EQ(app.screens, std::vector<std::string>{c.screen});
        EXPECT_EQ(app.mBoard, nullptr);
        app.KillAwardScreen();
        app.KillGameSelector();
    }
}

TEST_F(LevelWonTest, AnotherSurvivalStagePausesTheLoopingSoundsAndStartsTheIntroOnTheSameBoard)
{
    InstallSoundEffectParams();
    app.mSoundEffects = std::make_unique<SoundEffectTable>();
    // Both fake sounds write to this one list, so the order of calls across them can be checked.
    std::vector<std::string> calls;
    TestSupport::FakeInstance rain(1, calls);
    rain.playing = true;
    TestSupport::FakeInstance ended(2, calls);
    SetProgress(1, 0);
    Board& board = NewBoard(GAMEMODE_SURVIVAL_FOG_HARD);
    BeginPlay();
    SoundEffectSlot& rainSlot = app.mSoundEffects->mRows[SFX_RAIN].mSlots[0];
    rainSlot.mInstance = &rain;
    // A use count of 1 marks the slot as taken; a slot that has been released goes back to 0.
    rainSlot.mUseCount = 1;
    // A sound that has ended is reaped, not paused.
    SoundEffectSlot& endedSlot = app.mSoundEffects->mRows[SFX_DANCER].mSlots[0];
    endedSlot.mInstance = &ended;
    endedSlot.mUseCount = 1;
    // Not the last stage, so the win goes on to stage 2 with the board kept.
    board.mChallenge->mSurvivalStage = 1;
    // Any value other than the reset one will do: it shows that the new stage puts the row back to
    // -100.
    board.mMowerWave[2] = 7;
    board.mLevelComplete = true;
    Tick();

    ASSERT_EQ(app.mBoard, &board);
    EXPECT_TRUE(app.screens.empty());
    EXPECT_EQ(board.mChallenge->mSurvivalStage, 2);
    EXPECT_FALSE(board.mLevelComplete);
    EXPECT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    EXPECT_EQ(board.mFogBlowCountdown, 2000);
    EXPECT_EQ(board.mMowerWave[2], -100);
    for (const SeedPacket& packet : board.mSeedBank->mSeedPackets)
        EXPECT_EQ(packet.mImitaterType, -1);
    // The paused rain keeps its slot and its use, so it can be played again later, while the ended
    // sound gives its slot up.
    EXPECT_TRUE(rainSlot.mPaused);
    EXPECT_EQ(rainSlot.mUseCount, 1);
    EXPECT_EQ(endedSlot.mUseCount, 0);
    // Ended sounds are released first, and only then are the ones still playing stopped.
    EXPECT_EQ(calls, (std::vector<std::string>{"2:release", "1:stop"}));
    // The fakes are locals of this test, but the sound table belongs to the application and
    // outlives them. The slots are emptied so that it holds no pointers to destroyed sounds.
    rainSlot = SoundEffectSlot{};
    endedSlot = SoundEffectSlot{};
    g_soundEffectParams.store(nullptr);
}

TEST_F(LevelWonTest, TheNextSurvivalStagePlaysAlikeFromTheSameSeed)
{
    auto playNextStage = [this] {
        // The board of the run before is fully gone before the seed is set, so its removal cannot
        // affect the random sequence of this run.
        app.KillBoard();
        app.ProcessSafeDeleteList();
        SeedRandom(kSeed);
        // A new effect system keeps effects left by the first run from influencing the second or
        // its hash.
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        // Stage 2 is not the last, so the same board goes on to the next stage. That stage opens
        // with its intro, which is why play has to be begun again before the ticks.
        Board& board = WinLevel(GAMEMODE_SURVIVAL_POOL_NORMAL, 1, 0, 2);
        EXPECT_EQ(app.mBoard, &board);
        BeginPlay();
        Tick(150);
        return StateHash();
    };
    // Both runs start from the same seed, so any state that leaks from one into the other shows up
    // as a different hash.
    const uint64_t first = playNextStage();
    EXPECT_EQ(playNextStage(), first);
}

TEST_F(LevelWonTest, AWonFirstLevelShowsTheAwardWithThePlayerAtLevelTwo)
{
    WinLevel(GAMEMODE_ADVENTURE, 1, 0);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_NE(app.mAwardScreen, nullptr);
    EXPECT_EQ(app.mGameScene.load(), SCENE_AWARD);
    EXPECT_EQ(profile->mLevel, 2);
    app.KillAwardScreen();
}

TEST_F(LevelWonTest, RecordsTakeTheBoardsWinAndGrantItsAchievementsUnannounced)
{
    SetProgress(3, 1);
    Board& board = NewBoard(GAMEMODE_ADVENTURE);
    BeginPlay();
    // A day level won with mushrooms only, and nothing else that earns anything.
    board.mBackground = BACKGROUND_DAY;
    board.mOnlyMushrooms = true;
    // The result tells of a new trophy, not of progress: this adventure win returns false although
    // the level goes from 3 to 4, while the first mini-game win below returns true.
    EXPECT_FALSE(app.UpdateChallengeRecords());
    EXPECT_EQ(profile->mLevel, 4);
    EXPECT_TRUE(profile->mAchievements[ACHIEVEMENT_GOOD_MORNING]);
    // Earned but not shown is what makes HasUnseenAchievement true; granting an achievement does
    // not announce it.
    EXPECT_FALSE(profile->mAchievementsShown[ACHIEVEMENT_GOOD_MORNING]);
    EXPECT_TRUE(app.HasUnseenAchievement());

    NewBoard(GAMEMODE_WAR_AND_PEAS);
    EXPECT_TRUE(app.UpdateChallengeRecords());
    EXPECT_EQ(profile->mChallengeRecords[GAMEMODE_WAR_AND_PEAS], 1);
}

TEST_F(LevelWonTest, WithoutAPlayerTheRecordsChangeNothing)
{
    NewAdventureBoard(5);
    // Only the application loses its player. The fixture's own pointer still reaches the profile,
    // so the test can check that level 5 stays untouched.
    app.mProfile = nullptr;
    EXPECT_FALSE(app.UpdateChallengeRecords());
    EXPECT_FALSE(app.HasUnseenAchievement());
    EXPECT_EQ(profile->mLevel, 5);
    // The win still moves on: the menu, with nobody's progress changed.
    app.mBoard->mLevelComplete = true;
    Tick();
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(profile->mLevel, 5);
}

} // namespace
