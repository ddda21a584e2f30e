/*
 * Opens, finds and closes the application's dialogs by integer id. dialogMap and dialogList track
 * the open dialogs and are updated together. Opening under an id already in use closes the dialog
 * that holds it, so an id names one dialog at a time. A killed dialog leaves both containers at
 * once, but its memory is freed later through SafeDeleteWidget. Its button events reach the
 * application as button ids derived from the dialog id.
 */
#include <algorithm>

#include "framework/app/tavo_app_base.h"
#include "framework/widgets/dialog.h"

namespace Tavo
{

namespace
{
// The application's button ids for a dialog's two buttons: dialog id plus these.
constexpr int kYesButtonOffset = 2000;
constexpr int kNoButtonOffset = 3000;
} // namespace

Dialog* TavoAppBase::NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode)
{
    return new Dialog(dialogId, isModal, header, lines, footer, buttonMode);
}

Dialog* TavoAppBase::DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                              const std::string& footer, int buttonMode)
{
    // Closes the old dialog before the new one is constructed; left to AddDialogById, both would
    // exist while NewDialog runs.
    KillDialogById(dialogId);
    Dialog* dialog = NewDialog(dialogId, isModal, header, lines, footer, buttonMode);
    AddDialogById(dialogId, dialog);
    return dialog;
}

Dialog* TavoAppBase::GetDialog(int dialogId) const
{
    auto it = dialogMap.find(dialogId);
    return it != dialogMap.end() ? it->second : nullptr;
}

void TavoAppBase::AddDialog(Dialog* dialog)
{
    AddDialogById(dialog->id, dialog);
}

void TavoAppBase::AddDialogById(int dialogId, Dialog* dialog)
{
    // Killing what is open under the id would delete the very dialog being added.
    if (GetDialog(dialogId) == dialog)
        return;
    KillDialogById(dialogId);

    // Width 0 marks a dialog that has not been sized yet. In an 800x600 application it becomes 400
    // wide and is placed at x 200, y 120.
    if (dialog->width == 0)
    {
        // Measured before it is in the tree, where it would find the default font itself.
        dialog->TakeDefaultFonts(GetDefaultFont());
        const int dialogWidth = width / 2;
        const int dialogHeight = dialog->GetPreferredHeight(dialogWidth);
        dialog->Resize((width - dialogWidth) / 2, height / 5, dialogWidth, dialogHeight);
    }

    dialogMap[dialogId] = dialog;
    dialogList.push_back(dialog);
    widgetManager->AddWidget(dialog);

    if (dialog->IsModal())
    {
        widgetManager->AddBaseModal(dialog);
        ModalOpen();
    }
}

bool TavoAppBase::KillDialog(Dialog* dialog)
{
    return KillDialogById(dialog->id);
}

bool TavoAppBase::KillDialogById(int dialogId)
{
    return KillDialogEx(dialogId, true, true);
}

bool TavoAppBase::KillDialogEx(int dialogId, bool remove, bool deleteIt)
{
    auto it = dialogMap.find(dialogId);
    if (it == dialogMap.end())
        return false;
    Dialog* dialog = it->second;
    // A dialog closed without an answer gets 0, so its result no longer reads as kNoResult.
    if (dialog->result == Dialog::kNoResult)
        dialog->result = 0;

    auto listed = std::find(dialogList.begin(), dialogList.end(), dialog);
    if (listed != dialogList.end())
        dialogList.erase(listed);
    // The entry goes before the calls below, so a GetDialog made from any of them no longer finds
    // this dialog.
    dialogMap.erase(it);

    if (remove || deleteIt)
        widgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        ModalClose();
        widgetManager->RemoveBaseModal(dialog);
    }
    // Only queued here, because the dialog's own code may still be on the stack. With deleteIt
    // false nothing here frees it.
    if (deleteIt)
        SafeDeleteWidget(dialog);
    return true;
}

int TavoAppBase::GetDialogCount() const
{
    return static_cast<int>(dialogMap.size());
}

void TavoAppBase::DialogButtonPress(int dialogId, int buttonId)
{
    // For dialog id 5, Yes arrives as 2005 and No as 3005; other button ids are dropped.
    if (buttonId == DIALOGBUTTON_YES)
        ButtonPress(dialogId + kYesButtonOffset);
    else if (buttonId == DIALOGBUTTON_NO)
        ButtonPress(dialogId + kNoButtonOffset);
}

void TavoAppBase::DialogButtonDepress(int dialogId, int buttonId)
{
    if (buttonId == DIALOGBUTTON_YES)
        ButtonDepress(dialogId + kYesButtonOffset);
    else if (buttonId == DIALOGBUTTON_NO)
        ButtonDepress(dialogId + kNoButtonOffset);
}

void TavoAppBase::KillDialogIfOpen(int dialogId, const Widget* dialog)
{
    // Comparing pointers leaves a newer dialog under the same id open.
    if (GetDialog(dialogId) == dialog)
        KillDialogById(dialogId);
}

void TavoAppBase::DeleteOpenDialogs()
{
    for (auto& [dialogId, dialog] : dialogMap)
    {
        // Deletes at once, without the queue or the modal steps of KillDialogEx, so no dialog may
        // still be running code here.
        widgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    dialogMap.clear();
    dialogList.clear();
}

} // namespace Tavo
