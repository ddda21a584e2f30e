/*
 * Builds, sizes, paints and answers for the game's framed dialogs. The constructor resolves the
 * texts, sets fonts and insets and makes the buttons before it calls CalcSize, which measures the
 * texts, rounds the frame to whole tiles and hands the size to Resize, where the children are
 * placed. Draw works its tile counts out again from that size and relies on the same text metrics
 * as the measuring helpers, so a change on one side needs its match on the other. Button releases
 * and answering keys both end in Answer, which stores the result and tells the listener.
 */
#include "game/screens/yarv_dialog.h"

#include "effects/text/text_table.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/widgets/dialog_listener.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/data/resource_globals.h"
#include "game/screens/game_dialog_host.h"
#include "game/services/image_size.h"

namespace
{
constexpr Tavo::Color kTextColor{224, 187, 98, 255};
constexpr Tavo::Insets kContentInsets{36, 35, 46, 36};

// The frame's top row starts this far below the dialog's top edge; the header plate fills the band.
constexpr int kHeaderBand = 45;
// Below the header text the body always has this much room, and the buttons sit lower with the
// tall bottom pieces.
constexpr int kBodyGap = 30;
constexpr int kButtonDrop = 2;
constexpr int kTallButtonDrop = 7;
// Room below the body that the vertical centring leaves for the bottom row.
constexpr int kBottomRoom = 55;
constexpr int kTallBottomRoom = 91;
// Body text keeps this margin inside the content insets on each side.
constexpr int kBodyMargin = 2;
// Subtracted from the centred x of the header plate: a plate 200 wide on a dialog 400 wide is
// drawn at 95, not 100.
constexpr int kHeaderPlateShift = 5;
// Moves the button row 5 pixels into the left insets. The right end reaches 3 pixels into its own,
// so the row spans the inner width plus 8.
constexpr int kButtonShift = 5;

using Tavo::kKeyEnter;
using Tavo::kKeyEscape;
using Tavo::kKeySpace;
constexpr int kKeyN = 78;
constexpr int kKeyY = 89;

// The logical screen the dialogs are centred on.
using Tavo::kScreenHeight;
using Tavo::kScreenWidth;

struct ButtonLabel
{
    const char* key;
    const char* fallback;
};

// The smallest value not below value that lies a whole number of steps above base; value itself
// when the step is not positive (a piece without size gives no rounding).
int RoundUpToStep(int value, int base, int step)
{
    if (step <= 0)
        return value;
    // Callers pass a value at or above base. For value 250, base 200 and step 30, over is 50 and
    // steps is 79 / 30 = 2, which gives 260; a value of 260 gives 89 / 30 = 2 and stays 260.
    const int over = value - base;
    const int steps = (over + step - 1) / step;
    return base + steps * step;
}

// Tiles a row: left piece at 0, count middle pieces after it, right piece after the last.
void DrawFrameRow(Tavo::Graphics* g, int rowY, Tavo::MemoryImage* left, Tavo::MemoryImage* middle,
                  Tavo::MemoryImage* right, int count)
{
    // The right piece lands wherever the middle run ends, so it meets the dialog's right edge only
    // if count was worked out from these same piece widths, as Draw does.
    int tileX = 0;
    if (left != nullptr)
        g->DrawImage(left, tileX, rowY);
    tileX += ImageWidth(left);
    for (int i = 0; i < count && middle != nullptr; ++i)
    {
        g->DrawImage(middle, tileX, rowY);
        tileX += ImageWidth(middle);
    }
    if (right != nullptr)
        g->DrawImage(right, tileX, rowY);
}
} // namespace

YarvDialog::YarvDialog(GameDialogHost* host, int dialogId, bool isModal, const std::string& headerText,
                       const std::string& linesText, const std::string& footerText, int mode)
    // The base makes no buttons of its own and keeps no footer: the stone buttons stand for both.
    : Tavo::Dialog(dialogId, isModal, headerText, linesText, std::string(), Tavo::BUTTONS_NONE), mDialogHost(host)
{
    mReanimationWidget = std::make_unique<ReanimationWidget>(host, nullptr, this);

    // Replaced before anything is measured, so that the width and the wrapping are those of the
    // text shown and not of its key.
    header = LookupText(header);
    lines = LookupText(lines);

    SetHeaderColor(kTextColor);
    SetLinesColor(kTextColor);
    SetHeaderFont(FONT_DERADAVOZIRIDIZ24);
    SetLinesFont(FONT_DERADAVOZIRIDIZ15);
    contentInsets = kContentInsets;

    // A dialog without a host labels its buttons with the fallback. Either way MakeStoneButton
    // passes the result through LookupText.
    auto label = [host](const ButtonLabel& text) {
        return host != nullptr ? host->GetString(text.key, text.fallback) : std::string(text.fallback);
    };
    switch (mode)
    {
    case Tavo::BUTTONS_YES_NO:
        mYesButton = MakeStoneButton(Tavo::DIALOGBUTTON_YES, this, label({"BUTTON_YES", "Yes"}));
        mNoButton = MakeStoneButton(Tavo::DIALOGBUTTON_NO, this, label({"BUTTON_NO", "No"}));
        break;
    case Tavo::BUTTONS_OK_CANCEL:
        mYesButton = MakeStoneButton(Tavo::DIALOGBUTTON_YES, this, label({"BUTTON_OK", "Ok"}));
        mNoButton = MakeStoneButton(Tavo::DIALOGBUTTON_NO, this, label({"BUTTON_CANCEL", "Cancel"}));
        break;
    // The single button carries the yes id, so Escape answers it too, through the second branch in
    // KeyDown.
    case Tavo::BUTTONS_FOOTER:
        mYesButton = MakeStoneButton(Tavo::DIALOGBUTTON_YES, this, footerText);
        break;
    default:
        break;
    }

    if (host != nullptr)
        host->UsePointerCursor();
    // Comes last because it needs the texts, fonts, insets and buttons set above. During
    // construction the virtual Resize call inside it stops at this class, so a derived dialog has
    // to lay out its own children later.
    CalcSize(0, 0);
}

YarvDialog::~YarvDialog()
{
    Cleanup();
}

// Runs once from a derived destructor and again from this class's own; the second run finds empty
// pointers and does nothing.
void YarvDialog::Cleanup()
{
    mNoButton.reset();
    mYesButton.reset();
    mReanimationWidget.reset();
}

void YarvDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    // The children are handed over as raw pointers while the unique_ptr members keep owning them,
    // so RemovedFromManager has to detach them before Cleanup destroys them.
    Tavo::Dialog::AddedToManager(manager);
    if (mReanimationWidget)
        AddWidget(mReanimationWidget.get());
    if (mYesButton)
        AddWidget(mYesButton.get());
    if (mNoButton)
        AddWidget(mNoButton.get());
}

void YarvDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Dialog::RemovedFromManager(manager);
    if (mYesButton)
        RemoveWidget(mYesButton.get());
    if (mNoButton)
        RemoveWidget(mNoButton.get());
    if (mReanimationWidget)
    {
        RemoveWidget(mReanimationWidget.get());
        mReanimationWidget->FreeReanimation();
    }
}

bool YarvDialog::ButtonsDelayed() const
{
    // With a delay of 10 the releases are ignored up to and including update 10 and accepted from
    // update 11, the same update in which Update enables the buttons.
    return mButtonDelay >= 0 && updateCount <= mButtonDelay;
}

void YarvDialog::Update()
{
    ++updateCount;
    // The delay is not reset once it has run out, so from then on each update enables both buttons
    // again and undoes a SetDisabled(true) made elsewhere. With -1 the buttons are left alone.
    if (mButtonDelay >= 0 && updateCount > mButtonDelay)
    {
        if (mYesButton)
            mYesButton->SetDisabled(false);
        if (mNoButton)
            mNoButton->SetDisabled(false);
    }
    MarkDirty();
}

void YarvDialog::DisableButtonsFor(int delay)
{
    // Compared with updateCount itself, not with the updates since this call: on a dialog already
    // at 50, a delay of 60 blocks for ten more updates.
    mButtonDelay = delay;
    if (mYesButton)
        mYesButton->SetDisabled(true);
    if (mNoButton)
        mNoButton->SetDisabled(true);
}

void YarvDialog::PlayDialogSound()
{
    if (mDialogHost != nullptr)
        mDialogHost->PlaySample(static_cast<int>(SOUND_BUTTONCLICK));
}

void YarvDialog::ButtonPress(int)
{
    if (mDialogHost != nullptr)
        mDialogHost->PlaySample(static_cast<int>(SOUND_GRAVEBUTTON));
}

void YarvDialog::ButtonDepress(int buttonId)
{
    if (ButtonsDelayed())
        return;
    // Other ids are dropped here, so a derived dialog with more buttons handles theirs in its own
    // override.
    if (buttonId == Tavo::DIALOGBUTTON_YES || buttonId == Tavo::DIALOGBUTTON_NO)
        Answer(buttonId);
}

void YarvDialog::Answer(int buttonId)
{
    // Stored before the call so that the listener can already read it. The listener may close the
    // dialog, so keep the call last; the callers touch no member after it either.
    result = buttonId;
    if (dialogListener != nullptr)
        dialogListener->DialogButtonDepress(id, buttonId);
}

void YarvDialog::KeyDown(int key)
{
    // The phrases go on working while the game is paused.
    if (id == DIALOG_PAUSE && mDialogHost != nullptr)
        mDialogHost->CheckTypedPhrasesOnBoard(key);
    // The almanac dialog takes no answer from the keyboard.
    if (id == DIALOG_ALMANAC)
        return;
    // Answers yes even in a dialog that has no yes button.
    if (key == kKeyEnter || key == kKeySpace || key == kKeyY)
    {
        Answer(Tavo::DIALOGBUTTON_YES);
        return;
    }
    // N needs a no button to have an effect, while Escape falls back to the yes button in a dialog
    // with only that one.
    if (key == kKeyEscape || key == kKeyN)
    {
        if (mNoButton)
            Answer(Tavo::DIALOGBUTTON_NO);
        else if (key == kKeyEscape && mYesButton)
            Answer(Tavo::DIALOGBUTTON_YES);
    }
}

int YarvDialog::BodyWidth(int dialogWidth) const
{
    // Example: if the four insets add up to 82, a dialog 400 wide wraps its body at 400 - 82 - 4 =
    // 314.
    return dialogWidth - contentInsets.left - backgroundInsets.left - contentInsets.right - backgroundInsets.right -
           2 * kBodyMargin;
}

int YarvDialog::LinesHeight(int dialogWidth) const
{
    if (linesFont == nullptr)
        return 0;
    // Used only to carry the font into the measuring call. The width and line spacing must equal
    // those Draw writes with, or the centring and the dialog's height no longer fit the text.
    Tavo::Graphics scratch;
    scratch.font = linesFont.get();
    return GetWordWrappedHeight(&scratch, BodyWidth(dialogWidth), lines,
                                linesFont->GetLineSpacing() + lineSpacingOffset);
}

int YarvDialog::HeaderTop() const
{
    return backgroundInsets.top + contentInsets.top + kHeaderBand;
}

int YarvDialog::LinesTop() const
{
    int top = HeaderTop();
    if (!header.empty() && headerFont != nullptr)
        top += headerFont->GetHeight() - headerFont->GetAscentPadding() + spaceAfterHeader;
    if (mCenterLines)
    {
        // Half of the room left over goes above the body. The remainder can be negative: with a
        // header, no extra height and no rounding, CalcSize leaves 30 - 55 = -25, and the body
        // moves up by 12.
        top += (height - contentInsets.bottom - backgroundInsets.bottom - buttonHeight - top -
                (mTallBottom ? kTallBottomRoom : kBottomRoom) - LinesHeight(width)) /
               2;
    }
    return top;
}

Tavo::Rect YarvDialog::LinesRect() const
{
    return Tavo::Rect{backgroundInsets.left + contentInsets.left + kBodyMargin, LinesTop(), BodyWidth(width),
                      LinesHeight(width)};
}

void YarvDialog::CalcSize(int extraWidth, int extraHeight)
{
    const int leftInsets = contentInsets.left + backgroundInsets.left;
    const int rightInsets = contentInsets.right + backgroundInsets.right;
    const int topInsets = contentInsets.top + backgroundInsets.top;
    const int bottomInsets = contentInsets.bottom + backgroundInsets.bottom;

    int newWidth = extraWidth + leftInsets + rightInsets;
    if (!header.empty() && headerFont != nullptr)
        newWidth += headerFont->StringWidth(header);
    const int middleWidth = ImageWidth(IMAGE_DIALOG_TOPMIDDLE);
    const int minWidth = ImageWidth(IMAGE_DIALOG_TOPLEFT) + middleWidth + ImageWidth(IMAGE_DIALOG_TOPRIGHT);
    // The minimum is two corners and one middle piece. Anything wider grows by whole middle
    // pieces, so the division in Draw leaves no gap before the right corner.
    newWidth = newWidth <= minWidth ? minWidth : RoundUpToStep(newWidth, minWidth, middleWidth);

    int newHeight = extraHeight + topInsets + bottomInsets;
    if (!header.empty() && headerFont != nullptr)
        newHeight += spaceAfterHeader + kHeaderBand - headerFont->GetAscentPadding() + headerFont->GetHeight();
    else
        newHeight += kHeaderBand;

    if (!lines.empty())
    {
        // One more whole tile keeps the width on the grid, so no second rounding is needed.
        if (middleWidth > 0)
            newWidth += middleWidth;
        // Measured at the new width, which the wrap depends on.
        newHeight += LinesHeight(newWidth) + kBodyGap;
    }
    newHeight += buttonHeight;

    Tavo::MemoryImage* bottomLeft = mTallBottom ? IMAGE_DIALOG_BIGBOTTOMLEFT : IMAGE_DIALOG_BOTTOMLEFT;
    // The smallest frame has no centre rows at all: just the header band, the top row and the
    // bottom row. Greater heights add whole centre rows.
    const int minHeight = ImageHeight(IMAGE_DIALOG_TOPLEFT) + kHeaderBand + ImageHeight(bottomLeft);
    newHeight = newHeight < minHeight ? minHeight
                                      : RoundUpToStep(newHeight, minHeight, ImageHeight(IMAGE_DIALOG_CENTERLEFT));
    // Virtual, so once construction is over this also runs a derived dialog's layout.
    Resize(x, y, newWidth, newHeight);
}

void YarvDialog::CenterOnScreen()
{
    Resize((kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height);
}

void YarvDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // First, because the layout below reads width and height back from the members.
    Tavo::Dialog::Resize(newX, newY, newWidth, newHeight);

    const int leftInsets = contentInsets.left + backgroundInsets.left;
    const int rightInsets = contentInsets.right + backgroundInsets.right;
    const int inner = width - leftInsets - rightInsets;
    const int caps = ImageWidth(IMAGE_BUTTON_LEFT) + ImageWidth(IMAGE_BUTTON_RIGHT);
    const int middle = ImageWidth(IMAGE_BUTTON_MIDDLE);
    const int buttonHeightOfImage = ImageHeight(IMAGE_BUTTON_LEFT);
    // The middle run of a button, in whole middle pieces; none when it would not be positive.
    auto middleRun = [middle](int wanted) { return wanted <= 0 ? 0 : RoundUpToStep(wanted, 0, middle); };

    if (mYesButton)
    {
        const int buttonY = height - contentInsets.bottom - backgroundInsets.bottom - buttonHeightOfImage +
                            (mTallBottom ? kTallButtonDrop : kButtonDrop);
        if (mNoButton)
        {
            // Taking one middle piece off before rounding up keeps the button below half the row.
            // With inner 300, middle 40 and caps 60, 150 - 40 - 60 = 50 rounds up to 80 and the
            // button is 140 wide.
            const int buttonWidth = caps + middleRun((inner - 2) / 2 + 1 - middle - caps);
            mYesButton->Resize(leftInsets - kButtonShift, buttonY, buttonWidth, buttonHeightOfImage);
            mNoButton->Resize(width - rightInsets + 3 - buttonWidth, buttonY, buttonWidth, buttonHeightOfImage);
        }
        else
        {
            // With the same numbers, 309 - 100 = 209 rounds up to 240 and the button is 300 wide;
            // centred in the 308 wide row it starts 4 pixels in.
            const int buttonWidth = caps + middleRun(inner + 9 - middle - caps);
            mYesButton->Resize(leftInsets - kButtonShift + (inner + 8 - buttonWidth) / 2, buttonY, buttonWidth,
                               buttonHeightOfImage);
        }
    }

    if (mReanimationWidget && mReanimationWidget->mReanimation != nullptr)
    {
        // The animation's own position counts from below the header band, hence the added offset;
        // its size is kept.
        mReanimationWidget->Resize(static_cast<int>(mReanimationWidget->mPosX),
                                   static_cast<int>(mReanimationWidget->mPosY + kHeaderBand),
                                   mReanimationWidget->width, mReanimationWidget->height);
    }
}

void YarvDialog::Draw(Tavo::Graphics* g)
{
    if (!mDrawFrame)
        return;

    Tavo::MemoryImage* bottomLeft = mTallBottom ? IMAGE_DIALOG_BIGBOTTOMLEFT : IMAGE_DIALOG_BOTTOMLEFT;
    Tavo::MemoryImage* bottomMiddle = mTallBottom ? IMAGE_DIALOG_BIGBOTTOMMIDDLE : IMAGE_DIALOG_BOTTOMMIDDLE;
    Tavo::MemoryImage* bottomRight = mTallBottom ? IMAGE_DIALOG_BIGBOTTOMRIGHT : IMAGE_DIALOG_BOTTOMRIGHT;

    // A missing piece size gives a count of zero here instead of a division by zero.
    const int middleWidth = ImageWidth(IMAGE_DIALOG_TOPMIDDLE);
    const int rowHeight = ImageHeight(IMAGE_DIALOG_CENTERLEFT);
    const int columns =
        middleWidth > 0 ? (width - ImageWidth(IMAGE_DIALOG_TOPLEFT) - ImageWidth(IMAGE_DIALOG_TOPRIGHT)) / middleWidth : 0;
    const int rows = rowHeight > 0
                         ? (height - ImageHeight(IMAGE_DIALOG_TOPLEFT) - ImageHeight(bottomLeft) - kHeaderBand) / rowHeight
                         : 0;

    int rowY = kHeaderBand;
    DrawFrameRow(g, rowY, IMAGE_DIALOG_TOPLEFT, IMAGE_DIALOG_TOPMIDDLE, IMAGE_DIALOG_TOPRIGHT, columns);
    // Steps by the right corner's height while the row count uses the left one's, so both corners
    // need equal heights for the rows to meet.
    rowY += ImageHeight(IMAGE_DIALOG_TOPRIGHT);
    for (int row = 0; row < rows; ++row)
    {
        DrawFrameRow(g, rowY, IMAGE_DIALOG_CENTERLEFT, IMAGE_DIALOG_CENTERMIDDLE, IMAGE_DIALOG_CENTERRIGHT, columns);
        rowY += rowHeight;
    }
    DrawFrameRow(g, rowY, bottomLeft, bottomMiddle, bottomRight, columns);
    if (IMAGE_DIALOG_HEADER != nullptr)
        g->DrawImage(IMAGE_DIALOG_HEADER, (width - IMAGE_DIALOG_HEADER->GetWidth()) / 2 - kHeaderPlateShift, 0);

    if (!header.empty() && headerFont != nullptr)
    {
        const int baseline = HeaderTop() - headerFont->GetAscentPadding() + headerFont->GetAscent();
        g->font = headerFont.get();
        g->color = colors[Tavo::DIALOGCOLOR_HEADER];
        WriteCenteredLine(g, baseline, header);
    }

    if (linesFont == nullptr)
        return;
    const Tavo::Rect body{backgroundInsets.left + contentInsets.left + kBodyMargin, LinesTop(), BodyWidth(width), 0};
    g->font = linesFont.get();
    g->color = colors[Tavo::DIALOGCOLOR_LINES];
    WriteWordWrapped(g, body, lines, linesFont->GetLineSpacing() + lineSpacingOffset, linesJustification);
}
