#include "effects/core/effect_system.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/app/yarv_app.h"
#include "game/board/challenge.h"
#include "game/board/zen_garden.h"
#include "game/board/board.h"
#include "game/player/player_files.h"
#include "game/screens/award_screen.h"
#include "game/screens/challenge_screen.h"
#include "game/screens/game_selector.h"
#include "game/screens/seed_chooser.h"

namespace
{
// The dialogs that belong to a level.
constexpr DialogId kLevelDialogs[] = {DIALOG_RESTART_CONFIRM, DIALOG_LEAVE_GAME, DIALOG_PAUSE, DIALOG_ALMANAC};
constexpr int kNormalPointerCursor = 0;
// The rain's looping sound.
constexpr int32_t kRainSoundKind = 49;

bool ResultDeletesSavedGame(BoardResult result)
{
    return result == BOARDRESULT_WON || result == BOARDRESULT_LOST || result == BOARDRESULT_RESTART ||
           result == BOARDRESULT_CHEAT;
}
} // namespace

void YarvApp::ShowGameSelector()
{
    KillBoard();
    KillGameSelector();
    // A garden or tree visit leaves its mode behind: the menu's options dialog and the adventure
    // button read the mode, and no level is played on the menu.
    mGameMode = GAMEMODE_ADVENTURE;
    mGameScene = SCENE_MENU;
    mGameSelector = new GameSelector(mGameSelectorHost);
    mGameSelector->Resize(0, 0, width, height);
    widgetManager->AddWidget(mGameSelector);
    // Behind the dialogs that are already open.
    widgetManager->BringToBack(mGameSelector);
    widgetManager->SetFocus(mGameSelector);
}

void YarvApp::KillGameSelector()
{
    RemoveScreen(mGameSelector);
}

void YarvApp::KillBoard()
{
    for (DialogId dialogId : kLevelDialogs)
        KillDialogById(dialogId);
    CloseOptionsDialog();
    KillSeedChooserScreen();
    if (mBoard != nullptr)
    {
        if (mProfile != nullptr && ResultDeletesSavedGame(mBoardResult))
            DeleteSavedGames(mGameMode);
        // Tools still playing act and coins in flight are paid before the garden's board goes.
        if (mGameMode == GAMEMODE_ZEN_GARDEN && mZenGarden)
            mZenGarden->LeaveGarden();
        // Food still on its way to the tree grows it, so no food bought is lost.
        if (mGameMode == GAMEMODE_TREE_OF_WISDOM && mBoard->mChallenge)
            mBoard->mChallenge->TreeOfWisdomConsumeFood();
        if (mSoundEffects)
            FindActiveSoundEffect(*mSoundEffects, kRainSoundKind);
        if (mZenGarden)
            mZenGarden->mBoard = nullptr;
        GuideRemove();
        if (mEffectSystem)
            mEffectSystem->FreeAll();
        Board* board = mBoard;
        mBoard = nullptr;
        widgetManager->RemoveWidget(board);
        SafeDeleteWidget(board);
    }
    SetCursor(kNormalPointerCursor);
    EnforceCursor();
}

void YarvApp::MakeNewBoard()
{
    KillBoard();
    // The board makes itself the current board before anything else.
    Board* board = new Board(mBoardHost);
    mBoard = board;
    board->Resize(0, 0, width, height);
    widgetManager->AddWidget(board);
    widgetManager->BringToBack(board);
    widgetManager->SetFocus(board);
}

void YarvApp::StartGame(GameMode mode, bool resume)
{
    mGameMode = mode;
    // Without a player there are no files to name: a new level starts and no file is touched.
    if (resume && mProfile != nullptr)
    {
        if (mSavedGameLoader == nullptr)
        {
            // Only an application built without its loader gets here: the files stay untouched
            // rather than be taken for unreadable.
            LogFormatted("StartGame: no saved-game loader; a new level of mode {} starts", int32_t(mode));
        }
        else if (ResumeSavedGame())
        {
            return;
        }
    }
    // A resume that failed has set aside every file it could not read; one that could not be set
    // aside stays where it is rather than be lost to the new level.
    if (mProfile != nullptr && !resume)
        DeleteSavedGames(mode);
    StartLevelIntro();
}

void YarvApp::StartLevelIntro()
{
    MakeNewBoard();
    mBoard->InitLevel();
    mBoardResult = BOARDRESULT_NONE;
    mGameScene = SCENE_LEVEL_INTRO;
    ShowSeedChooserScreen();
    mBoard->mCutScene->StartLevelIntro();
}

void YarvApp::ShowAwardScreen(int32_t awardKind, bool showAchievements)
{
    mGameScene = SCENE_AWARD;
    KillAwardScreen();
    mAwardScreen = new AwardScreen(*mAwardScreenHost, AwardKind(awardKind), showAchievements);
    mAwardScreen->Resize(0, 0, width, height);
    widgetManager->AddWidget(mAwardScreen);
    widgetManager->BringToBack(mAwardScreen);
    widgetManager->SetFocus(mAwardScreen);
}

void YarvApp::KillAwardScreen()
{
    RemoveScreen(mAwardScreen);
}

template <typename Screen>
void YarvApp::RemoveScreen(Screen*& screen)
{
    if (screen == nullptr)
        return;
    // Cleared first: a handler of the screen may be what removes it, and no path deletes it twice.
    Screen* removed = screen;
    screen = nullptr;
    widgetManager->RemoveWidget(removed);
    SafeDeleteWidget(removed);
}

void YarvApp::ShowChallengeScreen(int32_t page)
{
    KillChallengeScreen();
    mGameScene = SCENE_CHALLENGE;
    mChallengeScreen = new ChallengeScreen(*mChallengeScreenHost, page);
    mChallengeScreen->Resize(0, 0, width, height);
    widgetManager->AddWidget(mChallengeScreen);
    widgetManager->BringToBack(mChallengeScreen);
    widgetManager->SetFocus(mChallengeScreen);
}

void YarvApp::KillChallengeScreen()
{
    if (mChallengeScreen == nullptr)
        return;
    ChallengeScreen* screen = mChallengeScreen;
    mChallengeScreen = nullptr;
    widgetManager->RemoveWidget(screen);
    SafeDeleteWidget(screen);
}

void YarvApp::ShowSeedChooserScreen()
{
    KillSeedChooserScreen();
    mSeedChooserScreen = new SeedChooserScreen(*mSeedChooserHost);
    mSeedChooserScreen->Resize(0, 0, width, height);
    widgetManager->AddWidget(mSeedChooserScreen);
    widgetManager->BringToBack(mSeedChooserScreen);
}

void YarvApp::KillSeedChooserScreen()
{
    if (mSeedChooserScreen == nullptr)
        return;
    SeedChooserScreen* chooser = mSeedChooserScreen;
    mSeedChooserScreen = nullptr;
    widgetManager->RemoveWidget(chooser);
    SafeDeleteWidget(chooser);
}

void YarvApp::ReturnToMainMenu()
{
    if (mMusicPlayer)
        mMusicPlayer->StopAll();
    if (mSoundEffects)
        ReleasePausedSoundEffects(*mSoundEffects);
    if (mProfile != nullptr)
        mProfile->SaveDetails();
    CloseOptionsDialog();
    KillBoard();
    ShowGameSelector();
}
