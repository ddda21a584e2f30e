// The menu's avatar button: the terms dialog the first time, then the editor sliding in with the
// menu; the dialog's slider, wheel, tick box and hint arrow.
#include <gtest/gtest.h>

#include <string>

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/checkbox.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/slider.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/screens/morbex_tos.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/new_yarv_button.h"
#include "tests/game/screens/game_selector_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_font.h"

namespace
{

// Tests open the menu with OpenMenu, press its avatar button and fetch the dialog with Terms.
// Buttons, keys and the wheel are delivered by calling the handlers directly, so a press arrives
// even where a disabled button would not have sent it.
class MorbexMenuTest : public SelectorTest::GameSelectorFixture
{
protected:
    // A menu past its opening, for a player who has not seen the terms.
    PlayerProfile* OpenMenu(bool withTerms = true)
    {
        // The text has to be in the table before the dialog opens; without it the accept button is
        // disabled.
        if (withTerms)
        {
            EXPECT_TRUE(ParseStringFile("[MORBEX_TOS]\nThe sample terms.\n"));
        }
        PlayerProfile* profile = AddPlayer("Tess", 4);
        ShowMenu();
        UpdateUntilOpen();
        return profile;
    }

    // Looks the dialog up afresh on each call and gives null once it is closed, so it also serves
    // to check that it has gone.
    MorbexTOS* Terms() { return dynamic_cast<MorbexTOS*>(app.GetDialog(DIALOG_AVATAR_TERMS)); }

    // A terms dialog on its own, its text measured at the height given.
    MorbexTOS* MeasuredTerms(int textHeight)
    {
        // The dialog must already be open. Setting the text and its height by hand replaces the
        // measuring done in Draw, so scrolling can be tested without a font.
        MorbexTOS* terms = Terms();
        EXPECT_NE(terms, nullptr);
        if (terms != nullptr)
        {
            terms->mText = "measured";
            terms->mTextHeight = textHeight;
        }
        return terms;
    }
};

TEST_F(MorbexMenuTest, TickedAcceptStoresTheTermsAndTheEditorSlidesIn)
{
    PlayerProfile* profile = OpenMenu();
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    MorbexTOS* terms = Terms();
    ASSERT_NE(terms, nullptr);
    // The 600 by 450 dialog is centred on the 800 by 600 screen: (800 - 600) / 2 = 100 and (600 -
    // 450) / 2 = 75.
    EXPECT_EQ(terms->x, 100);
    EXPECT_EQ(terms->y, 75);
    EXPECT_EQ(terms->width, 600);
    EXPECT_EQ(terms->height, 450);
    EXPECT_EQ(app.widgetManager->focusWidget, terms);
    // The editor waits just past the right edge until the slide starts.
    EXPECT_EQ(menu->mMorbexWidget->x, 800);

    // No click is simulated, so the box's state and the notice to the dialog are set one after the
    // other by hand.
    terms->mAcceptCheckbox->checked = true;
    terms->CheckboxChecked(MORBEX_TOS_CHECKBOX, true);
    terms->ButtonDepress(MORBEX_TOS_ACCEPT);
    EXPECT_TRUE(profile->mMorbexTermsAccepted);
    EXPECT_EQ(app.GetDialog(DIALOG_AVATAR_TERMS), nullptr);
    // The slide lasts 75 updates, and the counter holds how many are left.
    EXPECT_EQ(menu->mSlideCounter, 75);
    EXPECT_EQ(menu->mMorbexWidget->mPage, MORBEX_PAGE_EDITOR);
    EXPECT_EQ(app.widgetManager->focusWidget, menu->mMorbexWidget.get());

    // The acceptance is in the player's file.
    PlayerProfile reread;
    // A second profile with the same id has to load its values, so the flag cannot come from the
    // object in memory.
    reread.mId = profile->mId;
    reread.LoadDetails();
    EXPECT_TRUE(reread.mMorbexTermsAccepted);

    // Part of the way through, the editor stays exactly one screen width to the right of the menu,
    // so the two move as one. The other 38 updates complete the 75.
    Update(37);
    EXPECT_GT(menu->mMorbexWidget->x, 0);
    EXPECT_LT(menu->mMorbexWidget->x, 800);
    EXPECT_EQ(menu->mMorbexWidget->x, menu->x + 800);
    Update(38);
    EXPECT_EQ(menu->x, -800);
    EXPECT_EQ(menu->mMorbexWidget->x, 0);
    // The menu's own buttons wait while it slides.
    menu->mMorbexWidget->ButtonDepress(MORBEX_BUTTON_MAIN_MENU);
    // The slide back has just begun, so this press must be ignored and open no quit dialog.
    menu->ButtonDepress(SELECTOR_BUTTON_QUIT);
    EXPECT_EQ(app.GetDialog(DIALOG_QUIT), nullptr);
    Update(75);
    EXPECT_EQ(menu->x, 0);
    EXPECT_EQ(menu->mMorbexWidget->x, 800);
    // Sliding back also hands the keyboard focus back to the menu.
    EXPECT_EQ(app.widgetManager->focusWidget, menu);

    // From now on the button opens the editor directly.
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    // The stored acceptance skips the dialog, and the slide starts at the press itself.
    EXPECT_EQ(Terms(), nullptr);
    EXPECT_EQ(menu->mSlideCounter, 75);
}

TEST_F(MorbexMenuTest, UntickedAcceptPulsesTheArrowAndStoresNothing)
{
    PlayerProfile* profile = OpenMenu();
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    MorbexTOS* terms = Terms();
    ASSERT_NE(terms, nullptr);
    terms->ButtonDepress(MORBEX_TOS_ACCEPT);
    EXPECT_FALSE(profile->mMorbexTermsAccepted);
    // The same dialog must still be open: a refused accept neither closes nor replaces it.
    ASSERT_EQ(Terms(), terms);
    EXPECT_TRUE(terms->mArrowVisible);
    EXPECT_EQ(terms->mArrowAlpha, 0);
    // The arrow's alpha rises by 3 an update, so 84 updates give 252. The next one reaches 255 and
    // turns the step to -3.
    for (int i = 0; i < 84; ++i)
        terms->Update();
    EXPECT_EQ(terms->mArrowAlpha, 252);
    terms->Update();
    EXPECT_EQ(terms->mArrowAlpha, 255);
    EXPECT_EQ(terms->mArrowStep, -3);
    // Going down takes 255 / 3 = 85 updates, after which the step turns positive again and the
    // pulse repeats.
    for (int i = 0; i < 85; ++i)
        terms->Update();
    EXPECT_EQ(terms->mArrowAlpha, 0);
    EXPECT_EQ(terms->mArrowStep, 3);

    // Ticking hides it at once; unticking clicks but brings none back.
    app.sounds.clear();
    terms->CheckboxChecked(MORBEX_TOS_CHECKBOX, true);
    EXPECT_FALSE(terms->mArrowVisible);
    EXPECT_EQ(terms->mArrowAlpha, 0);
    terms->CheckboxChecked(MORBEX_TOS_CHECKBOX, false);
    EXPECT_FALSE(terms->mArrowVisible);
    // The sound list was emptied just before, so the two clicks are those of ticking and
    // unticking.
    EXPECT_EQ(app.Count(SelectorTest::Sample(SOUND_BUTTONCLICK)), 2);
}

TEST_F(MorbexMenuTest, BackAndEscapeCloseWithoutStoring)
{
    PlayerProfile* profile = OpenMenu();
    for (bool escape : {false, true})
    {
        SCOPED_TRACE(escape ? "escape" : "back");
        menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
        MorbexTOS* terms = Terms();
        ASSERT_NE(terms, nullptr);
        // With the box ticked, it is the way of closing alone that keeps the terms from being
        // stored.
        terms->mAcceptCheckbox->checked = true;
        if (escape)
            terms->KeyDown(Tavo::kKeyEscape);
        else
            terms->ButtonDepress(MORBEX_TOS_BACK);
        EXPECT_EQ(Terms(), nullptr);
        EXPECT_FALSE(profile->mMorbexTermsAccepted);
        EXPECT_EQ(menu->mSlideCounter, 0);
        // Carries out the pending deletions, so that the closed dialog of this round is gone
        // before the next round opens another.
        app.ProcessSafeDeleteList();
    }
}

TEST_F(MorbexMenuTest, MissingTermsTextKeepsAcceptOff)
{
    // The capture has to exist before the dialog opens, since the message is logged by then.
    TestSupport::LogCapture log;
    PlayerProfile* profile = OpenMenu(false);
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    MorbexTOS* terms = Terms();
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->mAcceptButton->disabled);
    EXPECT_TRUE(log.Contains("MorbexTOS: the text table has no [MORBEX_TOS]; accept stays disabled"));
    terms->mAcceptCheckbox->checked = true;
    // The press is delivered although the button is disabled and the box is ticked; the handler
    // itself has to refuse it.
    terms->ButtonDepress(MORBEX_TOS_ACCEPT);
    EXPECT_FALSE(profile->mMorbexTermsAccepted);
    EXPECT_NE(Terms(), nullptr);
}

TEST_F(MorbexMenuTest, TheSliderAndTheWheelScrollALongText)
{
    OpenMenu();
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    // Of a text 1000 pixels high, 840 can be scrolled, so the dialog shows 160 at a time. Half the
    // slider's way is then 840 / 2 = 420.
    MorbexTOS* terms = MeasuredTerms(1000);
    ASSERT_NE(terms, nullptr);
    terms->mSlider->SetValue(0.5);
    EXPECT_EQ(terms->ScrollOffset(), 420);

    // One step down from the start moves 12 of the 840 pixels there are to scroll.
    terms->mSlider->SetValue(0.0);
    terms->MouseWheel(-1);
    EXPECT_DOUBLE_EQ(terms->mSlider->value, 12.0 / 840.0);
    EXPECT_EQ(terms->ScrollOffset(), 12);
    terms->MouseWheel(-2);
    // Two more steps of 12 pixels add 24 to the 12 already scrolled.
    EXPECT_EQ(terms->ScrollOffset(), 36);
    // Five steps up would be 60 pixels with 36 left, so the slider has to stop at the start.
    terms->MouseWheel(5);
    EXPECT_DOUBLE_EQ(terms->mSlider->value, 0.0);
    terms->mSlider->SetValue(1.0);
    terms->MouseWheel(-1);
    EXPECT_DOUBLE_EQ(terms->mSlider->value, 1.0);

    // A text that fits stays where it is.
    terms->mTextHeight = 160;
    // At 160 pixels the text fills the view exactly and the scroll range is 0. A wheel step must
    // not divide by that range, and even a slider at its end gives an offset of 0.
    terms->mSlider->SetValue(0.0);
    terms->MouseWheel(-1);
    EXPECT_DOUBLE_EQ(terms->mSlider->value, 0.0);
    terms->mSlider->SetValue(1.0);
    EXPECT_EQ(terms->ScrollOffset(), 0);
}

TEST_F(MorbexMenuTest, TheTextIsMeasuredOnceAndDrawnFromItsScroll)
{
    OpenMenu();
    TestSupport::TestFont font;
    // The global borrows a font that lives on this test's stack, so it is set back to null before
    // the test ends.
    FONT_TIKO129 = &font;
    menu->ButtonDepress(SELECTOR_BUTTON_MORBEX);
    MorbexTOS* terms = Terms();
    ASSERT_NE(terms, nullptr);
    Tavo::MemoryImage screen;
    screen.Create(800, 600);
    Tavo::Graphics g(&screen);
    // The text is fetched and measured on drawing, so the font and a context are needed before
    // mText and mTextHeight can be checked.
    terms->Draw(&g);
    EXPECT_EQ(terms->mText, "The sample terms.");
    EXPECT_GT(terms->mTextHeight, 0);
    ASSERT_FALSE(font.calls.empty());
    EXPECT_EQ(font.calls.front().x, 50);
    FONT_TIKO129 = nullptr;
}

TEST_F(MorbexMenuTest, TheEditorJoinsAndLeavesTheManagerWithTheMenu)
{
    OpenMenu();
    // Taken before the menu is killed. Afterwards the pointer serves just as a key to ask the
    // manager about and must not be followed.
    MorbexWidget* editor = menu->mMorbexWidget.get();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(app.widgetManager->HasWidget(editor));
    EXPECT_EQ(editor->x, 800);
    app.KillGameSelector();
    EXPECT_FALSE(app.widgetManager->HasWidget(editor));
}
} // namespace
