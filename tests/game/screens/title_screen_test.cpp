/*
 * Steps the title screen through its start, logos, loading bar and hand-over to the game, with
 * loading progress and its end set by the tests. The screen waits for its first Draw; after that,
 * Update starts the music and the loading thread, shows the logos by countdown and then moves the
 * bar. The host keeps counts and lists of what the screen asks for, which the tests compare. Later
 * tests draw into an image in memory and send keys and clicks through a widget manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/services/music_player.h"
#include "game/data/resource_globals.h"
#include "game/screens/title_screen.h"
#include "framework/widgets/widget_manager.h"
#include "tests/game/screens/no_board_music_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_music.h"
#include "tests/support/recording_widget.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace
{

// Three different ids, so each sound can be picked out of the one list the host keeps.
constexpr int64_t kClick = 9;
constexpr int64_t kFlower = 10;
constexpr int64_t kZombie = 11;

// A record of one animation the screen asked for. It owns the animation and keeps the requested
// position apart from the matrix, which the screen may change afterwards.
struct PopUp
{
    int32_t type;
    float x;
    float y;
    std::unique_ptr<Reanimation> reanim;
};

// The application as the title screen sees it: the loading progress and its end are scripted.
class ScriptedTitleHost final : public TitleScreenHost
{
public:
    bool IsShuttingDown() const override { return shuttingDown; }
    MusicPlayer* GetMusicPlayer() override { return &player; }
    void StartLoadingThread() override { ++threadStarts; }
    double GetLoadingThreadProgress() const override { return progress; }
    bool HasLoadingWorkFinished() const override { return finished; }
    // Only counts, and the screen stays open, so one test can hand over several times.
    void LoadingCompleted() override { ++handOvers; }
    void PlaySample(int64_t soundId) override { samples.push_back(soundId); }
    uint32_t GetMillisecondsSinceStart() const override { return 1234; }
    // Puts the requested position into the translation column of the matrix, where the screen can
    // still adjust it.
    Reanimation* AllocReanimation(float x, float y, int32_t, int32_t reanimType) override
    {
        auto reanim = std::make_unique<Reanimation>();
        reanim->Reset();
        reanim->mOverlayMatrix.m[0][2] = x;
        reanim->mOverlayMatrix.m[1][2] = y;
        // The animation lives on the heap behind a unique_ptr, so the pointer returned to the
        // screen stays valid when the list grows.
        popUps.push_back(PopUp{reanimType, x, y, std::move(reanim)});
        return popUps.back().reanim.get();
    }
    void UpdateEffects() override { ++effectUpdates; }
    void DrawReanimations(Tavo::Graphics*) override {}

    // The music and the board stand before the player because members are built in this order and
    // the player is given their addresses.
    TestSupport::RecordingMusicInterface music;
    NoBoardMusicHost board;
    MusicPlayer player{&music, &board};
    bool shuttingDown = false;
    int threadStarts = 0;
    double progress = 0.0;
    bool finished = false;
    int handOvers = 0;
    std::vector<int64_t> samples;
    std::vector<PopUp> popUps;
    int effectUpdates = 0;
};

// Gives each test its own sound ids, a temporary folder with a song file and a fresh host, and
// puts the global sound ids back at the end.
class TitleScreenTest : public ::testing::Test
{
protected:
    // The old ids are saved in the initializer list, before the body overwrites the globals.
    TitleScreenTest()
        : mSavedSounds{SOUND_BUTTONCLICK, SOUND_LOADINGBAR_FLOWER, SOUND_LOADINGBAR_ZOMBIE},
          resources(folder.Path())
    {
        SOUND_BUTTONCLICK = kClick;
        SOUND_LOADINGBAR_FLOWER = kFlower;
        SOUND_LOADINGBAR_ZOMBIE = kZombie;
        // The text is 12 bytes long, the size the music test expects to see in the recorded load
        // call.
        folder.Write("sounds/mainmusic.mo3", "module bytes");
    }
    ~TitleScreenTest() override
    {
        SOUND_BUTTONCLICK = mSavedSounds[0];
        SOUND_LOADINGBAR_FLOWER = mSavedSounds[1];
        SOUND_LOADINGBAR_ZOMBIE = mSavedSounds[2];
    }

    std::unique_ptr<TitleScreen> MakeTitle(bool partnerLogo)
    {
        auto title = std::make_unique<TitleScreen>(&host, partnerLogo);
        title->Resize(0, 0, 800, 600);
        return title;
    }

    void Update(TitleScreen& title, int updates)
    {
        for (int i = 0; i < updates; ++i)
            title.Update();
    }

    // Drawn once, past the logos, with the bar's own images loaded: the bar's first update is next.
    std::unique_ptr<TitleScreen> TitleAtLoadBar()
    {
        // Draw has to come before the updates, since the screen does nothing while it waits for
        // its first drawing.
        auto title = MakeTitle(false);
        Tavo::Graphics g;
        title->Draw(&g);
        // The maker logo takes 200 updates and the next state 100; one more leaves the countdown
        // behind.
        Update(*title, 301);
        EXPECT_EQ(title->mTitleState, TITLESTATE_SCREEN);
        title->mLoaderScreenIsLoaded = true;
        return title;
    }

    // Collects the plays of one sound, so a test can count them without the others getting in the
    // way.
    std::vector<int64_t> Samples(int64_t sound) const
    {
        std::vector<int64_t> found;
        for (int64_t s : host.samples)
            if (s == sound)
                found.push_back(s);
        return found;
    }

    int64_t mSavedSounds[3];
    // Declared before the resource folder, which takes its path from this one.
    TestSupport::TempFolder folder;
    TestSupport::ScopedPakInterface pak;
    TestSupport::ScopedResourceFolder resources;
    ScriptedTitleHost host;
};

// Five updates before the first drawing raise updateCount but leave the title's own age at 0, and
// neither music nor loading starts.
TEST_F(TitleScreenTest, Update_WaitsForTheFirstDrawThenStartsMusicAndLoading)
{
    auto title = MakeTitle(false);
    Update(*title, 5);
    EXPECT_EQ(host.threadStarts, 0);
    EXPECT_TRUE(host.music.calls.empty());
    EXPECT_EQ(title->mTitleAge, 0);
    EXPECT_EQ(title->updateCount, 5);

    TestSupport::LogCapture log;
    Tavo::Graphics g;
    // Drawn twice to show that the time of the first drawing is logged once.
    title->Draw(&g);
    title->Draw(&g);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "First Draw Time: 1234 ms");

    title->Update();
    EXPECT_EQ(host.threadStarts, 1);
    EXPECT_EQ(host.music.TakeCalls(), (std::vector<std::string>{"LoadMusicFromMemory(1, 12 bytes, mo3)",
                                                                "PlayMusic(1, 152, loop)", "SetSongVolume(1, 1)"}));
    EXPECT_EQ(host.player.mCurTune, MUSIC_TUNE_TITLE_AND_MENU);
    EXPECT_EQ(title->mTitleState, TITLESTATE_MAKER_LOGO);
}

// Without the partner logo the maker logo lasts 200 updates. With it, the maker logo is shortened
// to 150 and the partner's follows for 200.
TEST_F(TitleScreenTest, Update_ShowsEachLogoForItsLength)
{
    struct Case
    {
        bool partnerLogo;
        std::vector<std::pair<TitleState, int>> states;
    };
    const Case cases[] = {
        {false, {{TITLESTATE_MAKER_LOGO, 200}, {TITLESTATE_SCREEN, 100}}},
        {true, {{TITLESTATE_MAKER_LOGO, 150}, {TITLESTATE_PARTNER_LOGO, 200}, {TITLESTATE_SCREEN, 100}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.partnerLogo);
        auto title = MakeTitle(c.partnerLogo);
        Tavo::Graphics g;
        title->Draw(&g);
        title->Update();
        // The first update after the draw sets the first logo and already counts it down once.
        int counted = 1;
        for (const auto& [state, length] : c.states)
        {
            ASSERT_EQ(title->mTitleState, state);
            EXPECT_EQ(title->mTitleStateDuration, length);
            // The last state ends in the loading bar and not in another logo, so only its starting
            // length is checked.
            if (state == TITLESTATE_SCREEN)
                break;
            int updates = counted;
            // The limit keeps a state that does not end from hanging the test; the count below
            // then fails.
            while (title->mTitleState == state && updates < 1000)
            {
                title->Update();
                ++updates;
            }
            EXPECT_EQ(updates, length);
            // A later state is entered with its full length by the update that ends the one
            // before, so none of its updates has been counted yet.
            counted = 0;
        }
    }
}

// An empty song file turns the music off, but the loading thread must start all the same.
TEST_F(TitleScreenTest, Update_RunsSilentlyWhenTheSongCannotBeLoaded)
{
    folder.Write("sounds/mainmusic.mo3", "");
    TestSupport::LogCapture log;
    auto title = MakeTitle(false);
    Tavo::Graphics g;
    title->Draw(&g);
    title->Update();
    EXPECT_TRUE(host.player.mMusicDisabled);
    EXPECT_EQ(host.music.CountCalls("PlayMusic"), 0u);
    EXPECT_EQ(host.threadStarts, 1);
    bool logged = false;
    for (const auto& line : log.Lines())
        logged = logged || line.text == "music failed to load";
    EXPECT_TRUE(logged);
}

// Until loading has ended, keys and presses neither click nor hand over, and the link stays
// disabled. Afterwards a key, a press on the screen and the link all lead on.
TEST_F(TitleScreenTest, Input_HandsOverOnlyOnceLoadingIsDone)
{
    auto title = TitleAtLoadBar();
    host.progress = 0.5;
    Update(*title, 120);
    title->KeyDown(13);
    title->MouseDownDispatch(10, 10, 1);
    EXPECT_EQ(host.handOvers, 0);
    EXPECT_TRUE(Samples(kClick).empty());
    EXPECT_TRUE(title->mStartButton->disabled);

    host.progress = 1.0;
    host.finished = true;
    // One update is enough for the screen to notice the end of loading and open the link.
    title->Update();
    EXPECT_TRUE(title->mLoadingThreadComplete);
    EXPECT_FALSE(title->mStartButton->disabled);
    EXPECT_TRUE(title->mStartButton->visible);

    title->KeyDown(13);
    EXPECT_EQ(host.handOvers, 1);
    EXPECT_EQ(Samples(kClick).size(), 1u);
    title->MouseDownDispatch(10, 10, 1);
    EXPECT_EQ(host.handOvers, 2);
    // The link: its press clicks, its release hands over.
    title->ButtonPress(0);
    title->ButtonDepress(0);
    EXPECT_EQ(host.handOvers, 3);
    // Three clicks for three hand-overs: the key, the screen press and the link's press. The
    // link's release adds no sound.
    EXPECT_EQ(Samples(kClick).size(), 3u);
}

// The bar needs both full progress and the end of loading. Without the second it stops at 0.99 of
// 314, about 310.9, and the link keeps its loading text.
TEST_F(TitleScreenTest, LoadBar_HeldShortOfFullUntilLoadingIsDoneThenOffersToStart)
{
    auto title = TitleAtLoadBar();
    title->Update();
    EXPECT_EQ(title->mStartButton->label, LookupText("[LOADING]"));
    EXPECT_EQ(title->mStartButton->width, 314);
    EXPECT_TRUE(title->mStartButton->visible);

    // The loading reports everything but has not ended: the bar stops at 99 %.
    host.progress = 1.0;
    Update(*title, 3000);
    EXPECT_FLOAT_EQ(title->mCurBarWidth, 0.99f * 314.0f);
    EXPECT_EQ(title->mStartButton->label, LookupText("[LOADING]"));

    host.finished = true;
    title->Update();
    ASSERT_TRUE(title->mLoadingThreadComplete);
    // Loading is complete here but the bar still has to catch up, so the text may not change
    // before the bar is full.
    while (title->mCurBarWidth < title->mTotalBarWidth)
    {
        EXPECT_EQ(title->mStartButton->label, LookupText("[LOADING]"));
        title->Update();
    }
    EXPECT_EQ(title->mCurBarWidth, 314.0f);
    EXPECT_EQ(title->mStartButton->label, LookupText("[CLICK_TO_START]"));
}

// The lowest allowed speed falls as progress grows, from 0.2 down to 0.01, while the highest stays
// at 2. The bounds are checked after each correction and not between them.
TEST_F(TitleScreenTest, LoadBar_SpeedStaysWithinItsBoundsAfterEveryCorrection)
{
    auto title = TitleAtLoadBar();
    // Progress that stalls, jumps and runs to the end.
    const double steps[] = {0.0, 0.02, 0.02, 0.3, 0.31, 0.9, 0.9, 0.95, 1.0};
    for (double progress : steps)
    {
        host.progress = progress;
        for (int i = 0; i < 150; ++i)
        {
            const float before = title->mPrevLoadingPercent;
            title->Update();
            // The stored percentage did not change, so this update made no correction and there is
            // nothing to check.
            if (title->mPrevLoadingPercent == before && !title->mLoadingThreadComplete)
                continue;
            // How far progress has come between the bar's starting value and 1. With a start of 0
            // and progress 0.5, t is 0.5 and the speed must be at least 0.2 - 0.095 = 0.105.
            const float t = std::clamp(
                (static_cast<float>(progress) - title->mBarStartProgress) / (1.0f - title->mBarStartProgress), 0.0f,
                1.0f);
            SCOPED_TRACE(::testing::Message() << "progress " << progress << " update " << i);
            EXPECT_GE(title->mBarVel, 0.2f - 0.19f * t - 1e-6f);
            EXPECT_LE(title->mBarVel, 2.0f);
        }
    }
    // After all the stalls and jumps the bar must still end at its exact full width.
    host.finished = true;
    Update(*title, 600);
    EXPECT_EQ(title->mCurBarWidth, 314.0f);
}

// An animation appears as the bar passes each of five marks, given as parts of its width. The
// first mark is 0.11 of 314, or 34.54, so that animation is placed at x 259.54.
TEST_F(TitleScreenTest, LoadBar_PopsUpFiveAnimationsOnceEachInBarOrder)
{
    auto title = TitleAtLoadBar();
    host.progress = 1.0;
    host.finished = true;
    Update(*title, 2000);
    ASSERT_EQ(title->mCurBarWidth, 314.0f);
    // Keeps running with a full bar, to show that no mark sets off its animation a second time.
    Update(*title, 100);

    ASSERT_EQ(host.popUps.size(), 5u);
    const float marks[] = {0.11f, 0.32f, 0.54f, 0.72f, 0.91f};
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const PopUp& popUp = host.popUps[i];
        const float mark = 314.0f * marks[i];
        EXPECT_EQ(popUp.type, i == 4 ? 1 : 0);
        EXPECT_FLOAT_EQ(popUp.x, mark + 225.0f);
        EXPECT_FLOAT_EQ(popUp.y, 511.0f);
        EXPECT_EQ(popUp.reanim->mAnimRate, 18.0f);
        EXPECT_EQ(popUp.reanim->mLoopType, LOOP_ONCE_THEN_HOLD);
        const Tavo::Matrix3& overlay = popUp.reanim->mOverlayMatrix;
        // The second and fourth animations are mirrored, and the third is enlarged to 1.1 by 1.3.
        const float scaleX = i == 1 || i == 3 ? -1.0f : i == 2 ? 1.1f : 1.0f;
        EXPECT_FLOAT_EQ(overlay.m[0][0], scaleX);
        EXPECT_FLOAT_EQ(overlay.m[1][1], i == 2 ? 1.3f : 1.0f);
        // The last animation is moved 20 to the left after it was requested, so its matrix no
        // longer agrees with the position recorded in the pop-up.
        EXPECT_FLOAT_EQ(overlay.m[0][2], i == 4 ? mark + 205.0f : mark + 225.0f);
        EXPECT_FLOAT_EQ(overlay.m[1][2], i == 2 ? 506.0f : 511.0f);
    }
    // A flower sound for each, the zombie's own after the last.
    std::vector<int64_t> sounds;
    for (int64_t s : host.samples)
        if (s != kClick)
            sounds.push_back(s);
    EXPECT_EQ(sounds, (std::vector<int64_t>{kFlower, kFlower, kFlower, kFlower, kFlower, kZombie}));
}

// The screen has been drawn, so it is the shutdown alone that keeps it in its first state.
// updateCount still goes up.
TEST_F(TitleScreenTest, Update_DoesNothingWhileShuttingDown)
{
    auto title = MakeTitle(false);
    Tavo::Graphics g;
    title->Draw(&g);
    host.shuttingDown = true;
    Update(*title, 10);
    EXPECT_EQ(host.threadStarts, 0);
    EXPECT_EQ(title->mTitleState, TITLESTATE_START);
    EXPECT_EQ(title->updateCount, 10);
}

} // namespace

namespace
{

// One colour fills the whole picture, so a single pixel is enough to tell which picture was drawn
// there.
std::unique_ptr<Tavo::MemoryImage> SolidImage(int width, int height, uint32_t pixel)
{
    auto image = std::make_unique<Tavo::MemoryImage>();
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// Puts one image global back on destruction.
class ScopedImageGlobal
{
public:
    // Takes the pointer by reference so the global itself can be changed and restored. The old
    // value is read before the body replaces it.
    ScopedImageGlobal(Tavo::MemoryImage*& global, Tavo::MemoryImage* image) : mGlobal(global), mSaved(global)
    {
        global = image;
    }
    ~ScopedImageGlobal() { mGlobal = mSaved; }

private:
    Tavo::MemoryImage*& mGlobal;
    Tavo::MemoryImage* mSaved;
};

// The bar is set to 100 wide, so grass is expected 50 to the right of its left edge and bare dirt
// at 150.
TEST_F(TitleScreenTest, Draw_UnrollsTheGrassOverTheDirtFromTheBarsLeftEdge)
{
    // The colours as they look after the mask used below: full blue 0xFF0000FF becomes 0xFF000080.
    constexpr uint32_t kBlue = 0xFF000080;
    constexpr uint32_t kRed = 0xFF800000;
    constexpr uint32_t kGreen = 0xFF008000;
    auto picture = SolidImage(800, 600, 0xFF0000FF);
    auto dirt = SolidImage(320, 40, 0xFFFF0000);
    auto grass = SolidImage(320, 40, 0xFF00FF00);
    // The guards come after the pictures and are therefore destroyed first, so the globals let go
    // of the pictures before these are deleted.
    ScopedImageGlobal pictureGlobal(IMAGE_TITLESCREEN, picture.get());
    ScopedImageGlobal dirtGlobal(IMAGE_LOADBAR_DIRT, dirt.get());
    ScopedImageGlobal grassGlobal(IMAGE_LOADBAR_GRASS, grass.get());

    auto title = TitleAtLoadBar();
    title->Update();
    // Set after the update, so the drawing uses exactly this width and not one the update has
    // moved.
    title->mCurBarWidth = 100.0f;
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    title->Draw(&g);

    const int linkX = title->mStartButton->x;
    const int linkY = title->mStartButton->y;
    EXPECT_EQ(linkX, 240);
    const uint32_t* bits = screen.GetBits();
    // Filtered drawing may round a channel by one: the top bit of each channel tells the colours apart.
    auto at = [&](int x, int y) { return bits[size_t(y) * 800 + size_t(x)] & 0xFF808080u; };
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(linkX + 50, linkY - 12), kGreen);
    EXPECT_EQ(at(linkX + 50, linkY + 10), kGreen);
    // Above the link, grass was the only thing in front of the background, so past the bar's end
    // the background shows. Ten below the link's top edge the dirt shows instead.
    EXPECT_EQ(at(linkX + 150, linkY - 12), kBlue);
    EXPECT_EQ(at(linkX + 150, linkY + 10), kRed);
}

} // namespace

namespace
{

// The screen as the application shows it: in a widget manager, its link beside it.
TEST_F(TitleScreenTest, Manager_KeysAndClicksHandOverOnceLoadingIsDone)
{
    TestSupport::RecordingHost widgetHost;
    Tavo::WidgetManager manager(&widgetHost);
    manager.width = 800;
    manager.height = 600;
    auto title = TitleAtLoadBar();
    manager.AddWidget(title.get());
    // Keys go to the widget with the focus, so without this the key presses would not reach the
    // screen.
    manager.SetFocus(title.get());
    // Only the screen was added; it brings its link into the manager itself, and takes it out
    // again when removed.
    EXPECT_TRUE(manager.HasWidget(title->mStartButton.get()));

    host.progress = 0.6;
    title->Update();
    manager.KeyDown('A');
    manager.KeyUp('A');
    TestSupport::RunPointerScript(manager, {{'d', 100, 100, 1}, {'u', 100, 100, 1}});
    EXPECT_EQ(host.handOvers, 0);

    // Progress stays at 0.6, which shows that input is opened by the end of loading and not by the
    // reported progress.
    host.finished = true;
    title->Update();
    manager.KeyDown('A');
    EXPECT_EQ(host.handOvers, 1);
    EXPECT_EQ(Samples(kClick).size(), 1u);

    // The link hands over from its release, with one click sound from its press.
    const Tavo::HyperlinkWidget& link = *title->mStartButton;
    // The middle of the link, so the press lands on the link and not on the screen around it.
    const int linkX = link.x + link.width / 2;
    const int linkY = link.y + link.height / 2;
    TestSupport::RunPointerScript(manager, {{'m', linkX, linkY}, {'d', linkX, linkY, 1}, {'u', linkX, linkY, 1}});
    // Exactly one more: the press on the link does not also count as a press on the screen.
    EXPECT_EQ(host.handOvers, 2);
    EXPECT_EQ(Samples(kClick).size(), 2u);

    // The title is destroyed before the manager, so it has to be taken out while it still exists.
    manager.RemoveWidget(title.get());
    EXPECT_FALSE(manager.HasWidget(title->mStartButton.get()));
}

} // namespace
