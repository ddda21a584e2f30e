#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"

class CreditScreenHost;
class CreditScreen;
class NewYarvButton;
class YarvStoneButton;
struct Reanimation;

enum CreditButtonId : int32_t
{
    CREDIT_BUTTON_REPLAY = 0,
    CREDIT_BUTTON_MAIN_MENU = 1,
};

// The full-screen veil above the credit screen's buttons: it takes no clicks and draws the fade of
// the text roll through its parent.
class CreditsOverlay : public Tavo::Widget
{
public:
    explicit CreditsOverlay(CreditScreen* parent);
    void Draw(Tavo::Graphics* g) override;

    CreditScreen* mParent;
};

// The credits: a movie of three animated parts kept in step with the credits song, then the names
// rolling up the screen with a button back to the main menu and one that plays it all again. Enter,
// Escape or Space pause it with a dialog that resumes or leaves.
class CreditScreen : public Tavo::Widget, public Tavo::ButtonListener
{
public:
    // The animated parts run at 7 frames per second; parts 1 and 2 and the roll begin this many
    // milliseconds into the song.
    static constexpr int32_t kPart1StartMs = 57142;
    static constexpr int32_t kPart2StartMs = 112000;
    static constexpr int32_t kRollStartMs = 159142;
    static constexpr int32_t kRollPart = 3;

    explicit CreditScreen(CreditScreenHost& host);
    ~CreditScreen() override;

    void AddedToManager(Tavo::WidgetManager* manager) override;
    void RemovedFromManager(Tavo::WidgetManager* manager) override;
    void Update() override;
    void Draw(Tavo::Graphics* g) override;
    void KeyDown(int key) override;
    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;

    using Tavo::Widget::DrawOverlay;
    // The fade of the text roll's first steps, drawn above the buttons.
    void DrawOverlay(Tavo::Graphics* g);
    // Restarts the movie at a frame of a part (0..3), the song and the clock with it.
    void JumpToFrame(int32_t part, float frame);

    // Loads the movie's resources; run once, by the first update.
    void PreloadCredits();
    // Replaces the part's animation by part k - 1's (k 1..3); null when the pool is full.
    Reanimation* PlayCreditsReanim(int32_t k);
    // One 10 ms step of the movie.
    void UpdateMovie();
    // Hides the tongue of every credits dancer under the animation that its parent does not carry
    // on track 1, 5, 9, ...
    void HideTongues(Reanimation* reanim, int32_t parentTrack);
    // The part's animation; null when it is gone.
    Reanimation* MainReanim() const;
    // Milliseconds on the movie clock.
    int32_t ClockMs() const;

    // The song position a jump to a frame of a part starts from, in the music interface's units.
    static int32_t SongPositionForJump(int32_t part, float frame);

    CreditScreenHost& mHost;
    int32_t mCreditsStage = 0;
    int32_t mFinalCounter = 0;
    uint32_t mMainReanimID = 0;
    uint32_t mFogParticleID = 0;
    int32_t mBlinkCountdown = 700;
    std::unique_ptr<YarvStoneButton> mMainMenuButton;
    std::unique_ptr<NewYarvButton> mReplayButton;
    std::unique_ptr<CreditsOverlay> mOverlay;
    bool mDrawBrain = false;
    float mBrainPosX = 0.0f;
    float mBrainPosY = 0.0f;
    int32_t mStepCount = 0;
    int32_t mDrawCount = 0;
    // The movie clock: the host's ticks at its start, and whether it runs.
    uint32_t mTimerStart = 0;
    bool mTimerRunning = false;
    bool mPaused = false;
    double mSavedMusicVolume = 0.0;
    bool mPreloaded = false;
    // The groups the screen loaded, in order.
    std::vector<std::string> mResourceGroups;

private:
    void StartCredits();
    void KeepInStepWithSong();
    void SetClockMs(int32_t ms);
    void ShowButtons(bool show);
    void MovieEvents(Reanimation* reanim);
    void UpdateLyric(Reanimation* reanim);

    // Drawing (credit_screen_draw.cpp).
    void DrawWarmUp(Tavo::Graphics* g);
    void DrawBackgroundWindows(Tavo::Graphics* g, Reanimation* reanim);
    void DrawFogGrid(Tavo::Graphics* g, Reanimation* reanim);
};

// The keyframes of the animation's first track; 0 without a definition or tracks.
int32_t CreditsKeyframeCount(const Reanimation* reanim);
// F(n): the animation time of frame n of a part of that many keyframes; 1 (its end) for a part of
// fewer than two.
float CreditsFrameTime(int32_t keyframes, float frame);

// Draws the credits text with its top at y, or only measures it (g may then be null); returns its
// height.
int32_t DrawCreditsRoll(Tavo::Graphics* g, int32_t y, bool draw);
// Draws an animation of the type once, at time 0, to make its images ready.
void DrawReanimFrameOnce(Tavo::Graphics* g, int32_t type);
