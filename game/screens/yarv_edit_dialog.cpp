#include "game/screens/yarv_edit_dialog.h"

#include <algorithm>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "game/data/resource_globals.h"
#include "game/screens/game_dialog_host.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
constexpr int kMaxChars = 12;
constexpr int kMaxPixels = 220;
constexpr int kCaretBlinkUpdates = 14;
constexpr int kFieldLeftInset = 12;
constexpr int kFieldBottomOffset = 155;
constexpr int kFieldHeight = 28;
// The edit box is drawn this far outside the field above and below it.
constexpr int kBoxBorder = 4;
// Room kept between the prompt and the top of the edit box.
constexpr int kPromptGap = 6;
} // namespace

YarvEditDialog::YarvEditDialog(GameDialogHost* host, int dialogId, const std::string& headerText,
                               const std::string& linesText, const Tavo::_Font* widthCheckFont)
    : YarvDialog(host, dialogId, true, headerText, linesText, std::string(), Tavo::BUTTONS_OK_CANCEL)
{
    mEditWidget = MakeEditWidget(0, this, this);
    mEditWidget->SetFont(FONT_FENWABEX16);
    mEditWidget->SetColors({Tavo::Color{0, 0, 0, 0}, Tavo::Color{0, 0, 0, 0}, Tavo::Color{240, 240, 255, 255},
                            Tavo::Color{255, 255, 255, 255}, Tavo::Color{0, 0, 0, 255}});
    mEditWidget->blinkDelay = kCaretBlinkUpdates;
    mEditWidget->maxChars = kMaxChars;
    mEditWidget->AddWidthCheckFont(widthCheckFont, kMaxPixels);
}

YarvEditDialog::~YarvEditDialog()
{
    Cleanup();
}

void YarvEditDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    YarvDialog::Resize(newX, newY, newWidth, newHeight);
    // The base constructor lays the dialog out before the field exists.
    if (mEditWidget == nullptr)
        return;
    // The field hangs a fixed distance above the bottom edge, which suits a frame with tall pieces;
    // in a dialog sized for its text that would put the box over the prompt, so then the field
    // goes just below the prompt instead.
    const Tavo::Rect prompt = LinesRect();
    const int fieldY = std::max(newHeight - kFieldBottomOffset, prompt.y + prompt.height + kPromptGap + kBoxBorder);
    mEditWidget->Resize(backgroundInsets.left + kFieldLeftInset, fieldY,
                        newWidth - backgroundInsets.left - backgroundInsets.right - 2 * kFieldLeftInset,
                        kFieldHeight);
}

void YarvEditDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    AddWidget(mEditWidget.get());
    manager->SetFocus(mEditWidget.get());
}

void YarvEditDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    RemoveWidget(mEditWidget.get());
}

void YarvEditDialog::Draw(Tavo::Graphics* g)
{
    YarvDialog::Draw(g);
    if (IMAGE_EDITBOX == nullptr)
        return;
    const YarvEditWidget& field = *mEditWidget;
    g->DrawImageBox(Tavo::Rect{0, 0, IMAGE_EDITBOX->GetWidth(), IMAGE_EDITBOX->GetHeight()},
                    Tavo::Rect{field.x - 8, field.y - kBoxBorder, field.width + 16, field.height + 2 * kBoxBorder},
                    IMAGE_EDITBOX);
}

void YarvEditDialog::EditWidgetText(int, std::string_view)
{
    mDialogHost->DialogButtonDepress(id, Tavo::DIALOGBUTTON_YES);
}
