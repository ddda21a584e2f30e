// Closes a top-level window by its title the way a window manager would: a WM_DELETE_WINDOW
// message. Scripted program tests use it to dismiss a message box on a display that has no window
// manager. With a process id, only a window of that process or of a child of it (a program started
// under timeout) counts, so that a run never closes another program's box of the same title. Only a
// window that shows counts, as only such a window has a close button to press: a close sent while
// the program was still making its box ready (before it was mapped) was now and then lost, and the
// box waited for good. Exit code 0 once the message is sent, 1 when no such window appeared within
// the bound.
#include <X11/Xatom.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tests/tools/x11_find_window.h"

namespace
{

// The process that made the window, as SDL records it; 0 when the window does not say.
long WindowProcess(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

// The parent of a process, from /proc; 0 when it cannot be read.
long ParentProcess(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
        return 0;
    return parent;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: %s TITLE SECONDS [PID]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const long owner = argc == 4 ? std::atol(argv[3]) : 0;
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
            display, DefaultRootWindow(display), [&title](const std::string& name) { return name == title; }, 3,
            [&](Window candidate) {
                XWindowAttributes attributes{};
                if (!XGetWindowAttributes(display, candidate, &attributes) || attributes.map_state != IsViewable)
                    return false;
                if (owner == 0)
                    return true;
                const long pid = WindowProcess(display, candidate);
                return pid != 0 && (pid == owner || ParentProcess(pid) == owner);
            });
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
