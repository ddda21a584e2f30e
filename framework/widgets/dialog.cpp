/*
 * Builds a message window from header, body and footer texts plus up to two buttons, and turns the
 * release of a button into a stored result. The dialog owns its buttons but places them beside
 * itself in the widget manager, so adding, removing, restacking and resizing the dialog must each
 * be carried over to them. Fonts that were never set are copied from the host's default just
 * before measuring or drawing. A release reaches ButtonDepress, which stores the result and tells
 * the listener, and that stored value is what ends the loop in WaitForResult.
 */
#include "framework/widgets/dialog.h"

#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/widgets/dialog_button.h"
#include "framework/widgets/dialog_listener.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_host_access.h"
#include "framework/widgets/widget_manager.h"

namespace Tavo
{

DialogListener* gDefaultDialogListener = nullptr;

namespace
{
constexpr Color kShadowColor{0, 0, 0, 128};
// The plain box is drawn inside a fixed margin of the widget rectangle, with its shadow in it.
constexpr int kBoxMargin = 12;
// Gap between stacked parts (body, footer, button row) and around the button row.
constexpr int kPartGap = 8;
// How far a dragged dialog may pass each screen edge, and how near its edges the grab point may get.
constexpr int kDragSlack = 8;
} // namespace

Dialog::Dialog(int dialogId, bool isModal, const std::string& headerText, const std::string& linesText,
               const std::string& footerText, int mode)
    : dialogListener(gDefaultDialogListener),
      header(headerText),
      footer(footerText),
      lines(linesText),
      buttonMode(mode),
      id(dialogId),
      modal(isModal)
{
    // The buttons get no image, so they draw as plain ButtonWidgets, and the dialog itself as
    // their listener, so presses come back to ButtonPress and ButtonDepress.
    auto makeButton = [this](int buttonId, const char* label) {
        auto button = std::make_unique<DialogButton>(nullptr, buttonId, this);
        button->label = label;
        return button;
    };
    // The modes differ in labels but share the ids: a click on OK gives the same result, 1000, as
    // a click on YES. An unknown mode makes no buttons.
    switch (buttonMode)
    {
    case BUTTONS_YES_NO:
        yesButton = makeButton(DIALOGBUTTON_YES, "YES");
        noButton = makeButton(DIALOGBUTTON_NO, "NO");
        break;
    case BUTTONS_OK_CANCEL:
        yesButton = makeButton(DIALOGBUTTON_YES, "OK");
        noButton = makeButton(DIALOGBUTTON_NO, "CANCEL");
        break;
    case BUTTONS_FOOTER:
        yesButton = makeButton(DIALOGBUTTON_YES, footer.c_str());
        break;
    default:
        break;
    }
    priority = 1;
    // Never an opaque cover: what lies behind the dialog is drawn with it.
    hasAlpha = true;
    hasTransparencies = true;
    // In DialogColor order: header white, body yellow, footer white, both button text colours
    // black, background grey, outline white.
    colors = {Color{255, 255, 255, 255}, Color{255, 255, 0, 255}, Color{255, 255, 255, 255}, Color{0, 0, 0, 255},
              Color{0, 0, 0, 255},       Color{80, 80, 80, 255},  Color{255, 255, 255, 255}};
    MarkDirty();
    // The buttons keep text colours of their own, so the palette has to be pushed to them. Called
    // from a constructor, these virtual setters run Dialog's versions, not those of a derived
    // class.
    SetButtonTextColor(colors[DIALOGCOLOR_BUTTON_TEXT]);
    SetButtonTextHiliteColor(colors[DIALOGCOLOR_BUTTON_TEXT_HILITE]);
}

Dialog::~Dialog()
{
    // Leave the tree while still a Dialog, so that the buttons leave with it.
    if (parent != nullptr)
        parent->RemoveWidget(this);
}

// Reaches only the buttons that exist; the dialog keeps no copy of this font.
void Dialog::SetButtonFont(const _Font* font)
{
    if (yesButton)
        yesButton->SetFont(font);
    if (noButton)
        noButton->SetFont(font);
}

// Keeps a duplicate, so the caller's font may go away afterwards. Null clears the font, and
// EnsureFonts then fills it from the default at the next measuring or drawing.
void Dialog::SetHeaderFont(const _Font* font)
{
    headerFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

void Dialog::SetLinesFont(const _Font* font)
{
    linesFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

// Replaces the whole palette and then hands the two button entries on, as the constructor does.
void Dialog::SetColors(const Colors& newColors)
{
    colors = newColors;
    MarkDirty();
    SetButtonTextColor(colors[DIALOGCOLOR_BUTTON_TEXT]);
    SetButtonTextHiliteColor(colors[DIALOGCOLOR_BUTTON_TEXT_HILITE]);
}

void Dialog::SetHeaderColor(const Color& color)
{
    colors[DIALOGCOLOR_HEADER] = color;
    MarkDirty();
}

void Dialog::SetLinesColor(const Color& color)
{
    colors[DIALOGCOLOR_LINES] = color;
    MarkDirty();
}

void Dialog::SetButtonTextColor(const Color& color)
{
    colors[DIALOGCOLOR_BUTTON_TEXT] = color;
    MarkDirty();
    if (yesButton)
        yesButton->SetTextColor(color);
    if (noButton)
        noButton->SetTextColor(color);
}

void Dialog::SetButtonTextHiliteColor(const Color& color)
{
    colors[DIALOGCOLOR_BUTTON_TEXT_HILITE] = color;
    MarkDirty();
    if (yesButton)
        yesButton->SetTextHiliteColor(color);
    if (noButton)
        noButton->SetTextHiliteColor(color);
}

// Fills only the gaps: a font that was set explicitly is kept, and a null argument changes
// nothing.
void Dialog::TakeDefaultFonts(const _Font* font)
{
    if (font == nullptr)
        return;
    if (headerFont == nullptr)
        headerFont.reset(font->Duplicate());
    if (linesFont == nullptr)
        linesFont.reset(font->Duplicate());
}

// Costs two comparisons once both fonts are there. Outside a hosted tree the fonts may stay null,
// which is why measuring and drawing test them again.
void Dialog::EnsureFonts()
{
    if (headerFont != nullptr && linesFont != nullptr)
        return;
    WidgetHost* host = HostOf(*this);
    if (host != nullptr)
        TakeDefaultFonts(host->GetDefaultFont());
}

// Adds up the insets, the parts present and the gaps between them. With content insets of 24, no
// background insets, a header 20 high with ascent padding 2, a body measuring 40 and a button row,
// this gives 48 + 18 + 10 + 40 + 8 + 32 = 156.
int Dialog::GetPreferredHeight(int preferredWidth)
{
    EnsureFonts();
    const Insets& bg = backgroundInsets;
    const Insets& content = contentInsets;
    int total = bg.top + bg.bottom + content.top + content.bottom;
    // Whether anything stands above the next part, which then keeps a gap from it. Text that has no
    // font is neither measured nor drawn, so it takes no room.
    bool above = false;
    if (!header.empty() && headerFont != nullptr)
    {
        total += headerFont->GetHeight() - headerFont->GetAscentPadding();
        above = true;
    }
    if (!lines.empty() && linesFont != nullptr)
    {
        if (above)
            total += spaceAfterHeader;
        // Serves only to carry the font into the measuring call; nothing is drawn on it.
        Graphics scratch;
        scratch.font = linesFont.get();
        // Must equal the width of the text area in Draw, where the 4 appears as 2 pixels on each
        // side. Otherwise the text would wrap differently from how it was measured. A width of 300
        // with default content insets and no background insets leaves 248.
        const int wrapWidth = preferredWidth - content.right - content.left - bg.right - bg.left - 4;
        total += GetWordWrappedHeight(&scratch, wrapWidth, lines, linesFont->GetLineSpacing() + lineSpacingOffset);
        above = true;
    }
    if (!footer.empty() && buttonMode != BUTTONS_FOOTER && headerFont != nullptr)
    {
        if (above)
            total += kPartGap;
        total += headerFont->GetLineSpacing();
        above = true;
    }
    // The second button exists only beside the first, so it is never counted on its own.
    if (yesButton)
    {
        if (above)
            total += kPartGap;
        // Resize sets the row flush against the bottom insets, so at this height the extra gap
        // ends up above the buttons too.
        total += buttonHeight + kPartGap;
    }
    return total;
}

bool Dialog::IsModal() const
{
    return modal;
}

// Without a host there is no loop to run, and the current result is returned at once.
int Dialog::WaitForResult(bool autoKill)
{
    WidgetHost* host = HostOf(*this);
    if (host != nullptr)
    {
        // A handler inside the step may close this dialog; it stays alive until the wait is over.
        ++mWaitCount;
        // The step comes first in the condition, so at least one runs even when a result is
        // already stored. The other two tests then see what that step has changed.
        while (host->RunMainLoopStep() && widgetManager != nullptr && result == kNoResult)
        {
        }
        --mWaitCount;
        // The id may meanwhile belong to another dialog, which is not this wait's to close.
        if (autoKill)
            host->KillDialogIfOpen(id, this);
    }
    return result;
}

// The manager gets plain pointers while the dialog goes on owning the buttons, so
// RemovedFromManager has to take them out again before they are destroyed.
void Dialog::AddedToManager(WidgetManager* manager)
{
    WidgetContainer::AddedToManager(manager);
    if (yesButton)
        manager->AddWidget(yesButton.get());
    if (noButton)
        manager->AddWidget(noButton.get());
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    WidgetContainer::RemovedFromManager(manager);
    if (yesButton)
        manager->RemoveWidget(yesButton.get());
    if (noButton)
        manager->RemoveWidget(noButton.get());
}

// Restacks the buttons directly after the dialog has moved in the order; otherwise a raised dialog
// would cover them.
void Dialog::OrderInManagerChanged()
{
    if (widgetManager == nullptr)
        return;
    if (yesButton)
        widgetManager->PutInFront(yesButton.get(), this);
    if (noButton)
        widgetManager->PutInFront(noButton.get(), this);
}

// Paints in the dialog's own coordinates, background first and then the texts from top to bottom.
// The buttons are widgets of their own and are not drawn here.
void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& bg = backgroundInsets;
    const Insets& content = contentInsets;
    if (componentImage != nullptr)
    {
        g->DrawImageBox(Rect{0, 0, componentImage->GetWidth(), componentImage->GetHeight()},
                        Rect{bg.left, bg.top, width - bg.right - bg.left, height - bg.bottom - bg.top},
                        componentImage);
    }
    else
    {
        // The plain box keeps to its own margin and ignores the background insets.
        g->color = colors[DIALOGCOLOR_OUTLINE];
        g->DrawRect(kBoxMargin, kBoxMargin, width - 2 * kBoxMargin - 1, height - 2 * kBoxMargin - 1);
        g->color = colors[DIALOGCOLOR_BKG];
        g->FillRect(kBoxMargin + 1, kBoxMargin + 1, width - 2 * kBoxMargin - 2, height - 2 * kBoxMargin - 2);
        g->color = kShadowColor;
        // The two translucent strips meet without overlapping, as an overlap would show darker.
        // For a 200 by 100 dialog the right strip covers x 188 to 199 and y 24 to 87, the bottom
        // one x 24 to 199 and y 88 to 99.
        g->FillRect(width - kBoxMargin, 2 * kBoxMargin, kBoxMargin, height - 3 * kBoxMargin);
        g->FillRect(2 * kBoxMargin, height - kBoxMargin, width - 2 * kBoxMargin, kBoxMargin);
    }

    int textY = content.top + bg.top;
    if (!header.empty() && headerFont != nullptr)
    {
        // Moves textY to the header's baseline, and after the text to the top of the body.
        // Starting at 24 with ascent 16, ascent padding 2, height 20 and the default space of 10,
        // the baseline is 38 and the body starts at 52.
        textY += headerFont->GetAscent() - headerFont->GetAscentPadding();
        g->font = headerFont.get();
        g->color = colors[DIALOGCOLOR_HEADER];
        WriteCenteredLine(g, textY, header);
        textY += headerFont->GetHeight() - headerFont->GetAscent() + spaceAfterHeader;
    }

    int usedHeight = 0;
    if (linesFont != nullptr)
    {
        g->font = linesFont.get();
        g->color = colors[DIALOGCOLOR_LINES];
        const Rect area{bg.left + content.left + 2, textY,
                        width - content.right - bg.right - content.left - bg.left - 4, 0};
        // The height actually used by the wrapped text decides where the footer goes.
        usedHeight = WriteWordWrapped(g, area, lines, linesFont->GetLineSpacing() + lineSpacingOffset,
                                      linesJustification);
    }

    if (!footer.empty() && buttonMode != BUTTONS_FOOTER && headerFont != nullptr)
    {
        g->font = headerFont.get();
        g->color = colors[DIALOGCOLOR_FOOTER];
        WriteCenteredLine(g, textY + usedHeight + headerFont->GetLineSpacing() + kPartGap, footer);
    }
}

void Dialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // Must run first, since the button positions below are worked out from the new x, y, width and
    // height.
    Widget::Resize(newX, newY, newWidth, newHeight);
    if (!yesButton)
        return;
    const Insets& bg = backgroundInsets;
    const Insets& content = contentInsets;
    const int bottom = y + height - content.bottom - bg.bottom;
    const int left = x + bg.left + content.left;
    const int rowHeight = buttonHeight;
    if (noButton)
    {
        // Halves what is left after insets, side padding and spacing; an odd remainder leaves one
        // pixel free at the right. At width 300 with default values and no background insets each
        // button is (300 - 48 - 8) / 2 = 122 wide, and the second starts 130 after the first.
        const int buttonWidth =
            (width - bg.left - content.left - 2 * buttonSidePadding - buttonSpacing - content.right - bg.right) / 2;
        yesButton->Resize(left + buttonSidePadding, bottom - rowHeight, buttonWidth, rowHeight);
        noButton->Resize(yesButton->x + buttonSpacing + buttonWidth, yesButton->y, buttonWidth, rowHeight);
        return;
    }
    // A lone button fills the whole content width; the side padding applies only to a pair.
    yesButton->Resize(left, bottom - rowHeight, width - bg.left - content.left - content.right - bg.right,
                      rowHeight);
}

void Dialog::MouseDown(int mouseX, int mouseY, int, int clickCount)
{
    // A double click does not start a drag.
    if (clickCount != 1)
        return;
    ShowHostCursor(*this, CURSOR_DRAG);
    dragging = true;
    grabPoint = Point{mouseX, mouseY};
}

void Dialog::MouseDrag(int mouseX, int mouseY)
{
    if (!dragging || widgetManager == nullptr)
        return;
    // Mouse positions are relative to the dialog, which itself moves, so they are first turned
    // into the manager's coordinates. Grabbed at 50 and standing at x 100, a mouse at 60 means
    // pointer 160 and a new x of 110.
    const int pointerX = x + mouseX;
    const int pointerY = y + mouseY;
    const int screenWidth = widgetManager->width;
    const int screenHeight = widgetManager->height;

    int newX = pointerX - grabPoint.x;
    if (newX < -kDragSlack)
        newX = -kDragSlack;
    else if (newX + width > screenWidth + kDragSlack)
        newX = screenWidth - width + kDragSlack;
    int newY = pointerY - grabPoint.y;
    if (newY < -kDragSlack)
        newY = -kDragSlack;
    else if (newY + height > screenHeight + kDragSlack)
        newY = screenHeight - height + kDragSlack;

    // Held at a limit, the grab point slides so that the dialog follows as soon as the pointer
    // comes back, but never nearer than the slack to an edge.
    grabPoint = Point{pointerX - newX, pointerY - newY};
    // With the dialog held at x -8, a pointer at 3 gives a grab point of 11, while a pointer at -2
    // gives 6, which is raised to 8.
    if (grabPoint.x < kDragSlack)
        grabPoint.x = kDragSlack;
    else if (grabPoint.x > width - kDragSlack - 1)
        grabPoint.x = width - kDragSlack - 1;
    if (grabPoint.y < kDragSlack)
        grabPoint.y = kDragSlack;
    else if (grabPoint.y > height - kDragSlack - 1)
        grabPoint.y = height - kDragSlack - 1;

    Move(newX, newY);
}

void Dialog::MouseUp(int, int, int, int)
{
    // The release of a double click ends up here without a drag, and then the cursor is left
    // alone.
    if (!dragging)
        return;
    ShowHostCursor(*this, CURSOR_ARROW);
    dragging = false;
}

// A press is only reported. It leaves the result unset, so a running wait goes on until the
// release.
void Dialog::ButtonPress(int buttonId)
{
    if ((buttonId == DIALOGBUTTON_YES || buttonId == DIALOGBUTTON_NO) && dialogListener != nullptr)
        dialogListener->DialogButtonPress(id, buttonId);
}

void Dialog::ButtonDepress(int buttonId)
{
    if (buttonId != DIALOGBUTTON_YES && buttonId != DIALOGBUTTON_NO)
        return;
    // Stored before the listener is called, so a handler that looks at the dialog already finds
    // the result.
    result = buttonId;
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(id, buttonId);
}

} // namespace Tavo
