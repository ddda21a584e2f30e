/*
 * Turns clicks and keys on the main menu into actions. A button's press only makes a sound; its
 * release goes through ButtonDepress, which ignores it during a slide, explains a locked mode, or
 * else opens a dialog or leads to another screen. ClickedAdventure only begins the launch: it sets
 * mStartingGame, and Update counts up to the real start. Several host calls run the main loop or
 * queue the menu for deletion, so what may still be read of the menu after them matters.
 */
#include <algorithm>
#include <cmath>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/util/log.h"
#include "framework/util/strings.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_button.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/screens/game_selector_host.h"
#include "game/services/dialog_id.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/player/player_files.h"
#include "game/screens/achievements_widget.h"
#include "game/screens/almanac_dialog.h"
#include "game/screens/award_screen.h"
#include "game/screens/game_selector.h"
#include "game/screens/morbex_tos.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/user_dialog.h"
#include "game/board/zen_garden.h"
#include "game/player/player_profile.h"

namespace
{
constexpr ReanimType kZombieHandReanimType = ReanimType(112);
constexpr float kHandX = -70.0f;
constexpr float kHandY = 10.0f;
using Tavo::kKeyEscape;
using Tavo::kScreenHeight;
using Tavo::kScreenWidth;

// The flowers by the path, in screen coordinates, and how near a click must come.
constexpr float kFlowerPoints[GameSelector::kNumFlowers][2] = {{765, 483}, {663, 455}, {701, 439}};
// The three points lie more than 40 apart (the closest pair about 41), so one click can reach at
// most one flower.
constexpr float kFlowerClickRadius = 20.0f;
constexpr float kFlowerRate = 24.0f;

// Typed phrases: the tree-of-wisdom heights some of them need.
constexpr int32_t kTreeHeightMode4 = 1000;
// The numbers in these names count from one, while ToggleHiddenMode takes an index from zero: the
// height for mode 4 guards index 3, mode 5 index 4, mode 6 index 5.
constexpr int32_t kTreeHeightMode5 = 500;
constexpr int32_t kTreeHeightMode6 = 100;
constexpr int32_t kFaceDecorationAchievement = 19;

// The 'u' key: every record it sets, and the four it leaves (the endless modes and the tree).
constexpr int32_t kCheatFinishedCount = 2;
constexpr int32_t kCheatRecord = 20;
// ApplyCheatUnlockAll skips these modes. The tree's record is also its height, which TreeHeight
// reads for the typed phrases, so overwriting it would change which phrases work.
constexpr int32_t kKeptRecords[] = {GAMEMODE_SURVIVAL_POOL_ENDLESS, GAMEMODE_TREE_OF_WISDOM,
                                    GAMEMODE_SPOOKY_POTS_ENDLESS, GAMEMODE_I_ZOMBIE_ENDLESS};
// Inclusive: the loop in ApplyCheatUnlockAll writes records 1 to 100 and leaves index 0 alone.
constexpr int32_t kLastCheatRecord = 100;

uint32_t TreeHeight(const PlayerProfile* profile)
{
    return profile != nullptr ? uint32_t(profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM]) : 0;
}

} // namespace

// Sound only; the action waits for ButtonDepress. The tombstones and the avatar button share the
// grave sound, other buttons get a tap.
void GameSelector::ButtonPress(int id)
{
    switch (id)
    {
    case SELECTOR_BUTTON_ADVENTURE:
    case SELECTOR_BUTTON_MINIGAMES:
    case SELECTOR_BUTTON_PUZZLE:
    case SELECTOR_BUTTON_SURVIVAL:
    case SELECTOR_BUTTON_MORBEX:
        mHost.PlaySample(SOUND_GRAVEBUTTON);
        break;
    default:
        mHost.PlaySample(SOUND_TAP);
        break;
    }
}

void GameSelector::ButtonMouseEnter(int id)
{
    // A locked button stays silent under the mouse but still answers a click with
    // ShowLockedMessage.
    if (!IsLocked(id))
        mHost.PlaySoundEffect(SFX_BLEEP);
}

void GameSelector::ShowLockedMessage(int id)
{
    // An id other than mini-games or puzzle gets the survival text, so a new lockable button needs
    // its own case here.
    const char* text = id == SELECTOR_BUTTON_MINIGAMES ? "[MINIGAME_LOCKED_MESSAGE]"
                       : id == SELECTOR_BUTTON_PUZZLE  ? "[PUZZLE_LOCKED_MESSAGE]"
                                                       : "[SURVIVAL_LOCKED_MESSAGE]";
    // Runs the main loop until the player answers; ButtonDepress returns straight afterwards and
    // touches nothing more of the menu.
    mHost.DoModalMessage(DIALOG_MESSAGE, "[MODE_LOCKED]", text, "[DIALOG_BUTTON_OK]", "", Tavo::BUTTONS_FOOTER);
}

void GameSelector::ShowQuitDialog()
{
    // The dialog is only opened here, not waited for, so its answer is handled elsewhere. A null
    // result means there is nothing to label or centre.
    YarvDialog* dialog = mHost.DoDialog(DIALOG_QUIT, true, "[QUIT_HEADER]", "[QUIT_MESSAGE]", "",
                                        Tavo::BUTTONS_OK_CANCEL);
    if (dialog == nullptr)
        return;
    if (dialog->mYesButton)
        dialog->mYesButton->label = LookupText("[QUIT_BUTTON]");
    dialog->Resize((kScreenWidth - dialog->width) / 2, (kScreenHeight - dialog->height) / 2, dialog->width,
                   dialog->height);
}

void GameSelector::ButtonDepress(int id)
{
    // A slide in progress swallows the click; otherwise the achievements button could restart the
    // slide from a half-way position.
    if (mSlideCounter > 0)
        return;
    if (IsLocked(id))
    {
        ShowLockedMessage(id);
        return;
    }
    switch (id)
    {
    case SELECTOR_BUTTON_ADVENTURE:
        ClickedAdventure();
        break;
    case SELECTOR_BUTTON_MINIGAMES:
        mHost.KillGameSelector();
        mHost.ShowChallengeScreen(CHALLENGE_PAGE_CHALLENGE);
        break;
    case SELECTOR_BUTTON_PUZZLE:
        mHost.KillGameSelector();
        mHost.ShowChallengeScreen(CHALLENGE_PAGE_PUZZLE);
        break;
    case SELECTOR_BUTTON_SURVIVAL:
        mHost.KillGameSelector();
        mHost.ShowChallengeScreen(CHALLENGE_PAGE_SURVIVAL);
        break;
    case SELECTOR_BUTTON_OPTIONS:
        mHost.DoOptionsDialog(true);
        break;
    case SELECTOR_BUTTON_HELP:
        mHost.KillGameSelector();
        mHost.ShowAwardScreen(AWARD_KIND_HELP, false);
        break;
    case SELECTOR_BUTTON_QUIT:
        ShowQuitDialog();
        break;
    case SELECTOR_BUTTON_CHANGE_USER:
    {
        // Any user dialog still open is closed first, so two never share the id. The new one is
        // sized before the host receives it, because centring needs its own width and height.
        mHost.KillDialogById(DIALOG_USER);
        auto* dialog = new UserDialog(mHost.GetDialogHost());
        dialog->Resize((kScreenWidth - dialog->width) / 2, (kScreenHeight - dialog->height) / 2, dialog->width,
                       dialog->height);
        mHost.AddDialogById(DIALOG_USER, dialog);
        mHost.SetFocus(dialog);
        break;
    }
    case SELECTOR_BUTTON_STORE:
    {
        const bool toTree = mHost.WaitForStore(-1, false);
        // A shut-down or a new menu during the wait leaves nothing of this one to touch.
        if (mHost.IsClosing() || mHost.GetGameSelector() != this)
            return;
        if (toTree)
        {
            GameSelectorHost& host = mHost;
            // The menu is only queued for deletion here; nothing below reads it.
            host.KillGameSelector();
            host.StartGame(GAMEMODE_TREE_OF_WISDOM, false);
            return;
        }
        // Reached only when the player comes back to this same menu; the way to the tree starts a
        // game instead and leaves the menu music alone.
        StartMenuMusic();
        break;
    }
    case SELECTOR_BUTTON_ALMANAC:
        mHost.RunAlmanacDialog();
        // A shut-down or a new menu during the wait leaves nothing of this one to touch.
        if (mHost.IsClosing() || mHost.GetGameSelector() != this)
            return;
        StartMenuMusic();
        break;
    case SELECTOR_BUTTON_ZEN_GARDEN:
    {
        const PlayerProfile* profile = mHost.GetProfile();
        // A player who stands at the garden's level of a first adventure, with no plant, gets the lesson.
        const bool lesson = profile != nullptr && !profile->HasFinishedAdventure() && profile->mLevel == 45 &&
                            profile->mNumPottedPlants == 0;
        // The reference is copied to a local because the menu must not be read once
        // KillGameSelector has queued it for deletion. The lesson flag is worked out beforehand
        // for the same call order: it describes the player before the garden game starts.
        GameSelectorHost& host = mHost;
        host.KillGameSelector();
        host.StartGame(GAMEMODE_ZEN_GARDEN, false);
        // The lesson is set up after StartGame, so it applies to the garden game just begun.
        // LaunchAdventure follows the same order.
        if (ZenGarden* garden = host.GetZenGarden(); lesson && garden != nullptr)
            garden->SetupForZenTutorial();
        return;
    }
    case SELECTOR_BUTTON_MORBEX:
        OpenAvatarEditor();
        break;
    case SELECTOR_BUTTON_ACHIEVEMENTS:
        // Starts the slide that UpdateSlide carries out. The menu climbs by one window height and
        // the page below follows: with a height of 600 the menu goes from y 0 to -600 while the
        // page goes from 600 to 0.
        mSlideCounter = kSlideUpdates;
        mStartX = x;
        mStartY = y;
        mDestX = 0;
        mDestY = -mHost.GetAppHeight();
        if (mAchievementsWidget && widgetManager != nullptr)
            widgetManager->SetFocus(mAchievementsWidget.get());
        break;
    default:
        break;
    }
}

void GameSelector::OpenAvatarEditor()
{
    const PlayerProfile* profile = mHost.GetProfile();
    // Without a player there is nobody to record an acceptance for, so the editor opens directly,
    // as it does for one who has accepted.
    if (profile == nullptr || profile->mMorbexTermsAccepted)
    {
        if (mMorbexWidget)
            mMorbexWidget->Open();
        return;
    }
    auto* terms = new MorbexTOS(mHost.GetDialogHost());
    terms->Resize((kScreenWidth - terms->width) / 2, (kScreenHeight - terms->height) / 2, terms->width,
                  terms->height);
    mHost.AddDialogById(DIALOG_AVATAR_TERMS, terms);
    mHost.SetFocus(terms);
}

// Begins the countdown and returns; LaunchAdventure runs from Update once kAdventureLaunchCounter
// is passed. From here on Escape and the cheat keys are ignored because mStartingGame is set.
void GameSelector::ClickedAdventure()
{
    // Without a player there is no game to start or resume.
    if (mHost.GetProfile() == nullptr)
        return;
    if (MusicPlayer* music = mHost.GetMusicPlayer())
        music->StopAll();
    mHost.PlaySample(SOUND_LOSEMUSIC);
    mStartingGame = true;
    // No button may lead away while the countdown runs. LaunchAdventure enables them again if the
    // player has vanished by its end.
    for (NewYarvButton* button : Buttons())
        button->SetDisabled(true);
    Reanimation* hand = nullptr;
    EffectSystem* effects = mHost.GetEffectSystem();
    // The hand is decoration: without an effect system or a free place in the pool, the countdown
    // and the launch go on without it.
    if (effects != nullptr && effects->mReanimationHolder)
        hand = AllocReanimation(effects->mReanimationHolder.get(), kHandX, kHandY, 0,
                                kZombieHandReanimType);
    if (hand != nullptr)
    {
        // Holding the last frame keeps the risen hand on screen until the game starts. Its id is
        // stored rather than the pointer, so later lookups give null once the pool drops it.
        hand->mLoopType = LOOP_ONCE_THEN_HOLD;
        mHandReanimId = effects->mReanimationHolder->IdOf(hand);
        for (int32_t track = 0; track < hand->TrackCount(); ++track)
        {
            const char* name = hand->mDefinition->mTracks.mItems[track].mName;
            // The rocks may show below the line where DrawOverlay cuts off the hand. Unnamed
            // tracks are passed over.
            if (name != nullptr && Tavo::StartsWithIgnoringCase(name, "rock"))
                hand->mTrackInstances[track].mIgnoreClipRect = true;
        }
    }
    mHost.PlaySoundEffect(SFX_DIRT_RISE);
}

void GameSelector::MouseDownDispatch(int mouseX, int mouseY, int clickCode)
{
    Tavo::Widget::MouseDownDispatch(mouseX, mouseY, clickCode);
    // The mouse position is relative to the menu while the flower points are on the screen, so the
    // menu's position is added.
    const float screenX = float(mouseX + x);
    const float screenY = float(mouseY + y);
    for (int i = 0; i < kNumFlowers; ++i)
    {
        Reanimation* flower = mHost.FindReanimation(mFlowerReanimIds[size_t(i)]);
        // A flower that already moves is left alone, so clicking it again neither changes its rate
        // nor repeats the sound.
        if (flower == nullptr || flower->mAnimRate > 0.0f)
            continue;
        const float dx = screenX - kFlowerPoints[i][0];
        const float dy = screenY - kFlowerPoints[i][1];
        // A click at (770, 495) is 5 right of and 12 below the first flower, a distance of 13, so
        // it starts. A distance of exactly 20 misses.
        if (std::sqrt(dx * dx + dy * dy) < kFlowerClickRadius)
        {
            flower->mAnimRate = kFlowerRate;
            mHost.PlaySoundEffect(SFX_LIMBS_POP);
        }
    }
}

void GameSelector::KeyDown(int key)
{
    if (key == kKeyEscape)
    {
        // The hand is rising: the game starts on its own, and a quit question now would sit over it.
        if (!mStartingGame)
            ShowQuitDialog();
        return;
    }
    // The typed phrases still listen while the hand rises.
    HandleTypedPhrase(key);
}

// Feeds each key to the phrase checker and acts on the phrase it completes. Phrases 1 and 2 share
// hidden mode 0 and phrases 3 and 4 share mode 1; from 5 to 9 the mode is the phrase number less
// three. Phrase 0 is only a sound, and -1 falls to the default.
void GameSelector::HandleTypedPhrase(int key)
{
    const int completed = mHost.CheckTypingChecks(key);
    PlayerProfile* profile = mHost.GetProfile();
    // Switches the mode when the tree is high enough; otherwise only the buzzer.
    const auto switchWithTree = [&](int32_t mode, uint32_t height, int32_t kind) {
        // A height equal to the limit is enough: for mode index 3, 999 buzzes and 1000 switches.
        // Having no player counts as too low.
        if (profile == nullptr || TreeHeight(profile) < height)
        {
            mHost.PlaySample(SOUND_BUZZER);
            return;
        }
        mHost.PlaySoundEffect(kind);
        mHost.ToggleHiddenMode(mode);
    };
    switch (completed)
    {
    case 0:
        mHost.PlaySoundEffect(SFX_TAP2);
        break;
    case 1:
    case 2:
        mHost.PlaySoundEffect(SFX_POLEVAULT);
        mHost.ToggleHiddenMode(0);
        // The achievement is set and saved only the first time; later entries just switch the
        // mode.
        if (profile != nullptr && !profile->mAchievements[kFaceDecorationAchievement])
        {
            profile->mAchievements[kFaceDecorationAchievement] = true;
            // The player's file is read again whenever the player is chosen.
            profile->SaveDetails();
        }
        break;
    case 3:
    case 4:
        mHost.PlaySoundEffect(SFX_ICECART);
        mHost.ToggleHiddenMode(1);
        break;
    case 5:
        mHost.PlaySample(SOUND_BOING);
        mHost.ToggleHiddenMode(2);
        break;
    case 6:
        switchWithTree(3, kTreeHeightMode4, SFX_JUICY);
        break;
    case 7:
        switchWithTree(4, kTreeHeightMode5, SFX_DANCER);
        break;
    case 8:
        // The same test as switchWithTree, written out because this phrase answers with a sample,
        // while the helper plays a sound effect.
        if (profile == nullptr || TreeHeight(profile) < uint32_t(kTreeHeightMode6))
        {
            mHost.PlaySample(SOUND_BUZZER);
            break;
        }
        mHost.PlaySample(SOUND_LOADINGBAR_FLOWER);
        mHost.ToggleHiddenMode(5);
        break;
    case 9:
        mHost.PlaySample(SOUND_TARQUEN);
        mHost.ToggleHiddenMode(6);
        break;
    default:
        break;
    }
}

void GameSelector::KeyChar(char c)
{
    if (mStartingGame || !mHost.AreCheatKeysEnabled())
        return;
    LogFormatted("Selector cheat key '{}'", c);
    if (c == 'u')
    {
        if (mHost.GetProfile() == nullptr)
            return;
        LogFormatted("Selector cheat key '{}'", c);
        ApplyCheatUnlockAll();
    }
    else if (c == 'C' || c == 'c')
    {
        // Only the menu's own flags change, not the profile, and the puzzle lock stays as it was.
        mMinigamesLocked = false;
        mSurvivalLocked = false;
        UpdateButtonStates();
    }
}

// The caller must have checked that there is a player, since the profile is used here without a
// test.
void GameSelector::ApplyCheatUnlockAll()
{
    PlayerProfile* profile = mHost.GetProfile();
    profile->FinishedAdventure() = kCheatFinishedCount;
    // In 64 bits: a money count near the top of its range must not wrap below the cap.
    profile->mMoney = int32_t(std::clamp<int64_t>(int64_t(profile->mMoney) + kCheatMoney, 0, PlayerProfile::kMaxMoney));
    profile->mHasUsedCheatKeys = 1;
    profile->mMiniGamesUnlocked = 1;
    profile->mPuzzlesUnlocked = 1;
    profile->mSurvivalUnlocked = 1;
    for (int32_t mode = 1; mode <= kLastCheatRecord; ++mode)
    {
        if (std::find(std::begin(kKeptRecords), std::end(kKeptRecords), mode) == std::end(kKeptRecords))
            profile->mChallengeRecords[mode] = kCheatRecord;
    }
    // The menu takes over the new records before they are written to the player's file.
    SyncProfile(true);
    profile->SaveDetails();
    // Not while a recording plays back: the recorded run still had the files.
    DeletePlayerFile(GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId));
    // LaunchAdventure looks for a saved game under both names, so both are removed.
    DeletePlayerFile(GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId));
}
