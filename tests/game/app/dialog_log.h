#pragma once

#include <string>
#include <vector>

#include "game/app/yarv_app.h"

// An application that notes each dialog opened through DoDialog and each one closed, in order
// ("open 48", "close 48"), so that a test sees a dialog that came and went within one call.
template <class App = YarvApp>
class DialogLogging : public App
{
public:
    YarvDialog* DoDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                         const std::string& footer, int buttonMode) override
    {
        YarvDialog* dialog = App::DoDialog(dialogId, isModal, header, lines, footer, buttonMode);
        dialogLog.push_back("open " + std::to_string(dialogId));
        return dialog;
    }
    bool KillDialogById(int dialogId) override
    {
        const bool killed = App::KillDialogById(dialogId);
        if (killed)
            dialogLog.push_back("close " + std::to_string(dialogId));
        return killed;
    }

    std::vector<std::string> dialogLog;
};
