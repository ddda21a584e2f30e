/*
 * Feeds keys to a running level and checks what they change. Spelled-out phrases switch hidden
 * modes, Space and Escape pause, drop the held item or open a dialog, and single cheat characters
 * add zombies, plants, sun or money. A test starts a board, sends keys through CheckTypedPhrases,
 * KeyDown or KeyChar, then reads the board, the application and the recorded sounds. TypePhrase
 * goes straight to the phrase check, while TypeCheat turns on the application's cheat flag first
 * and leaves it on.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "framework/widgets/input_codes.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "game/screens/yarv_dialog.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/log_capture.h"

namespace
{

using TestSupport::BoardPlayFixture;
using TestSupport::LogCapture;

// All six numbers differ, so a number found in app.samples tells which sound was played.
constexpr int kBuzzer = 201;
constexpr int kBoing = 202;
constexpr int kFlowerSample = 203;
constexpr int kTarquen = 204;
constexpr int kPause = 205;
constexpr int kClick = 206;

class BoardKeysTest : public BoardPlayFixture
{
protected:
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        // What the application's start-up makes and the fixture leaves out.
        app.MakeTypingChecks();
        // Assigned after the base class's SetUp, so nothing set there can replace these numbers.
        SOUND_BUZZER = kBuzzer;
        SOUND_BOING = kBoing;
        SOUND_LOADINGBAR_FLOWER = kFlowerSample;
        SOUND_TARQUEN = kTarquen;
        SOUND_PAUSE = kPause;
        SOUND_BUTTONCLICK = kClick;
    }

    // The tree's height is kept as the challenge record of its own mode, which is where the phrase
    // check's height limit is steered from.
    void SetTreeHeight(int32_t height) { profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = height; }

    // Each character as its key code: letters as capitals, a blank as the space key.
    static void TypePhrase(Board& board, const std::string& phrase)
    {
        // The cast matters because toupper is undefined for a negative char. A blank comes through
        // unchanged as 32.
        for (char c : phrase)
            board.CheckTypedPhrases(std::toupper(static_cast<unsigned char>(c)));
    }

    void TypeCheat(Board& board, const std::string& keys)
    {
        // The flag stays on after the call, so a test that needs the keys ignored must send them
        // with KeyChar before it first calls this.
        app.mCheatKeysEnabled = true;
        // Characters are passed with their case kept, since 'g' and 'G' add different zombies.
        for (char c : keys)
            board.KeyChar(c);
    }

    int CountZombies(const Board& board, int32_t type) const
    {
        int count = 0;
        for (const Zombie& zombie : board.mZombies)
        {
            // Zombies marked dead are left out, so one removed earlier in a test does not raise
            // the count.
            if (!zombie.mDead && zombie.mZombieType == type)
                ++count;
        }
        return count;
    }

    int CountPlants(const Board& board, int32_t seedType) const
    {
        int count = 0;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mSeedType == seedType)
                ++count;
        }
        return count;
    }
};

// One phrase with its mode and its sound. A nonzero mSoundKind is looked up in app.sounds; with 0
// the test compares app.samples with mSample instead.
struct PhraseCase
{
    const char* mPhrase;
    // Index into mHiddenModes, 0 to 6, the same for the board and the application.
    int mMode;
    // The sound effect kind it plays, or 0 with the sample instead.
    int mSoundKind;
    int mSample;
};

class BoardPhraseTest : public BoardKeysTest, public testing::WithParamInterface<PhraseCase>
{
};

TEST_P(BoardPhraseTest, APhraseSwitchesItsModeInBoardAndApplicationAndTwiceSwitchesItBack)
{
    const PhraseCase& c = GetParam();
    // Well above the 500 that "zibbo" needs; with a low tree that row would buzz instead of
    // switching its mode.
    SetTreeHeight(1000);
    Board& board = PlayAdventure(3);
    // The same phrase is typed twice on one board: the first pass must switch the mode on, the
    // second off again.
    for (bool expected : {true, false})
    {
        SCOPED_TRACE(expected ? "first time" : "second time");
        // Emptied on both passes, because the comparison below wants exactly one entry and the
        // first pass would otherwise leave its own behind.
        app.sounds.clear();
        app.samples.clear();
        TypePhrase(board, c.mPhrase);
        // All seven modes are compared, so a phrase that touches a second mode fails too. For
        // "glomph" the first pass expects index 2 alone to be true, and the second expects none.
        for (int mode = 0; mode < 7; ++mode)
        {
            EXPECT_EQ(board.mHiddenModes[size_t(mode)], mode == c.mMode && expected) << "board mode " << mode;
            EXPECT_EQ(app.mHiddenModes[size_t(mode)], mode == c.mMode && expected) << "application mode " << mode;
        }
        if (c.mSoundKind != 0)
            EXPECT_EQ(app.sounds, std::vector<int32_t>{c.mSoundKind});
        else
            EXPECT_EQ(app.samples, std::vector<int>{c.mSample});
    }
}

// Modes 0 and 1 have two phrases, the others one. "glimmer pox" also covers a phrase with a blank
// in it.
INSTANTIATE_TEST_SUITE_P(
    EveryPhrase, BoardPhraseTest,
    testing::Values(PhraseCase{"zoravivu", 0, SFX_POLEVAULT, 0}, PhraseCase{"plinkerva", 0, SFX_POLEVAULT, 0},
                    PhraseCase{"wobblefrog", 1, SFX_ICECART, 0}, PhraseCase{"glimmer pox", 1, SFX_ICECART, 0},
                    PhraseCase{"glomph", 2, 0, kBoing}, PhraseCase{"sqworl", 3, SFX_JUICY, 0},
                    PhraseCase{"zibbo", 4, SFX_DANCER, 0}, PhraseCase{"frumple", 5, 0, kFlowerSample},
                    PhraseCase{"tarquen", 6, 0, kTarquen}));

TEST_F(BoardKeysTest, EitherPhraseOfAModeSwitchesTheSameModeAndTheKeySequenceOnlyTaps)
{
    Board& board = PlayAdventure(3);
    // Two different phrases share one switch: the first turns mode 0 on and the second turns it
    // off, so it ends false.
    TypePhrase(board, "zoravivu");
    TypePhrase(board, "plinkerva");
    EXPECT_FALSE(board.mHiddenModes[0]);
    EXPECT_FALSE(app.mHiddenModes[0]);

    app.sounds.clear();
    // Ten keys sent one by one; the letters go in as capitals, as the phrase check takes them.
    for (int key : {Tavo::kKeyUp, Tavo::kKeyUp, Tavo::kKeyDown, Tavo::kKeyDown, Tavo::kKeyLeft, Tavo::kKeyRight,
                    Tavo::kKeyLeft, Tavo::kKeyRight, int('B'), int('A')})
        board.CheckTypedPhrases(key);
    // A single tap for the whole sequence, not one for each key.
    EXPECT_EQ(app.sounds, std::vector<int32_t>{SFX_TAP2});
    EXPECT_EQ(board.mHiddenModes, (std::array<bool, 7>{}));
}

TEST_F(BoardKeysTest, TheFaceDecorationEarnsItsAchievementSwitchingOnAndOff)
{
    Board& board = PlayAdventure(3);
    TypePhrase(board, "zoravivu");
    EXPECT_TRUE(profile->mAchievements[19]);
    // Taken back by hand, so that the last check can pass only if switching off grants the
    // achievement itself.
    profile->mAchievements[19] = false;
    TypePhrase(board, "zoravivu");
    EXPECT_FALSE(board.mHiddenModes[0]);
    EXPECT_TRUE(profile->mAchievements[19]) << "switching off grants it too";
}

// One situation for the phrase "zibbo", with what should come of it.
struct TreeCase
{
    const char* mName;
    // When false, the player is taken away after the board has been made.
    bool mWithProfile;
    int32_t mTreeHeight;
    GameScene mScene;
    bool mSwitches;
    // True when a refusal should also put advice on the banner, recognised by its style.
    bool mAdvice;
};

class BoardTreePhraseTest : public BoardKeysTest, public testing::WithParamInterface<TreeCase>
{
};

TEST_P(BoardTreePhraseTest, TreeModesBuzzUntilTheTreeIsHighAndAdviseOnlyWhilePlaying)
{
    const TreeCase& c = GetParam();
    SetTreeHeight(c.mTreeHeight);
    Board& board = PlayAdventure(3);
    // Set after PlayAdventure, so that starting the level cannot overwrite the scene under test.
    app.mGameScene = c.mScene;
    if (!c.mWithProfile)
        app.mProfile = nullptr;
    TypePhrase(board, "zibbo");
    EXPECT_EQ(board.mHiddenModes[4], c.mSwitches);
    EXPECT_EQ(app.mHiddenModes[4], c.mSwitches);
    // A refusal buzzes exactly once, and a phrase that works does not buzz.
    EXPECT_EQ(CountSamples(kBuzzer), c.mSwitches ? 0 : 1);
    EXPECT_EQ(board.mMessageBanner->mStyle == MESSAGE_STYLE_BIG_MIDDLE_FAST, c.mAdvice);
    app.mProfile = profile;
}

// The limit includes 500: a height of 500 switches the mode and 499 does not. The row without a
// player has a record of 1000 and is still refused, as there is no profile to read it from. The
// lambda names the tests after mName.
INSTANTIATE_TEST_SUITE_P(
    Heights, BoardTreePhraseTest,
    testing::Values(TreeCase{"HighEnough", true, 500, SCENE_PLAYING, true, false},
                    TreeCase{"TooLowPlaying", true, 499, SCENE_PLAYING, false, true},
                    TreeCase{"TooLowInIntro", true, 0, SCENE_LEVEL_INTRO, false, false},
                    TreeCase{"NoPlayer", false, 1000, SCENE_PLAYING, false, true}),
    [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.mName); });

TEST_F(BoardKeysTest, PhrasesWorkThroughThePauseDialog)
{
    Board& board = PlayAdventure(3);
    app.DoPauseDialog();
    auto* dialog = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_PAUSE));
    ASSERT_NE(dialog, nullptr);
    // The keys go to the dialog and not to the board, so the modes change only if the dialog hands
    // them on to the phrase check.
    for (char c : std::string("tarquen"))
        dialog->KeyDown(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(board.mHiddenModes[6]);
    EXPECT_TRUE(app.mHiddenModes[6]);
}

TEST_F(BoardKeysTest, SpacePausesWhileAnItemIsHeldButNotOverADialog)
{
    Board& board = PlayAdventure(3);
    // A held shovel must neither block the pause nor be dropped by it.
    board.mCursorObject->mCursorType = CURSOR_SHOVEL;
    board.KeyDown(Tavo::kKeySpace);
    EXPECT_NE(app.GetDialog(DIALOG_PAUSE), nullptr);
    EXPECT_EQ(CountSamples(kPause), 1);
    EXPECT_EQ(board.mCursorObject->mCursorType, CURSOR_SHOVEL);

    // The pause dialog is open: a second Space does not pause again.
    board.KeyDown(Tavo::kKeySpace);
    EXPECT_EQ(CountSamples(kPause), 1);
}

TEST_F(BoardKeysTest, SpaceDoesNotPauseWhileTheLevelEnds)
{
    Board& board = PlayAdventure(3);
    // A countdown that is running marks the level as ending; both Space and Enter must then leave
    // the pause dialog closed.
    board.mLevelEndCountdown = 10;
    board.KeyDown(Tavo::kKeySpace);
    board.KeyDown(Tavo::kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_PAUSE), nullptr);
    EXPECT_EQ(CountSamples(kPause), 0);
}

TEST_F(BoardKeysTest, EscapeFirstDropsTheHeldItemThenOpensTheOptions)
{
    Board& board = PlayAdventure(3);
    board.mCursorObject->mCursorType = CURSOR_SHOVEL;
    // The first Escape is used up by the shovel: the cursor is emptied and no dialog opens. The
    // second finds nothing held and reaches the options.
    board.KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(board.mCursorObject->mCursorType, CURSOR_NONE);
    EXPECT_EQ(app.GetDialogCount(), 0);

    board.KeyDown(Tavo::kKeyEscape);
    EXPECT_NE(app.GetDialog(DIALOG_OPTIONS), nullptr);
    EXPECT_EQ(app.GetDialog(DIALOG_LEAVE_GAME), nullptr);
}

TEST_F(BoardKeysTest, EscapeDoesNothingOnceTheZombiesWon)
{
    Board& board = PlayAdventure(3);
    app.mGameScene = SCENE_ZOMBIES_WON;
    board.KeyDown(Tavo::kKeyEscape);
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(BoardKeysTest, WithoutTheFlagCheatKeysAreIgnoredAndNotLogged)
{
    Board& board = PlayAdventure(3);
    LogCapture log;
    // Taken before the keys, so a change to anything the hash covers shows up, not just a new
    // zombie.
    const uint64_t before = StateHash();
    for (char c : std::string("a!q90zO"))
        board.KeyChar(c);
    EXPECT_EQ(StateHash(), before);
    EXPECT_EQ(CountZombies(board, FLAG_ZOMBIE), 0);
    EXPECT_FALSE(log.Contains("cheat key"));

    // The same 'a' with the flag on adds its zombie and is logged, which shows that the flag was
    // what held it back above.
    TypeCheat(board, "a");
    EXPECT_TRUE(log.Contains("Board cheat key 'a'"));
    EXPECT_EQ(CountZombies(board, FLAG_ZOMBIE), 1);
}

// A cheat character and the zombie it adds; the case of the letter counts.
struct LetterCase
{
    char mKey;
    int32_t mType;
};

class BoardCheatLetterTest : public BoardKeysTest, public testing::WithParamInterface<LetterCase>
{
};

TEST_P(BoardCheatLetterTest, ALetterAddsItsZombieOutsideTheWaves)
{
    const LetterCase& c = GetParam();
    // The pool has room for the swimmers too.
    Board& board = PlayAdventure(21);
    TypeCheat(board, std::string(1, c.mKey));
    // Stops here unless exactly one was added; with none, the loop below would check nothing and
    // pass.
    ASSERT_EQ(CountZombies(board, c.mType), 1) << c.mKey;
    for (const Zombie& zombie : board.mZombies)
    {
        if (zombie.mZombieType == c.mType)
        {
            // A zombie added by a key belongs to no wave, which is recorded as -1 and not as the
            // current wave's number.
            EXPECT_EQ(zombie.mFromWave, -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableOfLetters, BoardCheatLetterTest,
    testing::Values(LetterCase{'a', FLAG_ZOMBIE}, LetterCase{'c', CONEHEAD_ZOMBIE}, LetterCase{'h', BUCKETHEAD_ZOMBIE},
                    LetterCase{'o', FOOTBALL_ZOMBIE}, LetterCase{'s', SCREEN_DOOR_ZOMBIE},
                    LetterCase{'w', NEWSPAPER_ZOMBIE}, LetterCase{'p', POLE_VAULTING_ZOMBIE},
                    LetterCase{'D', DIGGER_ZOMBIE}, LetterCase{'g', GARGANTUAR}, LetterCase{'G', REDEYED_GARGANTUAR},
                    LetterCase{'n', SNORKEL_ZOMBIE}, LetterCase{'R', DOLPHIN_RIDER_ZOMBIE}));

TEST_F(BoardKeysTest, SwimmersComeOnlyWhereThereIsWater)
{
    Board& board = PlayAdventure(3);
    TypeCheat(board, "nR");
    // Neither count can be negative, so a sum of 0 means that both keys added nothing.
    EXPECT_EQ(CountZombies(board, SNORKEL_ZOMBIE) + CountZombies(board, DOLPHIN_RIDER_ZOMBIE), 0);
}

TEST_F(BoardKeysTest, TheBobsledTeamLaysIceAndComesWithItsThreeFollowers)
{
    Board& board = PlayAdventure(3);
    // Makes sure the ice found afterwards was laid by the key.
    ASSERT_FALSE(board.HasIceTrail());
    TypeCheat(board, "t");
    EXPECT_TRUE(board.HasIceTrail());
    // The leader and the three followers all have the team's type, so four are counted.
    EXPECT_EQ(CountZombies(board, ZOMBIE_BOBSLED_TEAM), 4);
    int iced = 0;
    for (int row = 0; row < kMaxGridSizeY; ++row)
    {
        if (board.mIceCountdown[row] > 0)
        {
            ++iced;
            EXPECT_EQ(board.mIceX[row], 400);
        }
    }
    // The ice lies in a single row, the one where its countdown runs, and reaches to x 400.
    EXPECT_EQ(iced, 1);
}

struct FillUpCase
{
    int32_t mWaves;
    int32_t mCurrentWave;
    int32_t mExpectedWave;
};

class BoardFillUpTest : public BoardKeysTest, public testing::WithParamInterface<FillUpCase>
{
};

// The key moves mCurrentWave on by twenty but never past mNumWaves, and fills the lawn with plants
// as well.
TEST_P(BoardFillUpTest, TheFillUpKeyReleasesAtMostTwentyWaves)
{
    const FillUpCase& c = GetParam();
    Board& board = PlayAdventure(8);
    // Set on the running board, so each row can choose its wave numbers freely of what level 8
    // has.
    board.mNumWaves = c.mWaves;
    board.mCurrentWave = c.mCurrentWave;
    TypeCheat(board, "q");
    EXPECT_EQ(board.mCurrentWave, c.mExpectedWave);
    EXPECT_TRUE(app.mEasyPlantingCheat);
    // Every cell of the day ziro holds a threepeater.
    EXPECT_EQ(CountPlants(board, THREEPEATER), 45);
}

// The expected wave is the smaller of current plus 20 and the total: 3 + 20 stops at 10, 0 + 20
// gives 20, 25 + 20 stops at 40, and 20 of 20 stays.
INSTANTIATE_TEST_SUITE_P(Waves, BoardFillUpTest,
                         testing::Values(FillUpCase{10, 3, 10}, FillUpCase{40, 0, 20}, FillUpCase{40, 25, 40},
                                         FillUpCase{20, 20, 20}));

TEST_F(BoardKeysTest, TheFillUpKeyOnTheRoofPutsThePlantsInPots)
{
    Board& roof = PlayMode(GAMEMODE_SURVIVAL_ROOF_NORMAL);
    TypeCheat(roof, "q");
    // The roof has 9 columns and 5 rows, 45 cells; each plant needs a pot beneath it, so both
    // counts are 45.
    EXPECT_EQ(CountPlants(roof, FLOWER_POT), 45);
    EXPECT_EQ(CountPlants(roof, THREEPEATER), 45);
}

TEST_F(BoardKeysTest, TheEasyPlantingKeyPutsPotsOnTheFirstThreeColumns)
{
    Board& board = PlayMode(GAMEMODE_SURVIVAL_ROOF_NORMAL);
    TypeCheat(board, "O");
    EXPECT_TRUE(app.mEasyPlantingCheat);
    // Three columns of five rows make 15 pots. The loop then checks that no plant of another kind
    // stands further right than column 2.
    EXPECT_EQ(CountPlants(board, FLOWER_POT), 15);
    for (const Plant& plant : board.mPlants)
        EXPECT_LE(plant.mColumn, 2);
}

TEST_F(BoardKeysTest, DeveloperKeysStepTheDebugDisplayAndTheMusicBurst)
{
    Board& board = PlayAdventure(3);
    std::vector<int32_t> displays;
    for (int i = 0; i < 6; ++i)
    {
        // Read before the key is sent, so the first entry is the starting value and six entries
        // show five steps: 0 to 4, then back to 0.
        displays.push_back(board.mDebugDisplay);
        TypeCheat(board, "z");
    }
    EXPECT_EQ(displays, (std::vector<int32_t>{0, 1, 2, 3, 4, 0}));

    std::vector<int32_t> overrides;
    // Made before the 'M' keys are typed, as it holds the override they step. That goes from -1 to
    // 1, to 2 and back to -1, without stopping at 0.
    MusicPlayer& music = MakeMusicPlayer();
    for (int i = 0; i < 4; ++i)
    {
        overrides.push_back(music.mBurstOverride);
        TypeCheat(board, "M");
    }
    EXPECT_EQ(overrides, (std::vector<int32_t>{-1, 1, 2, -1}));
}

TEST_F(BoardKeysTest, TheLevelEndKeyEndsAnAdventureLevelLater)
{
    Board& board = PlayAdventure(3);
    // Gives the level end key a zombie to remove, so the count of 0 at the end means something.
    TypeCheat(board, "a");
    TypeCheat(board, "!");
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_CHEAT);
    // The level does not end at once: the key starts a countdown of 200 updates.
    EXPECT_EQ(board.mLevelEndCountdown, 200);
    EXPECT_EQ(CountZombies(board, FLAG_ZOMBIE), 0);
}

TEST_F(BoardKeysTest, TheLevelEndKeyDoesNothingInASurvivalIntro)
{
    // NewBoard leaves the level in its intro, which the next line makes sure of.
    Board& board = NewBoard(GAMEMODE_SURVIVAL_DAY_NORMAL);
    ASSERT_EQ(app.mGameScene.load(), SCENE_LEVEL_INTRO);
    TypeCheat(board, "!");
    // -1 means that no level end is counting down.
    EXPECT_EQ(board.mLevelEndCountdown, -1);
    EXPECT_EQ(board.mCurrentWave, 0);
}

TEST_F(BoardKeysTest, SunAndMoneyKeys)
{
    Board& board = PlayAdventure(3);
    // The minus key takes more than is there from 50, or just as much, and the sun stops at 0. The
    // '0' key then adds 100 to that.
    board.mSun = 50;
    TypeCheat(board, "-");
    EXPECT_EQ(board.mSun, 0) << "never below 0";
    TypeCheat(board, "0");
    EXPECT_EQ(board.mSun, 100);
    // Only 10 short of the limit, so the money key has to stop at kMaxMoney.
    profile->mMoney = PlayerProfile::kMaxMoney - 10;
    TypeCheat(board, "$");
    EXPECT_EQ(profile->mMoney, PlayerProfile::kMaxMoney);
    EXPECT_EQ(board.mCoinBankCountdown, 1000);

    // Without a player the money key does nothing at all.
    app.mProfile = nullptr;
    // Cleared because the first '$' left it at 1000, which would hide whether the second did
    // anything.
    board.mCoinBankCountdown = 0;
    TypeCheat(board, "$");
    EXPECT_EQ(board.mCoinBankCountdown, 0);
    app.mProfile = profile;
}

// The fill-up key on a roof level with the zombie letters typed again from time to time: the play
// reaches the recorded state in the plain and the sanitized build alike.
TEST_F(BoardKeysTest, TheFillUpKeyOnTheRoofPlaysToTheRecordedHash)
{
    // A change in how the level plays during these 2000 updates, or in what StateHash covers, can
    // move this value. The failure message prints the new one in hexadecimal.
    constexpr uint64_t kRecorded = 0xfec3ed498c0207eeull;
    Board& board = PlayAdventure(41, 1);
    ASSERT_EQ(board.mBackground, BACKGROUND_ROOF);
    TypeCheat(board, "q");
    EXPECT_GT(board.mCurrentWave, 0);
    for (int tick = 0; tick < 2000; ++tick)
    {
        // Runs at updates 0, 250 and so on to 1750, eight times in all.
        if (tick % 250 == 0)
            TypeCheat(board, "achjmopswDFLP");
        for (Zombie& zombie : board.mZombies)
        {
            // Zombies that get left of x 60 are set back to 760, so that they keep walking and do
            // not reach the house and end the level.
            if (!zombie.mDead && zombie.mPosX < 60.0f)
                zombie.mPosX = 760.0f;
        }
        Tick();
    }
    // The level must still be running on the same board; otherwise the reference read below would
    // no longer be the board in play.
    ASSERT_EQ(app.mBoard, &board);
    EXPECT_GT(board.mZombies.LiveCount(), 0u);
    const uint64_t value = StateHash();
    EXPECT_EQ(value, kRecorded) << std::hex << value;
}

} // namespace
