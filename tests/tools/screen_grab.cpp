// Saves the X display's root window as a PNG: screen_grab <file.png>. The program under test runs
// in its own process, so its window is read back from the X server rather than through OpenGL.
#include <cstdio>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tools/writers/png_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "screen_grab: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr)
    {
        XCloseDisplay(display);
        std::fprintf(stderr, "screen_grab: the screen cannot be read\n");
        return 1;
    }
    std::vector<uint32_t> pixels(size_t(attributes.width) * size_t(attributes.height));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            pixels[size_t(y) * size_t(attributes.width) + size_t(x)] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    XCloseDisplay(display);
    return Writers::WritePng(argv[1], attributes.width, attributes.height, pixels) ? 0 : 1;
}
