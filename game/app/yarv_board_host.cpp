/*
 * Gives the board what it needs from the application: state to read, music, sounds and effects to
 * drive, dialogs to run and levels to switch. Most methods are single forwards into mApp, and
 * several that use an optional service test its pointer first, then do nothing or return a neutral
 * value when it is empty. Selling a plant, saving and changing level take several steps whose
 * order matters. RestartLevel, SwitchToMode and LeaveBoardForMenu remove the current board, so the
 * caller must not count on it being current afterwards.
 */
#include "game/app/yarv_board_host.h"

#include "effects/core/effect_system.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/log.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/dialog_id.h"
#include "game/units/reanim_image_cache.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "game/app/yarv_app.h"
#include "game/board/board_hash.h"
#include "game/board/pool_effect.h"
#include "game/player/player_files.h"
#include "game/player/player_profile.h"
#include "game/save/saved_game.h"
#include "game/screens/cheat_dialog.h"

Board* YarvBoardHost::GetCurrentBoard() const
{
    return mApp.mBoard;
}

void YarvBoardHost::SetCurrentBoard(Board* board)
{
    // Only the pointer changes: a board that was current before is neither removed from the
    // widgets nor deleted.
    mApp.mBoard = board;
}

GameMode YarvBoardHost::GetGameMode() const
{
    return mApp.mGameMode;
}

GameScene YarvBoardHost::GetGameScene() const
{
    return mApp.mGameScene.load();
}

BoardResult YarvBoardHost::GetBoardResult() const
{
    return mApp.mBoardResult;
}

PlayerProfile* YarvBoardHost::GetProfile() const
{
    return mApp.mProfile;
}

bool YarvBoardHost::SaveProfile()
{
    // Without a profile nothing is written and the answer is false; otherwise the answer comes
    // from SaveDetails.
    return mApp.mProfile != nullptr && mApp.mProfile->SaveDetails();
}

void YarvBoardHost::StopSoundEffect(int32_t kind)
{
    mApp.StopSoundEffect(kind);
}

void YarvBoardHost::PlaySoundEffectPitched(int32_t kind, float pitch)
{
    mApp.PlaySoundEffectPitched(kind, pitch);
}

int32_t YarvBoardHost::GetLevelSeed() const
{
    return mApp.mLevelSeed;
}

std::array<bool, kNumHiddenDisplayModes> YarvBoardHost::GetHiddenModes() const
{
    // Returned by value, so changes to the caller's copy do not reach the application;
    // SetHiddenMode is the way to switch a mode.
    return mApp.mHiddenModes;
}

bool YarvBoardHost::IsYetiCarriedOver() const
{
    return mApp.mYetiCarryOver;
}

void YarvBoardHost::ClearYetiCarryOver()
{
    mApp.mYetiCarryOver = false;
}

int32_t YarvBoardHost::GetUnlockedSeedCount() const
{
    return mApp.GetUnlockedSeedCount();
}

int64_t YarvBoardHost::GetCurrentTime() const
{
    return mApp.GetCurrentTime();
}

int32_t YarvBoardHost::OfferPlantSale(int32_t price, const std::string& plantName)
{
    // A guide in any other state is left as it is and simply speaks the offer.
    if (mApp.mGuide.mGuideState == GUIDE_ABSENT)
        mApp.GuideEnter();
    std::string text = mApp.GetGuideMessage(1700);
    // The price goes in as bare digits: 150 turns {SELL_PRICE} into "150", so any currency sign
    // has to come from the message itself.
    text = ReplaceFirstPlaceholder(text, "{SELL_PRICE}", std::to_string(price));
    text = ReplaceFirstPlaceholder(text, "{PLANT_TYPE}", plantName);
    mApp.GuideTalk(text);
    if (Reanimation* guide = mApp.mGuide.FindGuideReanim())
        guide->PlayAnim("anim_blahblah", 3, 20, 12.0f);
    // Made as every question is, so that it takes the keyboard focus the board gives up under it and
    // answers to the keys of every question.
    YarvDialog* dialog = mApp.DoDialog(DIALOG_ZEN_SELL, true, "[ZEN_SELL_HEADER]", "[ZEN_SELL_LINES]", std::string(),
                                       Tavo::BUTTONS_YES_NO);
    // Move takes a position, so the shift is added to where the dialog already stands: one at 200,
    // 150 goes to 320, 210.
    dialog->Move(dialog->x + 120, dialog->y + 60);
    // Waits here until the player answers. The guide is sent away only after that, and the
    // dialog's result is returned unchanged for the caller to interpret.
    const int32_t result = dialog->WaitForResult(true);
    mApp.GuideLeave();
    return result;
}

bool YarvBoardHost::IsShuttingDown() const
{
    return mApp.shutdownFlag;
}

bool YarvBoardHost::GetRecordingTimeOffset(int32_t& offset) const
{
    // When no demo is being recorded or played, offset is left untouched, so the caller must test
    // the return value before using it.
    if (!mApp.demoRecording && !mApp.demoPlaying)
        return false;
    offset = mApp.demoTimeOffset;
    return true;
}

int64_t YarvBoardHost::GetMilliseconds() const
{
    // Without a clock the time stands at 0.
    return mApp.clock != nullptr ? int64_t(mApp.clock->GetTicks()) : 0;
}

bool YarvBoardHost::IsDialogOpen(int32_t dialogId) const
{
    return mApp.dialogMap.count(dialogId) != 0;
}

void YarvBoardHost::BringDialogsToFront()
{
    Tavo::WidgetManager* manager = mApp.widgetManager.get();
    if (manager == nullptr)
        return;
    // Raising the dialogs in list order leaves the last one in the list on top.
    for (Tavo::Dialog* dialog : mApp.dialogList)
    {
        manager->BringToFront(dialog);
        dialog->MarkDirty();
    }
}

void YarvBoardHost::LoadResourceGroup(const std::string& name)
{
    if (mApp.resourceManager)
        Tavo::LoadResourceGroupTimed(mApp.resourceManager.get(), name);
}

void YarvBoardHost::StopAllMusic()
{
    if (mApp.mMusicPlayer)
        mApp.mMusicPlayer->StopAll();
}

void YarvBoardHost::LeaveBoardForMenu()
{
    // ShowGameSelector kills the board first, so mBoard no longer points to the calling board when
    // this returns. The widget goes through the deferred delete list.
    mApp.ShowGameSelector();
}

void YarvBoardHost::FreeAllEffects()
{
    if (mApp.mEffectSystem)
        mApp.mEffectSystem->FreeAll();
}

void YarvBoardHost::SetGameScene(GameScene scene)
{
    mApp.mGameScene = scene;
}

void YarvBoardHost::SetBoardResult(BoardResult result)
{
    // KillBoard reads this later: with a profile loaded, a won, lost, restarted or cheated result
    // makes it delete the mode's saved games, while other results keep them.
    mApp.mBoardResult = result;
}

void YarvBoardHost::PlaySamplePitch(int soundId, int pitch)
{
    mApp.PlaySamplePitch(soundId, pitch);
}

void YarvBoardHost::GrantAchievement(int32_t id, bool show)
{
    mApp.GrantAchievement(id, show);
}

Tavo::Image* YarvBoardHost::GetMowerImage(int32_t index)
{
    return mApp.mReanimImageCache ? mApp.mReanimImageCache->GetMowerImage(index) : nullptr;
}

void YarvBoardHost::SetMowersLeft(int32_t count)
{
    mApp.mZiroMowersLeft = count;
}

int32_t YarvBoardHost::CountTrophiesOnPage(int32_t page) const
{
    return mApp.CountTrophiesOnPage(page);
}

void YarvBoardHost::PlayTuneForLevel()
{
    if (mApp.mMusicPlayer)
        mApp.mMusicPlayer->PlayTuneForLevel();
}

int32_t YarvBoardHost::GetCurrentTune() const
{
    return mApp.mMusicPlayer ? int32_t(mApp.mMusicPlayer->mCurTune) : int32_t(MUSIC_TUNE_NONE);
}

bool YarvBoardHost::IsMusicBurstRunning() const
{
    return mApp.mMusicPlayer && mApp.mMusicPlayer->mBurstState != MUSIC_BURST_OFF;
}

void YarvBoardHost::StartMusicBurst(int32_t ticks)
{
    if (!mApp.mMusicPlayer)
        return;
    // State and counter are set together; a burst already running is simply started over with the
    // new count.
    mApp.mMusicPlayer->mBurstState = MUSIC_BURST_STARTING;
    mApp.mMusicPlayer->mBurstCounter = ticks;
}

void YarvBoardHost::FadeOutMusic(int32_t ticks)
{
    // With no tune current there is nothing to fade, and the counters stay as they were.
    if (!mApp.mMusicPlayer || mApp.mMusicPlayer->mCurTune == MUSIC_TUNE_NONE)
        return;
    // Counter and length start equal, so the fade begins at its full length: 200 ticks gives 200
    // of 200.
    mApp.mMusicPlayer->mFadeCounter = ticks;
    mApp.mMusicPlayer->mFadeLength = ticks;
}

void YarvBoardHost::EnforceDefaultCursor()
{
    mApp.SetCursor(0);
    mApp.EnforceCursor();
}

void YarvBoardHost::ResumeSoundEffects()
{
    if (!mApp.mSoundEffects)
        return;
    // Finished sounds are cleared out before the rest are resumed. The next call needs its leading
    // colons, because the plain name would find this method instead of the global function.
    ReapFinishedSoundEffects(*mApp.mSoundEffects);
    ::ResumeSoundEffects(*mApp.mSoundEffects);
}

void YarvBoardHost::UpdateChallengeRecords()
{
    mApp.UpdateChallengeRecords();
}

void YarvBoardHost::RestartUpdateClock()
{
    // Both values are reset together, so the update loop does not try to catch up on the time that
    // passed before this call.
    mApp.lastTick = mApp.clock->GetTicks();
    mApp.timeOwed = 0.0;
}

bool YarvBoardHost::WriteSavedGame(Board& board)
{
    // The file name is built from the profile's id, so without a profile there is no file to
    // write.
    if (mApp.mProfile == nullptr)
        return false;
    // The file keeps the music as a paused player holds it.
    if (mApp.mMusicPlayer)
        mApp.mMusicPlayer->SetPaused(true);
    // One player and one mode give one file name. The music pause made above is not undone here,
    // whether the write succeeds or fails.
    if (!SaveGameV4(mApp.mSavedGameHost, board, GetSaveGameFileName(mApp.mGameMode, mApp.mProfile->mId)))
        return false;
    // A resumed level logs the same line, so that a run can tell it came back as it was left.
    LogFormatted("Saved the level: state {:016x}", SavedStateHash(board));
    return true;
}

bool YarvBoardHost::IsEasyPlantingCheat() const
{
    return mApp.mEasyPlantingCheat;
}

int32_t YarvBoardHost::GetUpdateCount() const
{
    // This is mUpdateCount, a different field from the updateCount that the challenge screen's
    // host returns.
    return mApp.mUpdateCount;
}

ReanimImageCache* YarvBoardHost::GetReanimImageCache()
{
    return mApp.mReanimImageCache.get();
}

PoolEffect* YarvBoardHost::GetPoolEffect()
{
    return mApp.mPoolEffect.get();
}

EffectSystem* YarvBoardHost::GetEffectSystem()
{
    return mApp.mEffectSystem.get();
}

bool YarvBoardHost::IsGuideOnScreen() const
{
    // Every state but GUIDE_ABSENT counts as on screen.
    return mApp.mGuide.mGuideState != GUIDE_ABSENT;
}

int32_t YarvBoardHost::GetDialogCount() const
{
    return mApp.GetDialogCount();
}

void YarvBoardHost::SetCursorSlot(int32_t slot)
{
    mApp.SetCursor(slot);
    mApp.EnforceCursor();
}

int32_t YarvBoardHost::GetMouseX() const
{
    return mApp.widgetManager->lastMouseX;
}

int32_t YarvBoardHost::GetMouseY() const
{
    return mApp.widgetManager->lastMouseY;
}

bool YarvBoardHost::IsMouseInWindow() const
{
    return mApp.mouseInWindow;
}

bool YarvBoardHost::IsActive() const
{
    return mApp.active;
}

void YarvBoardHost::RestartLevel()
{
    // KillBoard looks at the board result before StartLevelIntro resets it to none, so a result
    // that should delete the saved games has to be set before this call. The game mode stays the
    // same.
    mApp.KillBoard();
    mApp.StartLevelIntro();
}

void YarvBoardHost::ShowOptionsDialog()
{
    mApp.DoOptionsDialog(false);
}

int32_t YarvBoardHost::CheckTypingChecks(int32_t key)
{
    return mApp.CheckTypingChecks(key);
}

void YarvBoardHost::SetHiddenMode(int32_t index, bool on)
{
    // An index outside the range is ignored. The sign is tested before the cast, as -1 would turn
    // into a huge size_t.
    if (index >= 0 && index < YarvApp::kNumHiddenModes)
        mApp.mHiddenModes[size_t(index)] = on;
}

bool YarvBoardHost::AreCheatKeysEnabled() const
{
    return mApp.mCheatKeysEnabled;
}

void YarvBoardHost::DoPauseDialog()
{
    mApp.DoPauseDialog();
}

void YarvBoardHost::ShowOptionsDialogFromKey()
{
    mApp.DoOptionsDialog(false);
}

bool YarvBoardHost::GuideHasMessage()
{
    return mApp.GuideHasMessage();
}

void YarvBoardHost::SetEasyPlantingCheat(bool on)
{
    mApp.mEasyPlantingCheat = on;
}

void YarvBoardHost::SwitchFastMotion()
{
    // Fast and slow motion exclude each other: switching either one clears the other. Pressing
    // fast during slow motion leaves only fast on.
    gFastMo = !gFastMo;
    gSlowMo = false;
}

void YarvBoardHost::SwitchSlowMotion()
{
    gSlowMo = !gSlowMo;
    // The count starts afresh with each switch, so none of an earlier slow-motion spell carries
    // over.
    gSlowMoCounter = 0;
    gFastMo = false;
}

void YarvBoardHost::SwitchToCurrentScreenMode()
{
    // Passes the windowed flag as it stands, so the current mode is applied again rather than
    // toggled.
    mApp.SwitchScreenModeEx(mApp.windowed, false, false);
}

void YarvBoardHost::ShowLevelJumpDialog()
{
    ShowCheatDialog(&mApp.mDialogHost);
}

ZenGarden* YarvBoardHost::GetZenGarden()
{
    return mApp.mZenGarden.get();
}

void YarvBoardHost::SwitchToMode(GameMode mode)
{
    // Has to run before StartGame, which overwrites mGameMode at once. KillBoard still needs the
    // old mode to leave the garden, feed the tree or pick which saved games to delete.
    mApp.KillBoard();
    // Passing false starts a new level and, with a profile, deletes the saved games of the new
    // mode.
    mApp.StartGame(mode, false);
}

bool YarvBoardHost::VisitStoreFromBoard(int32_t nextLevelMessage)
{
    // The award screen's host passes false as the second argument, where the board passes true.
    return mApp.WaitForStore(nextLevelMessage, true);
}

void YarvBoardHost::StartGardenMusic()
{
    if (MusicPlayer* music = mApp.mMusicPlayer.get())
        music->StartTune(MUSIC_TUNE_ZEN_GARDEN, GetTuneStartOrder(MUSIC_TUNE_ZEN_GARDEN));
}
