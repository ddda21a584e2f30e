/*
 * Runs the credits as a sequence of three animated parts and a text roll, timed by a clock that
 * follows the song. Update waits for a first draw, starts movie, song and clock together, then
 * runs as many 10 ms steps as the clock demands; a demo and the roll take one step per update
 * instead. JumpToFrame moves animation, song and clock at once, so they must be changed together.
 * The music volume belongs to the player: it is saved on construction and put back on destruction.
 */
#include "game/screens/credit_screen.h"

#include <cmath>

#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "framework/audio/music_time_seeker.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/data/resource_globals.h"
#include "game/screens/credit_screen_host.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/yarv_stone_button.h"

namespace
{
constexpr const char* kCreditsGroup = "DelayLoad_Credits";
// A music volume below this is raised to the credits' own volume while the screen exists.
constexpr double kQuietMusic = 0.1;
constexpr double kCreditsMusicVolume = 0.85;
constexpr int32_t kStepMs = 10;
// More than this far behind the song, the movie skips to the next part instead of catching up.
constexpr int32_t kJumpBehindMs = 10000;
constexpr int32_t kFramesPerSecond = 7;
constexpr int32_t kSongUnitsPerFrame = 12142;
constexpr int32_t kSongLeadIn = 900;
constexpr int32_t kDemoStateInterval = 500;
constexpr Tavo::Rect kMainMenuRect{298, 554, 209, 46};
constexpr Tavo::Rect kReplayRect{10, 530, 125, 65};
constexpr Tavo::Color kReplayText{255, 255, 255, 255};
constexpr Tavo::Color kReplayHilite{213, 159, 43, 255};

// Where each stretch of the song begins, per part: frames from the first at or above which the
// stretch runs, and its position at that frame.
struct SongAnchor
{
    float fromFrame;
    int32_t position;
};
// The stretches correct the plain rate of 12142 units per frame: at that rate frame 128 would be
// at 1554176, but its stretch begins at 1603662. Frame 130 is then 1603662 + 2 * 12142 = 1627946.
constexpr SongAnchor kPart0Anchors[] = {{0, 0},         {128, 1603662}, {144, 1805688}, {272, 3421764},
                                        {304, 3825710}, {340, 4280738}, {368, 4634474}};
constexpr SongAnchor kPart1Anchors[] = {{0, 5026370}, {124, 6593548}, {188, 7401454}, {248, 8159850}, {320, 9069118}};
constexpr SongAnchor kPart2Anchors[] = {{0, 9864866}, {124, 11434414}, {216, 12594510}, {240, 12897822}};
constexpr int32_t kRollSongPosition = 14047138;

template <size_t N>
int32_t PositionIn(const SongAnchor (&anchors)[N], float frame)
{
    // The last anchor not above the frame wins, so the tables must stay in ascending order. A
    // frame below the first anchor is still reckoned from that one.
    const SongAnchor* anchor = &anchors[0];
    for (const SongAnchor& candidate : anchors)
        if (frame >= candidate.fromFrame)
            anchor = &candidate;
    return int32_t(double(kSongUnitsPerFrame) * (double(frame) - double(anchor->fromFrame)) + anchor->position);
}

int32_t PartStartMs(int32_t part)
{
    switch (part)
    {
    case 1: return CreditScreen::kPart1StartMs;
    case 2: return CreditScreen::kPart2StartMs;
    case 3: return CreditScreen::kRollStartMs;
    default: return 0;
    }
}
} // namespace

CreditsOverlay::CreditsOverlay(CreditScreen* parent) : mParent(parent)
{
    hasTransparencies = true;
    // Without this the overlay, which covers the whole screen, would take the clicks meant for the
    // buttons under it.
    mouseVisible = false;
    Resize(0, 0, 800, 600);
}

void CreditsOverlay::Draw(Tavo::Graphics* g)
{
    mParent->DrawOverlay(g);
}

CreditScreen::CreditScreen(CreditScreenHost& host) : mHost(host)
{
    clearBeforeDraw = false;
    mHost.FreeAllEffects();
    if (MusicPlayer* music = mHost.GetMusicPlayer())
        music->StopAll();
    mResourceGroups.push_back(kCreditsGroup);
    // The group is loaded before the replay button is made, because that call takes the current
    // value of the image pointer.
    mHost.LoadResourceGroup(kCreditsGroup);

    mMainMenuButton = MakeStoneButton(CREDIT_BUTTON_MAIN_MENU, this, "[CREDITS_MAIN_MENU_BUTTON]");
    mMainMenuButton->Resize(kMainMenuRect.x, kMainMenuRect.y, kMainMenuRect.width, kMainMenuRect.height);
    mMainMenuButton->SetVisible(false);

    mReplayButton = MakeNewButton(CREDIT_BUTTON_REPLAY, this, "[CREDITS_REPLAY_BUTTON]", FONT_GRIMHALL16,
                                  IMAGE_CREDITS_PLAYBUTTON, nullptr, nullptr);
    mReplayButton->mTextDownOffsetX = 1;
    mReplayButton->mTextDownOffsetY = 1;
    mReplayButton->colors[Tavo::BUTTONCOLOR_LABEL] = kReplayText;
    mReplayButton->colors[Tavo::BUTTONCOLOR_LABEL_HILITE] = kReplayHilite;
    mReplayButton->Resize(kReplayRect.x, kReplayRect.y, kReplayRect.width, kReplayRect.height);
    mReplayButton->textOffsetX = 33;
    mReplayButton->textOffsetY = -5;
    mReplayButton->SetVisible(false);

    mOverlay = std::make_unique<CreditsOverlay>(this);

    // This is read before any change, since the destructor writes it back.
    mSavedMusicVolume = mHost.GetMusicVolume();
    if (mSavedMusicVolume < kQuietMusic)
        mHost.SetMusicVolume(kCreditsMusicVolume);
}

CreditScreen::~CreditScreen()
{
    mHost.SetMusicVolume(mSavedMusicVolume);
    // The children leave the tree before they are freed, should the screen still hold them.
    RemoveAllWidgets(false, false);
}

void CreditScreen::AddedToManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::AddedToManager(manager);
    AddWidget(mMainMenuButton.get());
    AddWidget(mReplayButton.get());
    // The overlay is added last so that it lies above both buttons and its fade covers them.
    AddWidget(mOverlay.get());
}

void CreditScreen::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::RemovedFromManager(manager);
    RemoveWidget(mMainMenuButton.get());
    RemoveWidget(mReplayButton.get());
    RemoveWidget(mOverlay.get());
}

int32_t CreditScreen::ClockMs() const
{
    if (!mTimerRunning)
        return 0;
    return int32_t(mHost.GetTicks() - mTimerStart);
}

void CreditScreen::SetClockMs(int32_t ms)
{
    // The start is moved back by the wanted time. With ticks at 50000 and 57142 asked for, the
    // unsigned start wraps round, and the subtraction in ClockMs wraps back to give 57142.
    mTimerStart = mHost.GetTicks() - uint32_t(ms);
    mTimerRunning = true;
}

void CreditScreen::Update()
{
    Tavo::Widget::Update();
    if (!mPaused && !mMainMenuButton->isOver && !mReplayButton->isOver)
        mHost.SetCursorSlot(0);
    if (mPaused)
        return;
    const bool demo = mHost.IsDemoActive();
    // Outside a demo nothing starts until Draw has shown its black frame, so the screen is not
    // left with old contents during loading. A demo does not wait, which keeps its steps
    // independent of drawing.
    if (!demo && mDrawCount == 0)
        return;

    const int32_t step = mStepCount;
    ++mStepCount;
    // The first step only sets things up. A demo then moves one step per update, because real time
    // would make two runs differ; the roll has no animation to match to the song.
    if (step == 0)
        StartCredits();
    else if (mCreditsStage == kRollPart || demo)
        UpdateMovie();
    else
        KeepInStepWithSong();
    // A recording and its playback log the movie's state at the same steps, so that a run that
    // plays back differently shows where it parted.
    if (demo && mStepCount % kDemoStateInterval == 0)
    {
        const Reanimation* reanim = MainReanim();
        LogFormatted("Credits state at step {}: part {} time {:.6f} final {} brain {} {:.2f} {:.2f}", mStepCount,
                     mCreditsStage, reanim != nullptr ? reanim->mAnimTime : -1.0f, mFinalCounter, mDrawBrain ? 1 : 0,
                     mBrainPosX, mBrainPosY);
    }
    MarkDirty();
}

void CreditScreen::StartCredits()
{
    PreloadCredits();
    PlayCreditsReanim(1);
    // If the credits tune is already current it is left playing.
    if (MusicPlayer* music = mHost.GetMusicPlayer(); music != nullptr && music->mCurTune != MUSIC_TUNE_CREDITS)
    {
        music->StopAll();
        if (!music->mMusicDisabled && music->mMusicInterface != nullptr)
        {
            music->mCurTune = MUSIC_TUNE_CREDITS;
            music->mCurMainSong = MUSIC_SONG_CREDITS;
            music->mCurSecondSong = MUSIC_SONG_NONE;
            music->mMusicInterface->PlayMusic(MUSIC_SONG_CREDITS, 0, true);
        }
    }
    mHost.ResetFrameTiming();
    // The clock is zeroed last, so the time spent loading does not count as the movie being
    // behind.
    SetClockMs(0);
}

void CreditScreen::KeepInStepWithSong()
{
    const int32_t songMs = ClockMs();
    int32_t movieMs = 0;
    if (Reanimation* reanim = MainReanim(); reanim != nullptr && reanim->mAnimRate > 0.0f)
    {
        const int32_t frames = CreditsKeyframeCount(reanim);
        // Animation time runs from 0 to 1 over the part: 140 keyframes at 7 per second and a time
        // of 0.5 make 10000 ms, to which the part's start is added.
        movieMs = int32_t(double(frames) * double(reanim->mAnimTime) / double(reanim->mAnimRate) * 1000.0);
    }
    movieMs += PartStartMs(mCreditsStage);
    const int32_t behind = songMs - movieMs;
    // Adding 5 rounds to the nearest step: 14 ms behind gives one step, 15 ms gives two. When the
    // movie is ahead the result is zero or negative, the loop below does not run, and the movie
    // waits for the song.
    const int32_t steps = (behind + 5) / kStepMs;
    if (steps < 0)
        LogFormatted("Movie playing too fast {} frames", 1 - steps);
    else if (steps > 2)
        LogFormatted("Movie playing too slow {} frames", steps - 1);
    if (behind > kJumpBehindMs)
    {
        // Update does not come here during the roll, so the next part is at most the roll itself.
        JumpToFrame(mCreditsStage + 1, 0.0f);
        return;
    }
    for (int32_t i = 0; i < steps; ++i)
        UpdateMovie();
}

int32_t CreditScreen::SongPositionForJump(int32_t part, float frame)
{
    switch (part)
    {
    case 0: return PositionIn(kPart0Anchors, frame);
    case 1: return PositionIn(kPart1Anchors, frame);
    case 2: return PositionIn(kPart2Anchors, frame);
    default: return kRollSongPosition;
    }
}

void CreditScreen::ShowButtons(bool show)
{
    mMainMenuButton->SetVisible(show);
    mReplayButton->SetVisible(show);
}

void CreditScreen::JumpToFrame(int32_t part, float frame)
{
    ShowButtons(false);
    mFinalCounter = 0;
    mHost.FreeAllEffects();
    // PlayCreditsReanim counts from 1. The roll has no animation of its own and uses the last
    // part's, held at its end below.
    Reanimation* reanim = PlayCreditsReanim(part < kRollPart ? part + 1 : kRollPart);

    // Frame 14 of part 1 is 2000 + 57142 = 59142 ms.
    const int32_t ms = int32_t(double(frame) * 1000.0 / kFramesPerSecond) + PartStartMs(part);
    const int32_t position = SongPositionForJump(part, frame);
    if (MusicPlayer* music = mHost.GetMusicPlayer(); music != nullptr && music->mCurTune == MUSIC_TUNE_CREDITS)
    {
        music->PlayFromOrder(MUSIC_SONG_CREDITS, position - kSongLeadIn, 1.0);
        // The positions are a tracker module's; a recorded song is moved to the jump's time instead.
        if (auto* seeker = dynamic_cast<Tavo::MusicTimeSeeker*>(music->mMusicInterface))
            seeker->SetMusicTimeMs(MUSIC_SONG_CREDITS, uint32_t(ms));
    }

    if (reanim != nullptr)
    {
        if (part >= kRollPart)
        {
            reanim->mAnimTime = 1.0f;
        }
        else
        {
            const int32_t keyframes = CreditsKeyframeCount(reanim);
            // A part of fewer than two frames has no frame to jump to: it starts at its end.
            reanim->mAnimTime = keyframes >= 2 ? std::min(1.0f, frame / float(keyframes - 1)) : 1.0f;
        }
    }
    mCreditsStage = part;
    // A demo's clock is its step count. The added 1 keeps the count off 0, where Update would
    // start the credits over; 57142 ms becomes step 5715.
    if (mHost.IsDemoActive())
        mStepCount = 1 + ms / kStepMs;
    else
        SetClockMs(ms);
}

void CreditScreen::KeyDown(int key)
{
    if (mPaused || (key != Tavo::kKeyEnter && key != Tavo::kKeyEscape && key != Tavo::kKeySpace))
        return;
    mHost.ReleaseSoundEffect(SFX_SCREAM);
    mHost.PlaySample(int32_t(SOUND_PAUSE));
    // This is set before the dialog opens so that an Update arriving while it waits does nothing.
    mPaused = true;
    const bool demo = mHost.IsDemoActive();
    // The time is taken before the wait and restored afterwards; otherwise the whole pause would
    // look like the movie falling behind.
    const int32_t pausedMs = demo ? mStepCount * kStepMs - kStepMs : ClockMs();
    MusicPlayer* music = mHost.GetMusicPlayer();
    if (music != nullptr)
        music->SetPaused(true);
    const int32_t result = mHost.DoModalMessage(DIALOG_MESSAGE, "[CREDITS_PAUSE_HEADER]", "[CREDITS_PAUSE_BODY]",
                                                "[CREDITS_RESUME_BUTTON]", "[MAIN_MENU_BUTTON]", 1);
    // The program may be shutting down, or the screen replaced, while the dialog waited: nothing
    // of this screen goes on then, and the music stays as the new owner left it.
    if (!mHost.IsCurrentCreditScreen(this))
        return;
    if (result == 1001)
    {
        // Members are still used after this call, so the host must not delete the screen before
        // this method returns.
        mHost.KillCreditScreen();
        mHost.ReturnToMainMenu();
    }
    mPaused = false;
    if (music != nullptr)
        music->SetPaused(false);
    if (!demo)
        SetClockMs(pausedMs);
}

void CreditScreen::ButtonPress(int id)
{
    if (id == CREDIT_BUTTON_MAIN_MENU)
        mHost.PlaySample(int32_t(SOUND_GRAVEBUTTON));
    else if (id == CREDIT_BUTTON_REPLAY)
        mHost.PlaySample(int32_t(SOUND_TAP));
}

void CreditScreen::ButtonDepress(int id)
{
    if (id == CREDIT_BUTTON_MAIN_MENU)
    {
        mHost.KillCreditScreen();
        mHost.ReturnToMainMenu();
    }
    else if (id == CREDIT_BUTTON_REPLAY)
    {
        // The new screen must find the volume the player had, not the credits' own; and this
        // screen, deleted only after the new one is made, must then leave the new one's volume.
        mHost.SetMusicVolume(mSavedMusicVolume);
        mHost.KillCreditScreen();
        mHost.ShowCreditScreen();
        mSavedMusicVolume = mHost.GetMusicVolume();
    }
}
