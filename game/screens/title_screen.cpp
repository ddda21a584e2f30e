/*
 * Runs the title sequence by counting updates, from the logos to the title picture with its load
 * bar, and hands over to the game once loading is done. Update does nothing until Draw has set
 * mDrawnYet; it then starts the music and the loading thread and steps through the states.
 * UpdateLoadBar takes over in the last state, but only after the loading thread has raised
 * mLoaderScreenIsLoaded. It moves the link and the bar, which Draw reads back, and sets
 * mLoadingThreadComplete, which opens the way for clicks and keys.
 */
#include "game/screens/title_screen.h"

#include <algorithm>
#include <cmath>

#include "effects/core/curves.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/music_player.h"
#include "game/data/resource_globals.h"
#include "game/services/image_size.h"

namespace
{
constexpr int32_t kMakerLogoUpdates = 200;
// Shorter than without a partner, because the maker's logo then has no fade-out of its own; it
// fades during the partner's state.
constexpr int32_t kMakerLogoBeforePartnerUpdates = 150;
constexpr int32_t kPartnerLogoUpdates = 200;
constexpr int32_t kTitleUpdates = 100;

constexpr int32_t kLinkStartY = 650;
constexpr int32_t kLinkHeight = 50;
constexpr double kMinEstimatedUpdates = 100.0;
constexpr double kMaxEstimatedUpdates = 3000.0;
// Before the thread reports done, the bar may not run ahead of the loading it stands for.
constexpr float kBarHeldFraction = 0.99f;
// Keeps the divisor 1 - mBarStartProgress in UpdateLoadBar at 0.1 or more, even if loading is
// nearly done when the bar appears.
constexpr float kMaxBarStartProgress = 0.9f;
constexpr float kMaxBarVel = 2.0f;

enum LoadBarReanimType : int32_t
{
    LOADBAR_REANIM_SPROUT = 0,
    LOADBAR_REANIM_ZOMBIE_HEAD = 1,
};
// Fractions of the full bar width. StartPopUps picks the animation and its transform by index, so
// the order and number of marks matter.
constexpr float kPopUpMarks[] = {0.11f, 0.32f, 0.54f, 0.72f, 0.91f};
constexpr float kPopUpRate = 18.0f;
constexpr float kPopUpOffsetX = 225.0f;
constexpr float kPopUpY = 511.0f;

constexpr const char* kMainMusicFile = "sounds/mainmusic.mo3";
} // namespace

TitleScreen::TitleScreen(TitleScreenHost* host, bool partnerLogo)
    : mStartButton(std::make_unique<Tavo::HyperlinkWidget>(0, this)), mDisplayPartnerLogo(partnerLogo), mHost(host)
{
    mStartButton->color = Tavo::Color{218, 184, 33, 255};
    mStartButton->overColor = Tavo::Color{250, 90, 15, 255};
    mStartButton->underlineSize = 0;
    mStartButton->SetDisabled(true);
    mStartButton->SetVisible(false);
}

TitleScreen::~TitleScreen() = default;

// The manager gets a plain pointer to the link while this screen keeps ownership, so
// RemovedFromManager has to take it out again.
void TitleScreen::AddedToManager(Tavo::WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    manager->AddWidget(mStartButton.get());
}

void TitleScreen::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mStartButton.get());
}

void TitleScreen::ButtonPress(int)
{
    mHost->PlaySample(SOUND_BUTTONCLICK);
}

// There is no loading check here: the link starts disabled, and UpdateLoadBar enables it in the
// same step that sets mLoadingThreadComplete.
void TitleScreen::ButtonDepress(int id)
{
    if (id == 0)
        mHost->LoadingCompleted();
}

void TitleScreen::HandOver()
{
    if (!mLoadingThreadComplete)
        return;
    mHost->PlaySample(SOUND_BUTTONCLICK);
    mHost->LoadingCompleted();
}

void TitleScreen::MouseDownDispatch(int, int, int)
{
    HandOver();
}

void TitleScreen::KeyDown(int)
{
    HandOver();
}

// The counter runs down to 0 while the duration stays, so Draw can tell how far the state has got:
// duration 200 and counter 170 means 30 updates have passed.
void TitleScreen::SetState(TitleState state, int32_t duration)
{
    mTitleState = state;
    mTitleStateCounter = duration;
    mTitleStateDuration = duration;
}

void TitleScreen::Update()
{
    ++updateCount;
    if (mHost->IsShuttingDown())
        return;
    MarkDirty();
    // The music and the loading start only once something is on the screen.
    if (!mDrawnYet)
        return;

    // Runs once, since SetState leaves this state for good. A song that fails to load is logged
    // and sets mMusicDisabled before StartTune, and the start-up carries on.
    if (mTitleState == TITLESTATE_START)
    {
        MusicPlayer* music = mHost->GetMusicPlayer();
        if (!music->LoadSong(MUSIC_SONG_MAIN, kMainMusicFile))
        {
            EmitLogLine(0, "music failed to load");
            music->mMusicDisabled = true;
        }
        music->StartTune(MUSIC_TUNE_TITLE_AND_MENU, GetTuneStartOrder(MUSIC_TUNE_TITLE_AND_MENU));
        mHost->StartLoadingThread();
        SetState(TITLESTATE_MAKER_LOGO, mDisplayPartnerLogo ? kMakerLogoBeforePartnerUpdates : kMakerLogoUpdates);
    }

    ++mTitleAge;
    // The counter also runs while the loader graphics are still missing, so if they arrive late,
    // part or all of the link's slide is skipped.
    if (mTitleStateCounter > 0)
        --mTitleStateCounter;

    if (mTitleState == TITLESTATE_MAKER_LOGO && mTitleStateCounter == 0)
    {
        if (mDisplayPartnerLogo)
            SetState(TITLESTATE_PARTNER_LOGO, kPartnerLogoUpdates);
        else
            SetState(TITLESTATE_SCREEN, kTitleUpdates);
    }
    if (mTitleState == TITLESTATE_PARTNER_LOGO && mTitleStateCounter == 0)
        SetState(TITLESTATE_SCREEN, kTitleUpdates);
    if (mTitleState == TITLESTATE_SCREEN && mLoaderScreenIsLoaded.load())
        UpdateLoadBar();
}

void TitleScreen::UpdateLoadBar()
{
    const float progress = static_cast<float>(mHost->GetLoadingThreadProgress());
    const int linkX = (width - ImageWidth(IMAGE_LOADBAR_DIRT)) / 2;
    if (mNeedToInit)
    {
        mNeedToInit = false;
        mStartButton->label = LookupText("[LOADING]");
        mStartButton->SetFont(FONT_FENWABEX16);
        mStartButton->Resize(linkX, kLinkStartY, static_cast<int>(mTotalBarWidth), kLinkHeight);
        mStartButton->SetVisible(true);
        // The bar sets off at the pace the loading has kept so far.
        const double perProgress = progress > 0.000001f ? mTitleAge / static_cast<double>(progress) : 3000.0;
        // With progress 0.25 at age 300, the whole load is put at 1200 updates and the rest at
        // 900, so the bar starts at 314 / 900, about 0.35 pixels per update.
        const double estimatedUpdates =
            std::clamp((1.0 - progress) * perProgress, kMinEstimatedUpdates, kMaxEstimatedUpdates);
        mBarVel = static_cast<float>(mTotalBarWidth / estimatedUpdates);
        mBarStartProgress = std::min(progress, kMaxBarStartProgress);
    }

    // The link rises from 650 to 534 while the counter goes from 60 to 10, then bounces between
    // 534 and 529 for the last 10 updates. Draw places the bar by the link's position, so the bar
    // moves with it.
    const int linkY = mTitleStateCounter > 10
                          ? CurveAnimateInt(60, 10, mTitleStateCounter, kLinkStartY, 534, CURVE_EASE_IN)
                          : CurveAnimateInt(10, 0, mTitleStateCounter, 534, 529, CURVE_BOUNCE);
    mStartButton->Resize(mStartButton->x, linkY, mStartButton->width, mStartButton->height);
    if (mTitleStateCounter > 0)
        return;

    // Rescales the progress so that the bar's start counts as 0: with a start of 0.2, progress 0.6
    // gives 0.5.
    const float t = (progress - mBarStartProgress) / (1.0f - mBarStartProgress);
    mHost->UpdateEffects();

    const float barBefore = mCurBarWidth;
    mCurBarWidth += mBarVel;
    if (!mLoadingThreadComplete)
    {
        mCurBarWidth = std::min(mCurBarWidth, kBarHeldFraction * mTotalBarWidth);
    }
    else if (mCurBarWidth >= mTotalBarWidth)
    {
        // Clicks already work before this: the link is enabled as soon as loading is done, while
        // the label waits for the bar to fill.
        mStartButton->label = LookupText("[CLICK_TO_START]");
        mCurBarWidth = mTotalBarWidth;
    }

    // Steer toward a bar that follows the square of the progress, gently while the loading is
    // still running so that an uneven loading does not make the bar jerk.
    if (progress > mPrevLoadingPercent + 0.01f || mLoadingThreadComplete)
    {
        const float clampedT = std::clamp(t, 0.0f, 1.0f);
        const float target = mTotalBarWidth * clampedT * clampedT;
        const float diff = target - mCurBarWidth;
        const float gain = mLoadingThreadComplete ? 0.0001f : 0.0001f - 0.00009f * clampedT;
        // The difference is squared but keeps its sign, so a bar that is ahead slows down. At t
        // 0.5 the target is 78.5; a bar at 100 has a difference of -21.5 and a gain of 0.000055,
        // which takes about 0.025 off the speed.
        mBarVel += std::fabs(diff) * diff * gain;
        // The lower limit falls from 0.2 to 0.01 but stays above zero, so the bar never stops or
        // runs backwards.
        mBarVel = std::clamp(mBarVel, 0.2f - 0.19f * clampedT, kMaxBarVel);
        mPrevLoadingPercent = progress;
    }

    if (!mLoadingThreadComplete && mHost->HasLoadingWorkFinished())
    {
        mLoadingThreadComplete = true;
        mStartButton->SetDisabled(false);
        mStartButton->SetVisible(true);
    }

    StartPopUps(barBefore);
}

void TitleScreen::StartPopUps(float barBefore)
{
    for (size_t i = 0; i < std::size(kPopUpMarks); ++i)
    {
        const float mark = mTotalBarWidth * kPopUpMarks[i];
        // The interval is open at the old width and closed at the new one, so a mark the bar
        // passes fires exactly once. The last mark, at about 286 pixels, lies below the hold at 99
        // percent, so it can fire before loading ends.
        if (!(mark > barBefore && mark <= mCurBarWidth))
            continue;
        const bool zombieHead = i == 4;
        Reanimation* popUp = mHost->AllocReanimation(mark + kPopUpOffsetX, kPopUpY, 0,
                                                     zombieHead ? LOADBAR_REANIM_ZOMBIE_HEAD : LOADBAR_REANIM_SPROUT);
        // With the pool full there is no animation, but the sounds below still play.
        if (popUp != nullptr)
        {
            popUp->mAnimRate = kPopUpRate;
            popUp->mLoopType = LOOP_ONCE_THEN_HOLD;
            Tavo::Matrix3& overlay = popUp->mOverlayMatrix;
            if (i == 1 || i == 3)
            {
                // A negative x scale mirrors the sprout, so that the second and fourth differ from
                // the first.
                overlay.m[0][0] = -1.0f;
                overlay.m[1][1] = 1.0f;
            }
            else if (i == 2)
            {
                overlay.m[0][2] = mark + kPopUpOffsetX;
                overlay.m[1][2] = 506.0f;
                overlay.m[0][0] = 1.1f;
                overlay.m[1][1] = 1.3f;
            }
            else if (zombieHead)
            {
                overlay.m[0][2] = mark + 205.0f;
                overlay.m[1][2] = kPopUpY;
            }
        }
        mHost->PlaySample(SOUND_LOADINGBAR_FLOWER);
        if (zombieHead)
            mHost->PlaySample(SOUND_LOADINGBAR_ZOMBIE);
    }
}
