/*
 * Moves the menu forward one step per update. Update runs the tooltip and slide first, then the
 * launch countdown, the opening states, the clouds, the selector animation and the grass, and
 * places the buttons last so they match the scene's newest positions. UpdateOpenState leads from
 * the opening clip to the idle menu, by way of the name dialog when there is no player. When the
 * countdown runs out, LaunchAdventure picks the game to start and Update returns at once, as the
 * menu may already be queued for deletion.
 */
#include <cmath>
#include <string>

#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/util/random.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "game/screens/game_selector_host.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/player/player_files.h"
#include "game/screens/game_selector.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/achievements_widget.h"
#include "game/screens/new_user_dialog.h"
#include "game/screens/new_yarv_button.h"
#include "game/services/tool_tip.h"
#include "game/board/zen_garden.h"

namespace
{
// Pictures that the real buttons replace once the opening clip ends; see UpdateOpenState.
constexpr const char* kTombstoneTracks[] = {"SelectorScreen_Adventure_button", "SelectorScreen_StartAdventure_button",
                                            "SelectorScreen_Survival_button", "SelectorScreen_Challenges_button",
                                            "SelectorScreen_ZenGarden_button"};
constexpr int32_t kCloudRestBase = 2000;
constexpr int32_t kCloudRestRange = 2000;
constexpr float kGrassOffsetX = 71.0f;
constexpr float kGrassOffsetY = 41.0f;
// Together with the range below, the grass plays at a random rate from 3 up to about 12.
constexpr float kGrassMinRate = 3.0f;
constexpr float kGrassRateRange = 9.0f;
constexpr int32_t kGrassBlendUpdates = 20;
constexpr int32_t kGrassTimerBase = 200;
constexpr int32_t kGrassTimerRange = 200;
constexpr int32_t kBlinkPeriod = 20;
constexpr int32_t kLaughCounter = 125;
constexpr Tavo::Color kBlinkDark{80, 80, 80, 255};
constexpr Tavo::Color kWhite{255, 255, 255, 255};
// The trophy's area on the screen, inclusive.
constexpr int kTrophyLeft = 50;
constexpr int kTrophyRight = 134;
constexpr int kTrophyTop = 275;
constexpr int kTrophyBottom = 499;
constexpr int32_t kStorePendingLevel = 35;
constexpr int32_t kStorePendingMessage = 601;
constexpr int32_t kZenTutorialLevel = 45;

// Track positions beyond this are taken as broken data rather than a place on the screen.
constexpr float kMaxTrackCoordinate = 1.0e8f;

// Played once and held, so the sign stays down and mLoopCount can tell UpdateOpenState when it has
// finished.
void PlaySign(Reanimation& selector)
{
    selector.PlayAnim("anim_sign", LOOP_ONCE_THEN_HOLD, 0, GameSelector::kSelectorFps);
}
} // namespace

void GameSelector::PlaceButtonAtTrack(NewYarvButton* button, const char* trackName, int32_t offsetX, int32_t offsetY)
{
    Reanimation* selector = FindSelectorReanim();
    if (selector == nullptr || button == nullptr || !selector->HasTrack(trackName))
        return;
    ReanimKeyframe transform;
    selector->GetTrackTransform(selector->TrackIndexByName(trackName), transform);
    // These locals hide the menu's own x and y: they are the button's new place.
    const float x = transform.mX + float(offsetX);
    const float y = transform.mY + float(offsetY);
    // A NaN or an enormous value has no whole-pixel place; the button stays where it is.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxTrackCoordinate ||
        std::fabs(y) > kMaxTrackCoordinate)
        return;
    // The cast drops the fraction, which Draw adds back for the pictures it paints during the
    // opening. NaN needed its own test above, since it is not greater than any limit.
    button->Move(int(x), int(y));
}

void GameSelector::Update()
{
    Tavo::Widget::Update();
    MarkDirty();

    UpdateTrophyToolTip();
    UpdateSlide();
    // The garden's clock and a new day's needs, for the water-drop hint by the garden button.
    if (ZenGarden* garden = mHost.GetZenGarden(); mHost.GetProfile() != nullptr && garden != nullptr)
        garden->UpdatePlantNeeds();

    if (ParticleSystem* sparkle = FindTrophySparkle())
        sparkle->Update();

    if (mStartingGame)
    {
        ++mStartingGameCounter;
        // Launches on update 451 after the click. The return matters: the rest of this method
        // would go on working with a menu that is queued for deletion.
        if (mStartingGameCounter > kAdventureLaunchCounter)
        {
            LaunchAdventure();
            return;
        }
        // Ten updates dark, ten white: counts 20 to 29 are dark, 30 to 39 white. The last count
        // before the launch, 450, leaves remainder 10 and so ends on white.
        mAdventureButton->colors[Tavo::BUTTONCOLOR_BKG] =
            mStartingGameCounter % kBlinkPeriod < kBlinkPeriod / 2 ? kBlinkDark : kWhite;
        if (mStartingGameCounter == kLaughCounter)
            mHost.PlaySample(SOUND_EVILLAUGH);
    }

    Reanimation* selector = FindSelectorReanim();
    // Runs before the selector's own update, so a sign clip started here already advances in the
    // same step.
    if (selector != nullptr)
        UpdateOpenState(*selector);
    UpdateClouds();
    if (selector != nullptr)
    {
        selector->Update();
        UpdateGrass(*selector);
    }
    for (uint32_t id : mCloudReanimIds)
    {
        if (Reanimation* cloud = mHost.FindReanimation(id))
            cloud->Update();
    }
    if (Reanimation* hand = mHost.FindReanimation(mHandReanimId))
        hand->Update();

    // Must follow the selector's update; placed earlier, the buttons would trail the scene by one
    // step while it moves.
    PlaceButtons();

    if (selector != nullptr)
    {
        // The sign itself is part of the selector animation, so its lit look is an image set on
        // the track. Null takes that image off again when the mouse leaves.
        const bool changeUserLit = mChangeUserButton->isOver || mChangeUserButton->isDown;
        SetTrackImageIfPresent(*selector, "woodsign2", changeUserLit ? IMAGE_REANIM_SELECTORSCREEN_WOODSIGN2_PRESS : nullptr);
        const bool morbexLit = mMorbexButton->isOver || mMorbexButton->isDown;
        SetTrackImageIfPresent(*selector, "woodsign3", morbexLit ? IMAGE_REANIM_SELECTORSCREEN_WOODSIGN3_PRESS : nullptr);
    }
}

void GameSelector::UpdateTrophyToolTip()
{
    const PlayerProfile* profile = mHost.GetProfile();
    // Returning here leaves the tooltip as it was, shown or hidden, for as long as a message is
    // open.
    if (profile == nullptr || !profile->HasFinishedAdventure() || mHost.IsDialogOpen(DIALOG_MESSAGE))
        return;
    // Without a manager the position is -1, which lies outside the trophy's area.
    const int mouseX = widgetManager != nullptr ? widgetManager->lastMouseX : -1;
    const int mouseY = widgetManager != nullptr ? widgetManager->lastMouseY : -1;
    const bool onTrophy =
        mouseX >= kTrophyLeft && mouseX <= kTrophyRight && mouseY >= kTrophyTop && mouseY <= kTrophyBottom;
    // The warning flash runs down only while the tooltip is hidden.
    if (!mHasTrophy || !onTrophy)
    {
        mToolTip->mVisible = false;
        if (mToolTip->mWarningFlashCounter > 0)
            --mToolTip->mWarningFlashCounter;
        return;
    }
    if (mHost.HasAllTrophies())
    {
        // The gold text carries the number of finished adventures and so needs a singular and a
        // plural form.
        const int32_t count = profile->FinishedAdventure();
        const char* key = count == 1 ? "[GOLD_SUNFLOWER_TOOLTIP]" : "[GOLD_SUNFLOWER_TOOLTIP_PLURAL]";
        mToolTip->mLabel = TranslateWithInt(key, "{COUNT}", count);
        mToolTip->mX = 32;
        mToolTip->mY = 510;
    }
    else
    {
        mToolTip->mLabel = LookupText("[SILVER_SUNFLOWER_TOOLTIP]");
        mToolTip->mX = 20;
        mToolTip->mY = 495;
    }
    // The size depends on the label, so it is worked out after the text is set and before the
    // tooltip is shown.
    mToolTip->CalculateSize();
    mToolTip->mVisible = true;
}

void GameSelector::UpdateSlide()
{
    if (mSlideCounter <= 0)
        return;
    // The counter falls from 75, so the curve's time range is given backwards, 75 to 0. At the
    // middle of a slide from 0 to -600 the menu is near -300.
    const int32_t newX = CurveAnimateInt(kSlideUpdates, 0, mSlideCounter, mStartX, mDestX, CURVE_EASE_IN_OUT);
    const int32_t newY = CurveAnimateInt(kSlideUpdates, 0, mSlideCounter, mStartY, mDestY, CURVE_EASE_IN_OUT);
    Move(newX, newY);
    // The neighbouring pages keep their distance from the menu: the editor moves with it in both
    // directions, the achievements page only up and down, one window height below.
    if (mMorbexWidget)
        mMorbexWidget->Move(newX + MorbexWidget::kParkedX, newY);
    if (mAchievementsWidget)
        mAchievementsWidget->Move(mAchievementsWidget->x, newY + mHost.GetAppHeight());
    --mSlideCounter;
}

void GameSelector::UpdateOpenState(Reanimation& selector)
{
    switch (mSelectorState)
    {
    case SELECTOR_OPEN:
    {
        // The buttons travel with the scene during the opening, so the manager must look again at
        // what lies under a mouse that does not move.
        if (widgetManager != nullptr)
            widgetManager->RehupMouse();
        // The loop count stays 0 until the opening clip has played through.
        if (selector.mLoopCount <= 0)
            break;
        // Draw asks only for groups 0 and 1, so group -1 takes the painted tombstones out of the
        // picture just as the real buttons begin to draw.
        for (const char* track : kTombstoneTracks)
            selector.SetTrackRenderGroup(track, -1);
        for (NewYarvButton* button :
             {mAdventureButton.get(), mMinigameButton.get(), mPuzzleButton.get(), mSurvivalButton.get(),
              mZenGardenButton.get(), mHelpButton.get(), mOptionsButton.get(), mQuitButton.get(), mMorbexButton.get(),
              mAchievementButton.get()})
            button->btnNoDraw = false;
        // All thirteen buttons accept the mouse now, including the store, almanac and change-user
        // buttons, whose drawing is not switched on here.
        for (NewYarvButton* button : Buttons())
            button->mouseVisible = true;

        PlayerProfile* profile = mHost.GetProfile();
        if (profile != nullptr)
        {
            // A known player's sign drops while the menu is already idle; SELECTOR_SHOW_SIGN is
            // used only after the name dialog.
            PlaySign(selector);
            mSelectorState = SELECTOR_IDLE;
        }
        else
        {
            // Replaces any open name dialog, centred.
            ShowNewUserDialog(mHost.GetDialogHost(), false);
            mSelectorState = SELECTOR_NEW_USER;
        }
        if (mHasTrophy)
            StartTrophySparkle();
        if (profile != nullptr && profile->mNeedsFinishedAdventureMessage != 0)
        {
            // The flag is cleared and saved before the message, which runs the main loop: closing
            // the program while it is open does not bring it back next time. The state was also
            // changed beforehand, so updates during the message do not enter this case again.
            profile->mNeedsFinishedAdventureMessage = 0;
            profile->SaveDetails();
            mHost.DoModalMessage(DIALOG_MESSAGE, "[ADVENTURE_COMPLETE_HEADER]", "[ADVENTURE_COMPLETE_BODY]",
                                 "[DIALOG_BUTTON_OK]", "", Tavo::BUTTONS_FOOTER);
        }
        break;
    }
    case SELECTOR_NEW_USER:
        // The dialog is not waited for; each update checks whether it has closed, and then the
        // sign drops.
        if (!mHost.IsDialogOpen(DIALOG_NEW_USER))
        {
            PlaySign(selector);
            mSelectorState = SELECTOR_SHOW_SIGN;
        }
        break;
    case SELECTOR_SHOW_SIGN:
        if (selector.mLoopCount > 0)
            mSelectorState = SELECTOR_IDLE;
        break;
    case SELECTOR_IDLE:
        break;
    }
}

// Each cloud alternates between crossing and resting. A positive counter means rest; at zero the
// animation crosses until its loop count shows that it has finished, and a new rest is drawn, from
// 2000 up to about 4000 updates.
void GameSelector::UpdateClouds()
{
    for (size_t i = 0; i < mCloudReanimIds.size(); ++i)
    {
        Reanimation* cloud = mHost.FindReanimation(mCloudReanimIds[i]);
        if (cloud == nullptr)
            continue;
        int32_t& timer = mCloudCounters[i];
        if (timer > 0)
        {
            --timer;
            if (timer == 0)
            {
                // The loop count must go back to 0 with the time, or the next update would take
                // the crossing for finished and send the cloud to rest again.
                cloud->mLoopCount = 0;
                cloud->mAnimTime = 0.0f;
                cloud->mAnimRate = kCloudRate;
            }
        }
        else if (cloud->mLoopCount > 0)
        {
            timer = kCloudRestBase + int32_t(gRandom.NextRange(kCloudRestRange));
        }
    }
}

void GameSelector::UpdateGrass(Reanimation& selector)
{
    Reanimation* grass = mHost.FindReanimation(mLeafReanimId);
    if (grass == nullptr)
        return;
    grass->Update();
    if (selector.HasTrack("SelectorScreen_BG_Right"))
    {
        ReanimKeyframe right;
        selector.GetTrackTransform(selector.TrackIndexByName("SelectorScreen_BG_Right"), right);
        // Pins the grass to the right background as it slides in: with the track at x 71 the shift
        // is 0, at 171 it is 100.
        grass->mOverlayMatrix.m[0][2] = right.mX - kGrassOffsetX;
        grass->mOverlayMatrix.m[1][2] = right.mY - kGrassOffsetY;
    }
    // A counter starting at 0 drops to -1 and starts the first clip at once; after that a new rate
    // comes after at least 200 updates.
    if (--mLeafCounter > 0)
        return;
    const float rate = kGrassMinRate + RandomFloat(kGrassRateRange);
    // The blend over 20 updates eases the grass from its present pose into the restarted clip
    // instead of letting it jump.
    grass->PlayAnim("anim_grass", LOOP_REPEAT, kGrassBlendUpdates, rate);
    mLeafCounter = kGrassTimerBase + int32_t(gRandom.NextRange(kGrassTimerRange));
}

void GameSelector::PlaceButtons()
{
    PlaceButtonAtTrack(mAdventureButton.get(),
                       mShowStartButton ? "SelectorScreen_StartAdventure_button" : "SelectorScreen_Adventure_button", 0,
                       0);
    // Track and button names differ here: mini-games stand on the survival track, puzzle on the
    // challenges track and survival on the garden track. The garden button has no tombstone and
    // hangs on the right background.
    PlaceButtonAtTrack(mMinigameButton.get(), "SelectorScreen_Survival_button", 0, 0);
    PlaceButtonAtTrack(mPuzzleButton.get(), "SelectorScreen_Challenges_button", 0, 0);
    PlaceButtonAtTrack(mSurvivalButton.get(), "SelectorScreen_ZenGarden_button", 0, 0);
    PlaceButtonAtTrack(mZenGardenButton.get(), "SelectorScreen_BG_Right", 100, 360);
    PlaceButtonAtTrack(mOptionsButton.get(), "SelectorScreen_BG_Right", 494, 434);
    PlaceButtonAtTrack(mQuitButton.get(), "SelectorScreen_BG_Right", 644, 469);
    PlaceButtonAtTrack(mHelpButton.get(), "SelectorScreen_BG_Right", 576, 458);
    PlaceButtonAtTrack(mAlmanacButton.get(), "SelectorScreen_BG_Right", 256, 387);
    PlaceButtonAtTrack(mStoreButton.get(), "SelectorScreen_BG_Right", 334, 441);
    PlaceButtonAtTrack(mChangeUserButton.get(), "woodsign2", 24, 10);
    PlaceButtonAtTrack(mMorbexButton.get(), "woodsign3", 0, 0);
    PlaceButtonAtTrack(mAchievementButton.get(), "SelectorScreen_BG_Left", 20, 480);
}

// Chooses what the adventure button starts, first match wins: the intro, a pending store visit,
// the garden lesson, or else the adventure itself. Host, profile and level are copied first,
// because the menu may not be read after it is killed.
void GameSelector::LaunchAdventure()
{
    GameSelectorHost& host = mHost;
    PlayerProfile* profile = host.GetProfile();
    const int32_t level = mLevel;
    if (profile == nullptr)
    {
        // The player went away during the countdown: nothing can start, so the menu stays and its
        // buttons work again.
        LogFormatted("Adventure launch without a player; the menu stays");
        mStartingGame = false;
        // A counter left at 451 would make the next click launch on the following update, without
        // a countdown.
        mStartingGameCounter = 0;
        for (NewYarvButton* button : Buttons())
            button->SetDisabled(false);
        UpdateButtonStates();
        return;
    }
    // The menu is only queued for deletion here; nothing below reads it.
    host.KillGameSelector();

    const bool finished = profile->HasFinishedAdventure();
    // The intro is for a player at level 1 of a first adventure with no saved game under either
    // name; a save means the level was already begun, so it goes on to the last call and resumes.
    if (host.GetGameMode() == GAMEMODE_ADVENTURE && !finished && level == 1)
    {
        if (!host.FileExists(GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId)) &&
            !host.FileExists(GetLegacySaveGameFileName(GAMEMODE_ADVENTURE, profile->mId)))
        {
            host.StartGame(GAMEMODE_INTRO, false);
            return;
        }
    }
    if (profile->mNeedsStoreVisit != 0 && level == kStorePendingLevel)
    {
        // The guide's talk from 601 clears the pending flag and gives the diamond.
        host.WaitForStore(kStorePendingMessage, false);
        // The store wait runs the main loop, so the program may have been closed meanwhile, and
        // then no game may start.
        if (host.IsClosing())
            return;
        host.StartGame(GAMEMODE_ADVENTURE, false);
        return;
    }
    // The same condition as the lesson in ButtonDepress: level 45 of a first adventure with no
    // potted plant. One plant is enough to go on with the adventure instead.
    if (!finished && level == kZenTutorialLevel && profile->mNumPottedPlants == 0)
    {
        host.StartGame(GAMEMODE_ZEN_GARDEN, false);
        if (ZenGarden* garden = host.GetZenGarden())
            garden->SetupForZenTutorial();
        return;
    }
    // The only start here that asks to resume; the cases above begin afresh.
    host.StartGame(GAMEMODE_ADVENTURE, true);
}

