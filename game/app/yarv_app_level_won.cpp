/*
 * Records a won level and chooses what comes next: another survival stage, an award screen, the
 * challenge list or the next adventure level. LevelWon updates the records first, then branches on
 * the mode, and takes what it needs from the board before KillBoard. ContinueSurvival is the
 * branch that keeps the board and prepares it for a new stage. Both need a board to exist.
 */
#include "framework/util/log.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/board.h"
#include "game/board/board_hash.h"
#include "game/data/challenge_table.h"
#include "game/modes/challenge_records.h"
#include "game/player/player_profile.h"
#include "game/screens/award_screen.h"

namespace
{
constexpr int32_t kLastAdventureLevel = 50;
constexpr int32_t kAwardAfterLevel = AWARD_KIND_LEVEL;
constexpr int32_t kAwardAdventureAgain = AWARD_KIND_CREDITS;
constexpr int32_t kAwardAchievement = AWARD_KIND_ACHIEVEMENTS;
constexpr int32_t kFogBlowUpdates = 2000;
constexpr int32_t kMowerWaveNone = -100;

// Matters only once the adventure has been finished; before that, LevelWon shows the award for
// every level under 50 without asking this.
bool IsAreaEndLevel(int32_t level)
{
    return level == 9 || level == 19 || level == 29 || level == 39 || level == 49;
}
} // namespace

// Finds achievements that are earned but not yet shown, which is how GrantAchievement leaves them
// when show is false or no banner is available.
bool YarvApp::HasUnseenAchievement() const
{
    if (mProfile == nullptr)
        return false;
    for (int32_t id = 0; id < PlayerProfile::kNumAchievements; ++id)
    {
        if (mProfile->mAchievements[id] && !mProfile->mAchievementsShown[id])
            return true;
    }
    return false;
}

bool YarvApp::UpdateChallengeRecords()
{
    if (mProfile == nullptr || mBoard == nullptr)
        return false;
    const Board& board = *mBoard;
    WonLevel won;
    won.mGameMode = mGameMode;
    won.mLevel = board.mLevel;
    won.mLastSurvivalStage = board.IsLastSurvivalStage();
    won.mSurvivalFlagsCompleted = board.GetSurvivalFlagsCompleted();
    won.mBackground = board.mBackground;
    won.mPlantedPeaShooter = board.mPlantedPeaShooter;
    won.mHasConveyorBeltSeedBank = board.HasConveyorBeltSeedBank();
    won.mPlantedCatapult = board.mPlantedCatapult;
    won.mOnlyMushrooms = board.mOnlyMushrooms;
    won.mPlantedMushroom = board.mPlantedMushroom;
    // The :: selects the free function, since the plain name would find this method. Achievements
    // are granted silently, so they stay unseen and HasUnseenAchievement can lead to their award
    // screen.
    return ::UpdateChallengeRecords(*mProfile, won, [this](int32_t id) { GrantAchievement(id, false); });
}

void YarvApp::LevelWon()
{
    // A recorded win and its playback must reach the same board.
    LogFormatted("Level won: board state hash {}", BoardStateHash(*mBoard));
    // Must run while the board exists, as the records are taken from it. The adventure state is
    // read afterwards and so includes changes made here.
    const bool newTrophy = UpdateChallengeRecords();
    const bool finished = mProfile != nullptr && mProfile->HasFinishedAdventure();
    const GameMode mode = mGameMode;
    if (mode == GAMEMODE_ADVENTURE)
    {
        const int32_t level = mBoard->mLevel;
        KillBoard();
        // Before the adventure is finished, level 12 shows the award. Afterwards level 12 goes on
        // to unseen achievements or straight to the next game, while level 19 still gets the
        // award. Level 50 picks its award by whether the finish count is exactly 1.
        if (!finished && level < kLastAdventureLevel)
            ShowAwardScreen(kAwardAfterLevel, true);
        else if (level == kLastAdventureLevel)
            ShowAwardScreen(mProfile != nullptr && mProfile->FinishedAdventure() == 1 ? kAwardAfterLevel
                                                                                      : kAwardAdventureAgain,
                            true);
        else if (IsAreaEndLevel(level))
            ShowAwardScreen(kAwardAfterLevel, true);
        else if (HasUnseenAchievement())
            ShowAwardScreen(kAwardAchievement, true);
        else
            StartGame(GAMEMODE_ADVENTURE, false);
        return;
    }
    // A stage before the last keeps its board, so this return has to come before KillBoard.
    if (IsSurvivalMode(mode) && !mBoard->IsLastSurvivalStage())
    {
        ContinueSurvival();
        return;
    }

    int32_t page = CHALLENGE_PAGE_CHALLENGE;
    // Any puzzle trophy shows the award; the survival and mini-game ones only once the adventure is
    // finished.
    bool awardForTrophy = newTrophy && finished;
    if (IsSurvivalMode(mode))
    {
        page = CHALLENGE_PAGE_SURVIVAL;
    }
    else if (IsPuzzleMode(mode))
    {
        page = CHALLENGE_PAGE_PUZZLE;
        awardForTrophy = newTrophy;
    }
    KillBoard();
    if (awardForTrophy)
        ShowAwardScreen(kAwardAfterLevel, true);
    else if (HasUnseenAchievement())
        ShowAwardScreen(kAwardAchievement, true);
    else
        ShowChallengeScreen(page);
}

void YarvApp::ContinueSurvival()
{
    Board& board = *mBoard;
    // Raised before the waves and the intro are set up, so that they see the new stage.
    ++board.mChallenge->mSurvivalStage;
    KillGameSelector();
    board.CancelCursorItem();
    // Paused rather than released: the looping sounds of the ziro go on with the next stage.
    if (mSoundEffects)
        PauseSoundEffects(*mSoundEffects);
    board.SetEffectsPaused(true);
    board.mLevelComplete = false;
    board.InitZombieWaves();
    // While this scene lasts, PauseBoard neither silences sound and music nor saves the level.
    mGameScene = SCENE_LEVEL_INTRO;
    ShowSeedChooserScreen();
    board.mCutScene->StartLevelIntro();
    board.mSeedBank->SetPacketCountForMode();
    for (int32_t i = 0; i < kNumSeedPackets; ++i)
    {
        SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(i)];
        // Positions are set after SetPacketCountForMode, so they can follow the new packet count.
        packet.mX = board.GetSeedPacketPositionX(i);
        packet.mImitaterType = -1;
    }
    const bool fogModeOrLevel = mGameMode == GAMEMODE_INVISIGHOUL || mGameMode == GAMEMODE_DARK_STORMY_NIGHT ||
                                (mGameMode == GAMEMODE_ADVENTURE && board.mLevel == 40);
    if (board.mBackground == BACKGROUND_FOG && !fogModeOrLevel)
        board.mFogBlowCountdown = kFogBlowUpdates;
    // Clears the wave noted for each mower, so that none from the finished stage carries over.
    for (int32_t& wave : board.mMowerWave)
        wave = kMowerWaveNone;
}
