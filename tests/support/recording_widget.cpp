/*
 * Turns each handler call or host request into one line of text, so a test can compare what
 * happened, and in which order, with a list of strings. Widgets built with the same log write into
 * one sequence, which shows the order of calls between them. Some handlers also run the base
 * widget's code or a hook set by the test, and the place of the entry relative to these decides
 * the order seen in the log. The host keeps its own list of calls and answers from its fields or
 * hooks.
 */
#include "tests/support/recording_widget.h"

#include <fmt/format.h>

#include "framework/graphics/graphics.h"

namespace TestSupport
{

// Keeps the entries in logged order, whatever the order of the prefixes. An empty list of prefixes
// selects nothing, while an empty prefix matches every entry.
std::vector<std::string> CallLog::Filtered(const std::vector<std::string>& prefixes) const
{
    std::vector<std::string> result;
    for (const std::string& entry : entries)
        for (const std::string& prefix : prefixes)
            if (entry.compare(0, prefix.size(), prefix) == 0)
            {
                result.push_back(entry);
                // One match is enough: without the break, "A.Down(1,2,b0,c1)" would be listed
                // twice for the prefixes "A" and "A.Down".
                break;
            }
    return result;
}

// Looks for the dot and name anywhere in the entry and not for a whole call name, so "Key" drops
// KeyChar, KeyDown and KeyUp alike.
std::vector<std::string> CallLog::Without(const std::string& callName) const
{
    std::vector<std::string> result;
    for (const std::string& entry : entries)
        if (entry.find("." + callName) == std::string::npos)
            result.push_back(entry);
    return result;
}

// Keeps the log pointer without owning it. The handlers use it unchecked, so it must not be null
// and must outlive the widget.
RecordingWidget::RecordingWidget(std::string widgetName, CallLog* callLog, const Tavo::Rect& rect, int z)
    : name(std::move(widgetName)), log(callLog)
{
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    zOrder = z;
}

void RecordingWidget::Update()
{
    Widget::Update();
    log->Add(name + ".Update");
    if (onUpdate)
        onUpdate();
}

void RecordingWidget::Draw(Tavo::Graphics* g)
{
    log->Add(name + ".Draw");
    if (fillColor.alpha != 0)
    {
        // The colour stays set on g afterwards, so onDraw starts with fillColor when a fill took
        // place.
        g->color = fillColor;
        g->FillRect(0, 0, width, height);
    }
    if (onDraw)
        onDraw(g);
}

void RecordingWidget::DrawOverlay(Tavo::Graphics* g, int overlayPriority)
{
    // Includes the translation in force, which shows the origin the overlay would be drawn from.
    log->Add(fmt::format("{}.Overlay({} at {},{})", name, overlayPriority, g->translateX, g->translateY));
}

void RecordingWidget::OrderInManagerChanged()
{
    log->Add(name + ".OrderChanged");
}

void RecordingWidget::GotFocus()
{
    Widget::GotFocus();
    log->Add(name + ".GotFocus");
}

void RecordingWidget::LostFocus()
{
    Widget::LostFocus();
    log->Add(name + ".LostFocus");
}

void RecordingWidget::KeyChar(char c)
{
    // Going through unsigned char keeps the number between 0 and 255: byte 0xE9 is logged as 233,
    // not as -23 where char is signed.
    log->Add(fmt::format("{}.KeyChar({})", name, int(static_cast<unsigned char>(c))));
}

void RecordingWidget::KeyDown(int key)
{
    log->Add(fmt::format("{}.KeyDown({})", name, key));
    if (onKeyDown)
        onKeyDown(key);
    // The base handler runs last, so anything it causes to be logged follows this widget's entry
    // and the hook's effects.
    Widget::KeyDown(key);
}

void RecordingWidget::KeyUp(int key)
{
    log->Add(fmt::format("{}.KeyUp({})", name, key));
}

void RecordingWidget::MouseEnter()
{
    log->Add(name + ".Enter");
}

void RecordingWidget::MouseLeave()
{
    log->Add(name + ".Leave");
}

void RecordingWidget::MouseMove(int mouseX, int mouseY)
{
    log->Add(fmt::format("{}.Move({},{})", name, mouseX, mouseY));
}

void RecordingWidget::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    log->Add(fmt::format("{}.Down({},{},b{},c{})", name, mouseX, mouseY, button, clickCount));
}

void RecordingWidget::MouseUp(int mouseX, int mouseY, int button, int clickCount)
{
    log->Add(fmt::format("{}.Up({},{},b{},c{})", name, mouseX, mouseY, button, clickCount));
}

void RecordingWidget::MouseDrag(int mouseX, int mouseY)
{
    log->Add(fmt::format("{}.Drag({},{})", name, mouseX, mouseY));
}

void RecordingWidget::MouseWheel(int delta)
{
    log->Add(fmt::format("{}.Wheel({})", name, delta));
}

void RecordingWidget::ShowFinger(bool on)
{
    log->Add(fmt::format("{}.Finger({})", name, on ? 1 : 0));
    Widget::ShowFinger(on);
}

void RecordingHost::SetCursor(int cursorNumber)
{
    calls.push_back(fmt::format("SetCursor({})", cursorNumber));
}

void RecordingHost::EnforceCursor()
{
    calls.push_back("EnforceCursor");
}

void RecordingHost::StartTextInput()
{
    calls.push_back("StartTextInput");
}

void RecordingHost::StopTextInput()
{
    calls.push_back("StopTextInput");
}

void RecordingHost::SetTextInputArea(const Tavo::Rect& area, int cursorOffset)
{
    calls.push_back(
        fmt::format("SetTextInputArea({},{},{},{},{})", area.x, area.y, area.width, area.height, cursorOffset));
}

std::string RecordingHost::GetClipboardText()
{
    calls.push_back("GetClipboardText");
    return clipboard;
}

void RecordingHost::SetClipboardText(std::string_view text)
{
    calls.push_back(fmt::format("SetClipboardText({})", text));
    clipboard = std::string(text);
}

bool RecordingHost::RunMainLoopStep()
{
    calls.push_back("RunMainLoopStep");
    return onStep ? onStep() : false;
}

void RecordingHost::KillDialogIfOpen(int dialogId, const Tavo::Widget* dialog)
{
    // Only the id goes into the text; the dialog pointer reaches the test through the hook.
    calls.push_back(fmt::format("KillDialogIfOpen({})", dialogId));
    if (onKillDialog)
        onKillDialog(dialogId, dialog);
}

} // namespace TestSupport
