#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "tests/tools/x11_find_window.h"

namespace TestSupport
{

// How long a death test that waits on a box lets its process live before its alarm ends it. It only
// catches a hang: on a busy two-core machine a box may take many seconds to show (a re-started
// death-test process under the sanitizers, beside the other tests).
inline constexpr unsigned kBoxTestAlarmSeconds = 120;

// Watches the display, on a thread of its own and as a person or a session would see it, for a
// top-level window of the title: once it shows, whatever made it (the program's own box or the
// system's), the action runs with it, then the watch ends. The action returns false to be run again at the
// next look (a window not drawn yet). Looks every 50 ms for at most the bound, by default most of
// a death test's alarm.
class BoxWatch
{
public:
    using Action = std::function<bool(Display*, Window)>;

    BoxWatch(std::string title, Action action, int boundSeconds = kBoxTestAlarmSeconds - 10)
        : mThread([this, title = std::move(title), action = std::move(action), boundSeconds] {
              Watch(title, action, boundSeconds);
          })
    {
    }
    ~BoxWatch()
    {
        mStop = true;
        mThread.join();
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // The action has run and returned true.
    bool Done() const { return mDone; }

    // As a session's logout or a launcher ends a program.
    static bool SendTerm(Display*, Window)
    {
        kill(getpid(), SIGTERM);
        return true;
    }

private:
    void Watch(const std::string& title, const Action& action, int boundSeconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
        // Opening the display now and then fails on a busy machine while the program under test opens
        // its own connection: the watch tries again, as it would have given up silently and left the
        // box waiting until the alarm.
        Display* display = XOpenDisplay(nullptr);
        while (display == nullptr && !mStop && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            display = XOpenDisplay(nullptr);
        }
        if (display == nullptr)
        {
            std::fprintf(stderr, "The box watch could not open the display\n");
            return;
        }
        // Windows that vanish while the tree is walked raise errors that only mean "not this one".
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        while (!mStop && !mDone && std::chrono::steady_clock::now() < deadline)
        {
            const Window window = X11Windows::FindWindow(
                display, DefaultRootWindow(display), [&title](const std::string& name) { return name == title; }, 3);
            XWindowAttributes attributes{};
            // Once it shows, as a person would see it: not while it is being made.
            const bool shown = window != 0 && XGetWindowAttributes(display, window, &attributes) &&
                               attributes.map_state == IsViewable;
            if (shown && action(display, window))
                mDone = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> mStop{false};
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

} // namespace TestSupport
