/*
 * Declares one listener that can be handed to any of six kinds of control, so that their callbacks
 * end up in a single ordered log. The test supplies the log and may set refused to steer which
 * characters an edit control accepts.
 */
#pragma once

#include <string>
#include <string_view>

#include "framework/widgets/button_listener.h"
#include "framework/widgets/checkbox_listener.h"
#include "framework/widgets/dialog_listener.h"
#include "framework/widgets/edit_listener.h"
#include "framework/widgets/list_listener.h"
#include "framework/widgets/slider_listener.h"
#include "tests/support/recording_widget.h"

namespace TestSupport
{

// Hears every kind of control and notes each call in a CallLog as "Call(args)".
class RecordingListener : public Tavo::ButtonListener,
                          public Tavo::CheckboxListener,
                          public Tavo::DialogListener,
                          public Tavo::EditListener,
                          public Tavo::ListListener,
                          public Tavo::SliderListener
{
public:
    // The log is borrowed, not owned: it must outlive the last callback, and must not be null once
    // a callback other than AllowChar arrives.
    explicit RecordingListener(CallLog* callLog) : log(callLog) {}

    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonDownTick(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;
    void ButtonMouseMove(int id, int x, int y) override;
    void CheckboxChecked(int id, bool checked) override;
    void DialogButtonPress(int dialogId, int buttonId) override;
    void DialogButtonDepress(int dialogId, int buttonId) override;
    void EditWidgetText(int id, std::string_view text) override;
    // Refuses the code points listed in refused.
    bool AllowChar(int id, int codePoint) override;
    void ListClicked(int id, int line, int clickCount) override;
    void ListClosed(int id) override;
    void ListHiliteChanged(int id, int oldLine, int newLine) override;
    void SliderVal(int id, double value) override;

    // Several listeners may point at the same log, which then shows their calls in the order they
    // happened.
    CallLog* log;
    // Holds one element per code point, so characters beyond 16 bits need no surrogate pairs. It
    // may change between events.
    std::u32string refused;
};

} // namespace TestSupport
