#include <fmt/format.h>

#include "framework/app/tavo_app_base.h"
#include "framework/util/log.h"

namespace Tavo
{

int TavoAppBase::MsgBox(const std::string& text, const std::string& titleText, int)
{
    PreMessageBox();
    EmitLogLine(0, fmt::format("{}\n===\n{}", titleText, text));
    ResetInputState();
    return 0;
}

int TavoAppBase::FatalErrorPopup(const std::string& message)
{
    if (screensaverMode)
        return FatalErrorPopupOverride(message);
    // No box is shown off the main thread, and the input state reset after one belongs to the main
    // thread: touching it from here would race with the running frame.
    // Logged even during shut-down: an error met while saving on the way out must not vanish. Only
    // the box is left out then.
    if (!IsMainThread())
    {
        EmitLogLine(0, fmt::format("FATAL ERROR\n===\n{}", message));
        return 0;
    }
    PreMessageBox();
    EmitLogLine(0, fmt::format("FATAL ERROR\n===\n{}", message));
    if (!shutdownFlag)
        messagePresenter->ShowError(window, "FATAL ERROR", message);
    ResetInputState();
    return 0;
}

void TavoAppBase::ResetInputState()
{
    // Time spent in a blocking box must not turn into catch-up updates.
    lastTick = clock->GetTicks();
    timeOwed = 0.0;
    // Keys released while the box had the input never reach the widgets: forget them silently.
    widgetManager->keyDown.fill(false);
    widgetManager->ReleaseHeldButtons();
}

void TavoAppBase::RaiseFatalError(const std::string& message)
{
    if (IsMainThread())
    {
        FatalErrorPopup(message);
        Shutdown();
        exitCode = 1;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mFatalErrorMutex);
        // The first error is the one the player sees.
        if (mFatalErrorRaised)
            return;
        mFatalErrorRaised = true;
        mPendingFatalError = message;
        mFatalErrorPending = true;
    }
}

void TavoAppBase::TakePendingFatalError()
{
    if (!mFatalErrorPending.exchange(false))
        return;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(mFatalErrorMutex);
        message = mPendingFatalError;
    }
    FatalErrorPopup(message);
    Shutdown();
    exitCode = 1;
}

} // namespace Tavo
