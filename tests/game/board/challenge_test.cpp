/*
 * Checks the Challenge object of a board: how each special mode and certain adventure levels set
 * up, start, update, take mouse presses, draw and award a win. Most tests walk a table of cases,
 * each with a mode, a level and the values expected. Control goes from making a board, which
 * already runs the setup hook, through BeginPlay and the board's StartLevel, to Tick or a direct
 * call of one hook. The fixture's app object is shared state: it holds the mode, scene, board
 * result and the lists of sounds and samples played, so tests clear or reset those parts before
 * they count. A last group replays whole levels from a fixed seed and compares state hashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/missing_reanims.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

// The two animation numbers are indexes into gReanimFileTable, through which WriteReanim finds the
// file name to write, so they must stay in step with that table.
constexpr int32_t kHammerReanim = 99;
constexpr int32_t kSlotMachineReanim = 100;
constexpr int32_t kRainSound = 49;
constexpr int32_t kFloopSound = 68;
constexpr int32_t kSwingSound = 47;
constexpr int32_t kAwardSound = 4;
constexpr int32_t kScreenFlashParticle = 81;
// Given to SOUND_TAPGLASS in SetUp, so that a tap on the aquarium glass can be told apart from
// other entries in app.samples.
constexpr int kTapGlass = 201;
constexpr int kAnimFrames = 10;
constexpr uint32_t kBlack = 0xFF000000;

// Boards whose special-level animations come from the test's own resource folder: the hammer
// and the slot machine, each clip shown on all of its frames.
class ChallengeTest : public TestSupport::BoardPlayFixture
{
protected:
    // The base fixture goes first. The resource folder must be set and the three clips written
    // before a test makes a board that plays one of them. A failed write is a fatal failure, and
    // GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        gResourceFolder = resources.Path() + "/";
        InitReanimDefinitions();
        WriteReanim(kHammerReanim, {"anim_whack_zombie", "anim_pot_open"});
        WriteReanim(kSlotMachineReanim, {"anim_pull", "anim_idle"});
        // The snorkel zombie's animation number is read from its zombie definition instead of
        // being fixed here; the Fishcrypt level puts two of these zombies on the board at its
        // start.
        WriteReanim(gZombieDefs[SNORKEL_ZOMBIE].mReanimType, {"anim_idle", "anim_walk", "anim_head1"});
        TestSupport::WriteMissingReanims(resources);
        SOUND_TAPGLASS = kTapGlass;
    }

    // The base fixture is torn down first, then the animations still in the effect system are
    // freed, and the definitions they play from go last. Freeing the definitions earlier would
    // leave live animations pointing at freed data. The effect system may be absent by then, hence
    // the check.
    void TearDown() override
    {
        BoardPlayFixture::TearDown();
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        FreeReanimDefinitions();
    }

    // Builds the clip as text: one track for each name, with kAnimFrames frames in each, at 12
    // frames a second. The frame count matters beyond this helper: the vase hammer test works out
    // how long a swing takes from these 10 frames.
    void WriteReanim(int32_t type, const std::vector<std::string>& tracks)
    {
        std::string xml = "<fps>12</fps>";
        for (const std::string& track : tracks)
        {
            xml += "<track><name>" + track + "</name>";
            for (int frame = 0; frame < kAnimFrames; ++frame)
                xml += "<t><f>0</f></t>";
            xml += "</track>";
        }
        // ASSERT_TRUE can return only from this helper, not from the caller, so SetUp goes on to
        // its end even after a failed write.
        ASSERT_TRUE(resources.Write(gReanimFileTable[type].mFileName, xml));
    }

    // A level of the mode or adventure level, made and started as the game does.
    Board& Play(GameMode mode, int32_t level)
    {
        // The level counts only for adventure; for the other modes it is ignored, so a loop over
        // mixed modes can pass one level for all.
        return mode == GAMEMODE_ADVENTURE ? PlayAdventure(level) : PlayMode(mode);
    }

    // Counts what app.sounds has gathered since it was last cleared, so a test that wants the
    // sounds of one step must clear the list just before it.
    int CountSounds(int32_t kind) const { return int(std::count(app.sounds.begin(), app.sounds.end(), kind)); }

    // Systems already marked dead can still sit in the pool, so they are left out and only running
    // effects of the type are counted.
    int CountParticleSystems(int32_t type) const
    {
        int count = 0;
        for (const ParticleSystem& system : app.mEffectSystem->mParticleHolder->mParticleSystemPool)
        {
            if (!system.mDead && system.mParticleType == type)
                ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order, so pak goes before the folder is removed.
    TestSupport::TempFolder resources;
    TestSupport::ScopedPakInterface pak;
};

// Names the case in failure messages. Many cases differ in nothing but the level, so the mode
// number alone would not tell them apart.
std::string CaseName(GameMode mode, int32_t level)
{
    return "mode " + std::to_string(mode) + " level " + std::to_string(level);
}

// The board is only made here, not started, so these are the values left by construction and by
// the setup hook of a plain first level.
TEST_F(ChallengeTest, Construction_GivesEveryFieldItsStartValue)
{
    Board& board = NewAdventureBoard(1);
    const Challenge& c = *board.mChallenge;
    EXPECT_EQ(c.mApp, &app);
    EXPECT_EQ(c.mBoard, &board);
    EXPECT_EQ(c.mGemrotMouseDown, 0);
    EXPECT_EQ(c.mGemrotMouseDownX, 0);
    EXPECT_EQ(c.mGemrotMouseDownY, 0);
    EXPECT_TRUE(std::all_of(std::begin(c.mGemrotCraters), std::end(c.mGemrotCraters), [](int32_t v) { return v == 0; }));
    // One check for three fields: a single upgrade left at some other value moves the sum away
    // from 0.
    EXPECT_EQ(c.mGemrotUpgradeRepeater + c.mGemrotUpgradeFumeShroom + c.mGemrotUpgradeTallNut, 0);
    EXPECT_EQ(c.mGemrotChainCount, 0);
    EXPECT_EQ(c.mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_EQ(c.mChallengeStateCounter, 0);
    EXPECT_EQ(c.mConveyorBeltCounter, 0);
    EXPECT_EQ(c.mChallengeScore, 0);
    EXPECT_EQ(c.mShowBowlingLine, 0);
    // Nothing delivered yet: 0 would be a peashooter.
    EXPECT_EQ(c.mLastConveyorSeedType, -1);
    EXPECT_EQ(c.mSurvivalStage, 0);
    EXPECT_EQ(c.mSlotMachineRollCount, 0);
    EXPECT_EQ(c.mReanimChallenge, 0u);
    for (int i = 0; i < kTreeClouds; ++i)
    {
        EXPECT_EQ(c.mReanimClouds[i], 0u);
        EXPECT_EQ(c.mCloudsCounter[i], 0);
    }
    EXPECT_EQ(c.mChallengeGridX, 0);
    EXPECT_EQ(c.mChallengeGridY, 0);
    EXPECT_EQ(c.mScaryPotCount, 0);
    EXPECT_EQ(c.mRainCounter, 0);
    EXPECT_EQ(c.mTreeOfWisdomTalkIndex, 0);
}

TEST_F(ChallengeTest, Construction_MakesTheStillSlotMachineBesideTheBankOnlyWithABoard)
{
    Board& board = NewBoard(GAMEMODE_SLOT_MACHINE);
    const Reanimation* machine = FindReanimationById(board.mChallenge->mReanimChallenge);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->mReanimationType, kSlotMachineReanim);
    EXPECT_TRUE(machine->mManualUpdate);
    // A rate of 0 together with the manual update is what keeps the machine still until the handle
    // is pulled.
    EXPECT_EQ(machine->mAnimRate, 0.0f);
    EXPECT_EQ(machine->mRenderOrder, 0);
    // The bank is at (0, 0) while the board is made.
    EXPECT_EQ(machine->mOverlayMatrix.m[0][2], 96.0f);
    EXPECT_EQ(machine->mOverlayMatrix.m[1][2], -20.0f);

    // Without a current board no machine is made, and the hooks leave the board alone.
    app.mBoard = nullptr;
    // The board is passed in, yet mBoard comes out null below: the constructor takes its board
    // from app.mBoard, which is null at this moment.
    Challenge boardless(board);
    // The current board is put back before the hooks run, so it is there to be changed. The checks
    // at the end show that a Challenge without a board of its own does not reach it through the
    // app.
    app.mBoard = &board;
    EXPECT_EQ(boardless.mBoard, nullptr);
    EXPECT_EQ(boardless.mReanimChallenge, 0u);
    BeginPlay();
    boardless.InitLevel();
    boardless.StartLevel();
    boardless.Update();
    boardless.SpawnLevelAward(2, 2);
    // With a board this press on the handle would be taken, as the press table further down shows;
    // here the missing board alone makes it false.
    EXPECT_FALSE(boardless.MouseDown(10, 10, 1, ChallengeHit{HIT_SLOT_MACHINE_HANDLE, nullptr}));
    EXPECT_EQ(boardless.mReanimChallenge, 0u);
    EXPECT_FALSE(board.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
}

// These values come from making the board alone, before BeginPlay and StartLevel. StartLevel later
// replaces some of them: a storm goes from STORM_FLASH_2 with 100 to STORM_FLASH_1 with 400, and
// Invisighoul's belt from 1000 to 200. Adventure level 39 is the control next to level 40: one
// level earlier there is no storm and no rain.
TEST_F(ChallengeTest, InitLevel_StartsTheRainStormAndTheFirstBeltCountdown)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        ChallengeState state;
        int32_t counter;
        int32_t belt;
        int rainSounds;
        int32_t gridX;
    };
    const Case cases[] = {
        {GAMEMODE_ITS_RAINING_SEEDS, 0, CHALLENGESTATE_NORMAL, 100, 0, 1, 0},
        {GAMEMODE_DARK_STORMY_NIGHT, 0, CHALLENGESTATE_STORM_FLASH_2, 100, 0, 1, 0},
        {GAMEMODE_ADVENTURE, 40, CHALLENGESTATE_STORM_FLASH_2, 100, 0, 1, 0},
        {GAMEMODE_FINAL_BOSS, 0, CHALLENGESTATE_NORMAL, 0, 1000, 0, 0},
        {GAMEMODE_ADVENTURE, 50, CHALLENGESTATE_NORMAL, 0, 1000, 0, 0},
        {GAMEMODE_COLUMN_AS_YOU_SEE_EM, 0, CHALLENGESTATE_NORMAL, 0, 1000, 0, 0},
        {GAMEMODE_INVISIGHOUL, 0, CHALLENGESTATE_NORMAL, 0, 1000, 0, 0},
        {GAMEMODE_GEMROT_TWIST, 0, CHALLENGESTATE_NORMAL, 0, 0, 0, -1},
        {GAMEMODE_ADVENTURE, 39, CHALLENGESTATE_NORMAL, 0, 0, 0, 0},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, CHALLENGESTATE_NORMAL, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CaseName(c.mode, c.level));
        // Cleared before the board is made, because the rain sound starts while it is being made.
        app.sounds.clear();
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(c.level) : NewBoard(c.mode);
        const Challenge& challenge = *board.mChallenge;
        EXPECT_EQ(challenge.mChallengeState, c.state);
        EXPECT_EQ(challenge.mChallengeStateCounter, c.counter);
        EXPECT_EQ(challenge.mConveyorBeltCounter, c.belt);
        EXPECT_EQ(CountSounds(kRainSound), c.rainSounds);
        EXPECT_EQ(challenge.mChallengeGridX, c.gridX);
        // One expected value serves both coordinates: the twist mode starts with its cursor off
        // the grid at (-1, -1), the others at (0, 0).
        EXPECT_EQ(challenge.mChallengeGridY, c.gridX);
    }
}

// Starts a fresh board for each case and reads the countdowns straight after StartLevel, before
// any update can lower them. Where the belt and the wave clock both run, they are set apart from
// each other: level 10 has 200 for the belt but 100 for the first wave.
TEST_F(ChallengeTest, StartLevel_SetsTheCountdownsStormAndBowlingLineOfEachLevel)
{
    // INT_MIN marks "unchanged" in the table, as no countdown expected here is negative. In those
    // cases only the current countdown is replaced: column mode gets 2400 while
    // mZombieCountdownStart keeps its old value.
    constexpr int32_t kKept = INT_MIN;
    struct Case
    {
        GameMode mode;
        int32_t level;
        ChallengeState state;
        int32_t counter;
        int32_t belt;
        int32_t waveCountdown;
        // kKept: the start value the board set stays.
        int32_t waveStart;
        int32_t bowlingLine;
    };
    const Case cases[] = {
        {GAMEMODE_WALL_NUT_BOWLING, 0, CHALLENGESTATE_NORMAL, 0, 400, 200, 200, 1},
        {GAMEMODE_WALL_NUT_BOWLING_EXTREME, 0, CHALLENGESTATE_NORMAL, 0, 400, 200, 200, 1},
        {GAMEMODE_ADVENTURE, 5, CHALLENGESTATE_NORMAL, 0, 400, 200, 200, 1},
        {GAMEMODE_DARK_STORMY_NIGHT, 0, CHALLENGESTATE_STORM_FLASH_1, 400, 200, 200, 200, 0},
        {GAMEMODE_ADVENTURE, 40, CHALLENGESTATE_STORM_FLASH_1, 400, 200, 200, 200, 0},
        {GAMEMODE_LITTLE_TROUBLE, 0, CHALLENGESTATE_NORMAL, 0, 200, 200, 200, 0},
        {GAMEMODE_ADVENTURE, 25, CHALLENGESTATE_NORMAL, 0, 200, 200, 200, 0},
        {GAMEMODE_BUNGEE_BLITZ, 0, CHALLENGESTATE_NORMAL, 0, 200, 200, 200, 0},
        {GAMEMODE_ADVENTURE, 45, CHALLENGESTATE_NORMAL, 0, 200, 200, 200, 0},
        {GAMEMODE_INVISIGHOUL, 0, CHALLENGESTATE_NORMAL, 0, 200, 200, 200, 0},
        {GAMEMODE_ADVENTURE, 10, CHALLENGESTATE_NORMAL, 0, 200, 100, 100, 0},
        {GAMEMODE_ADVENTURE, 20, CHALLENGESTATE_NORMAL, 0, 200, 100, 100, 0},
        {GAMEMODE_ADVENTURE, 30, CHALLENGESTATE_NORMAL, 0, 200, 100, 100, 0},
        {GAMEMODE_PORTAL_COMBAT, 0, CHALLENGESTATE_NORMAL, 9000, 200, 200, 200, 0},
        {GAMEMODE_COLUMN_AS_YOU_SEE_EM, 0, CHALLENGESTATE_NORMAL, 0, 1000, 2400, kKept, 0},
        {GAMEMODE_BOBSLED_BONANZA, 0, CHALLENGESTATE_NORMAL, 0, 0, 4500, kKept, 0},
        {GAMEMODE_AIR_RAID, 0, CHALLENGESTATE_NORMAL, 0, 0, 4500, kKept, 0},
        {GAMEMODE_POGO_PARTY, 0, CHALLENGESTATE_NORMAL, 0, 0, 5500, kKept, 0},
        {GAMEMODE_WHACK_A_ZOMBIE, 0, CHALLENGESTATE_NORMAL, 0, 0, 200, 200, 0},
        {GAMEMODE_ADVENTURE, 15, CHALLENGESTATE_NORMAL, 0, 0, 200, 200, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CaseName(c.mode, c.level));
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(c.level) : NewBoard(c.mode);
        // Read before StartLevel, which overwrites it in most cases; afterwards there would be
        // nothing to compare a kept value with.
        const int32_t startBefore = board.mZombieCountdownStart;
        BeginPlay();
        board.StartLevel();
        const Challenge& challenge = *board.mChallenge;
        EXPECT_EQ(challenge.mChallengeState, c.state);
        EXPECT_EQ(challenge.mChallengeStateCounter, c.counter);
        EXPECT_EQ(challenge.mConveyorBeltCounter, c.belt);
        EXPECT_EQ(board.mZombieCountdown, c.waveCountdown);
        EXPECT_EQ(board.mZombieCountdownStart, c.waveStart == kKept ? startBefore : c.waveStart);
        EXPECT_EQ(challenge.mShowBowlingLine, c.bowlingLine);
    }
}

// The advice id alone cannot tell whether a mode spoke. The art and Gemrot modes put up text with
// no id, so mAdviceShown stays -1 just as it does when nothing is shown. The separate shown flag
// decides whether the banner's text and style are checked.
TEST_F(ChallengeTest, StartLevel_ShowsTheAdviceOfTheMode)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        int32_t stage;
        int32_t adviceId;
        int32_t style;
        bool shown;
    };
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, 0, 63, 7, true},
        {GAMEMODE_SURVIVAL_NIGHT_HARD, 0, 0, 63, 7, true},
        {GAMEMODE_SURVIVAL_POOL_ENDLESS, 0, 0, 63, 7, true},
        // A later round of survival starts without the advice.
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, 1, -1, 0, false},
        {GAMEMODE_LAST_STAND, 0, 0, 63, 13, true},
        {GAMEMODE_ART_CHALLENGE_WALL_NUT, 0, 0, -1, 7, true},
        {GAMEMODE_ART_CHALLENGE_SUNFLOWER, 0, 0, -1, 7, true},
        {GAMEMODE_SEEING_STARS, 0, 0, -1, 7, true},
        {GAMEMODE_SLOT_MACHINE, 0, 0, 40, 16, true},
        {GAMEMODE_GEMROT, 0, 0, -1, 7, true},
        {GAMEMODE_GEMROT_TWIST, 0, 0, -1, 7, true},
        {GAMEMODE_FISHCRYPT, 0, 0, 50, 9, true},
        {GAMEMODE_I_ZOMBIE_1, 0, 0, 56, 7, true},
        {GAMEMODE_ADVENTURE, 35, 0, 46, 8, true},
        {GAMEMODE_ADVENTURE, 34, 0, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CaseName(c.mode, c.level) + " stage " + std::to_string(c.stage));
        Board& board = c.mode == GAMEMODE_ADVENTURE ? NewAdventureBoard(c.level) : NewBoard(c.mode);
        // Wipes whatever was put in the banner while the board was made, so that a leftover is not
        // taken for the advice of the start.
        board.ClearMessage();
        // Set before StartLevel, which looks at the stage: survival shows its advice at stage 0
        // and leaves it out at stage 1.
        board.mChallenge->mSurvivalStage = c.stage;
        BeginPlay();
        board.StartLevel();
        EXPECT_EQ(board.mAdviceShown, c.adviceId);
        if (c.shown)
        {
            EXPECT_NE(board.mMessageBanner->mText[0], '\0');
            EXPECT_EQ(board.mMessageBanner->mStyle, c.style);
        }
        else if (board.mMessageBanner->mText[0] != '\0')
        {
            // Without advice of the mode, the level's own name may stand in the banner.
            EXPECT_EQ(board.mMessageBanner->mStyle, MESSAGE_STYLE_HOUSE_NAME) << board.mMessageBanner->mText;
        }
    }
}

TEST_F(ChallengeTest, StartLevel_PlacesTheModesOwnObjects)
{
    Board& slot = PlayMode(GAMEMODE_SLOT_MACHINE);
    EXPECT_EQ(slot.mTutorialState, TUTORIAL_SLOT_MACHINE_PULL);

    Board& whack = PlayMode(GAMEMODE_WHACK_A_ZOMBIE);
    EXPECT_EQ(whack.mCursorObject->mCursorType, 7);
    // The id is copied, since the second StartLevel below writes a new one into the same field.
    const uint32_t firstHammer = whack.mCursorObject->mHammerAnimationId;
    const Reanimation* hammer = FindReanimationById(firstHammer);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->mReanimationType, kHammerReanim);
    EXPECT_TRUE(hammer->mManualUpdate);
    EXPECT_EQ(hammer->mLoopType, LOOP_ONCE_THEN_HOLD);
    EXPECT_EQ(hammer->mAnimRate, 24.0f);
    // Raised: the swing's last frame.
    EXPECT_EQ(hammer->mAnimTime, 1.0f);
    // A second start replaces the hammer rather than leaving the first one behind.
    whack.StartLevel();
    EXPECT_NE(whack.mCursorObject->mHammerAnimationId, firstHammer);
    // A new id alone would not prove the old hammer is gone; a count of one does.
    EXPECT_EQ(CountReanimations(kHammerReanim), 1);

    Board& portals = PlayMode(GAMEMODE_PORTAL_COMBAT);
    std::vector<std::vector<int32_t>> placed;
    // Portals are gathered in the order of the item pool and compared as a list, so the order in
    // which they are placed is checked too. The last number grows by 10000 a row from 307000: row
    // 3 gives 307000 + 30000 = 337000.
    for (const GridItem& item : portals.mGridItems)
    {
        if (item.mType == GRIDITEM_PORTAL_CIRCLE || item.mType == GRIDITEM_PORTAL_SQUARE)
            placed.push_back({item.mType, item.mColumn, item.mRow, item.mRenderOrder});
    }
    const std::vector<std::vector<int32_t>> expected = {
        {GRIDITEM_PORTAL_SQUARE, 2, 0, 307000},
        {GRIDITEM_PORTAL_SQUARE, 9, 1, 317000},
        {GRIDITEM_PORTAL_CIRCLE, 9, 3, 337000},
        {GRIDITEM_PORTAL_CIRCLE, 2, 4, 347000},
    };
    EXPECT_EQ(placed, expected);

    Board& bobsled = PlayMode(GAMEMODE_BOBSLED_BONANZA);
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        SCOPED_TRACE(row);
        // Rows with water get no ice: their edge stays at x 800, the full width of the screen,
        // with a countdown of 0. On the other rows the ice reaches to x 400 and its countdown is
        // the largest value an int32_t holds.
        const bool water = bobsled.mRowTypes[row] == ROW_POOL;
        EXPECT_EQ(bobsled.mIceX[row], water ? 800 : 400);
        EXPECT_EQ(bobsled.mIceCountdown[row], water ? 0 : INT32_MAX);
    }

    Board& fish = PlayMode(GAMEMODE_FISHCRYPT);
    const std::vector<int32_t> snorkels = TypesOfWave(fish, 0);
    EXPECT_EQ(snorkels, (std::vector<int32_t>{SNORKEL_ZOMBIE, SNORKEL_ZOMBIE}));
    for (const Zombie& zombie : fish.mZombies)
    {
        // The street's preview zombies of the intro are not the aquarium's.
        if (zombie.mFromWave == kZombieFromWaveStreet)
            continue;
        // Both snorkels share row 0 and are told apart by position alone, which is checked against
        // inclusive limits instead of exact spots.
        EXPECT_EQ(zombie.mRow, 0);
        EXPECT_GE(zombie.mPosX, 50.0f);
        EXPECT_LE(zombie.mPosX, 650.0f);
        EXPECT_GE(zombie.mPosY, 100.0f);
        EXPECT_LE(zombie.mPosY, 400.0f);
    }
}

TEST_F(ChallengeTest, StartLevel_AFullZombiePoolSkipsTheFishcryptSnorkels)
{
    // Only made, not played: the pool has to be full before StartLevel tries to add its two
    // snorkels.
    Board& fish = NewBoard(GAMEMODE_FISHCRYPT);
    // Alloc returns null once the pool is full, which ends the loop. The body is empty because the
    // zombies themselves are not needed, only the places they take.
    while (fish.mZombies.Alloc() != nullptr)
    {
    }
    const uint32_t live = fish.mZombies.LiveCount();
    BeginPlay();
    fish.StartLevel();
    EXPECT_EQ(fish.mZombies.LiveCount(), live);
}

// True means the level makes its own zombies and the board's wave clock must stay out of the way.
// The mode or level decides this, except in Last Stand, where the state does too: true between
// rounds, false during the onslaught.
TEST_F(ChallengeTest, UpdateZombieSpawning_TellsWhichLevelsMakeTheirOwnZombies)
{
    struct Case
    {
        GameMode mode;
        int32_t level;
        ChallengeState state;
        bool own;
    };
    const Case cases[] = {
        {GAMEMODE_WHACK_A_ZOMBIE, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_ADVENTURE, 15, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_FINAL_BOSS, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_ADVENTURE, 50, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_FISHCRYPT, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_ICE_LEVEL, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_ZEN_GARDEN, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_TREE_OF_WISDOM, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_I_ZOMBIE_4, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_SQUIRREL, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_SPOOKY_POTS_1, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_ADVENTURE, 35, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_LAST_STAND, 0, CHALLENGESTATE_NORMAL, true},
        {GAMEMODE_LAST_STAND, 0, CHALLENGESTATE_LAST_STAND_ONSLAUGHT, false},
        {GAMEMODE_ADVENTURE, 14, CHALLENGESTATE_NORMAL, false},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, CHALLENGESTATE_NORMAL, false},
        {GAMEMODE_WALL_NUT_BOWLING, 0, CHALLENGESTATE_NORMAL, false},
    };
    // One board serves all cases, because the hook reads the mode, level and state afresh at each
    // call; setting the fields is enough and no level has to be started.
    Board& board = NewAdventureBoard(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(CaseName(c.mode, c.level));
        app.mGameMode = c.mode;
        board.mLevel = c.level;
        board.mChallenge->mChallengeState = c.state;
        EXPECT_EQ(board.mChallenge->UpdateZombieSpawning(), c.own);
    }
}

// Shows the effect of the hook's answer on the board: ten updates leave 300 as it is on the ice
// level, but bring it to 290 on a survival level, whose hook returns false.
TEST_F(ChallengeTest, UpdateZombieSpawning_StopsTheBoardsWaveClock)
{
    Board& ice = PlayMode(GAMEMODE_ICE_LEVEL);
    ice.mZombieCountdown = 300;
    Tick(10);
    EXPECT_EQ(ice.mZombieCountdown, 300);

    Board& day = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
    day.mZombieCountdown = 300;
    Tick(10);
    EXPECT_EQ(day.mZombieCountdown, 290);
}

// The hints and the bank wait for the same thing, the first sun. After that each hint waits for
// its own countdown, 1500 and then 400 updates, which the test cuts short by setting it to 0. The
// bank meanwhile comes down by 2 an update.
TEST_F(ChallengeTest, Update_DrivesTheWhackAZombieHintsAndLowersTheWaitingBank)
{
    Board& whack = PlayMode(GAMEMODE_WHACK_A_ZOMBIE);
    whack.mSeedBank->mY = -5;
    whack.mSun = 0;
    Tick(3);
    // Without sun the hints wait and so does the bank.
    EXPECT_EQ(whack.mTutorialState, TUTORIAL_OFF);
    EXPECT_EQ(whack.mSeedBank->mY, -5);

    whack.mSun = 25;
    Tick();
    EXPECT_EQ(whack.mTutorialState, 28);
    EXPECT_EQ(whack.mTutorialCountdown, 1500);
    EXPECT_EQ(whack.mSeedBank->mY, -3);
    // Two more steps of 2 from -3 would end at 1; the bank stops at 0, its resting place, instead
    // of passing it.
    Tick(2);
    EXPECT_EQ(whack.mSeedBank->mY, 0);
    whack.mTutorialCountdown = 0;
    Tick();
    EXPECT_EQ(whack.mTutorialState, 29);
    EXPECT_EQ(whack.mTutorialCountdown, 400);
    whack.mTutorialCountdown = 0;
    Tick();
    EXPECT_EQ(whack.mTutorialState, 30);
}

// Sun still flying to the counter is the player's already: the waiting bank comes down for it.
TEST_F(ChallengeTest, Update_SunFlyingToTheCounterLowersTheWaitingBank)
{
    Board& whack = PlayMode(GAMEMODE_WHACK_A_ZOMBIE);
    whack.mSeedBank->mY = -5;
    whack.mSun = 0;
    Coin* sun = whack.AddCoin(600, 400, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(sun, nullptr);
    // Collecting only starts the coin's flight. The sun count is still 0 after the update below,
    // so the bank can come down only if sun on its way is counted too.
    sun->Collect();
    Tick();
    // Guards the test's own premise: had the coin already arrived, the checks below would show
    // nothing about sun in flight.
    ASSERT_FALSE(sun->mDead) << "still on its way";
    EXPECT_EQ(whack.mSun, 0);
    EXPECT_EQ(whack.mTutorialState, 28);
    EXPECT_EQ(whack.mSeedBank->mY, -3);
}

TEST_F(ChallengeTest, Update_RunsOnlyWhilePlayingExceptTheTreeAndTwiceOnSpeed)
{
    Board& speed = PlayMode(GAMEMODE_ZOMBIES_ON_SPEED);
    // Five updates must give ten play ticks, as this mode runs the game twice in each update.
    Tick(5);
    EXPECT_EQ(speed.mPlayTicks, 10);

    Board& ice = PlayMode(GAMEMODE_ICE_LEVEL);
    // Put just short of the mark: the first update leads to 2999 and stays silent, the second to
    // 3000 and plays the music and the sound. The third shows that this happens once and does not
    // repeat on later updates.
    ice.mPlayTicks = 2998;
    Tick();
    EXPECT_EQ(CountSamples(kLoseMusic), 0);
    Tick();
    EXPECT_EQ(CountSamples(kLoseMusic), 1);
    EXPECT_EQ(CountSounds(kFloopSound), 1);
    Tick();
    EXPECT_EQ(CountSamples(kLoseMusic), 1);

    Board& stand = PlayMode(GAMEMODE_LAST_STAND);
    stand.mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
    stand.mChallenge->mChallengeStateCounter = 0;
    Tick(4);
    EXPECT_EQ(stand.mChallenge->mChallengeStateCounter, 4);
    // Leaving the playing scene is enough to stop the onslaught's counter, though the board itself
    // goes on being updated.
    app.mGameScene = SCENE_ZOMBIES_WON;
    Tick(4);
    EXPECT_EQ(stand.mChallenge->mChallengeStateCounter, 4);
}

// The button has two labels and places: START for stage 0 and CONTINUE for a later one. While the
// countdown to the next stage runs, the hook leaves the button as it was made: disabled, with no
// label and an empty rectangle.
TEST_F(ChallengeTest, Update_EnablesTheOnslaughtButtonOfTheNextRound)
{
    struct Case
    {
        int32_t stage;
        int32_t nextStageCountdown;
        bool pending;
        const char* label;
        Tavo::Rect rect;
    };
    const Case cases[] = {
        {0, 0, false, "[START_ONSLAUGHT]", {300, 559, 210, 46}},
        {2, 0, false, "[CONTINUE_ONSLAUGHT]", {270, 559, 257, 46}},
        // Not while the board waits for the next round.
        {1, 50, true, "", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        Board& stand = PlayMode(GAMEMODE_LAST_STAND);
        stand.mChallenge->mSurvivalStage = c.stage;
        stand.mNextStageCountdown = c.nextStageCountdown;
        stand.mButtonPressPending = true;
        // Called directly instead of through Tick, so the challenge meets the stage countdown
        // exactly as the case set it.
        stand.mChallenge->Update();
        const GameButton& button = *stand.mSecondButton;
        // The two flags change together: the update drops the pending press and enables the
        // button, or leaves both true.
        EXPECT_EQ(stand.mButtonPressPending, c.pending);
        EXPECT_EQ(button.mDisabled, c.pending);
        // Compares only whether there is a label, not its text, so the names in the table just say
        // which label is meant.
        EXPECT_EQ(button.mLabel.empty(), c.label[0] == '\0');
        EXPECT_EQ((Tavo::Rect{button.mX, button.mY, button.mWidth, button.mHeight}), c.rect);
    }
}

// Each mode here would move without the pause, which is what gives the checks their meaning: the
// onslaught counter would rise from 7, and 25 sun would start the hints and lower the bank. The
// storm is the exception and goes from 400 to 380 in 20 updates.
TEST_F(ChallengeTest, Update_APausedBoardRunsOnlyTheStorm)
{
    Board& storm = PlayMode(GAMEMODE_DARK_STORMY_NIGHT);
    storm.mPaused = true;
    Tick(20);
    // The storm's countdown runs on behind the pause; the rain waits.
    EXPECT_EQ(storm.mChallenge->mChallengeState, CHALLENGESTATE_STORM_FLASH_1);
    EXPECT_EQ(storm.mChallenge->mChallengeStateCounter, 380);
    EXPECT_EQ(storm.mChallenge->mRainCounter, 0);

    Board& twist = PlayMode(GAMEMODE_GEMROT_TWIST);
    twist.mChallenge->mChallengeGridX = 3;
    twist.mChallenge->mChallengeGridY = 2;
    twist.mPaused = true;
    Tick();
    // The twist cursor hides behind the pause.
    EXPECT_EQ(twist.mChallenge->mChallengeGridX, -1);
    EXPECT_EQ(twist.mChallenge->mChallengeGridY, -1);

    Board& stand = PlayMode(GAMEMODE_LAST_STAND);
    stand.mChallenge->mChallengeState = CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
    stand.mChallenge->mChallengeStateCounter = 7;
    stand.mPaused = true;
    Tick(5);
    EXPECT_EQ(stand.mChallenge->mChallengeStateCounter, 7);

    Board& whack = PlayMode(GAMEMODE_WHACK_A_ZOMBIE);
    whack.mSun = 25;
    whack.mSeedBank->mY = -4;
    whack.mPaused = true;
    Tick(5);
    EXPECT_EQ(whack.mTutorialState, TUTORIAL_OFF);
    EXPECT_EQ(whack.mSeedBank->mY, -4);
}

// The result tells the caller whether the challenge used up the press; false leaves it to the
// board's usual handling. Each taken press has neighbours in the table that differ in one
// condition, such as the cursor, the button, the state or what was hit, and are refused because of
// it.
TEST_F(ChallengeTest, MouseDown_TakesThePressesOfTheModes)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t level;
        GameScene scene;
        ChallengeState state;
        int32_t cursor;
        HitKind kind;
        int32_t click;
        bool taken;
    };
    const Case cases[] = {
        {"outside play", GAMEMODE_SLOT_MACHINE, 0, SCENE_LEVEL_INTRO, CHALLENGESTATE_NORMAL, 0, HIT_SLOT_MACHINE_HANDLE, 1, false},
        {"garden without its garden", GAMEMODE_ZEN_GARDEN, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_NONE, 1, false},
        {"a coin", GAMEMODE_FISHCRYPT, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_COIN, 1, false},
        {"handle", GAMEMODE_SLOT_MACHINE, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_SLOT_MACHINE_HANDLE, 1, true},
        {"handle, holding a seed", GAMEMODE_SLOT_MACHINE, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 1, HIT_SLOT_MACHINE_HANDLE, 1, false},
        {"handle, reels rolling", GAMEMODE_SLOT_MACHINE, 0, SCENE_PLAYING, CHALLENGESTATE_SLOT_MACHINE_ROLLING, 0, HIT_SLOT_MACHINE_HANDLE, 1, false},
        {"hammer", GAMEMODE_WHACK_A_ZOMBIE, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 7, HIT_NONE, 1, true},
        {"hammer, level 15", GAMEMODE_ADVENTURE, 15, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 7, HIT_NONE, 1, true},
        {"hammer, right button", GAMEMODE_WHACK_A_ZOMBIE, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 7, HIT_NONE, -1, false},
        {"hammer on a plant", GAMEMODE_WHACK_A_ZOMBIE, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 7, HIT_PLANT, 1, false},
        {"aquarium feed", GAMEMODE_FISHCRYPT, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_NONE, 1, false},
        {"aquarium glass", GAMEMODE_FISHCRYPT, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_NONE, -1, true},
        {"match plant", GAMEMODE_GEMROT, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_PLANT, 1, true},
        {"match plant while falling", GAMEMODE_GEMROT, 0, SCENE_PLAYING, CHALLENGESTATE_GEMROT_FALLING, 0, HIT_PLANT, 1, false},
        {"match, no plant", GAMEMODE_GEMROT, 0, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_NONE, 1, false},
        {"twist while swapping", GAMEMODE_GEMROT_TWIST, 0, SCENE_PLAYING, CHALLENGESTATE_GEMROT_SWAPPING, 0, HIT_PLANT, 1, false},
        {"plain level", GAMEMODE_ADVENTURE, 14, SCENE_PLAYING, CHALLENGESTATE_NORMAL, 0, HIT_NONE, 1, false},
    };
    // One board is used for all cases, so each pass must set every field a case depends on. The
    // mouse flag and the samples are reset as well, or a press taken earlier would count for a
    // later case.
    Board& board = NewAdventureBoard(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        app.mGameMode = c.mode;
        app.mGameScene = c.scene;
        board.mLevel = c.level;
        board.mChallenge->mChallengeState = c.state;
        board.mCursorObject->mCursorType = c.cursor;
        board.mChallenge->mGemrotMouseDown = 0;
        app.samples.clear();
        EXPECT_EQ(board.mChallenge->MouseDown(120, 230, c.click, ChallengeHit{c.kind, nullptr}), c.taken);
        // The glass is tapped only by a press that does not feed.
        EXPECT_EQ(CountSamples(kTapGlass), c.mode == GAMEMODE_FISHCRYPT && c.taken ? 1 : 0);
        if (c.mode == GAMEMODE_GEMROT && c.taken)
        {
            EXPECT_EQ(board.mChallenge->mGemrotMouseDown, 1);
            EXPECT_EQ(board.mChallenge->mGemrotMouseDownX, 120);
            EXPECT_EQ(board.mChallenge->mGemrotMouseDownY, 230);
        }
    }

    // A drag does not begin while the level is ending, but the press is still taken.
    app.mGameMode = GAMEMODE_GEMROT;
    // The scene and cursor are not set again: this part relies on the last case having left the
    // playing scene and an empty cursor behind.
    board.mChallenge->mChallengeState = CHALLENGESTATE_NORMAL;
    board.mChallenge->mGemrotMouseDown = 0;
    // A running end countdown holds back only the start of the drag. The press still returns true,
    // so it does not fall through to the board.
    board.mLevelEndCountdown = 100;
    EXPECT_TRUE(board.mChallenge->MouseDown(120, 230, 1, ChallengeHit{HIT_PLANT, nullptr}));
    EXPECT_EQ(board.mChallenge->mGemrotMouseDown, 0);
}

// Follows one hit on a vase through its states. The press stores the cell and puts a hammer there
// in the POT_HAMMER state; updates then wait for the clip to end, after which the hammer is freed
// and the state, id and cell go back to their start values.
TEST_F(ChallengeTest, MouseDown_AVaseSwingsTheHammerWhichHandsTheVaseOnOnceItsLoopIsDone)
{
    Board& vases = PlayMode(GAMEMODE_SPOOKY_POTS_1);
    GridItem* pot = vases.mGridItems.Alloc();
    ASSERT_NE(pot, nullptr);
    pot->mType = GRIDITEM_SCARY_POT;
    pot->mColumn = 4;
    pot->mRow = 3;
    // Only a vase hit with its vase is taken.
    EXPECT_FALSE(vases.mChallenge->MouseDown(0, 0, 1, ChallengeHit{HIT_VASE, nullptr}));

    EXPECT_TRUE(vases.mChallenge->MouseDown(0, 0, 1, ChallengeHit{HIT_VASE, pot}));
    const Challenge& c = *vases.mChallenge;
    EXPECT_EQ(c.mChallengeState, CHALLENGESTATE_POT_HAMMER);
    EXPECT_EQ(c.mChallengeGridX, 4);
    EXPECT_EQ(c.mChallengeGridY, 3);
    EXPECT_EQ(CountSounds(kSwingSound), 1);
    const Reanimation* hammer = FindReanimationById(c.mReanimChallenge);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->mReanimationType, kHammerReanim);
    EXPECT_EQ(hammer->mRenderOrder, 400000);
    EXPECT_EQ(hammer->mAnimRate, 40.0f);
    EXPECT_EQ(hammer->mOverlayMatrix.m[0][2], float(vases.GridToPixelX(4, 3)));
    EXPECT_EQ(hammer->mOverlayMatrix.m[1][2], float(vases.GridToPixelY(4, 3)));

    // The clip lasts 10 frames at 40 a second: 25 updates.
    Tick(10);
    EXPECT_EQ(c.mChallengeState, CHALLENGESTATE_POT_HAMMER);
    // 10 frames at 40 a second take 0.25 seconds, which is 25 updates of a hundredth of a second.
    // The first check after 10 updates falls inside the swing; these 30 more bring it to 40, well
    // past the end.
    Tick(30);
    EXPECT_EQ(c.mChallengeState, CHALLENGESTATE_NORMAL);
    EXPECT_EQ(c.mReanimChallenge, 0u);
    EXPECT_EQ(c.mChallengeGridX, 0);
    EXPECT_EQ(c.mChallengeGridY, 0);
    EXPECT_EQ(CountReanimations(kHammerReanim), 0);
}

// The state is set by hand with id 0, which finds no animation. An update that waited for a
// missing clip to finish would never leave this state, so a hammer that cannot be found has to
// count as finished.
TEST_F(ChallengeTest, Update_AVaseHammerThatWasNeverMadeDoesNotHoldTheLevel)
{
    Board& vases = PlayMode(GAMEMODE_SPOOKY_POTS_1);
    vases.mChallenge->mChallengeState = CHALLENGESTATE_POT_HAMMER;
    vases.mChallenge->mReanimChallenge = 0;
    Tick();
    EXPECT_EQ(vases.mChallenge->mChallengeState, CHALLENGESTATE_NORMAL);
}

// Changing the state takes down only advice 59, the one about having no moves left, since the
// change makes it out of date. Other advice, such as 63, must outlive a change of state.
TEST_F(ChallengeTest, SetChallengeState_RestartsTheCounterAndDropsTheNoMovesAdvice)
{
    Board& board = PlayMode(GAMEMODE_GEMROT);
    board.DisplayAdvice("[ADVICE_GEMROT_NO_MOVES]", 7, 59);
    ASSERT_EQ(board.mAdviceShown, 59);
    board.mChallenge->SetChallengeState(CHALLENGESTATE_GEMROT_FALLING);
    EXPECT_EQ(board.mChallenge->mChallengeState, CHALLENGESTATE_GEMROT_FALLING);
    // For the falling state the counter starts at 100 and not at 0.
    EXPECT_EQ(board.mChallenge->mChallengeStateCounter, 100);
    EXPECT_EQ(board.mAdviceShown, -1);
    EXPECT_EQ(board.mMessageBanner->mCountdown, 0);

    board.DisplayAdvice("[ADVICE_SURVIVE_ENDLESS]", 7, 63);
    board.mChallenge->SetChallengeState(CHALLENGESTATE_NORMAL);
    EXPECT_EQ(board.mAdviceShown, 63);
}

// An award can be asked for more than once, so the first call sets mStageCleared and later ones
// must have no effect. The result, the sound and the flash are each checked, as any of them could
// be repeated on its own.
TEST_F(ChallengeTest, SpawnLevelAward_WinsOnceAndASecondAwardDoesNothing)
{
    for (GameMode mode : {GAMEMODE_ADVENTURE, GAMEMODE_SLOT_MACHINE, GAMEMODE_FISHCRYPT, GAMEMODE_I_ZOMBIE_2})
    {
        SCOPED_TRACE(int(mode));
        Board& board = Play(mode, 14);
        app.sounds.clear();
        app.mBoardResult = BOARDRESULT_NONE;
        board.mChallenge->SpawnLevelAward(4, 2);
        EXPECT_TRUE(board.mStageCleared);
        // The level itself goes on until the award is picked up.
        EXPECT_FALSE(board.mLevelComplete);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_WON);
        EXPECT_EQ(CountSounds(kAwardSound), 1);
        EXPECT_EQ(CountParticleSystems(kScreenFlashParticle), 1);

        // Reset so that a second win would show; left at WON, the check below could not tell a
        // repeated award from the first.
        app.mBoardResult = BOARDRESULT_NONE;
        board.mChallenge->SpawnLevelAward(4, 2);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
        EXPECT_EQ(CountSounds(kAwardSound), 1);
        EXPECT_EQ(CountParticleSystems(kScreenFlashParticle), 1);
    }

    // Nor while the board moves to its next stage.
    Board& stage = PlayMode(GAMEMODE_SPOOKY_POTS_ENDLESS);
    // With the countdown to the next stage running, even a first award is refused, and the stage
    // is not marked as cleared.
    stage.mNextStageCountdown = 10;
    app.mBoardResult = BOARDRESULT_NONE;
    stage.mChallenge->SpawnLevelAward(1, 1);
    EXPECT_FALSE(stage.mStageCleared);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
}

// Adds a screen in memory and a plain green stripe image, so that where the backdrop hook draws
// can be read back from the pixels.
class ChallengeDrawTest : public ChallengeTest
{
protected:
    void SetUp() override
    {
        ChallengeTest::SetUp();
        screen.Create(800, 600);
        MakeImage(IMAGE_WALLNUT_BOWLINGSTRIPE, 4, 4, 0xFF00FF00);
    }

    // The board's backdrop hook alone, on a black screen; the x of the stripe drawn in the row, or
    // -1 for none.
    int StripeX(Board& board, int y)
    {
        // The screen is blacked out before each drawing, or the stripe of the previous call would
        // be found again. As the pixels are written directly, BitsChanged has to tell the image
        // about it.
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kBlack);
        screen.BitsChanged();
        Tavo::Graphics g(&screen);
        board.mChallenge->DrawBackdrop(&g);
        // Scans from the left, so the x returned is the stripe's left edge. It reads row y + 1,
        // just inside a stripe whose top is at y: for y 77 the pixels start at 78 * 800. A match
        // needs nearly full green and no red at all.
        for (int x = 0; x < 800; ++x)
        {
            // The software blend may round a full channel down by one.
            const uint32_t pixel = screen.GetBits()[(y + 1) * 800 + x];
            if (((pixel >> 8) & 0xFF) >= 0xFE && (pixel & 0xFF0000) == 0)
                return x;
        }
        return -1;
    }

    Tavo::MemoryImage screen;
};

// The bowling line depends on mShowBowlingLine, which StartLevel sets, so the made board shows
// none. The lines of the I, Zombie modes depend on the mode alone and lie 80 pixels apart: 352,
// 432 and 512.
TEST_F(ChallengeDrawTest, DrawBackdrop_DrawsTheBowlingLineOnceShownAndTheZombieLines)
{
    Board& bowling = NewAdventureBoard(5);
    EXPECT_EQ(StripeX(bowling, 77), -1);
    BeginPlay();
    bowling.StartLevel();
    EXPECT_EQ(StripeX(bowling, 77), 268);

    struct Case
    {
        GameMode mode;
        int x;
    };
    const Case cases[] = {
        {GAMEMODE_I_ZOMBIE_1, 352}, {GAMEMODE_I_ZOMBIE_5, 352}, {GAMEMODE_I_ZOMBIE_6, 432},
        {GAMEMODE_I_ZOMBIE_8, 432}, {GAMEMODE_I_ZOMBIE_9, 512}, {GAMEMODE_I_ZOMBIE_ENDLESS, 432},
        {GAMEMODE_SPOOKY_POTS_1, -1},
    };
    // The board is never started and only the mode changes between cases, which works because the
    // hook looks up the mode each time it draws.
    Board& board = NewAdventureBoard(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        app.mGameMode = c.mode;
        EXPECT_EQ(StripeX(board, 73), c.x);
    }
}

} // namespace

namespace
{

// The same seed and the same updates give the same special level in every build: the levels
// whose hooks draw from the generator, take the wave clock over or run the game twice an update.
class ChallengePlayHashTest : public TestSupport::BoardPlayFixture
{
protected:
    // Brings the app back to the same starting point before each run. The old board goes first,
    // while the effect system it used still exists. The seed is set before the board is made,
    // because making a level can already draw random numbers, and the new effect system keeps
    // effects of an earlier run out of this one. This fixture does not use the resource folder of
    // ChallengeTest.
    uint64_t Run(GameMode mode, int updates)
    {
        app.KillBoard();
        app.ProcessSafeDeleteList();
        // A lost run leaves its result behind, and the next board keeps it as its previous one.
        app.mBoardResult = BOARDRESULT_NONE;
        SeedRandom(kSeed);
        app.mEffectSystem = std::make_unique<EffectSystem>();
        app.mEffectSystem->Init();
        PlayMode(mode);
        Tick(updates);
        return StateHash();
    }
};

// Two comparisons with different jobs: a second run equal to the first shows that nothing carries
// over within the process, and the recorded value shows that other builds play the same way. A
// change meant to alter play in one of these levels needs a new recorded value.
TEST_F(ChallengePlayHashTest, SpecialLevelsGiveTheRecordedHashTwice)
{
    struct Case
    {
        GameMode mode;
        int updates;
        int32_t playTicks;
        int32_t wave;
        uint64_t recorded;
    };
    const Case cases[] = {
        {GAMEMODE_ZOMBIES_ON_SPEED, 2000, 4000, 1, 0xaf04164d92eb9fe8ull},
        {GAMEMODE_FISHCRYPT, 500, 500, 0, 0xa58d4f501e7e06cbull},
        {GAMEMODE_WALL_NUT_BOWLING, 2500, 2500, 1, 0x1af71e5dc74ea647ull},
        {GAMEMODE_LAST_STAND, 500, 500, 0, 0xaed41c8bf28347c8ull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        const uint64_t first = Run(c.mode, c.updates);
        // Checked before the second run replaces the board. Ticks and wave are easier to read than
        // a hash when a level goes a different way; 2000 updates on speed must give 4000 ticks.
        EXPECT_EQ(app.mBoard->mPlayTicks, c.playTicks);
        EXPECT_EQ(app.mBoard->mCurrentWave, c.wave);
        EXPECT_EQ(Run(c.mode, c.updates), first);
        // Prints the hash in hexadecimal, the form used in the table, so a new value can be copied
        // from the failure message.
        EXPECT_EQ(first, c.recorded) << std::hex << first;
    }
}

} // namespace

// The bowling level's first play starts with three peashooters in the way, for the player to dig
// up; a replay starts clear.
TEST_F(ChallengeTest, InitLevel_LevelFivesFirstPlayPutsThreePeashootersInTheWay)
{
    // 0 and 1 are passed on as the number of times adventure has been finished; only with 0 do the
    // plants appear. The board is made but not started, so they must come from the setup hook.
    for (int32_t finished : {0, 1})
    {
        SCOPED_TRACE(finished);
        Board& board = NewAdventureBoard(5, finished);
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const Plant& plant : board.mPlants)
        {
            if (!plant.mDead && plant.mSeedType == PEASHOOTER)
                cells.push_back({plant.mColumn, plant.mRow});
        }
        // Sorted by column and then row, so the test does not depend on the order in which the
        // plants were added to the pool.
        std::sort(cells.begin(), cells.end());
        const std::vector<std::pair<int32_t, int32_t>> expected =
            finished == 0 ? std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {6, 3}, {7, 2}}
                          : std::vector<std::pair<int32_t, int32_t>>{};
        EXPECT_EQ(cells, expected);
    }
}
