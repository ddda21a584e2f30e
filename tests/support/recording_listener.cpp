/*
 * Formats each control callback as one line of text and appends it to the shared log, so a test
 * can compare a whole interaction with a list of strings. Arguments are joined by commas without
 * spaces, as in "ButtonMouseMove(3,10,20)", and expected strings must match that exactly.
 * AllowChar is the exception: it answers a question and leaves no line.
 */
#include "tests/support/recording_listener.h"

#include <fmt/format.h>

namespace TestSupport
{

void RecordingListener::ButtonPress(int id)
{
    log->Add(fmt::format("ButtonPress({})", id));
}

void RecordingListener::ButtonDepress(int id)
{
    log->Add(fmt::format("ButtonDepress({})", id));
}

void RecordingListener::ButtonDownTick(int id)
{
    log->Add(fmt::format("ButtonDownTick({})", id));
}

void RecordingListener::ButtonMouseEnter(int id)
{
    log->Add(fmt::format("ButtonMouseEnter({})", id));
}

void RecordingListener::ButtonMouseLeave(int id)
{
    log->Add(fmt::format("ButtonMouseLeave({})", id));
}

void RecordingListener::ButtonMouseMove(int id, int x, int y)
{
    log->Add(fmt::format("ButtonMouseMove({},{},{})", id, x, y));
}

void RecordingListener::CheckboxChecked(int id, bool checked)
{
    // fmt writes a bool as a word, giving "CheckboxChecked(4,true)".
    log->Add(fmt::format("CheckboxChecked({},{})", id, checked));
}

void RecordingListener::DialogButtonPress(int dialogId, int buttonId)
{
    log->Add(fmt::format("DialogButtonPress({},{})", dialogId, buttonId));
}

void RecordingListener::DialogButtonDepress(int dialogId, int buttonId)
{
    log->Add(fmt::format("DialogButtonDepress({},{})", dialogId, buttonId));
}

void RecordingListener::EditWidgetText(int id, std::string_view text)
{
    // The text goes in without quotes or escapes, so a comma inside it looks like an argument
    // separator.
    log->Add(fmt::format("EditWidgetText({},{})", id, text));
}

bool RecordingListener::AllowChar(int, int codePoint)
{
    // Not finding the code point means it is allowed, so an empty refused lets everything through.
    return refused.find(char32_t(codePoint)) == std::u32string::npos;
}

void RecordingListener::ListClicked(int id, int line, int clickCount)
{
    log->Add(fmt::format("ListClicked({},{},{})", id, line, clickCount));
}

void RecordingListener::ListClosed(int id)
{
    log->Add(fmt::format("ListClosed({})", id));
}

void RecordingListener::ListHiliteChanged(int id, int oldLine, int newLine)
{
    log->Add(fmt::format("ListHiliteChanged({},{},{})", id, oldLine, newLine));
}

void RecordingListener::SliderVal(int id, double value)
{
    log->Add(fmt::format("SliderVal({},{})", id, value));
}

} // namespace TestSupport
