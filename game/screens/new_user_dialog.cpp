#include "game/screens/new_user_dialog.h"

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/widget_manager.h"
#include "game/app/dialog_id.h"
#include "game/app/yarv_app.h"
#include "game/data/resource_globals.h"
#include "game/screens/yarv_edit_widget.h"

namespace
{
constexpr int kMaxNameChars = 12;
constexpr int kMaxNamePixels = 220;
constexpr int kCaretBlinkUpdates = 14;
constexpr int kFieldLeftInset = 12;
constexpr int kFieldBottomOffset = 155;
constexpr int kFieldHeight = 28;

std::string HeaderText(YarvApp* app, bool rename)
{
    return rename ? app->GetString("RENAME_USER", "RENAME USER") : app->GetString("NEW_USER", "NEW USER");
}
} // namespace

NewUserDialog::NewUserDialog(YarvApp* app, bool rename)
    : YarvDialog(app, rename ? DIALOG_RENAME_USER : DIALOG_NEW_USER, true, HeaderText(app, rename),
                 app->GetString("PLEASE_ENTER_NAME", "Please enter your name:"), "[DIALOG_BUTTON_OK]",
                 Tavo::BUTTONS_OK_CANCEL)
{
    mNameEditWidget = MakeEditWidget(0, this, this);
    mNameEditWidget->SetFont(FONT_FENWABEX16);
    mNameEditWidget->SetColors({Tavo::Color{0, 0, 0, 0}, Tavo::Color{0, 0, 0, 0}, Tavo::Color{240, 240, 255, 255},
                                Tavo::Color{255, 255, 255, 255}, Tavo::Color{0, 0, 0, 255}});
    mNameEditWidget->blinkDelay = kCaretBlinkUpdates;
    mNameEditWidget->maxChars = kMaxNameChars;
    mNameEditWidget->AddWidthCheckFont(FONT_FENWABEX16, kMaxNamePixels);
    CalcSize(110, 40);
}

NewUserDialog::~NewUserDialog()
{
    Cleanup();
}

NewUserDialog* ShowNewUserDialog(YarvApp* app, bool rename)
{
    app->KillDialogById(rename ? DIALOG_RENAME_USER : DIALOG_NEW_USER);
    auto* dialog = new NewUserDialog(app, rename);
    dialog->CenterOnScreen();
    app->AddDialogById(dialog->id, dialog);
    return dialog;
}

int NewUserDialog::GetPreferredHeight(int preferredWidth)
{
    return YarvDialog::GetPreferredHeight(preferredWidth) + 40;
}

void NewUserDialog::Resize(int newX, int newY, int newWidth, int newHeight)
{
    YarvDialog::Resize(newX, newY, newWidth, newHeight);
    // The base constructor lays the dialog out before the field exists.
    if (mNameEditWidget == nullptr)
        return;
    mNameEditWidget->Resize(backgroundInsets.left + kFieldLeftInset, newHeight - kFieldBottomOffset,
                            newWidth - backgroundInsets.left - backgroundInsets.right - 2 * kFieldLeftInset,
                            kFieldHeight);
}

void NewUserDialog::AddedToManager(Tavo::WidgetManager* manager)
{
    YarvDialog::AddedToManager(manager);
    AddWidget(mNameEditWidget.get());
    manager->SetFocus(mNameEditWidget.get());
}

void NewUserDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    RemoveWidget(mNameEditWidget.get());
}

void NewUserDialog::Draw(Tavo::Graphics* g)
{
    YarvDialog::Draw(g);
    if (IMAGE_EDITBOX == nullptr)
        return;
    const YarvEditWidget& field = *mNameEditWidget;
    g->DrawImageBox(Tavo::Rect{0, 0, IMAGE_EDITBOX->GetWidth(), IMAGE_EDITBOX->GetHeight()},
                    Tavo::Rect{field.x - 8, field.y - 4, field.width + 16, field.height + 8}, IMAGE_EDITBOX);
}

void NewUserDialog::EditWidgetText(int, std::string_view)
{
    mApp->DialogButtonDepress(id, Tavo::DIALOGBUTTON_YES);
}

bool NewUserDialog::AllowChar(int, int codePoint)
{
    return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
           (codePoint >= '0' && codePoint <= '9') || codePoint == ' ';
}

std::string NewUserDialog::GetCleanName() const
{
    std::string clean;
    char previous = ' ';
    for (char c : mNameEditWidget->text)
    {
        if (c != ' ' || previous != ' ')
            clean += c;
        previous = c;
    }
    if (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    return clean;
}
