// Closes a top-level window by its title the way a window manager would: a WM_DELETE_WINDOW
// message. Scripted program tests use it to dismiss a message box on a display that has no window
// manager. Exit code 0 once the message is sent, 1 when no such window appeared within the bound.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/tools/x11_find_window.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // Windows that vanish while the tree is walked raise errors that only mean "not this one".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int result = 1;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const Window window = X11Windows::FindWindow(
            display, DefaultRootWindow(display), [&title](const std::string& name) { return name == title; }, 3);
        if (window)
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            result = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (result != 0)
        std::fprintf(stderr, "no window titled \"%s\" appeared\n", title.c_str());
    XCloseDisplay(display);
    return result;
}
