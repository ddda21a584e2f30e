/*
 * Runs the per-mode part of a level: its own animation and timers, its say over zombie spawning,
 * and the award at its end. Update is the step that drives the rest; it reads the mode and level
 * once, then passes through a pause gate and a scene gate before it hands control to the mode's
 * own routine. The vase hammer, the tutorial and the onslaught button are small state machines
 * that keep their place in mChallengeState or on the board between calls. UpdateZombieSpawning and
 * SpawnLevelAward stand apart from that step and work from the same mode and level tests.
 */
#include <algorithm>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_pools.h"
#include "effects/core/reanimation.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/modes/player_progress.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"

namespace
{
constexpr int32_t kFloopSound = 68;
constexpr int32_t kAwardSound = 4;
constexpr int32_t kScreenFlashParticle = 81;
constexpr int32_t kAwardCoinMotion = 3;
// The award of the adventure, of a mode whose trophy the player already holds, and a mode's
// trophy.
constexpr int32_t kAwardCoinAdventureFinished = 18;
constexpr int32_t kAwardCoinAdventure = 7;
constexpr int32_t kAwardCoinTrophy = 8;
constexpr int32_t kIceLevelLoseTick = 3000;
// These three are plain integers, so they are cast to TutorialState when stored and compared as
// numbers when read.
constexpr int32_t kWhackHintFirst = 28;
constexpr int32_t kWhackHintSecond = 29;
constexpr int32_t kWhackHintLast = 30;
} // namespace

// The order of the steps matters: what stands above the pause gate runs behind a dialog, what
// stands between the gates runs outside play too, and the rest needs SCENE_PLAYING. The Tree of
// Wisdom is the one mode let through the second gate in other scenes.
void Challenge::Update()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    // The storm keeps flashing behind the pause dialog.
    if (IsStormyNightLevel(mode, level))
        UpdateStorm();
    if (mBoard != nullptr && mBoard->mPaused)
    {
        if (mode == GAMEMODE_GEMROT_TWIST)
        {
            // No column or row is -1, so a pause drops the cell the mode had remembered.
            mChallengeGridX = -1;
            mChallengeGridY = -1;
        }
        return;
    }
    // Below the pause gate but above the scene gate: the rain halts with the board, yet it falls
    // before play has begun.
    if (mode == GAMEMODE_ITS_RAINING_SEEDS || IsStormyNightLevel(mode, level))
        UpdateRain();
    if (mHost.GetGameScene() != SCENE_PLAYING && mode != GAMEMODE_TREE_OF_WISDOM)
        return;

    if (mBoard != nullptr && mBoard->HasConveyorBeltSeedBank())
        UpdateConveyorBelt();
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
        GemrotUpdate();
    const bool vases = IsSpookyPotsLevel(mode, level);
    if (vases && mChallengeState == CHALLENGESTATE_POT_HAMMER)
        UpdatePotHammer();
    const bool whack = IsWhackAZombieLevel(mode, level);
    if ((vases || whack) && mBoard != nullptr)
    {
        // The bank waits above the screen until the player has sun to spend.
        SeedBank& bank = *mBoard->mSeedBank;
        // The bank slides down 2 pixels per update and is capped at 0, so an odd start does not
        // overshoot: from -1 the sum is 1 and the cap makes it 0. Once it reaches 0 the test fails
        // and it stays there.
        if (bank.mY < 0 && PlayerHasSun())
            bank.mY = std::min(bank.mY + 2, 0);
    }
    if (whack)
        UpdateWhackAZombieTutorial();
    if (HasBoard() && IsIZombieMode(mode))
        IZombieUpdate();
    if (HasBoard() && mode == GAMEMODE_SLOT_MACHINE)
        UpdateSlotMachine();
    // This board step sits below both gates, so neither a paused board nor a scene outside play is
    // advanced by it.
    if (mode == GAMEMODE_ZOMBIES_ON_SPEED && mBoard != nullptr)
        mBoard->UpdateGame();
    if (mode == GAMEMODE_ITS_RAINING_SEEDS)
        UpdateRainingSeeds();
    if (mode == GAMEMODE_PORTAL_COMBAT)
        UpdatePortals();
    if (HasBoard() && mode == GAMEMODE_SQUIRREL)
        SquirrelUpdate();
    if (mode == GAMEMODE_FISHCRYPT)
        FishcryptUpdate();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        TreeOfWisdomUpdate();
    // Tested for equality so that the sounds start on tick 3000 alone; a test for 3000 or more
    // would start them again on each later update.
    if (mode == GAMEMODE_ICE_LEVEL && mBoard != nullptr && mBoard->mPlayTicks == kIceLevelLoseTick)
    {
        mHost.PlaySoundEffect(kFloopSound);
        mHost.PlaySample(SOUND_LOSEMUSIC);
    }
    if (mode == GAMEMODE_LAST_STAND)
        UpdateOnslaughtButton();
    // Looked up after the mode routines, because UpdatePotHammer may have killed the animation and
    // cleared the id earlier in this same pass. Animations without mManualUpdate are not stepped
    // from here.
    Reanimation* own = FindReanimationById(mReanimChallenge);
    if (own != nullptr && own->mManualUpdate)
        own->Update();
}

// Second half of a hammer blow: Update calls this while the state is CHALLENGESTATE_POT_HAMMER,
// and nothing happens until the animation has completed one loop.
void Challenge::UpdatePotHammer()
{
    Reanimation* hammer = FindReanimationById(mReanimChallenge);
    // A lost animation would hold the vase shut for good: open it at once.
    if (hammer != nullptr && hammer->mLoopCount <= 0)
        return;
    if (mBoard != nullptr)
    {
        // The vase is found again by its cell instead of through a kept pointer. If it has gone in
        // the meantime nothing opens, but the state below is still reset.
        if (GridItem* pot = mBoard->GetGridItemAt(GRIDITEM_SCARY_POT, mChallengeGridX, mChallengeGridY))
            SpookyPotsOpenPot(pot);
    }
    // The cell may be reset only after the lookup above has used it. Setting the state back to
    // normal is what stops Update from coming here again.
    mChallengeGridX = 0;
    mChallengeGridY = 0;
    if (hammer != nullptr)
        hammer->Die();
    mReanimChallenge = 0;
    mChallengeState = CHALLENGESTATE_NORMAL;
}

// Moves the hints on by at most one step per call. The first sun starts hint 28 with a countdown
// of 1500, its end starts hint 29 with 400, and the end of that gives hint 30, which no branch
// here leaves.
void Challenge::UpdateWhackAZombieTutorial()
{
    Board& board = *mBoard;
    const int32_t state = board.mTutorialState;
    if (state == TUTORIAL_OFF && PlayerHasSun())
    {
        board.mTutorialState = TutorialState(kWhackHintFirst);
        board.mTutorialCountdown = 1500;
    }
    else if (state == kWhackHintFirst && board.mTutorialCountdown == 0)
    {
        board.mTutorialState = TutorialState(kWhackHintSecond);
        board.mTutorialCountdown = 400;
    }
    else if (state == kWhackHintSecond && board.mTutorialCountdown == 0)
        board.mTutorialState = TutorialState(kWhackHintLast);
}

// Prepares the button between onslaughts and counts the updates spent inside one. The two parts
// need different states, so a single call does one of them at most.
void Challenge::UpdateOnslaughtButton()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    GameButton* button = board.mSecondButton.get();
    if (button != nullptr && board.mNextStageCountdown == 0 && mChallengeState == CHALLENGESTATE_NORMAL &&
        board.mButtonPressPending)
    {
        // Clearing the request makes the setup below run once per request and not on each update.
        board.mButtonPressPending = false;
        button->mDisabled = false;
        if (mSurvivalStage == 0)
        {
            button->SetLabel("[START_ONSLAUGHT]");
            // Position and width go together to keep either label near x 400: 300 plus half of 210
            // is 405, and 270 plus half of 257 is about 398.
            button->mX = 300;
            button->mWidth = 210;
        }
        else
        {
            button->SetLabel("[CONTINUE_ONSLAUGHT]");
            button->mX = 270;
            button->mWidth = 257;
        }
        button->mY = 559;
        button->mHeight = 46;
    }
    if (mChallengeState == CHALLENGESTATE_LAST_STAND_ONSLAUGHT && mHost.GetGameScene() == SCENE_PLAYING)
        ++mChallengeStateCounter;
}

// True means the mode has dealt with spawning, either by doing it here or by wanting none now;
// false leaves it to the caller.
bool Challenge::UpdateZombieSpawning()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    if (IsWhackAZombieLevel(mode, level))
    {
        WhackAZombieSpawning();
        return true;
    }
    // The boss makes the zombies of the last level.
    if (IsFinalBossLevel(mode, level))
        return true;
    if (mode == GAMEMODE_FISHCRYPT || mode == GAMEMODE_ICE_LEVEL || mode == GAMEMODE_ZEN_GARDEN ||
        mode == GAMEMODE_TREE_OF_WISDOM)
        return true;
    if (HasBoard() && (IsIZombieMode(mode) || mode == GAMEMODE_SQUIRREL))
        return true;
    if (IsSpookyPotsLevel(mode, level))
        return true;
    // Last Stand holds zombies back between onslaughts and lets them come while one runs.
    return mode == GAMEMODE_LAST_STAND && mChallengeState != CHALLENGESTATE_LAST_STAND_ONSLAUGHT;
}

// Ends a won level by dropping its award at the given cell. A call while the level is already
// ending returns before it changes anything.
void Challenge::SpawnLevelAward(int32_t col, int32_t row)
{
    if (mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    Board& board = *mBoard;
    const GameMode mode = Mode();
    const int32_t x = board.GridToPixelX(col, row) + 40;
    const int32_t y = board.GridToPixelY(col, row) + 40;
    const PlayerProfile* profile = mHost.GetProfile();
    int32_t coinType = kAwardCoinTrophy;
    // Without a profile the adventure counts as unfinished, which gives coin 7; a finished one
    // gives 18.
    if (mode == GAMEMODE_ADVENTURE)
        coinType = profile != nullptr && profile->HasFinishedAdventure() ? kAwardCoinAdventureFinished : kAwardCoinAdventure;
    else if (HasTrophyForMode(profile, mode))
        coinType = kAwardCoinAdventureFinished;

    // The stage counts as cleared, not the level complete: a complete level would end the board
    // before the player picks the award up. It also makes a second award in the level do nothing.
    board.mStageCleared = true;
    mHost.SetBoardResult(BOARDRESULT_WON);
    mHost.PlaySoundEffect(kAwardSound);
    Coin* coin = board.AddCoin(x, y, coinType, kAwardCoinMotion);
    CreateParticleSystem(kScreenFlashParticle, 400.0f, 300.0f, kDefaultRenderOrder);

    // Here the award is collected at once instead of waiting for the player, and the zombies are
    // left alone. The coin is tested because the board can refuse one.
    if (mode == GAMEMODE_FISHCRYPT)
    {
        if (coin != nullptr)
            coin->Collect();
        return;
    }
    if (HasBoard() && IsIZombieMode(mode))
        return;
    // The ziro is cleared: every live zombie that is not dying falls.
    for (Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && !zombie.IsDying())
            zombie.TakeDamage(1800, 0);
    }
}
