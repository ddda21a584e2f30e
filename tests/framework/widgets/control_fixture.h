#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/widgets/widget_manager.h"
#include "tests/support/pointer_script.h"
#include "tests/support/recording_listener.h"
#include "tests/support/recording_widget.h"

// A widget manager over a recording host, 800 by 600, with a listener that notes every control
// call; scripts of pointer events run against it as in the widget manager's input tests.
class ControlFixture : public ::testing::Test
{
public:
    using Event = TestSupport::PointerEvent;

protected:
    ControlFixture() : manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
        manager.mouseDestRect = {0, 0, 800, 600};
        manager.mouseSourceRect = {0, 0, 800, 600};
    }

    void Run(const std::vector<Event>& events) { TestSupport::RunPointerScript(manager, events); }

protected:
    TestSupport::CallLog log;
    TestSupport::RecordingListener listener{&log};
    TestSupport::RecordingHost host;
    Tavo::WidgetManager manager;
};
