/*
 * Turns sleeps and widget-layer calls into data a test can read back. The clock adds each delay to
 * its own time instead of waiting, while the widget layer words input, update and draw calls as
 * short lines such as "down 10 20 1", which CallsStartingWith picks out by their opening text.
 * Screen size and mouse rectangles are plain values, so the latest setting replaces the one
 * before.
 */
#include "tests/support/app_fakes.h"

#include <fmt/format.h>

namespace TestSupport
{

void FakeClock::DelayNS(uint64_t nanoseconds)
{
    // Whole milliseconds only: 1999999 ns counts as 1, and anything under 1000000 ns is logged as
    // 0 without moving the time.
    const uint64_t ms = nanoseconds / 1000000;
    sleepsMs.push_back(ms);
    now += static_cast<uint32_t>(ms);
}

void RecordingWidgetLayer::SetScreenSize(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
}

void RecordingWidgetLayer::SetMouseRects(const Tavo::ViewRect& destRect, const Tavo::ViewRect& sourceRect)
{
    dest = destRect;
    source = sourceRect;
}

void RecordingWidgetLayer::MouseMove(int x, int y)
{
    if (recordMotion)
        Record(fmt::format("move {} {}", x, y));
}

void RecordingWidgetLayer::MouseDown(int x, int y, int clickCode)
{
    Record(fmt::format("down {} {} {}", x, y, clickCode));
}

void RecordingWidgetLayer::MouseUp(int x, int y, int clickCode)
{
    Record(fmt::format("up {} {} {}", x, y, clickCode));
}

void RecordingWidgetLayer::MouseWheel(int delta)
{
    Record(fmt::format("wheel {}", delta));
}

void RecordingWidgetLayer::TextInput(const char* text, int length)
{
    Record(fmt::format("text {}", std::string(text, static_cast<size_t>(length))));
}

void RecordingWidgetLayer::KeyDown(int keyCode)
{
    Record(fmt::format("keydown {}", keyCode));
}

void RecordingWidgetLayer::KeyUp(int keyCode)
{
    Record(fmt::format("keyup {}", keyCode));
}

void RecordingWidgetLayer::KeyChar(int character)
{
    Record(fmt::format("char {}", character));
}

void RecordingWidgetLayer::UpdateFrame()
{
    // Recorded before the hook, so whatever onUpdate causes comes after "update".
    Record("update");
    if (onUpdate)
        onUpdate();
}

bool RecordingWidgetLayer::DrawScreen()
{
    Record("draw");
    return drawsSomething;
}

void RecordingWidgetLayer::DeleteWidget(Tavo::Widget* widget)
{
    deleted.push_back(widget);
}

std::vector<std::string> RecordingWidgetLayer::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> result;
    for (const std::string& call : calls)
    {
        // Searching backwards from position 0 can match only at the start.
        if (call.rfind(prefix, 0) == 0)
            result.push_back(call);
    }
    return result;
}

} // namespace TestSupport
