#pragma once

// Finding a top-level window by its title on a display without a window manager, for the helpers
// of the scripted program runs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <string>

namespace X11Windows
{

inline std::string WindowName(Display* display, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

// The first window, depth first from parent down to depth levels, whose title the test accepts (and
// that the window test, when given, accepts too); 0 when none does.
inline Window FindWindow(Display* display, Window parent, const std::function<bool(const std::string&)>& accepts,
                         int depth, const std::function<bool(Window)>& acceptsWindow = {})
{
    if (accepts(WindowName(display, parent)) && (!acceptsWindow || acceptsWindow(parent)))
        return parent;
    if (depth == 0)
        return 0;
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = FindWindow(display, children[i], accepts, depth - 1, acceptsWindow);
    if (children)
        XFree(children);
    return found;
}

} // namespace X11Windows
