/*
 * Checks how the application base opens, replaces, closes and deletes dialogs, and how clicks on a
 * dialog's buttons come back as application button ids. The fixture runs without a window: it sets
 * sizes and a fake clock by hand and drives the widget manager directly. Dialogs and application
 * hooks write to one shared log, so a test can compare the order of effects. Closing a dialog and
 * deleting it are separate steps: a killed dialog stays allocated until ProcessSafeDeleteList
 * runs, or until the application itself is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL3/SDL_init.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/tavo_app_base.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_button.h"
#include "tests/support/app_fakes.h"
#include "tests/support/recording_widget.h"
#include "tests/support/sdl_events.h"

using TestSupport::CallLog;

namespace
{

// A dialog that notes its deletion.
class LoggedDialog : public Tavo::Dialog
{
public:
    LoggedDialog(CallLog* callLog, int dialogId, bool isModal, int mode)
        : Dialog(dialogId, isModal, "Header", "Lines", "", mode), log(callLog)
    {
    }
    // The body runs before the base part is destroyed, so id can still be read here. Dialog 7
    // leaves the entry "dialog7.Deleted".
    ~LoggedDialog() override { log->Add("dialog" + std::to_string(id) + ".Deleted"); }
    CallLog* log;
};

// Notes its button and modal hooks; a held button 99 closes dialog 7, as a game's handler might.
class DialogApp : public Tavo::TavoAppBase
{
public:
    // DoDialog gets its dialogs from this factory, which is what makes their deletion visible in
    // the log. The log pointer is handed over at creation, so it must be set before the first
    // dialog is opened.
    Tavo::Dialog* NewDialog(int dialogId, bool isModal, const std::string&, const std::string&, const std::string&,
                            int buttonMode) override
    {
        return new LoggedDialog(log, dialogId, isModal, buttonMode);
    }
    void ButtonPress(int id) override { log->Add("app.ButtonPress(" + std::to_string(id) + ")"); }
    void ButtonDepress(int id) override { log->Add("app.ButtonDepress(" + std::to_string(id) + ")"); }
    void ButtonDownTick(int id) override
    {
        if (id == 99)
            KillDialogById(7);
    }
    void ModalOpen() override { log->Add("app.ModalOpen"); }
    void ModalClose() override { log->Add("app.ModalClose"); }
    // A wait that never ends would hang the test; unwind instead.
    void UpdateFrames() override
    {
        // The base update runs first, then the count goes up. The 51st update is therefore the
        // first to raise breakUpdateLoop.
        TavoAppBase::UpdateFrames();
        if (++updates > 50)
            breakUpdateLoop = true;
    }

    CallLog* log = nullptr;
    int updates = 0;
};

struct DialogFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS));
        // The range covers every event type, so nothing queued during start-up reaches a test.
        SDL_FlushEvents(0, 0xFFFFFFFF);
        app = std::make_unique<DialogApp>();
        app->log = &log;
        app->clock = std::make_unique<TestSupport::FakeClock>(1000);
        app->lastTick = 1000;
        app->width = 800;
        app->height = 600;
        Tavo::WidgetManager& widgets = *app->widgetManager;
        widgets.width = 800;
        widgets.height = 600;
        // Source and destination are the same rectangle, so window and logical coordinates are
        // equal and the tests can use widget positions directly.
        widgets.mouseDestRect = {0, 0, 800, 600};
        widgets.mouseSourceRect = {0, 0, 800, 600};
    }
    void TearDown() override
    {
        // The application goes first, while SDL is still running and the log still exists, because
        // dialogs left open are deleted here and write to that log.
        app.reset();
        SDL_Quit();
    }

    // Uses x and y as screen coordinates, which fits widgets placed directly in the manager, as a
    // dialog's buttons are. The point lies 5 pixels inside the corner, so the widget must be
    // larger than that.
    void Click(Tavo::Widget* widget)
    {
        const int atX = widget->x + 5;
        const int atY = widget->y + 5;
        app->widgetManager->MouseMove(atX, atY);
        app->widgetManager->MouseDown(atX, atY, 1);
        app->widgetManager->MouseUp(atX, atY, 1);
    }

    // Declared before the application, so it is destroyed after it and can take the entries of
    // dialogs deleted late.
    CallLog log;
    // Outlives the application, whose dialogs may hold it as a child.
    Tavo::ButtonWidget holdButton{99, nullptr};
    std::unique_ptr<DialogApp> app;
};

TEST_F(DialogFixture, TavoAppBase_PlacesAnUnsizedDialogAndKeepsASizedOne)
{
    // On the 800 wide screen the dialog is centred: 200 to its left, 400 wide, 200 to its right.
    // Its height comes to 48 + 24 + 8 = 80.
    Tavo::Dialog* placed = app->DoDialog(1, false, "Header", "Lines", "", 1);
    // No default font: the text takes no room, the button row does.
    EXPECT_EQ(placed->GetRect(), (Tavo::Rect{200, 120, 400, 48 + 24 + 8}));
    EXPECT_EQ(app->GetDialog(1), placed);
    EXPECT_TRUE(app->widgetManager->HasWidget(placed));
    EXPECT_TRUE(app->widgetManager->HasWidget(placed->yesButton.get()));

    // A rectangle set before AddDialog is kept as it is. From then on the application owns the
    // dialog, so the test doesn't delete it.
    auto* sized = new Tavo::Dialog(2, false, "", "", "", 0);
    sized->Resize(10, 20, 30, 40);
    app->AddDialog(sized);
    EXPECT_EQ(sized->GetRect(), (Tavo::Rect{10, 20, 30, 40}));
    EXPECT_EQ(app->GetDialogCount(), 2);
    EXPECT_EQ(app->dialogList, (std::list<Tavo::Dialog*>{placed, sized}));
}

TEST_F(DialogFixture, TavoAppBase_NestedModalDialogsUnwindInReverse)
{
    Tavo::Dialog* first = app->DoDialog(1, true, "", "", "", 0);
    Tavo::Dialog* second = app->DoDialog(2, true, "", "", "", 0);
    EXPECT_EQ(app->widgetManager->baseModalWidget, second);
    EXPECT_TRUE(app->KillDialogById(2));
    EXPECT_EQ(app->widgetManager->baseModalWidget, first);
    EXPECT_TRUE(app->KillDialogById(1));
    EXPECT_EQ(app->widgetManager->baseModalWidget, nullptr);
    EXPECT_FALSE(app->KillDialogById(1));
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"app.ModalOpen", "app.ModalOpen", "app.ModalClose", "app.ModalClose"}));
    // Killing took both dialogs off the application, but they are deleted here, in the order they
    // were killed: 2, then 1.
    app->ProcessSafeDeleteList();
    EXPECT_EQ(log.Filtered({"dialog"}), (std::vector<std::string>{"dialog2.Deleted", "dialog1.Deleted"}));
}

TEST_F(DialogFixture, TavoAppBase_DialogButtonsBecomeApplicationButtonIds)
{
    Tavo::Dialog* dialog = app->DoDialog(7, true, "", "", "", 1);
    // The application sees the dialog id plus an offset: 2000 + 7 for yes and 3000 + 7 for no. The
    // first click leaves the dialog open, so the second one arrives too and its result is the one
    // that remains.
    Click(dialog->yesButton.get());
    Click(dialog->noButton.get());
    EXPECT_EQ(log.Filtered({"app.Button"}),
              (std::vector<std::string>{"app.ButtonPress(2007)", "app.ButtonDepress(2007)", "app.ButtonPress(3007)",
                                        "app.ButtonDepress(3007)"}));
    EXPECT_EQ(dialog->result, Tavo::DIALOGBUTTON_NO);
}

TEST_F(DialogFixture, TavoAppBase_ReplacesADialogUnderTheSameId)
{
    Tavo::Dialog* old = app->DoDialog(7, true, "", "", "", 0);
    Tavo::Dialog* replacement = app->DoDialog(7, true, "", "", "", 0);
    EXPECT_EQ(app->GetDialog(7), replacement);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_EQ(app->widgetManager->baseModalWidget, replacement);
    // Closed without a result, the old dialog reports 0; it goes after the update.
    EXPECT_EQ(old->result, 0);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_TRUE(log.Filtered({"dialog"}).empty());
    app->ProcessSafeDeleteList();
    EXPECT_EQ(log.Filtered({"dialog"}), (std::vector<std::string>{"dialog7.Deleted"}));
}

TEST_F(DialogFixture, TavoAppBase_AddingTheOpenDialogAgainChangesNothing)
{
    Tavo::Dialog* dialog = app->DoDialog(7, true, "", "", "", 0);
    // Replacing by id must not treat the same pointer as an old dialog, or the open dialog would
    // be queued for deletion and deleted by the next call. A single ModalOpen shows that it wasn't
    // opened twice either.
    app->AddDialogById(7, dialog);
    app->ProcessSafeDeleteList();
    EXPECT_EQ(app->GetDialog(7), dialog);
    EXPECT_EQ(app->dialogList.size(), 1u);
    EXPECT_TRUE(app->widgetManager->HasWidget(dialog));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"app.ModalOpen"}));
}

TEST_F(DialogFixture, TavoAppBase_DeletesOpenDialogsWithItself)
{
    app->DoDialog(3, true, "", "", "", 1);
    app->DoDialog(4, false, "", "", "", 2);
    // No dialog was killed beforehand, so the destructor has to find the open ones itself. They go
    // in the order they were opened, modal or not.
    app.reset();
    EXPECT_EQ(log.Filtered({"dialog"}), (std::vector<std::string>{"dialog3.Deleted", "dialog4.Deleted"}));
}

// A held button's handler closes its dialog in the middle of a step of WaitForResult: the dialog is
// deleted only once the wait has returned.
TEST_F(DialogFixture, TavoAppBase_DialogKilledDuringItsWaitIsDeletedAfterTheWait)
{
    Tavo::Dialog* dialog = app->DoDialog(7, true, "", "", "", 0);
    // With the application as listener, holding the button reaches ButtonDownTick(99), which kills
    // dialog 7.
    holdButton.listener = app.get();
    holdButton.Resize(10, 10, 50, 20);
    dialog->AddWidget(&holdButton);
    // Read after AddWidget, because the button's own x and y are now relative to the dialog while
    // the event needs a window position.
    const Tavo::Point at = holdButton.GetAbsPos();
    SDL_Event press = TestSupport::MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, float(at.x + 5),
                                                    float(at.y + 5));
    // The press only waits in the queue here. It is handled inside WaitForResult, which is how the
    // kill comes to happen during the wait.
    ASSERT_TRUE(SDL_PushEvent(&press));

    const int result = dialog->WaitForResult(false);
    EXPECT_EQ(result, 0);
    // The count would be at least 51 if the guard in UpdateFrames had ended the wait, so this
    // shows that the kill ended it.
    EXPECT_LE(app->updates, 50);
    EXPECT_EQ(app->GetDialog(7), nullptr);
    EXPECT_TRUE(log.Filtered({"dialog"}).empty());
    // Still alive: reading it is safe until the update that waited is over.
    EXPECT_FALSE(dialog->IsWaitingForResult());
    app->ProcessSafeDeleteList();
    EXPECT_EQ(log.Filtered({"dialog"}), (std::vector<std::string>{"dialog7.Deleted"}));
}

} // namespace
