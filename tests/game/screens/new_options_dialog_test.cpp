/*
 * Checks the options dialog from two sides. One fixture builds the dialog over a recording host,
 * so its labels, positions, volumes, keys and requests can be read without real screens; the other
 * opens it through the application and follows what happens to the board, the menu and the other
 * dialogs. Host tests set the host's fields first, then make the dialog, then send it slider,
 * button or key events and compare the recorded calls. In the application tests a board has to
 * exist before the dialog is opened over a level, and BeginPlay decides whether that level counts
 * as running or still in its intro.
 */
#include "game/screens/new_options_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/checkbox.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/slider.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene.h"
#include "game/data/zombie_definitions.h"
#include "game/player/player_files.h"
#include "game/screens/new_yarv_button.h"
#include "game/screens/options_dialog_host.h"
#include "game/screens/yarv_stone_button.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/board_fixture.h"
#include "tests/support/fake_sound_instance.h"

namespace
{

using TestSupport::BoardFixture;

// The application's answers recorded: what the dialog shows and asks for, without the screens.
class FakeOptionsHost : public OptionsDialogHost
{
public:
    // The getters read the public fields below at the moment of the call. A test can therefore
    // change an answer while the dialog is open, which the restart tests use to imitate a level or
    // dialog that vanishes during the question.
    Board* GetBoard() const override { return board; }
    PlayerProfile* GetProfile() const override { return profile; }
    GameMode GetGameMode() const override { return mode; }
    GameScene GetGameScene() const override { return scene; }
    NewOptionsDialog* GetOptionsDialog() const override { return dialog; }
    bool IsShuttingDown() const override { return shuttingDown; }
    bool IsWindowed() const override { return windowed; }
    double GetMusicVolume() const override { return music; }
    void SetMusicVolume(double volume) override { music = volume; }
    double GetSfxVolume() const override { return sfx; }
    void SetSfxVolume(double volume) override { sfx = volume; }
    // Requests go into one list in the order they arrive, so a comparison with the whole list also
    // proves that nothing else was asked for. Samples have their own list and do not disturb that
    // order.
    void ApplyMusicVolumeToSoundEffects() override { calls.push_back("follow music"); }
    void PlaySample(int soundId) override { samples.push_back(soundId); }
    // These three lookups ignore the key and hand back the caller's default, so a text or number
    // the dialog reads through them is the one built into the dialog.
    int32_t GetInteger(const std::string&, int32_t defaultValue) const override { return defaultValue; }
    double GetDouble(const std::string&, double defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultText) const override { return defaultText; }
    void CheckTypedPhrases(int32_t key) override { calls.push_back("phrase " + std::to_string(key)); }
    void CloseOptionsDialog() override { calls.push_back("close"); }
    void DoAlmanacDialog() override { calls.push_back("almanac"); }
    void ShowCredits() override { calls.push_back("credits"); }
    void DoLeaveGameDialog() override { calls.push_back("leave dialog"); }
    void QuitToMainMenu() override { calls.push_back("main menu"); }
    int AskRestart(const std::string& header, const std::string& lines) override
    {
        // The question is recorded before the callback runs, so a refused restart leaves the
        // question as the last entry. The answer is read after the callback, which can still alter
        // the host as a real waiting question could.
        calls.push_back("ask " + header + " " + lines);
        if (duringAsk)
            duringAsk();
        return answer;
    }
    void RestartLevel() override { calls.push_back("restart"); }

    // Borrowed pointers: the host frees none of them, and null stands for no level, no player or
    // no open dialog.
    Board* board = nullptr;
    PlayerProfile* profile = nullptr;
    GameMode mode = GAMEMODE_ADVENTURE;
    GameScene scene = SCENE_PLAYING;
    NewOptionsDialog* dialog = nullptr;
    bool shuttingDown = false;
    bool windowed = true;
    double music = 0.5;
    double sfx = 0.5;
    // Restart questions are answered with yes unless a test says otherwise.
    int answer = Tavo::DIALOGBUTTON_YES;
    std::function<void()> duringAsk;
    std::vector<std::string> calls;
    std::vector<int> samples;
};

class OptionsDialogTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The first entry is written as a pair so that the element type of the list can be
        // deduced; the bare braces after it convert to that type. The texts go into the
        // application's table, not into the host, whose own lookup returns defaults.
        for (auto [key, text] : {std::pair{"VIEW_ALMANAC_BUTTON", "View Almanac"}, {"MAIN_MENU_BUTTON", "Main Menu"},
                                 {"RESTART_LEVEL", "Restart Level"}, {"BACK_TO_GAME", "Back To Game"},
                                 {"DIALOG_BUTTON_OK", "OK"}, {"CREDITS", "Credits"},
                                 {"DIALOG_BUTTON_CANCEL", "Cancel"}, {"RESTART_LEVEL_HEADER", "Restart Level?"}})
            app.SetString(key, text);
        // The background has the 420 by 500 size that Make gives the dialog, and the back button's
        // picture has the 360 by 90 size that the layout test expects of the button itself.
        MakeImage(IMAGE_OPTIONS_MENUBACK, 420, 500, 0xFF404060);
        MakeImage(IMAGE_OPTIONS_BACKTOGAMEBUTTON0, 360, 90, 0xFF206020);
        MakeImage(IMAGE_OPTIONS_SLIDERSLOT, 135, 10, 0xFF808080);
        MakeImage(IMAGE_OPTIONS_SLIDERKNOB2, 20, 30, 0xFFFFFFFF);
        host.profile = profile;
    }

    // Builds the dialog on the recording host, without adding it to the application. The caller
    // owns the result; the host keeps a bare pointer that is not cleared when the dialog is
    // destroyed, so each round of a loop has to make a new one before using the host's dialog
    // again.
    std::unique_ptr<NewOptionsDialog> Make(bool fromMenu)
    {
        auto dialog = std::make_unique<NewOptionsDialog>(host, fromMenu);
        // This is the centred place on an 800 by 600 screen: (800 - 420) / 2 = 190 and (600 - 500)
        // / 2 = 50.
        dialog->Resize(190, 50, 420, 500);
        // The restart path asks the host whether the dialog is still open after the question.
        // Without this assignment a yes would be dropped, as the "dialog gone" case shows.
        host.dialog = dialog.get();
        return dialog;
    }

    // The real application's dialog over a level of the mode in play.
    NewOptionsDialog& OverLevel(GameMode mode, bool inPlay = true)
    {
        // The board must be there before the dialog opens. With inPlay false the level stays at
        // the stage before play begins.
        NewBoard(mode);
        if (inPlay)
            BeginPlay();
        realApp().DoOptionsDialog(false);
        auto* dialog = dynamic_cast<NewOptionsDialog*>(app.GetDialog(DIALOG_OPTIONS));
        // The expectation does not stop the test, so the dereference below relies on the dialog
        // having been opened.
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    YarvApp& realApp() { return app; }

    TestSupport::DialogImages pieces;
    FakeOptionsHost host;
};

// What a stone button shows: its label, or "-" when hidden.
std::string Shown(const Tavo::ButtonWidget& button)
{
    return button.visible ? button.label : "-";
}

TEST_F(OptionsDialogTest, ButtonsAndLabelsFollowWhereItWasOpenedTheLevelAndThePlayer)
{
    // One row gives the situation first and then the expected text of the four buttons, with "-"
    // for a hidden one. The rows around a limit come in pairs: level 14 hides the almanac and
    // level 15 shows it, and survival stage 0 hides the restart button in the intro while stage 1
    // shows it.
    struct Case
    {
        const char* name;
        bool fromMenu;
        bool withProfile;
        int32_t level;
        int32_t finished;
        GameMode mode;
        GameScene scene;
        int32_t survivalStage;
        const char* almanac;
        const char* restart;
        const char* mainMenu;
        const char* back;
    };
    // From the menu one button changes its role: the main menu button reads "Credits" once the
    // adventure has been finished, and is hidden before that. A finished adventure also brings the
    // almanac back at level 1 in play.
    const Case cases[] = {
        {"menu, new player", true, true, 1, 0, GAMEMODE_ADVENTURE, SCENE_MENU, 0, "-", "-", "-", "OK"},
        {"menu, level 15", true, true, 15, 0, GAMEMODE_ADVENTURE, SCENE_MENU, 0, "-", "-", "-", "OK"},
        {"menu, finished", true, true, 1, 1, GAMEMODE_ADVENTURE, SCENE_MENU, 0, "-", "-", "Credits", "OK"},
        {"menu, no player", true, false, 1, 0, GAMEMODE_ADVENTURE, SCENE_MENU, 0, "-", "-", "-", "OK"},
        {"level 14 in play", false, true, 14, 0, GAMEMODE_ADVENTURE, SCENE_PLAYING, 0, "-", "Restart Level",
         "Main Menu", "Back To Game"},
        {"level 15 in play", false, true, 15, 0, GAMEMODE_ADVENTURE, SCENE_PLAYING, 0, "View Almanac",
         "Restart Level", "Main Menu", "Back To Game"},
        {"finished, in play", false, true, 1, 1, GAMEMODE_ADVENTURE, SCENE_PLAYING, 0, "View Almanac",
         "Restart Level", "Main Menu", "Back To Game"},
        {"no player, in play", false, false, 1, 0, GAMEMODE_ADVENTURE, SCENE_PLAYING, 0, "-", "Restart Level",
         "Main Menu", "Back To Game"},
        {"mode 42", false, true, 15, 1, GAMEMODE_ICE_LEVEL, SCENE_PLAYING, 0, "View Almanac", "-", "Main Menu",
         "Back To Game"},
        {"mode 43", false, true, 15, 1, GAMEMODE_ZEN_GARDEN, SCENE_PLAYING, 0, "-", "-", "Main Menu", "Back To Game"},
        {"mode 50", false, true, 15, 1, GAMEMODE_TREE_OF_WISDOM, SCENE_PLAYING, 0, "-", "-", "Main Menu",
         "Back To Game"},
        {"adventure intro", false, true, 15, 1, GAMEMODE_ADVENTURE, SCENE_LEVEL_INTRO, 0, "-", "-", "Main Menu",
         "Back To Game"},
        {"survival intro, stage 0", false, true, 15, 1, GAMEMODE_SURVIVAL_DAY_NORMAL, SCENE_LEVEL_INTRO, 0, "-", "-",
         "Main Menu", "Back To Game"},
        {"survival intro, stage 1", false, true, 15, 1, GAMEMODE_SURVIVAL_DAY_NORMAL, SCENE_LEVEL_INTRO, 1, "-",
         "Restart Level", "Main Menu", "Back To Game"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetProgress(c.level, c.finished);
        host.profile = c.withProfile ? profile : nullptr;
        host.mode = c.mode;
        host.scene = c.scene;
        // A board is supplied just for survival levels, where the stage is read from the
        // challenge. The other rows run with a null board, so the dialog has to be constructible
        // without one.
        host.board = nullptr;
        if (!c.fromMenu && IsSurvivalMode(c.mode))
        {
            host.board = &NewBoard(c.mode);
            host.board->mChallenge->mSurvivalStage = c.survivalStage;
        }
        auto dialog = Make(c.fromMenu);
        EXPECT_EQ(Shown(*dialog->mAlmanacButton), c.almanac);
        EXPECT_EQ(Shown(*dialog->mRestartButton), c.restart);
        EXPECT_EQ(Shown(*dialog->mMainMenuButton), c.mainMenu);
        EXPECT_EQ(Shown(*dialog->mBackToGameButton), c.back);
        EXPECT_EQ(dialog->header, "Options");
        // The dialog is made without the ordinary yes button of its base; the back button,
        // labelled "OK" from the menu, takes that place.
        EXPECT_EQ(dialog->yesButton, nullptr);
        EXPECT_TRUE(dialog->mHardwareAccelerationCheckbox->IsChecked());
    }
}

TEST_F(OptionsDialogTest, SlidersShowTheVolumesWithTheSoundSliderEndingAtItsMaximum)
{
    // The sound slider is scaled so that its right end means a volume of 0.65: 0.325 / 0.65 puts
    // the knob at 0.5. Volumes outside the range are clamped, so a sound volume of 0.9 shows as
    // 1.0 and a music volume of -0.5 as 0.0.
    struct Case
    {
        double music;
        double sfx;
        double musicValue;
        double soundValue;
    };
    for (const Case c : {Case{0.3, 0.325, 0.3, 0.5}, Case{1.4, 0.65, 1.0, 1.0}, Case{0.0, 0.9, 0.0, 1.0},
                         Case{-0.5, 0.0, 0.0, 0.0}})
    {
        SCOPED_TRACE(testing::Message() << c.music << " " << c.sfx);
        host.music = c.music;
        host.sfx = c.sfx;
        auto dialog = Make(false);
        EXPECT_DOUBLE_EQ(dialog->mMusicVolumeSlider->value, c.musicValue);
        EXPECT_DOUBLE_EQ(dialog->mSfxVolumeSlider->value, c.soundValue);
    }
}

TEST_F(OptionsDialogTest, FullScreenBoxShowsTheDisplayMode)
{
    for (bool windowed : {true, false})
    {
        host.windowed = windowed;
        // The box means full screen while the host reports windowed, hence the negation. The
        // dialog is a temporary that lives until the comparison has been made.
        EXPECT_EQ(Make(false)->mFullscreenCheckbox->IsChecked(), !windowed);
    }
}

TEST_F(OptionsDialogTest, ControlsSitLowerFromTheMenuAndTheAlmanacLowerInTheGarden)
{
    // From the menu the four upper controls are spread out by a step that grows by 5 each: 116 to
    // 121, 143 to 153, 175 to 190 and 206 to 226. In the garden and tree modes the almanac button
    // moves from 241 to 284, which is 43 above the main menu button at 327.
    struct Case
    {
        bool fromMenu;
        GameMode mode;
        int musicY;
        int soundY;
        int box3DY;
        int fullScreenY;
        int almanacY;
        int mainMenuY;
    };
    for (const Case c : {Case{false, GAMEMODE_ADVENTURE, 116, 143, 175, 206, 241, 327},
                         Case{true, GAMEMODE_ADVENTURE, 121, 153, 190, 226, 241, 327},
                         Case{false, GAMEMODE_ZEN_GARDEN, 116, 143, 175, 206, 284, 327},
                         Case{false, GAMEMODE_TREE_OF_WISDOM, 116, 143, 175, 206, 284, 327},
                         Case{true, GAMEMODE_ZEN_GARDEN, 121, 153, 190, 226, 284, 327}})
    {
        SCOPED_TRACE(testing::Message() << c.fromMenu << " " << c.mode);
        host.mode = c.mode;
        auto dialog = Make(c.fromMenu);
        EXPECT_EQ(dialog->mMusicVolumeSlider->y, c.musicY);
        EXPECT_EQ(dialog->mSfxVolumeSlider->y, c.soundY);
        EXPECT_EQ(dialog->mHardwareAccelerationCheckbox->y, c.box3DY);
        EXPECT_EQ(dialog->mFullscreenCheckbox->y, c.fullScreenY);
        EXPECT_EQ(dialog->mAlmanacButton->y, c.almanacY);
        EXPECT_EQ(dialog->mMainMenuButton->y, c.mainMenuY);
        // The extra parentheses keep the commas inside the braced rectangles from being taken as
        // separators between macro arguments. The button is centred in the dialog: (420 - 360) / 2
        // = 30.
        EXPECT_EQ((Tavo::Rect{dialog->mBackToGameButton->x, dialog->mBackToGameButton->y,
                              dialog->mBackToGameButton->width, dialog->mBackToGameButton->height}),
                  (Tavo::Rect{30, 381, 360, 90}));
        EXPECT_EQ(dialog->GetPreferredHeight(0), 500);
        // No button the player sees lies over another: the stone buttons stand a whole pitch apart
        // (their pictures' rims meet), and none reaches the back-to-game button.
        const Tavo::Widget* stones[] = {dialog->mAlmanacButton.get(), dialog->mRestartButton.get(),
                                        dialog->mMainMenuButton.get()};
        const Tavo::Widget& back = *dialog->mBackToGameButton;
        for (size_t i = 0; i < std::size(stones); ++i)
        {
            const Tavo::Widget& a = *stones[i];
            // Hidden buttons keep a position that may coincide with another one, so they are left
            // out of the overlap check.
            if (!a.visible)
                continue;
            EXPECT_LE(a.y + a.height, back.y) << "stone button " << i << " reaches the back button";
            for (size_t j = i + 1; j < std::size(stones); ++j)
            {
                if (stones[j]->visible)
                {
                    // The distance is compared with the 43 pixel pitch and not with the button
                    // heights, because the pictures are allowed to touch at their rims.
                    EXPECT_GE(std::abs(stones[j]->y - a.y), 43) << "stone buttons " << i << " and " << j;
                }
            }
        }
    }
}

// A slider value reaches the host during the SliderVal call, without waiting for OK. The click is
// tied to the slider not being dragged, since a drag sends many values and would otherwise repeat
// the sample for each of them.
TEST_F(OptionsDialogTest, SlidersSetTheVolumesAtOnceAndOnlyATrackClickOnTheSoundSliderClicks)
{
    auto dialog = Make(false);
    dialog->SliderVal(NewOptionsDialog::kMusicSlider, 0.4);
    EXPECT_DOUBLE_EQ(host.music, 0.4);
    EXPECT_TRUE(host.samples.empty());
    dialog->SliderVal(NewOptionsDialog::kSoundSlider, 0.5);
    // The value is scaled back by the same maximum used for showing it: 0.5 * 0.65 = 0.325.
    EXPECT_DOUBLE_EQ(host.sfx, 0.325);
    EXPECT_EQ(host.samples, std::vector<int>{int(SOUND_BUTTONCLICK)});
    // Setting the flag by hand imitates a drag in progress; the count of samples below must then
    // stay at one.
    dialog->mSfxVolumeSlider->dragging = true;
    dialog->SliderVal(NewOptionsDialog::kSoundSlider, 1.0);
    EXPECT_DOUBLE_EQ(host.sfx, 0.65);
    EXPECT_EQ(host.samples.size(), 1u);
    // The music slider also has to trigger the update, because the sounds that follow the music
    // depend on both volumes. Three slider values therefore give three entries.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"follow music", "follow music", "follow music"}));
}

// Runs the real application with two playing sounds, one that follows the music and one that does
// not. Only the first may write volume lines to the log, so an entry starting with "2:" would make
// the comparison fail.
TEST_F(OptionsDialogTest, SoundsThatFollowTheMusicTakeMusicOverSoundVolumeAsTheSlidersMove)
{
    InstallSoundEffectParams();
    app.mSoundEffects = std::make_unique<SoundEffectTable>();
    // Both instances write to this one log, so it is declared before them and outlives them.
    std::vector<std::string> log;
    TestSupport::FakeInstance winMusic(1, log);
    TestSupport::FakeInstance plain(2, log);
    winMusic.playing = true;
    plain.playing = true;
    app.mSoundEffects->mRows[SFX_WINMUSIC].mSlots[0] = SoundEffectSlot{&winMusic, 1, false, 0};
    app.mSoundEffects->mRows[SFX_BLEEP].mSlots[0] = SoundEffectSlot{&plain, 1, false, 0};
    NewOptionsDialog& dialog = OverLevel(GAMEMODE_ADVENTURE);
    // With music at 0.3 and the sound slider at its end, the sound volume is 0.65 and the
    // following sound gets 0.3 / 0.65, logged as 0.462.
    app.SetMusicVolume(0.3);
    dialog.SliderVal(NewOptionsDialog::kSoundSlider, 1.0);
    dialog.mSfxVolumeSlider->dragging = true;
    // This gives a sound volume of 0.0000005, close enough to zero that a plain division would
    // yield a huge number. The expected result is 0.000, and it stays so when the music changes
    // while the sound volume is still this small.
    dialog.SliderVal(NewOptionsDialog::kSoundSlider, 0.000001 / 0.65 / 2);
    dialog.SliderVal(NewOptionsDialog::kMusicSlider, 0.13);
    // The last step leaves the near-zero range again: 0.4 * 0.65 = 0.26, and 0.13 / 0.26 gives
    // 0.500.
    dialog.SliderVal(NewOptionsDialog::kSoundSlider, 0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"1:volume 0.462", "1:volume 0.000", "1:volume 0.000", "1:volume 0.500"}));
    // Freed by the test, not released into the fakes.
    app.mSoundEffects.reset();
    // The parameters are reached through a global pointer, which would otherwise stay set for
    // tests that run later in the same process.
    g_soundEffectParams.store(nullptr);
}

TEST_F(OptionsDialogTest, RestartAsksWithTheTextsOfTheModeAndRestartsOnYes)
{
    struct Case
    {
        GameMode mode;
        const char* question;
    };
    // Without a board the restart button does nothing, so one is needed to reach the question at
    // all. It stays an adventure board in all rounds: the wording follows the mode the host
    // reports.
    host.board = &NewBoard(GAMEMODE_ADVENTURE);
    // The dialog passes on the bracketed keys of the texts, not the texts themselves, which is why
    // the header set in SetUp does not appear here. Modes that are neither adventure, survival nor
    // puzzle fall back to the challenge wording, GAMEMODE_INTRO among them.
    for (const Case c : {Case{GAMEMODE_ADVENTURE, "ask [RESTART_LEVEL_HEADER] [RESTART_LEVEL_BODY]"},
                         Case{GAMEMODE_SURVIVAL_FOG_NORMAL, "ask [RESTART_SURVIVAL_HEADER] [RESTART_SURVIVAL_BODY]"},
                         Case{GAMEMODE_SPOOKY_POTS_5, "ask [RESTART_PUZZLE_HEADER] [RESTART_PUZZLE_BODY]"},
                         Case{GAMEMODE_I_ZOMBIE_ENDLESS, "ask [RESTART_PUZZLE_HEADER] [RESTART_PUZZLE_BODY]"},
                         Case{GAMEMODE_SEEING_STARS, "ask [RESTART_CHALLENGE_HEADER] [RESTART_CHALLENGE_BODY]"},
                         Case{GAMEMODE_INTRO, "ask [RESTART_CHALLENGE_HEADER] [RESTART_CHALLENGE_BODY]"}})
    {
        SCOPED_TRACE(c.mode);
        host.mode = c.mode;
        host.calls.clear();
        auto dialog = Make(false);
        dialog->ButtonDepress(NewOptionsDialog::kRestartButton);
        EXPECT_EQ(host.calls, (std::vector<std::string>{c.question, "restart"}));
        // Releasing the button makes no sound by itself.
        EXPECT_EQ(host.samples, std::vector<int>{});
    }
}

// The question is waited for inside ButtonDepress, and the world can change meanwhile. A restart
// needs a yes, an application that is not shutting down, a dialog that is still the open one and a
// board that still exists; each row after the first breaks one of these.
TEST_F(OptionsDialogTest, AfterTheRestartQuestionNothingIsDoneWhenTheAnswerOrTheDialogOrTheLevelIsGone)
{
    struct Case
    {
        const char* name;
        int answer;
        bool shutDown;
        bool dialogGone;
        bool boardGone;
        bool restarts;
    };
    Board& board = NewBoard(GAMEMODE_ADVENTURE);
    for (const Case c : {Case{"yes", Tavo::DIALOGBUTTON_YES, false, false, false, true},
                         Case{"no", Tavo::DIALOGBUTTON_NO, false, false, false, false},
                         Case{"closed", 0, false, false, false, false},
                         Case{"shut down", Tavo::DIALOGBUTTON_YES, true, false, false, false},
                         Case{"dialog gone", Tavo::DIALOGBUTTON_YES, false, true, false, false},
                         Case{"board gone", Tavo::DIALOGBUTTON_YES, false, false, true, false}})
    {
        SCOPED_TRACE(c.name);
        // The previous round may have cleared these, so they are set back before the dialog is
        // made.
        host.board = &board;
        host.shuttingDown = false;
        host.answer = c.answer;
        host.calls.clear();
        auto dialog = Make(false);
        // The changes happen after the question was recorded and before its answer is returned, so
        // a check made just before asking would not notice them. The callback refers to this
        // round's case and is replaced in the next round.
        host.duringAsk = [&] {
            host.shuttingDown = c.shutDown;
            if (c.dialogGone)
                host.dialog = nullptr;
            if (c.boardGone)
                host.board = nullptr;
        };
        dialog->ButtonDepress(NewOptionsDialog::kRestartButton);
        EXPECT_EQ(host.calls.back() == "restart", c.restarts);
    }
}

// Not even the question is asked when there is no level to restart.
TEST_F(OptionsDialogTest, RestartNeedsABoard)
{
    auto dialog = Make(false);
    dialog->ButtonDepress(NewOptionsDialog::kRestartButton);
    EXPECT_TRUE(host.calls.empty());
}

// The host's mode and scene stay the same in all rounds, so the choice between asking to leave and
// going straight to the menu has to come from the board. A level in play or a survival repick asks
// first; an intro or a missing board leaves at once.
TEST_F(OptionsDialogTest, TheStoneButtonsLeadWhereTheirLabelsSay)
{
    struct Case
    {
        const char* name;
        bool fromMenu;
        GameMode mode;
        bool inPlay;
        bool repick;
        int button;
        const char* call;
    };
    for (const Case c : {Case{"almanac", false, GAMEMODE_ADVENTURE, true, false, 0, "almanac"},
                         Case{"credits", true, GAMEMODE_ADVENTURE, false, false, 1, "credits"},
                         Case{"main menu in play", false, GAMEMODE_ADVENTURE, true, false, 1, "leave dialog"},
                         Case{"main menu in the intro", false, GAMEMODE_ADVENTURE, false, false, 1, "main menu"},
                         Case{"main menu at a survival repick", false, GAMEMODE_SURVIVAL_POOL_NORMAL, false, true, 1,
                              "leave dialog"},
                         Case{"main menu without a board", false, GAMEMODE_ADVENTURE, false, false, 1, "main menu"}})
    {
        SCOPED_TRACE(c.name);
        host.board = nullptr;
        if (!c.fromMenu && std::string(c.name) != "main menu without a board")
        {
            Board& board = NewBoard(c.mode);
            if (c.inPlay)
                BeginPlay();
            if (c.repick)
                board.mChallenge->mSurvivalStage = 1;
            host.board = &board;
            // Guards the setup itself: a stage above zero before play begins has to count as a
            // repick, and the other boards must not, or the row would test something else.
            ASSERT_EQ(board.mCutScene->IsSurvivalRepick(), c.repick);
        }
        host.calls.clear();
        host.samples.clear();
        auto dialog = Make(c.fromMenu);
        // Press and release together give exactly one sample and one request, as a full click
        // would.
        dialog->ButtonPress(c.button);
        dialog->ButtonDepress(c.button);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(host.samples, std::vector<int>{int(SOUND_GRAVEBUTTON)});
    }
}

// The typed phrases see the key even when it also answers the dialog, so Space, Enter and Escape
// each appear in the calls. KeyDown itself only sets the result here and does not ask the host to
// close the dialog.
TEST_F(OptionsDialogTest, KeysGoToTheTypedPhrasesThenSpaceAndEnterAnswerOkAndEscapeCancel)
{
    struct Case
    {
        int key;
        int result;
    };
    for (const Case c : {Case{Tavo::kKeySpace, Tavo::DIALOGBUTTON_YES}, Case{Tavo::kKeyEnter, Tavo::DIALOGBUTTON_YES},
                         Case{Tavo::kKeyEscape, Tavo::DIALOGBUTTON_NO}, Case{'a', Tavo::Dialog::kNoResult}})
    {
        SCOPED_TRACE(c.key);
        host.calls.clear();
        host.board = &NewBoard(GAMEMODE_ADVENTURE);
        auto dialog = Make(false);
        dialog->KeyDown(c.key);
        EXPECT_EQ(dialog->result, c.result);
        EXPECT_EQ(host.calls, std::vector<std::string>{"phrase " + std::to_string(c.key)});
        // Phrases need a level to act on, so the same key leaves no call once the board is gone.
        host.board = nullptr;
        host.calls.clear();
        dialog->KeyDown(c.key);
        EXPECT_TRUE(host.calls.empty());
    }
}

// The application's side.

class OptionsAppTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        MakeImage(IMAGE_OPTIONS_MENUBACK, 420, 500, 0xFF404060);
    }
    // Gives null when no options dialog is open, which the tests below use to check that it has
    // closed.
    NewOptionsDialog* Options() { return dynamic_cast<NewOptionsDialog*>(app.GetDialog(DIALOG_OPTIONS)); }

    TestSupport::DialogImages pieces;
};

TEST_F(OptionsAppTest, OpensCentredAtTheSizeOfItsBackgroundFocusedAndPausesThePlayedLevel)
{
    NewBoard(GAMEMODE_ADVENTURE);
    BeginPlay();
    app.DoOptionsDialog(false);
    NewOptionsDialog* dialog = Options();
    ASSERT_NE(dialog, nullptr);
    // The size comes from the background picture made in SetUp, and the position centres it on the
    // screen.
    EXPECT_EQ((Tavo::Rect{dialog->x, dialog->y, dialog->width, dialog->height}), (Tavo::Rect{190, 50, 420, 500}));
    EXPECT_EQ(app.widgetManager->focusWidget, dialog);
    EXPECT_TRUE(app.mBoard->mPaused);
    EXPECT_FALSE(dialog->mFromMenu);
}

// The display is switched only on OK. Escape closes the dialog with the box still changed and must
// leave the list of switches empty, while Enter adds a single switch that carries both boxes.
TEST_F(OptionsAppTest, OkAppliesTheBoxesAndEscapeLeavesAChangedFullScreenBoxUnapplied)
{
    struct Case
    {
        int key;
        std::vector<std::string> switches;
    };
    for (const Case& c : {Case{Tavo::kKeyEscape, {}}, Case{Tavo::kKeyEnter, {"windowed false 3d true"}}})
    {
        SCOPED_TRACE(c.key);
        app.screenModeSwitches.clear();
        // Starting windowed each round makes the ticked box a real change, since the Enter round
        // asks for full screen.
        app.windowed = true;
        app.DoOptionsDialog(true);
        NewOptionsDialog* dialog = Options();
        ASSERT_NE(dialog, nullptr);
        dialog->mFullscreenCheckbox->SetChecked(true);
        // The key goes through the widget manager and not straight to the dialog, so this also
        // depends on the dialog having the focus.
        app.widgetManager->KeyDown(c.key);
        EXPECT_EQ(Options(), nullptr);
        EXPECT_EQ(app.screenModeSwitches, c.switches);
    }
}

// Back on the menu from the garden or the tree, no visit's mode is left: the menu's options show
// their Credits apart from OK, where the garden's layout would have put it behind.
TEST_F(OptionsAppTest, TheMenuForgetsTheModeOfAGardenOrTreeVisit)
{
    MakeImage(IMAGE_OPTIONS_BACKTOGAMEBUTTON0, 360, 90, 0xFF206020);
    // Credits is shown only to a player who has finished the adventure; without this the overlap
    // check would have no visible button to look at.
    profile->FinishedAdventure() = 1;
    for (const GameMode mode : {GAMEMODE_ZEN_GARDEN, GAMEMODE_TREE_OF_WISDOM})
    {
        SCOPED_TRACE(mode);
        NewBoard(mode);
        BeginPlay();
        app.ReturnToMainMenu();
        ASSERT_NE(app.mGameSelector, nullptr);
        EXPECT_EQ(app.mGameMode, GAMEMODE_ADVENTURE);
        app.DoOptionsDialog(true);
        NewOptionsDialog* dialog = Options();
        ASSERT_NE(dialog, nullptr);
        const Tavo::Widget& credits = *dialog->mMainMenuButton;
        const Tavo::Widget& ok = *dialog->mBackToGameButton;
        ASSERT_TRUE(credits.visible);
        EXPECT_LE(credits.y + credits.height, ok.y);
        // The dialog and the menu are taken down and the postponed deletions carried out, so the
        // second mode starts without leftovers from the first.
        app.KillDialogById(DIALOG_OPTIONS);
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

// BeginPlay is left out on purpose: the level is still in its intro, so the button must leave
// without opening the question about leaving.
TEST_F(OptionsAppTest, MainMenuFromTheIntroLeavesAtOnceKeepingTheSavedGame)
{
    NewBoard(GAMEMODE_ADVENTURE);
    const std::string saved = GetSaveGameFileName(GAMEMODE_ADVENTURE, profile->mId);
    std::filesystem::create_directories(std::filesystem::path(saved).parent_path());
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    // Its content does not matter, as only its existence is checked afterwards.
    std::ofstream(saved) << "the level left";
    app.DoOptionsDialog(false);
    Options()->ButtonDepress(NewOptionsDialog::kMainMenuButton);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_NE(app.mGameSelector, nullptr);
    EXPECT_EQ(app.mBoardResult, BOARDRESULT_QUIT);
    EXPECT_EQ(Options(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST_F(OptionsAppTest, MainMenuInPlayAsksToLeaveAndItsYesReturnsToTheMenu)
{
    NewBoard(GAMEMODE_ADVENTURE);
    BeginPlay();
    app.DoOptionsDialog(false);
    Options()->ButtonDepress(NewOptionsDialog::kMainMenuButton);
    ASSERT_NE(app.GetDialog(DIALOG_LEAVE_GAME), nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, app.GetDialog(DIALOG_LEAVE_GAME));
    // The yes button of a dialog reaches the application as 2000 plus the dialog's id, so this
    // call answers the question without a mouse click.
    app.ButtonDepress(2000 + DIALOG_LEAVE_GAME);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_NE(app.mGameSelector, nullptr);
    EXPECT_EQ(Options(), nullptr);
}

TEST_F(OptionsAppTest, RestartingFromTheOptionsKeepsTheYetiFlagOfTheAbandonedBoard)
{
    // Adventure level 40 after two play-throughs brings in the yeti in the middle wave, unless the
    // yeti was killed on the board the player abandons.
    auto middleWaveYetis = [this](bool yetiKilled) {
        // The reference is to the board that will be abandoned. After the restart only its address
        // is compared.
        Board& board = NewAdventureBoard(40, 2);
        BeginPlay();
        board.mYetiKilled = yetiKilled;
        app.DoOptionsDialog(false);
        int steps = 0;
        // The restart question waits in a nested loop inside ButtonDepress, and this step is the
        // chance to answer it from within. One step has to be enough, which the count below
        // verifies.
        app.loopStep = [&] {
            ++steps;
            if (Tavo::Dialog* question = app.GetDialog(DIALOG_RESTART_CONFIRM))
                question->ButtonDepress(Tavo::DIALOGBUTTON_YES);
            return true;
        };
        // The same seed right before both restarts makes the new waves draw the same random
        // numbers, so a difference in the count comes from the flag alone.
        SeedRandom(kSeed);
        Options()->ButtonDepress(NewOptionsDialog::kRestartButton);
        // The step refers to a local counter and must not stay installed after the lambda returns.
        app.loopStep = nullptr;
        EXPECT_EQ(steps, 1);
        EXPECT_NE(app.mBoard, &board);
        EXPECT_EQ(app.mBoardResult, BOARDRESULT_NONE);
        EXPECT_EQ(Options(), nullptr);
        EXPECT_EQ(app.GetDialog(DIALOG_RESTART_CONFIRM), nullptr);
        return CountInMiddleWave(ZOMBIE_YETI);
    };
    // A flag lost with the old board would make both counts equal, so the strict comparison is
    // what proves that it is carried over.
    EXPECT_GT(middleWaveYetis(false), middleWaveYetis(true));
}

TEST_F(OptionsAppTest, TheRestartQuestionReadsRestartAndCancelAndItsNoKeepsTheLevel)
{
    Board& board = NewBoard(GAMEMODE_ADVENTURE);
    BeginPlay();
    app.SetString("DIALOG_BUTTON_CANCEL", "Cancel");
    app.DoOptionsDialog(false);
    std::string yes;
    std::string no;
    // The labels can be read only while the question is open, so they are copied out here and
    // compared after it has closed.
    app.loopStep = [&] {
        auto* question = dynamic_cast<YarvDialog*>(app.GetDialog(DIALOG_RESTART_CONFIRM));
        yes = question->mYesButton->label;
        no = question->mNoButton->label;
        question->ButtonDepress(Tavo::DIALOGBUTTON_NO);
        return true;
    };
    Options()->ButtonDepress(NewOptionsDialog::kRestartButton);
    app.loopStep = nullptr;
    EXPECT_EQ(yes, "RESTART");
    EXPECT_EQ(no, "Cancel");
    // The same address shows that the level was kept and not rebuilt, and the options dialog stays
    // open over it.
    EXPECT_EQ(app.mBoard, &board);
    EXPECT_NE(Options(), nullptr);
}

} // namespace
