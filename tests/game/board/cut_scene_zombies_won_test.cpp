/*
 * Checks what follows when a zombie gets into the house. ZombiesWon either starts a timed
 * sequence, which pans to the house, plays its sounds, shows the closing animation and opens the
 * game over dialog at 11000, or opens the dialog at once in the modes that lose with a message.
 * LostBoard and RunZombiesWonUntil bring a board to an exact moment of that sequence. The tests
 * then look at the sounds, the animation and the dialog's text, and one presses the dialog's
 * button to reach a new board. A derived fixture supplies an animation file so that single tracks
 * can be examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/core/reanimation.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/board/cut_scene.h"
#include "game/data/challenge_table.h"
#include "game/services/game_button.h"
#include "game/screens/game_over_dialog.h"
#include "effects/definitions/reanim_definitions.h"
#include "tests/game/board/cut_scene_fixture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

using TestSupport::CutSceneFixture;

// Serves both as a ReanimType and as the index into gReanimFileTable, so it has to agree with the
// two.
constexpr int32_t kZombiesWonReanim = 72;
constexpr int32_t kChomp = 5;
constexpr int32_t kScream = 85;

// Adds the steps shared by the tests of the lost level to the intro fixture. The sequence uses the
// same clock as the intro, and it starts again from 0 when ZombiesWon is called.
class CutSceneZombiesWonTest : public CutSceneFixture
{
protected:
    // A level in play whose zombie has just reached the house.
    Board& LostBoard(GameMode mode, int32_t level)
    {
        // A level above 0 selects the adventure, and the mode is then ignored; PlayMode is used
        // for level 0.
        Board& board = level > 0 ? PlayAdventure(level) : PlayMode(mode);
        // Where the intro leaves the ziro.
        board.Move(0, 0);
        Zombie* zombie = board.AddZombieInRow(ZOMBIE, 2, 0);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
        EXPECT_NE(zombie, nullptr);
        board.ZombiesWon(zombie);
        EXPECT_EQ(app.mGameScene, SCENE_ZOMBIES_WON);
        EXPECT_EQ(Time(board), 0);
        return board;
    }

    bool RunZombiesWonUntil(const Board& board, int32_t t)
    {
        // At 10 a tick, the dialog at 11000 takes 1100 ticks, so the cap of 2000 covers the whole
        // sequence and still ends a clock that has stopped.
        for (int i = 0; i < 2000 && Time(board) < t; ++i)
            Tick();
        // The time must match exactly, so a target that has already passed gives false. Within a
        // test the targets therefore have to rise.
        return Time(board) == t;
    }

    // Counts over everything recorded so far, not since the last check: the second chomp brings
    // the count to 2.
    int CountSounds(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }
};

// Events are tested one tick before they are due and again on time, for instance no chomp at 5090
// and one at 5100. An event that comes early fails the first check, and one that comes late fails
// the second.
TEST_F(CutSceneZombiesWonTest, PansToTheHouseChompsScreamsAndOpensTheDialog)
{
    Board& board = LostBoard(GAMEMODE_ADVENTURE, 2);
    app.mSoundEffectsMuted = false;
    ASSERT_TRUE(RunZombiesWonUntil(board, 1500));
    EXPECT_EQ(board.x, 0);
    ASSERT_TRUE(RunZombiesWonUntil(board, 3500));
    EXPECT_EQ(board.x, 220) << "the ziro pans to the house";
    ASSERT_TRUE(RunZombiesWonUntil(board, 5090));
    EXPECT_EQ(CountSounds(kChomp), 0);
    ASSERT_TRUE(RunZombiesWonUntil(board, 5100));
    EXPECT_EQ(CountSounds(kChomp), 1);
    ASSERT_TRUE(RunZombiesWonUntil(board, 5600));
    EXPECT_EQ(CountSounds(kChomp), 2);
    ASSERT_TRUE(RunZombiesWonUntil(board, 5990));
    EXPECT_EQ(CountReanimations(kZombiesWonReanim), 0);
    ASSERT_TRUE(RunZombiesWonUntil(board, 6000));
    EXPECT_EQ(CountReanimations(kZombiesWonReanim), 1);
    EXPECT_EQ(CountSounds(kScream), 1);
    // The cut scene keeps an id and not a pointer, so the animation is looked up and checked for
    // null before it is read.
    const Reanimation* screen = app.FindReanimation(board.mCutScene->mZombiesWonReanimId);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mRenderOrder, 900000);
    EXPECT_EQ(screen->mLoopType, LOOP_ONCE_THEN_HOLD);
    ASSERT_TRUE(RunZombiesWonUntil(board, 10990));
    EXPECT_EQ(app.GetDialog(DIALOG_GAME_OVER), nullptr);
    ASSERT_TRUE(RunZombiesWonUntil(board, 11000));
    auto* dialog = dynamic_cast<GameOverDialog*>(app.GetDialog(DIALOG_GAME_OVER));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->lines.empty()) << "the adventure's loss has no message";
    EXPECT_EQ(app.widgetManager->focusWidget, dialog);
}

TEST_F(CutSceneZombiesWonTest, DialogOpensEvenWithoutTheAnimation)
{
    Board& board = LostBoard(GAMEMODE_ADVENTURE, 2);
    auto* holder = app.mEffectSystem->mReanimationHolder.get();
    // Uses up the animation holder until it refuses another, so the sequence finds no room for its
    // screen at 6000. This comes after LostBoard, so that the board has been set up by then.
    while (AllocReanimation(holder, 0, 0, 0, ReanimType(kZombiesWonReanim)) != nullptr)
    {
    }
    const uint32_t live = holder->LiveCount();
    ASSERT_TRUE(RunZombiesWonUntil(board, 11000));
    EXPECT_EQ(board.mCutScene->mZombiesWonReanimId, 0u);
    // The unchanged count shows that the holder was full at the end as well, and the id of 0 that
    // no screen was made. The dialog must not depend on either.
    EXPECT_EQ(holder->LiveCount(), live);
    EXPECT_NE(app.GetDialog(DIALOG_GAME_OVER), nullptr);
}

TEST_F(CutSceneZombiesWonTest, SurvivalLossCountsTheFlags)
{
    app.SetString("SURVIVAL_DEATH_MESSAGE", "You survived {FLAGS}.");
    app.SetString("ONE_FLAG", "one flag");
    app.SetString("COUNT_FLAGS", "{COUNT} flags");
    app.SetString("SURVIVAL_DAY_NORMAL", "Survival: Day");
    struct Case
    {
        int32_t stage;
        int32_t wave;
        int32_t flags;
        const char* message;
    };
    // The wave is the same in both cases, so the stage accounts for the difference: one finished
    // stage adds two flags, 1 + 2 = 3. The cases also cover both wordings, ONE_FLAG for a single
    // flag and COUNT_FLAGS for more.
    const Case cases[] = {{0, 11, 1, "You survived one flag."}, {1, 11, 3, "You survived 3 flags."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        board.mChallenge->mSurvivalStage = c.stage;
        board.mCurrentWave = c.wave;
        ASSERT_EQ(board.GetSurvivalFlagsCompleted(), c.flags);
        Zombie* zombie = board.AddZombieInRow(ZOMBIE, 2, 0);
        board.ZombiesWon(zombie);
        ASSERT_TRUE(RunZombiesWonUntil(board, 11000));
        auto* dialog = dynamic_cast<GameOverDialog*>(app.GetDialog(DIALOG_GAME_OVER));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lines, c.message);
        EXPECT_EQ(dialog->header, "Survival: Day") << "the mode's name heads it";
        // Otherwise the next case would find this dialog by the same id.
        app.KillDialogById(DIALOG_GAME_OVER);
        app.KillBoard();
    }
}

// The modes whose loss is a message skip the sequence: the dialog opens at once, headed by the
// mode's name, so that the lost level has its way out.
TEST_F(CutSceneZombiesWonTest, MessageModesOpenTheDialogAtOnce)
{
    app.SetString("FISHCRYPT_DEATH_MESSAGE", "The fish ate.");
    app.SetString("LAST_STAND_DEATH_MESSAGE", "You stood {FLAGS}.");
    app.SetString("COUNT_FLAGS", "{COUNT} flags");
    app.SetString("I_ZOMBIE_DEATH_MESSAGE", "Out of brains.");
    app.SetString("ENDLESS_PUZZLE_DEATH_MESSAGE", "Streak {STREAK}.");
    struct Case
    {
        GameMode mode;
        const char* message;
    };
    // The last stand is lost here with no flags, which takes the COUNT_FLAGS wording and gives "0
    // flags". The endless mode likewise reports a streak of 0.
    const Case cases[] = {
        {GAMEMODE_FISHCRYPT, "The fish ate."},
        {GAMEMODE_LAST_STAND, "You stood 0 flags."},
        {GAMEMODE_I_ZOMBIE_1, "Out of brains."},
        {GAMEMODE_I_ZOMBIE_ENDLESS, "Streak 0."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        const ChallengeDefinition* row = FindChallengeDefinition(c.mode);
        ASSERT_NE(row, nullptr);
        const std::string key = row->mChallengeName;
        // The table holds the name as a key with one enclosing character at each end, and the text
        // is stored under the key without them. A text with the mode's number in it shows that the
        // header belongs to this mode and not to another row.
        app.SetString(key.substr(1, key.size() - 2), "Mode " + std::to_string(int(c.mode)));
        Board& board = PlayMode(c.mode);
        board.ZombiesWon(nullptr);
        EXPECT_EQ(app.mGameScene, SCENE_PLAYING) << "no sequence";
        auto* dialog = dynamic_cast<GameOverDialog*>(app.GetDialog(DIALOG_GAME_OVER));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lines, c.message);
        EXPECT_EQ(dialog->header, "Mode " + std::to_string(int(c.mode)));
        EXPECT_EQ(app.widgetManager->focusWidget, dialog);
        EXPECT_TRUE(board.mMenuButton->mHidden);
        EXPECT_EQ(CountSamples(kLoseMusic), 1);
        // The next case expects exactly one piece of losing music, so the record has to start
        // empty.
        app.samples.clear();
        app.KillDialogById(DIALOG_GAME_OVER);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(CutSceneZombiesWonTest, TryAgainStartsTheIntroOnANewBoard)
{
    Board& lost = LostBoard(GAMEMODE_ADVENTURE, 2);
    ASSERT_TRUE(RunZombiesWonUntil(lost, 11000));
    auto* dialog = dynamic_cast<GameOverDialog*>(app.GetDialog(DIALOG_GAME_OVER));
    ASSERT_NE(dialog, nullptr);
    dialog->ButtonDepress(Tavo::DIALOGBUTTON_YES);
    app.ProcessSafeDeleteList();
    ASSERT_NE(app.mBoard, nullptr);
    // Taken afresh from the app, because the try again button replaces the board; the reference to
    // the lost one is not used after this.
    Board& board = *app.mBoard;
    EXPECT_EQ(app.mGameScene, SCENE_LEVEL_INTRO);
    EXPECT_EQ(Time(board), 0);
    EXPECT_EQ(board.x, 220) << "the house shows again";
    // The same sod time as on a first play-through of level 2, so the level has not become a
    // replay.
    EXPECT_EQ(board.mCutScene->mSodTime, 2000);
    ASSERT_TRUE(RunUntil(board, 100));
    EXPECT_GT(CountStreetZombies(board), 0);
}

} // namespace

namespace
{

// The sequence with its animation's file: the words shake for the second from 7000 to 8000 and the
// screen track goes black at once.
class CutSceneZombiesWonAnimTest : public CutSceneZombiesWonTest
{
protected:
    void SetUp() override
    {
        CutSceneZombiesWonTest::SetUp();
        InitReanimDefinitions();
        // Builds a small animation with the three tracks, four frames each. It is written to the
        // temporary folder under the name that the file table gives for this animation.
        std::string xml = "<fps>12</fps>";
        for (const char* track : {"ZombiesWon", "fullscreen", "anim_screen"})
        {
            xml += std::string("<track><name>") + track + "</name>";
            for (int frame = 0; frame < 4; ++frame)
                xml += "<t><f>0</f></t>";
            xml += "</track>";
        }
        ASSERT_TRUE(resources.Write(gReanimFileTable[kZombiesWonReanim].mFileName, xml));
        TestSupport::WriteMissingReanims(resources);
    }

    void TearDown() override
    {
        CutSceneZombiesWonTest::TearDown();
        // Animations that are still alive are freed before the definitions they were made from.
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        FreeReanimDefinitions();
    }

    const ReanimTrackState& Track(const Board& board, const char* name)
    {
        const Reanimation* screen = app.FindReanimation(board.mCutScene->mZombiesWonReanimId);
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(screen->HasTrack(name)) << name;
        // The reference points into the live animation, so callers fetch the track again after
        // each run of ticks instead of keeping it.
        return screen->mTrackInstances[screen->TrackIndexByName(name)];
    }

    // Must stay above the folder member, which takes its path from it. Members are destroyed in
    // reverse order, so the redirection ends before the temporary folder goes.
    TestSupport::TempFolder resources;
    TestSupport::ScopedResourceFolder folder{resources.Path() + "/"};
};

TEST_F(CutSceneZombiesWonAnimTest, WordsShakeFrom7000To8000OnABlackScreen)
{
    Board& board = LostBoard(GAMEMODE_ADVENTURE, 2);
    ASSERT_TRUE(RunZombiesWonUntil(board, 6000));
    EXPECT_EQ(Track(board, "fullscreen").mTrackColor, Tavo::Color(0, 0, 0, 255));
    struct Expect
    {
        int32_t time;
        float shake;
    };
    // The shake includes 7000 and excludes 8000: it is 1 at 7990 and 0 one tick later. The times
    // rise because the clock cannot be run backwards.
    for (const Expect& e : {Expect{6990, 0.0f}, Expect{7000, 1.0f}, Expect{7500, 1.0f}, Expect{7990, 1.0f},
                            Expect{8000, 0.0f}, Expect{9000, 0.0f}})
    {
        SCOPED_TRACE(e.time);
        ASSERT_TRUE(RunZombiesWonUntil(board, e.time));
        EXPECT_FLOAT_EQ(Track(board, "ZombiesWon").mShakeOverride, e.shake);
    }
    ASSERT_TRUE(RunZombiesWonUntil(board, 11000));
    EXPECT_NE(app.GetDialog(DIALOG_GAME_OVER), nullptr);
}

} // namespace
