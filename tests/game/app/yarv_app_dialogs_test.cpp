/*
 * Checks how the application opens, answers, replaces and closes dialogs, and how it hands web
 * addresses to the platform. DialogsApp stands in for the windowed application: it records
 * clipboard texts and launched addresses, and runs a test's step function whenever a modal dialog
 * waits. Tests drive it by calling the application directly, by sending keys and pointer events
 * through the widget manager, or by passing button codes to ButtonDepress. Closed dialogs remain
 * readable until ProcessSafeDeleteList runs, so tests inspect them first and call it last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "game/app/yarv_app.h"
#include "game/screens/challenge_screen.h"
#include "game/screens/game_selector.h"
#include "tests/game/screens/dialog_images.h"
#include "tests/support/log_capture.h"
#include "tests/support/pointer_script.h"

namespace
{

// In the modal tests below, Enter gives the yes answer and N the no answer.
constexpr int kKeyEnter = 13;
constexpr int kKeyN = 78;

// Notes each address it is given and returns the fixed answer chosen at construction, so a test
// can play both a working and a failing browser. It keeps only a reference to the log, so the
// vector must still exist whenever Launch is called.
class RecordingLauncher final : public UrlLauncher
{
public:
    RecordingLauncher(std::vector<std::string>& log, bool opens) : mLog(log), mOpens(opens) {}
    bool Launch(const std::string& url) override
    {
        mLog.push_back(url);
        return mOpens;
    }

private:
    std::vector<std::string>& mLog;
    bool mOpens;
};

// The application without a window: the clipboard is recorded, and each step of a nested main loop
// runs the test's script instead of the platform's.
class DialogsApp : public YarvApp
{
public:
    // No window sets the size here, so it is set by hand; the centring checks rely on 800 by 600.
    // Launching succeeds unless a test replaces the launcher.
    DialogsApp()
    {
        widgetManager->width = 800;
        widgetManager->height = 600;
        mUrlLauncher = std::make_unique<RecordingLauncher>(launched, true);
    }

    void SetClipboardText(std::string_view text) override { clipboard.emplace_back(text); }
    bool RunMainLoopStep() override
    {
        // The count is never reset, so the limit of 50 covers all waits of one application
        // together. The script runs before the limit is tested, so it still gets its turn in the
        // 50th step.
        ++steps;
        if (step)
            step();
        // A loop that never ends its wait fails the test instead of hanging it.
        return steps < 50;
    }

    std::vector<std::string> launched;
    std::vector<std::string> clipboard;
    std::function<void()> step;
    int steps = 0;
};

// The fixture's images exist before a test body creates its application and are released only
// after that application is gone.
class YarvAppDialogsTest : public testing::Test
{
protected:
    TestSupport::DialogImages pieces;
};

TEST_F(YarvAppDialogsTest, DoDialog_TranslatesCentresReplacesAndFocusesWhenNothingHasTheFocus)
{
    DialogsApp app;
    app.SetString("QUIT_HEADER", "Quit?");
    app.SetString("OK_KEY", "Right");
    // Header and button text in square brackets are looked up as string keys, while "Really?" has
    // none and is shown as given.
    YarvDialog* first = app.DoDialog(DIALOG_QUIT, true, "[QUIT_HEADER]", "Really?", "[OK_KEY]", Tavo::BUTTONS_FOOTER);
    ASSERT_EQ(app.GetDialog(DIALOG_QUIT), first);
    EXPECT_EQ(first->header, "Quit?");
    EXPECT_EQ(first->lines, "Really?");
    ASSERT_NE(first->mYesButton, nullptr);
    EXPECT_EQ(first->mYesButton->label, "Right");
    // Half of the space left over goes on each side: a dialog 300 wide would start at (800 - 300)
    // / 2 = 250.
    EXPECT_EQ(first->x, (800 - first->width) / 2);
    EXPECT_EQ(first->y, (600 - first->height) / 2);
    EXPECT_EQ(app.widgetManager->focusWidget, first);

    // A dialog that is not modal leaves the focus where it is.
    YarvDialog* message = app.DoDialog(DIALOG_MESSAGE, false, "A", "B", "", Tavo::BUTTONS_NONE);
    EXPECT_EQ(app.widgetManager->focusWidget, first);

    // The same id again replaces the open dialog, which gave up the focus as it left.
    YarvDialog* second = app.DoDialog(DIALOG_QUIT, true, "Again", "", "", Tavo::BUTTONS_YES_NO);
    EXPECT_EQ(app.GetDialog(DIALOG_QUIT), second);
    // The message and the new quit dialog count; the replaced one no longer does, although it has
    // not yet been deleted.
    EXPECT_EQ(app.GetDialogCount(), 2);
    EXPECT_EQ(app.widgetManager->focusWidget, second);
    EXPECT_EQ(app.GetDialog(DIALOG_MESSAGE), message);
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, DoDialogDelayed_ButtonsRefuseClicksFor30UpdatesButNotKeys)
{
    DialogsApp app;
    YarvDialog* dialog = app.DoDialogDelayed(DIALOG_MESSAGE, true, "Wait", "", "", Tavo::BUTTONS_YES_NO);
    ASSERT_NE(dialog->mNoButton, nullptr);
    // The click is aimed 5 pixels inside the No button in window coordinates, and consists of a
    // move, a press and a release.
    const Tavo::Point at = dialog->mNoButton->GetAbsPos();
    const std::vector<TestSupport::PointerEvent> click{
        {'m', at.x + 5, at.y + 5}, {'d', at.x + 5, at.y + 5, 1}, {'u', at.x + 5, at.y + 5, 1}};

    // This pins the exact limit: after 30 updates the click changes nothing, and after the 31st
    // the same click closes the dialog.
    for (int update = 0; update < 30; ++update)
        app.widgetManager->UpdateFrame();
    TestSupport::RunPointerScript(*app.widgetManager, click);
    EXPECT_EQ(app.GetDialog(DIALOG_MESSAGE), dialog);

    app.widgetManager->UpdateFrame();
    TestSupport::RunPointerScript(*app.widgetManager, click);
    EXPECT_EQ(app.GetDialog(DIALOG_MESSAGE), nullptr);
    // The dialog has left the application but is not yet deleted, so its result can still be read.
    // Processing the delete list first would leave this pointer dangling.
    EXPECT_EQ(dialog->result, Tavo::DIALOGBUTTON_NO);
    app.ProcessSafeDeleteList();

    YarvDialog* keyed = app.DoDialogDelayed(DIALOG_MESSAGE, true, "Wait", "", "", Tavo::BUTTONS_YES_NO);
    app.widgetManager->SetFocus(keyed);
    // A single update is well inside the delay, so the Enter key closing the dialog shows that
    // keys are not held back.
    app.widgetManager->UpdateFrame();
    app.widgetManager->KeyDown(kKeyEnter);
    EXPECT_EQ(app.GetDialog(DIALOG_MESSAGE), nullptr);
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, DoModalMessage_WaitsForTheAnswerAndGivesTheFocusBack)
{
    DialogsApp app;
    app.SetString("LEAVE", "Leave");
    Tavo::Widget menu;
    app.widgetManager->AddWidget(&menu);
    app.widgetManager->SetFocus(&menu);
    YarvDialog* shown = nullptr;
    // This runs inside DoModalMessage, once for each step of its wait. The N key answers the
    // dialog, which ends the wait.
    app.step = [&] {
        shown = static_cast<YarvDialog*>(app.GetDialog(DIALOG_MESSAGE));
        // A failed ASSERT here only leaves the lambda, not the test. The step limit then ends the
        // wait, and the check after the call stops the test before shown is used.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(app.widgetManager->focusWidget, shown);
        app.widgetManager->KeyDown(kKeyN);
    };
    const int answer = app.DoModalMessage(DIALOG_MESSAGE, "Header", "Body", "[LEAVE]", "Stay", Tavo::BUTTONS_YES_NO);
    EXPECT_EQ(answer, Tavo::DIALOGBUTTON_NO);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mYesButton->label, "Leave");
    EXPECT_EQ(shown->mNoButton->label, "Stay");
    // The answer's own handling closed the dialog.
    EXPECT_EQ(app.GetDialog(DIALOG_MESSAGE), nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, &menu);
    app.ProcessSafeDeleteList();
    // The menu lives on the stack, so it is taken out of the manager before it goes out of scope.
    app.widgetManager->RemoveWidget(&menu);
}

TEST_F(YarvAppDialogsTest, DoModalMessage_DoesNotFocusAWidgetThatLeftDuringTheWait)
{
    DialogsApp app;
    Tavo::Widget menu;
    app.widgetManager->AddWidget(&menu);
    app.widgetManager->SetFocus(&menu);
    app.step = [&] {
        // The widget that had the focus before the dialog leaves first and the answer comes
        // second, so by the time the wait ends there is nothing to give the focus back to.
        app.widgetManager->RemoveWidget(&menu);
        app.widgetManager->KeyDown(kKeyEnter);
    };
    EXPECT_EQ(app.DoModalMessage(DIALOG_MESSAGE, "H", "B", "OK", "", Tavo::BUTTONS_FOOTER), Tavo::DIALOGBUTTON_YES);
    EXPECT_NE(app.widgetManager->focusWidget, &menu);
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, KillDialogById_IsFalseWhenNothingIsOpen)
{
    DialogsApp app;
    EXPECT_FALSE(app.KillDialogById(DIALOG_MESSAGE));
    app.DoDialog(DIALOG_MESSAGE, true, "H", "", "", Tavo::BUTTONS_NONE);
    EXPECT_TRUE(app.KillDialogById(DIALOG_MESSAGE));
    EXPECT_EQ(app.GetDialogCount(), 0);
    EXPECT_FALSE(app.KillDialogById(DIALOG_MESSAGE));
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, KillDialogById_GivesTheMainMenuTheFocusWhenTheLastDialogLeavesIt)
{
    DialogsApp app;
    app.ShowGameSelector();
    YarvDialog* note = app.DoDialog(DIALOG_MESSAGE, false, "H", "", "", Tavo::BUTTONS_NONE);
    YarvDialog* other = app.DoDialog(DIALOG_OPTIONS_MESSAGE, false, "H", "", "", Tavo::BUTTONS_NONE);
    // These dialogs are not modal and do not take the focus themselves, so each is focused by hand
    // before it is closed. Otherwise closing it would not be what empties the focus.
    app.widgetManager->SetFocus(note);
    // Another dialog is still open: the focus stays empty.
    app.KillDialogById(DIALOG_MESSAGE);
    EXPECT_EQ(app.widgetManager->focusWidget, nullptr);
    app.widgetManager->SetFocus(other);
    app.KillDialogById(DIALOG_OPTIONS_MESSAGE);
    EXPECT_EQ(app.widgetManager->focusWidget, app.mGameSelector);
    app.KillGameSelector();
    app.ProcessSafeDeleteList();
}

// A code is 2000 plus the dialog id for yes and 3000 plus the id for no: 2013 is yes on 13, 3029
// is no on 29. For larger codes the remainder by 10000 picks the answer, but the id keeps its full
// value. So 22008 is yes on 20008, while 12048 is yes on 10048, which is not open, and closes
// nothing.
TEST_F(YarvAppDialogsTest, ButtonDepress_ClosesTheDialogsEachCodeNames)
{
    // Each case opens all of these, so a code that closes too much is caught as well as one that
    // closes too little.
    const std::set<int> opened{0, 5, 6, 8, 13, 20, 22, 29, 31, 33, 34, 35, 37, 39, 48, 20008};
    struct Case
    {
        const char* name;
        int code;
        std::set<int> closed;
        bool closeRequested;
        bool shutDown;
    };
    const std::vector<Case> cases = {
        {"below 2000", 1999, {}, false, false},
        {"negative", -2048, {}, false, false},
        // The main menu comes back, which ends the level's dialogs (22 of those open here).
        {"yes on 0", 2000, {0, 22}, false, false},
        {"yes on 5 does nothing", 2005, {}, false, false},
        {"yes on 6 does nothing", 2006, {}, false, false},
        {"quit", 2013, {13}, true, false},
        {"yes on 20", 2020, {20}, false, false},
        {"leave game", 2022, {22}, false, false},
        {"player list without a choice", 2029, {29}, false, false},
        {"delete confirmed", 2031, {31}, false, false},
        {"name error", 2033, {33}, false, false},
        {"rename error", 2034, {34}, false, false},
        // Dialog 35 here is no level jump: without a text to apply it stays open.
        {"level jump", 2035, {}, false, false},
        {"restart confirmed", 2039, {37, 39}, false, false},
        {"unknown yes", 2048, {48}, false, false},
        {"yes on 20008", 22008, {20008, 8}, false, false},
        {"the remainder chooses, the id names", 12048, {}, false, false},
        {"no on 5 quits", 3005, {5}, false, true},
        {"no on the player list", 3029, {29}, false, false},
        {"no on the delete question", 3031, {31}, false, false},
        {"no on the level jump", 3035, {35}, false, false},
        {"unknown no", 3048, {48}, false, false},
        {"no past 3999", 4048, {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogsApp app;
        for (int dialogId : opened)
            app.DoDialog(dialogId, true, "H", "", "", Tavo::BUTTONS_YES_NO);
        app.ButtonDepress(c.code);
        // Compares in both directions: a dialog must be gone if the case lists it and still open
        // if it does not.
        for (int dialogId : opened)
            EXPECT_EQ(app.GetDialog(dialogId) == nullptr, c.closed.count(dialogId) == 1) << "dialog " << dialogId;
        // The two ways to end are kept apart: yes on 13 only requests a close, while no on 5 sets
        // the shutdown flag.
        EXPECT_EQ(app.mCloseRequested.load(), c.closeRequested);
        EXPECT_EQ(app.shutdownFlag.load(), c.shutDown);
        // Only yes on 0 brings up the main menu. KillGameSelector is still called after each case,
        // so it has to cope with there being no menu.
        EXPECT_EQ(app.mGameSelector != nullptr, c.code == 2000);
        app.KillGameSelector();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(YarvAppDialogsTest, NoOnTheDeleteQuestionGivesTheListTheFocus)
{
    DialogsApp app;
    YarvDialog* list = app.DoDialog(DIALOG_USER, true, "WHO", "", "", Tavo::BUTTONS_OK_CANCEL);
    app.DoConfirmDeleteUserDialog("Bob");
    // The question holds the focus before it is answered, so the list can only have it afterwards
    // if the answer passed it on.
    app.widgetManager->SetFocus(app.GetDialog(DIALOG_CONFIRM_DELETE_USER));
    app.ButtonDepress(3000 + DIALOG_CONFIRM_DELETE_USER);
    EXPECT_EQ(app.GetDialog(DIALOG_CONFIRM_DELETE_USER), nullptr);
    EXPECT_EQ(app.widgetManager->focusWidget, list);
    app.ProcessSafeDeleteList();
}

// The inserted argument is neither searched for placeholders nor looked up as a key: "[%s]" with
// "%s%d [KEY]" gives "[%s%d [KEY]]".
TEST_F(YarvAppDialogsTest, FormatMessage_ReplacesOnePlaceholderAndNeverFormats)
{
    struct Case
    {
        const char* name;
        const char* property; // null: absent
        const char* defaultText;
        const char* argument;
        const char* expected;
    };
    const Case cases[] = {
        {"default", nullptr, "remove '%s' now", "Bob", "remove 'Bob' now"},
        {"property over default", "gone: %s", "remove '%s'", "Bob", "gone: Bob"},
        {"other conversions stay literal", "%n%s%x", "", "Bob", "%nBob%x"},
        {"the argument is taken as it is", "[%s]", "", "%s%d [KEY]", "[%s%d [KEY]]"},
        {"only the first placeholder", "%s and %s", "", "Bob", "Bob and %s"},
        {"no placeholder", "plain", "", "Bob", "plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogsApp app;
        // Without the property, FormatMessage falls back to the default text of the case.
        if (c.property)
            app.SetString("DELETE_USER_WARNING", c.property);
        EXPECT_EQ(app.FormatMessage("DELETE_USER_WARNING", c.defaultText, c.argument), c.expected);
    }
}

TEST_F(YarvAppDialogsTest, DoConfirmDeleteUserDialog_AsksAboutTheNamedPlayer)
{
    DialogsApp app;
    YarvDialog* question = nullptr;
    // No strings are set here, so the header and the warning are the built-in English texts with
    // the name put in.
    app.DoConfirmDeleteUserDialog("Bob");
    question = static_cast<YarvDialog*>(app.GetDialog(DIALOG_CONFIRM_DELETE_USER));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->header, "Are You Sure?");
    EXPECT_EQ(question->lines, "This will permanently remove 'Bob' from the player roster!");
    EXPECT_NE(question->mYesButton, nullptr);
    EXPECT_NE(question->mNoButton, nullptr);
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, OpenURL_PassesOnlyWebAddressesToThePlatform)
{
    struct Case
    {
        const char* url;
        bool passed;
    };
    const Case cases[] = {
        {"https://example.org/help", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
        {"", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        // Capturing anew for each case keeps a refusal logged earlier from satisfying the check
        // for this one.
        TestSupport::LogCapture log;
        DialogsApp app;
        EXPECT_EQ(app.OpenURL(c.url, false), c.passed);
        // An accepted address reaches the launcher unchanged, upper case included, and a refused
        // one never gets there.
        EXPECT_EQ(app.launched, c.passed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_FALSE(app.urlPending);
        // Opened: the "Opening Browser" dialog closed again. Refused: never shown, and logged.
        EXPECT_EQ(app.GetDialog(DIALOG_OPEN_URL), nullptr);
        EXPECT_EQ(log.Contains("only http and https"), !c.passed);
        app.ProcessSafeDeleteList();
    }
}

TEST_F(YarvAppDialogsTest, OpenURL_FailureCopiesTheAddressAndAsksThePlayerToOpenIt)
{
    DialogsApp app;
    std::vector<std::string> launched;
    app.mUrlLauncher = std::make_unique<RecordingLauncher>(launched, false);
    app.SetString("DIALOG_BUTTON_OK", "OK");
    // The result is true even though the launcher failed: it tells that the address was accepted,
    // not that a browser opened.
    EXPECT_TRUE(app.OpenURL("https://example.org/help", false));
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_FALSE(app.urlPending);
    EXPECT_EQ(app.clipboard, std::vector<std::string>{"https://example.org/help"});
    auto* message = static_cast<YarvDialog*>(app.GetDialog(DIALOG_OPEN_URL));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->header, "Open Browser");
    EXPECT_EQ(message->lines, "Please open the following URL in your browser\n\nhttps://example.org/help\n\nFor your "
                              "convenience, this URL has already been copied to your clipboard.");
    ASSERT_NE(message->mYesButton, nullptr);
    EXPECT_EQ(message->mYesButton->label, "OK");
    EXPECT_EQ(message->mNoButton, nullptr);
    EXPECT_FALSE(app.shutdownFlag.load());
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, OpenURL_SuccessShutsDownWhenAsked)
{
    DialogsApp app;
    // The second argument asks for a shutdown once the address has been opened.
    EXPECT_TRUE(app.OpenURL("https://example.org/buy", true));
    EXPECT_TRUE(app.shutdownFlag.load());
    EXPECT_EQ(app.GetDialog(DIALOG_OPEN_URL), nullptr);
    app.ProcessSafeDeleteList();
}

TEST_F(YarvAppDialogsTest, OpenURL_DuringPlaybackWaitsForTheRecordedAnswer)
{
    DialogsApp app;
    // During playback the launcher is not called; the request stays pending until URLOpenFailed or
    // URLOpenSucceeded is called, which the test does by hand below.
    app.demoPlaying = true;
    EXPECT_TRUE(app.OpenURL("https://example.org/help", false));
    EXPECT_TRUE(app.launched.empty());
    EXPECT_TRUE(app.urlPending);
    auto* opening = static_cast<YarvDialog*>(app.GetDialog(DIALOG_OPEN_URL));
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->header, "Opening Browser");
    EXPECT_EQ(opening->lines, "Opening Browser");

    // The same address again only shows the dialog anew; the request keeps its time.
    app.urlRequestTick = 77;
    EXPECT_TRUE(app.OpenURL("https://example.org/help", false));
    // The value 77 is only a mark: a repeated request that stamped a new time would overwrite it.
    EXPECT_EQ(app.urlRequestTick, 77u);

    app.URLOpenFailed("https://example.org/help");
    EXPECT_FALSE(app.urlPending);
    // Unlike a failure outside playback, this one leaves the clipboard alone. A dialog stays open
    // until success is reported.
    EXPECT_TRUE(app.clipboard.empty());
    EXPECT_NE(app.GetDialog(DIALOG_OPEN_URL), nullptr);

    app.URLOpenSucceeded("https://example.org/help");
    EXPECT_EQ(app.GetDialog(DIALOG_OPEN_URL), nullptr);
    app.ProcessSafeDeleteList();
}

// Two rules meet here: the three exempt dialogs stop being exempt as soon as another dialog is
// open beside them, and in the zen garden and the tree of wisdom even dialogs that pause elsewhere
// do not pause.
TEST_F(YarvAppDialogsTest, DialogsPauseTheBoardExceptTheChooserWarningImitaterAndGuideAlone)
{
    struct Case
    {
        const char* name;
        std::vector<int> open;
        GameMode mode;
        bool pauses;
    };
    const std::vector<Case> cases = {
        {"none open", {}, GAMEMODE_ADVENTURE, false},
        {"a message", {DIALOG_MESSAGE}, GAMEMODE_ADVENTURE, true},
        {"chooser warning alone", {DIALOG_CHOOSER_WARNING}, GAMEMODE_ADVENTURE, false},
        {"imitater alone", {DIALOG_IMITATER}, GAMEMODE_ADVENTURE, false},
        {"guide alone", {DIALOG_GUIDE_MESSAGE}, GAMEMODE_ADVENTURE, false},
        {"warning with another", {DIALOG_CHOOSER_WARNING, DIALOG_MESSAGE}, GAMEMODE_ADVENTURE, true},
        {"zen garden", {DIALOG_ALMANAC}, GAMEMODE_ZEN_GARDEN, false},
        {"tree of wisdom", {DIALOG_MESSAGE}, GAMEMODE_TREE_OF_WISDOM, false},
        {"a survival mode", {DIALOG_ALMANAC}, GameMode(1), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogsApp app;
        app.mGameMode = c.mode;
        for (int dialogId : c.open)
            app.DoDialog(dialogId, true, "H", "", "", Tavo::BUTTONS_NONE);
        EXPECT_EQ(app.DialogsPauseBoard(), c.pauses);
        app.ProcessSafeDeleteList();
    }
}

// A screen shown while a dialog is open goes behind it, as every full-screen widget does: the
// dialog stays in front and keeps answering.
TEST_F(YarvAppDialogsTest, TheChallengeScreenGoesBehindAnOpenDialog)
{
    DialogsApp app;
    YarvDialog* dialog = app.DoDialog(DIALOG_MESSAGE, true, "A", "B", "", Tavo::BUTTONS_NONE);
    ASSERT_NE(dialog, nullptr);
    app.ShowChallengeScreen(1);
    ASSERT_NE(app.mChallengeScreen, nullptr);
    const auto& children = app.widgetManager->children;
    // The casts give std::find the base pointer type to compare with the manager's children. The
    // list runs from back to front, so an earlier place means further behind.
    const auto screen = std::find(children.begin(), children.end(), static_cast<Tavo::Widget*>(app.mChallengeScreen));
    const auto shown = std::find(children.begin(), children.end(), static_cast<Tavo::Widget*>(dialog));
    // Both must be found before their distances mean anything, since a missing widget would give
    // the end of the list.
    ASSERT_NE(screen, children.end());
    ASSERT_NE(shown, children.end());
    EXPECT_EQ(screen, children.begin()) << "the screen is the hindmost child";
    EXPECT_LT(std::distance(children.begin(), screen), std::distance(children.begin(), shown));
    app.KillChallengeScreen();
    app.KillDialogById(DIALOG_MESSAGE);
    app.ProcessSafeDeleteList();
}

} // namespace
