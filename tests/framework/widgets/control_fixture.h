#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/widgets/widget_manager.h"
#include "tests/support/recording_listener.h"
#include "tests/support/recording_widget.h"

// A widget manager over a recording host, 800 by 600, with a listener that notes every control
// call; scripts of pointer events run against it as in the widget manager's input tests.
class ControlFixture : public ::testing::Test
{
public:
    struct Event
    {
        char type; // 'm' move, 'd' down, 'u' up, 'x' pointer leaves, 'l' app loses focus, 'U' update
        int x = 0;
        int y = 0;
        int code = 0;
    };

protected:
    ControlFixture() : manager(&host)
    {
        manager.width = 800;
        manager.height = 600;
        manager.mouseDestRect = {0, 0, 800, 600};
        manager.mouseSourceRect = {0, 0, 800, 600};
    }

    void Run(const std::vector<Event>& events)
    {
        for (const Event& ev : events)
        {
            switch (ev.type)
            {
            case 'm': manager.MouseMove(ev.x, ev.y); break;
            case 'd': manager.MouseDown(ev.x, ev.y, ev.code); break;
            case 'u': manager.MouseUp(ev.x, ev.y, ev.code); break;
            case 'x': manager.MouseExit(); break;
            case 'l':
                manager.LostFocus();
                manager.ReleaseHeldButtons();
                break;
            case 'U': manager.UpdateFrame(); break;
            }
        }
    }

protected:
    TestSupport::CallLog log;
    TestSupport::RecordingListener listener{&log};
    TestSupport::RecordingHost host;
    Tavo::WidgetManager manager;
};
