#pragma once

#include <array>
#include <climits>
#include <memory>
#include <string>

#include "framework/graphics/font.h"
#include "framework/graphics/color.h"
#include "framework/widgets/button_listener.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class DialogButton;
class DialogListener;
class Image;

// The ids of a dialog's two buttons; only these are reported and only they become the result.
enum DialogButtonId : int
{
    DIALOGBUTTON_YES = 1000,
    DIALOGBUTTON_NO = 1001,
};

// Which buttons the constructor makes.
enum DialogButtonMode : int
{
    BUTTONS_NONE = 0,
    BUTTONS_YES_NO = 1,
    BUTTONS_OK_CANCEL = 2,
    // One button labelled with the footer; the footer line itself is then not drawn.
    BUTTONS_FOOTER = 3,
};

// Indices into Dialog::colors.
enum DialogColor : int
{
    DIALOGCOLOR_HEADER = 0,
    DIALOGCOLOR_LINES = 1,
    DIALOGCOLOR_FOOTER = 2,
    DIALOGCOLOR_BUTTON_TEXT = 3,
    DIALOGCOLOR_BUTTON_TEXT_HILITE = 4,
    DIALOGCOLOR_BKG = 5,
    DIALOGCOLOR_OUTLINE = 6,
    DIALOGCOLOR_COUNT = 7,
};

// The dialog window: a header line, word-wrapped body lines, a footer line and up to two buttons.
// It can be dragged, reports its buttons to a DialogListener and keeps the id of the button that
// closed it. Its buttons are not its children: they sit beside it in the widget manager, in front
// of it.
class Dialog : public Widget, public ButtonListener
{
public:
    using Colors = std::array<Color, DIALOGCOLOR_COUNT>;

    // No button has been released yet.
    static constexpr int kNoResult = INT_MAX;

    Dialog(int id, bool modal, const std::string& header, const std::string& lines, const std::string& footer,
           int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(const _Font* font);
    virtual void SetHeaderFont(const _Font* font);
    virtual void SetLinesFont(const _Font* font);
    virtual void SetColors(const Colors& newColors);
    virtual void SetHeaderColor(const Color& color);
    virtual void SetLinesColor(const Color& color);
    virtual void SetButtonTextColor(const Color& color);
    virtual void SetButtonTextHiliteColor(const Color& color);
    virtual int GetPreferredHeight(int preferredWidth);
    virtual bool IsModal() const;
    // Runs the main loop until a button is released, the dialog leaves the manager or the loop
    // unwinds; returns the result (kNoResult, or 0 when the application closed the dialog).
    virtual int WaitForResult(bool autoKill);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    // Also lays out the buttons, which stand beside the dialog in screen coordinates.
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseDrag(int mouseX, int mouseY) override;

    void ButtonPress(int buttonId) override;
    void ButtonDepress(int buttonId) override;

    // Copies of font for the header and lines fonts never set. The dialog takes the application's
    // default font itself once it is in a managed tree; whoever measures it before that hands it over.
    void TakeDefaultFonts(const _Font* font);

    // While true the dialog may not be deleted: a nested step of WaitForResult is running inside it.
    bool IsWaitingForResult() const { return mWaitCount > 0; }

    // Not owned; the listener registered as the default when the dialog was made.
    DialogListener* dialogListener;
    // Not owned. When set the background is this image as a nine-part box.
    Image* componentImage = nullptr;
    Colors colors;
    std::unique_ptr<DialogButton> yesButton;
    std::unique_ptr<DialogButton> noButton;
    std::string header;
    std::string footer;
    std::string lines;
    int buttonMode;
    std::unique_ptr<_Font> headerFont;
    std::unique_ptr<_Font> linesFont;
    // Passed to WriteWordWrapped.
    int linesJustification = 0;
    int lineSpacingOffset = 0;
    int buttonHeight = 24;
    // Between the widget rectangle and the drawn box.
    Insets backgroundInsets;
    // Between the box and the texts and buttons.
    Insets contentInsets{24, 24, 24, 24};
    int spaceAfterHeader = 10;
    bool dragging = false;
    // Where the pointer holds the dialog, in its own coordinates.
    Point grabPoint;
    int id;
    bool modal;
    int result = kNoResult;
    int buttonSpacing = 8;
    // Left of the first button and right of the second.
    int buttonSidePadding = 0;

private:
    void EnsureFonts();

    int mWaitCount = 0;
};

// The listener new dialogs report to; the application registers itself here while it exists.
extern DialogListener* gDefaultDialogListener;

} // namespace Tavo
