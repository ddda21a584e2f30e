// Watches the program's window from outside, for the scripted runs under Xvfb.
//
//   title_probe shot TITLE OUT.png SECONDS CONDITION...
//       grabs the window whose title starts with TITLE until every condition holds, then saves that
//       grab as OUT.png; exit 0. On timeout the last grab is saved and the exit code is 1.
//   title_probe key TITLE SECONDS [KEY...]
//       gives the window the keyboard focus and presses and releases each key in turn, named as X
//       names keysyms ("b", "Return", "Escape"); the space bar when none is named.
//   title_probe click TITLE SECONDS X Y [TIMES]
//       gives the window the keyboard focus, moves the pointer to the game's screen point (X, Y)
//       through the window's letterbox and clicks the left button there; TIMES clicks a tenth of a
//       second apart, for what the game counts as quick clicks.
//   title_probe move TITLE SECONDS X Y
//       as click, without the click: the pointer rests there.
//   title_probe drag TITLE SECONDS X Y X2 Y2
//       as click, but the button is held while the pointer moves to (X2, Y2) in a few steps, and
//       released there.
//   title_probe clickon TITLE SECONDS CONDITION
//       waits until the colour, tint or shade CONDITION holds and clicks the middle of the largest
//       patch of pixels that show its colour, for things the game places where it likes (a falling
//       sun, a dropped packet); exit 1 when it never holds.
//   title_probe find TITLE SECONDS CONDITION
//       as clickon, but prints the game's screen point "X Y" of that middle instead of clicking it.
//   title_probe share TITLE SECONDS CONDITION
//       grabs the window for SECONDS as fast as it can and prints the share, in per cent, of the
//       grabs in which the condition held: how much of the time a blinking light shows.
//   title_probe holds TITLE SECONDS CONDITION...
//       grabs the window once and prints, for each condition in turn, 1 when it holds in that grab
//       and 0 when not, separated by spaces: which of several places show something the game put
//       in one of them at random.
//
// Conditions address the game's 800 x 600 screen, mapped through the window's letterbox:
//   match:FILE:OX:OY:X:Y   the screen pixel (X, Y) shows pixel (X - OX, Y - OY) of the picture FILE
//                          (PNG or JPEG), each channel within a tolerance
//   colour:RRGGBB:X:Y:W:H:MIN  at least MIN pixels of the rectangle are near the colour
//   nocolour:RRGGBB:X:Y:W:H:MIN fewer than MIN are, for a thing of a flat colour gone from its place
//   nomatch:FILE:OX:OY:X:Y the screen pixel does not show that picture pixel
//   tint:FILE:X:Y:W:H:MIN  at least MIN pixels of the rectangle are near the colour at the middle of
//                          the picture FILE, wherever the picture was drawn
//   notint:FILE:X:Y:W:H:MIN fewer than MIN are
//   tinted:FILE:RRGGBB:X:Y:W:H:MIN at least MIN pixels of the rectangle show the colour at the middle
//                          of the picture FILE multiplied channel by channel by RRGGBB / 255, as the
//                          game draws a picture under a colour (the cut-out plants of the zombie-side
//                          puzzles); within a narrow tolerance, as flat colours a few steps apart must
//                          stay apart once darkened
//   shade:FILE:X:Y:W:H:MIN at least MIN pixels of the rectangle show that colour darkened by a factor
//                          of one half to one, as a picture drawn in a pulsing grey shows it
//   lit:FILE:X:Y:W:H:MIN   at least MIN pixels of the rectangle show that colour lit by added white,
//                          every channel raised by the same measure of a fifth to all of full light
//                          (capped at full), as a picture the game lights up for a moment shows it
//   same:FILE:X:Y:W:H:MAX  at most MAX pixels of the rectangle differ from the same screen pixels of
//                          FILE, an earlier grab of a window of the same size
//   unlike:FILE:X:Y:W:H:MIN at least MIN pixels of the rectangle differ from that grab's, for what the
//                          input changed where nothing else moves (a counter, a dug cell)
//   picture:FILE:X:Y:W:H:ROWS  the first ROWS rows of the picture FILE show unscaled, their top-left
//                          corner somewhere in the rectangle, for things that stand where the game
//                          likes and share their colour with others
//   glide:FILE:X:Y:W:H:ROWS    as picture, but drawn at a fraction of a pixel and filtered, for things
//                          that glide: each screen pixel lies, channel by channel, between the
//                          picture pixels it was blended from (the picture's edge is not compared)
//   lighter:X:Y:W:H:MIN    at least MIN pixels of the rectangle are lighter than its most common
//                          colour in every channel, by some steps in all: what falls over a flat
//                          ground in a lighter colour (rain over the lawn), however dark or veiled
//   trail:FILE:X:Y:W:H:MIN at least MIN pixels around the largest patch of the colour at the middle
//                          of the picture FILE in the rectangle (outside that patch's bounds and
//                          their close edge, within a reach beyond) show that colour veiled over
//                          the rectangle's most common colour: the faded copies a thing leaves
//                          behind where it moved, which its own filtered edge does not reach. A
//                          patch whose reach leaves the rectangle counts none
//   A|B                    either condition holds (one of two looks the game picks at random)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/screen_size.h"
#include "framework/imagelib/image_decoders.h"
#include "framework/imagelib/image_files.h"
#include "tests/tools/x11_find_window.h"
#include "tools/writers/png_writer.h"

namespace
{
using Tavo::kScreenHeight;
using Tavo::kScreenWidth;
// Filtering and JPEG rounding move a channel by a few steps; a wrong picture is far off.
constexpr int kTolerance = 24;
// A shade is told from flat colours a little off its hue, and from the lawn under a shadow: a
// narrower tolerance, and no shade darker than half.
constexpr int kShadeTolerance = 8;
constexpr double kDarkestShade = 0.5;
// Lit pixels are told from the picture's own colour by at least this much added light.
constexpr int kLeastLight = 48;
// A picture drawn under a colour is off by a rounding step at most.
constexpr int kTintedTolerance = 8;

struct Grab
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // The window pixel that shows screen point (x, y) through the letterbox.
    uint32_t AtScreen(int x, int y) const
    {
        const double scale = std::min(double(width) / kScreenWidth, double(height) / kScreenHeight);
        const double left = (width - kScreenWidth * scale) / 2;
        const double top = (height - kScreenHeight * scale) / 2;
        const int wx = std::clamp(int(left + (x + 0.5) * scale), 0, width - 1);
        const int wy = std::clamp(int(top + (y + 0.5) * scale), 0, height - 1);
        return pixels[size_t(wy) * size_t(width) + size_t(wx)];
    }
};

bool Near(uint32_t a, uint32_t b, int tolerance = kTolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The pixel shows the colour times a factor of kDarkestShade to 1: the factor that fits it best
// (least squares), each channel then within the shade tolerance.
bool NearShade(uint32_t pixel, uint32_t colour)
{
    double dot = 0;
    double norm = 0;
    for (int shift : {0, 8, 16})
    {
        dot += double((pixel >> shift) & 0xFF) * double((colour >> shift) & 0xFF);
        norm += double((colour >> shift) & 0xFF) * double((colour >> shift) & 0xFF);
    }
    const double factor = norm > 0 ? std::clamp(dot / norm, kDarkestShade, 1.0) : 1.0;
    for (int shift : {0, 8, 16})
    {
        const double expected = factor * double((colour >> shift) & 0xFF);
        if (std::abs(double((pixel >> shift) & 0xFF) - expected) > kShadeTolerance)
            return false;
    }
    return true;
}

// The pixel shows the colour with the same light of at least kLeastLight added to every channel,
// each capped at full, within the shade tolerance: the light is read off the channel the cap left
// alone that gained most.
bool NearLit(uint32_t pixel, uint32_t colour)
{
    int light = -1;
    for (int shift : {0, 8, 16})
    {
        const int p = int((pixel >> shift) & 0xFF);
        const int c = int((colour >> shift) & 0xFF);
        if (p < 255 - kShadeTolerance)
            light = std::max(light, p - c);
    }
    if (light < kLeastLight)
        return false;
    for (int shift : {0, 8, 16})
    {
        const int expected = std::min(255, int((colour >> shift) & 0xFF) + light);
        if (std::abs(int((pixel >> shift) & 0xFF) - expected) > kShadeTolerance)
            return false;
    }
    return true;
}

// A pixel lighter than the ground counts when no channel is darker and all together are at least
// this many steps lighter: the ground's own filtering and rounding stay below it.
constexpr int kLighterSteps = 9;

// How many pixels of the rectangle are lighter than the colour that most of it shows.
int CountLighter(const Grab& grab, int x, int y, int w, int h)
{
    std::map<uint32_t, int> colours;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            ++colours[grab.AtScreen(column, row)];
    if (colours.empty())
        return 0;
    const uint32_t ground = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    int found = 0;
    for (const auto& [colour, count] : colours)
    {
        int steps = 0;
        bool darker = false;
        for (int shift : {0, 8, 16})
        {
            const int difference = int((colour >> shift) & 0xFF) - int((ground >> shift) & 0xFF);
            darker = darker || difference < 0;
            steps += difference;
        }
        found += !darker && steps >= kLighterSteps ? count : 0;
    }
    return found;
}

// The window's area of the root window, as the X server shows it.
bool GrabWindow(Display* display, Window window, Grab& grab)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return false;
    const Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, root, x, y, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    grab.width = attributes.width;
    grab.height = attributes.height;
    grab.pixels.resize(size_t(grab.width) * size_t(grab.height));
    for (int row = 0; row < grab.height; ++row)
        for (int column = 0; column < grab.width; ++column)
            grab.pixels[size_t(row) * size_t(grab.width) + size_t(column)] =
                0xFF000000u | (XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

std::map<std::string, std::unique_ptr<ImageLib::Image>> gPictures;

const ImageLib::Image* Picture(const std::string& fileName)
{
    auto& slot = gPictures[fileName];
    if (!slot)
    {
        std::ifstream file(fileName, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        slot = fileName.ends_with(".png") ? ImageLib::DecodePNGImage(bytes, error)
                                          : ImageLib::DecodeJPEGImage(bytes, error);
        if (!slot)
            std::fprintf(stderr, "title_probe: %s does not decode %s\n", fileName.c_str(), error.c_str());
    }
    return slot.get();
}

// Whether a pixel shows what a colour, tint or shade condition looks for.
using PixelTest = std::function<bool(uint32_t)>;

PixelTest TestOf(const std::vector<std::string>& parts, uint32_t colour)
{
    if (parts[0] == "shade")
        return [colour](uint32_t pixel) { return NearShade(pixel, colour); };
    if (parts[0] == "lit")
        return [colour](uint32_t pixel) { return NearLit(pixel, colour); };
    return [colour](uint32_t pixel) { return Near(pixel, colour); };
}

// How many pixels of the rectangle X:Y:W:H, in parts 2 to 5 of a condition, pass the test.
int CountNear(const Grab& grab, const PixelTest& test, const std::vector<std::string>& parts)
{
    const int x = std::atoi(parts[2].c_str());
    const int y = std::atoi(parts[3].c_str());
    const int w = std::atoi(parts[4].c_str());
    const int h = std::atoi(parts[5].c_str());
    int found = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            found += test(grab.AtScreen(column, row)) ? 1 : 0;
    return found;
}

// The colour a colour, tint or shade condition looks for: its own, or the middle of its picture.
bool SoughtColour(const std::vector<std::string>& parts, uint32_t& colour)
{
    if (parts[0] == "colour" || parts[0] == "nocolour")
    {
        colour = 0xFF000000u | uint32_t(std::strtoul(parts[1].c_str(), nullptr, 16));
        return true;
    }
    const ImageLib::Image* picture = Picture(parts[1]);
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0)
        return false;
    colour = picture->pixels[size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)];
    return true;
}

// Whether the first rows of the picture show unscaled with their top-left corner somewhere in the
// rectangle; the first pixel that differs rejects a place, so most places cost one comparison.
bool ShowsPicture(const Grab& grab, const ImageLib::Image& picture, int x, int y, int w, int h, int rows)
{
    rows = std::min(rows, picture.height);
    const uint32_t* pixels = picture.pixels.get();
    for (int top = y; top < y + h; ++top)
    {
        for (int left = x; left < x + w; ++left)
        {
            bool same = true;
            // Parts beyond the screen's edges are not compared.
            for (int row = 0; row < rows && top + row < kScreenHeight && same; ++row)
                for (int column = 0; column < picture.width && left + column < kScreenWidth && same; ++column)
                    same = Near(grab.AtScreen(left + column, top + row),
                                pixels[size_t(row) * size_t(picture.width) + size_t(column)]);
            if (same)
                return true;
        }
    }
    return false;
}

// Whether the screen pixel lies, in each channel, within the span of the picture's pixels from
// (column - 1, row - 1) to (column, row), widened by the tolerance: the colours a linear filter
// blends when the picture stands less than one pixel right of and below the place.
bool Blended(uint32_t pixel, const ImageLib::Image& picture, int column, int row)
{
    const uint32_t* pixels = picture.pixels.get();
    for (int shift : {0, 8, 16})
    {
        int low = 255;
        int high = 0;
        for (int y = row - 1; y <= row; ++y)
            for (int x = column - 1; x <= column; ++x)
            {
                const int channel = int((pixels[size_t(y) * size_t(picture.width) + size_t(x)] >> shift) & 0xFF);
                low = std::min(low, channel);
                high = std::max(high, channel);
            }
        const int value = int((pixel >> shift) & 0xFF);
        if (value < low - kTolerance || value > high + kTolerance)
            return false;
    }
    return true;
}

// Whether the first rows of the picture show, drawn at a fraction of a pixel from a place in the
// rectangle (or on it); the first pixel outside its span rejects a place.
bool ShowsGlidingPicture(const Grab& grab, const ImageLib::Image& picture, int x, int y, int w, int h, int rows)
{
    rows = std::min(rows, picture.height);
    for (int top = y; top < y + h; ++top)
    {
        for (int left = x; left < x + w; ++left)
        {
            bool same = true;
            for (int row = 1; row < rows && top + row < kScreenHeight && same; ++row)
                for (int column = 1; column < picture.width && left + column < kScreenWidth && same; ++column)
                    same = Blended(grab.AtScreen(left + column, top + row), picture, column, row);
            if (same)
                return true;
        }
    }
    return false;
}

// Whether the condition holds on the grab; a malformed condition never holds and says why.
// The bounds of the largest patch of the rectangle's pixels that pass the test, joined through
// their neighbours.
struct Bounds
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// The largest patch of pixels of the rectangle that pass the test: pixels joined through their
// neighbours, so that two things of that colour on the screen are not taken for one, nor a few stray
// pixels of a blend for the thing.
struct Patch
{
    long count = 0;
    long sumX = 0;
    long sumY = 0;
    Bounds bounds;
};

Patch LargestPatch(const Grab& grab, const PixelTest& test, int x, int y, int w, int h)
{
    const auto at = [&](int column, int row) { return size_t(row - y) * size_t(w) + size_t(column - x); };
    std::vector<bool> passes(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), false);
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            passes[at(column, row)] = test(grab.AtScreen(column, row));
    std::vector<bool> seen(passes.size(), false);
    Patch largest;
    for (int startY = y; startY < y + h; ++startY)
        for (int startX = x; startX < x + w; ++startX)
        {
            if (!passes[at(startX, startY)] || seen[at(startX, startY)])
                continue;
            seen[at(startX, startY)] = true;
            std::vector<std::pair<int, int>> open{{startX, startY}};
            Patch patch;
            patch.bounds = Bounds{startX, startY, startX, startY};
            while (!open.empty())
            {
                const auto [column, row] = open.back();
                open.pop_back();
                patch.bounds = Bounds{std::min(patch.bounds.left, column), std::min(patch.bounds.top, row),
                                      std::max(patch.bounds.right, column), std::max(patch.bounds.bottom, row)};
                patch.sumX += column;
                patch.sumY += row;
                ++patch.count;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                {
                    const int nx = column + dx;
                    const int ny = row + dy;
                    if (nx < x || ny < y || nx >= x + w || ny >= y + h || seen[at(nx, ny)] || !passes[at(nx, ny)])
                        continue;
                    seen[at(nx, ny)] = true;
                    open.emplace_back(nx, ny);
                }
            }
            if (patch.count > largest.count)
                largest = patch;
        }
    return largest;
}

// A veiled pixel lies on the way from the ground to the colour, by a share of this range in each
// channel where the two differ much...
constexpr double kLeastVeil = 0.05;
constexpr double kMostVeil = 0.85;
constexpr int kVeilChannelDifference = 64;
// ...by shares close to each other: the filtered edge of another colour (a terracotta pot, a dark
// outline) over the same ground blends its channels by shares further apart.
constexpr double kVeilShareSpread = 1.4;
// The thing's own filtered edge and outline stay this close to its patch's bounds; its trail
// reaches this far beyond them.
constexpr int kTrailEdge = 5;
constexpr int kTrailReach = 25;

bool Veiled(uint32_t pixel, uint32_t ground, uint32_t colour)
{
    double least = 1.0;
    double most = 0.0;
    bool any = false;
    for (int shift : {0, 8, 16})
    {
        const int from = int((ground >> shift) & 0xFF);
        const int to = int((colour >> shift) & 0xFF);
        if (std::abs(to - from) < kVeilChannelDifference)
            continue;
        const double share = double(int((pixel >> shift) & 0xFF) - from) / double(to - from);
        least = std::min(least, share);
        most = std::max(most, share);
        any = true;
    }
    return any && least >= kLeastVeil && most <= kMostVeil && most <= kVeilShareSpread * least;
}

// How many pixels around the largest patch of the colour show it veiled over the rectangle's most
// common colour.
int CountTrail(const Grab& grab, uint32_t colour, int x, int y, int w, int h)
{
    std::map<uint32_t, int> colours;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            ++colours[grab.AtScreen(column, row)];
    if (colours.empty())
        return 0;
    const uint32_t ground = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first;
    const Bounds patch =
        LargestPatch(grab, [colour](uint32_t pixel) { return Near(pixel, colour); }, x, y, w, h).bounds;
    // A patch whose reach leaves the rectangle may be a thing cut by its edge, whose own edge
    // then lies beyond the patch's bounds: no trail is told there.
    if (patch.right < patch.left || patch.left - kTrailReach < x || patch.top - kTrailReach < y ||
        patch.right + kTrailReach >= x + w || patch.bottom + kTrailReach >= y + h)
        return 0;
    int found = 0;
    for (int row = std::max(y, patch.top - kTrailReach); row <= std::min(y + h - 1, patch.bottom + kTrailReach); ++row)
        for (int column = std::max(x, patch.left - kTrailReach);
             column <= std::min(x + w - 1, patch.right + kTrailReach); ++column)
        {
            const bool nearPatch = column >= patch.left - kTrailEdge && column <= patch.right + kTrailEdge &&
                                   row >= patch.top - kTrailEdge && row <= patch.bottom + kTrailEdge;
            found += !nearPatch && Veiled(grab.AtScreen(column, row), ground, colour) ? 1 : 0;
        }
    return found;
}

bool Holds(const Grab& grab, const std::string& condition)
{
    if (condition.find('|') != std::string::npos)
    {
        const std::vector<std::string> alternatives = Split(condition, '|');
        return std::any_of(alternatives.begin(), alternatives.end(),
                           [&grab](const std::string& alternative) { return Holds(grab, alternative); });
    }
    const std::vector<std::string> parts = Split(condition, ':');
    if ((parts[0] == "match" || parts[0] == "nomatch") && parts.size() == 6)
    {
        const ImageLib::Image* picture = Picture(parts[1]);
        if (picture == nullptr)
            return false;
        const int x = std::atoi(parts[4].c_str());
        const int y = std::atoi(parts[5].c_str());
        const int px = x - std::atoi(parts[2].c_str());
        const int py = y - std::atoi(parts[3].c_str());
        if (px < 0 || py < 0 || px >= picture->width || py >= picture->height)
        {
            std::fprintf(stderr, "title_probe: %s lies outside the picture\n", condition.c_str());
            return false;
        }
        const bool same = Near(grab.AtScreen(x, y), picture->pixels[size_t(py) * size_t(picture->width) + size_t(px)]);
        return parts[0] == "match" ? same : !same;
    }
    if ((parts[0] == "colour" || parts[0] == "nocolour") && parts.size() == 7)
    {
        uint32_t colour = 0;
        if (!SoughtColour(parts, colour))
            return false;
        const bool enough = CountNear(grab, TestOf(parts, colour), parts) >= std::atoi(parts[6].c_str());
        return parts[0] == "nocolour" ? !enough : enough;
    }
    if (parts[0] == "lighter" && parts.size() == 6)
        return CountLighter(grab, std::atoi(parts[1].c_str()), std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str()),
                            std::atoi(parts[4].c_str())) >= std::atoi(parts[5].c_str());
    if ((parts[0] == "same" || parts[0] == "unlike") && parts.size() == 7)
    {
        const ImageLib::Image* picture = Picture(parts[1]);
        if (picture == nullptr || picture->width != grab.width || picture->height != grab.height)
        {
            std::fprintf(stderr, "title_probe: %s is not a grab of this window's size\n", parts[1].c_str());
            return false;
        }
        Grab reference{picture->width, picture->height, {}};
        reference.pixels.assign(picture->pixels.get(),
                                picture->pixels.get() + size_t(picture->width) * size_t(picture->height));
        const int x = std::atoi(parts[2].c_str());
        const int y = std::atoi(parts[3].c_str());
        int differ = 0;
        for (int row = y; row < y + std::atoi(parts[5].c_str()); ++row)
            for (int column = x; column < x + std::atoi(parts[4].c_str()); ++column)
                differ += Near(grab.AtScreen(column, row), reference.AtScreen(column, row)) ? 0 : 1;
        return parts[0] == "same" ? differ <= std::atoi(parts[6].c_str()) : differ >= std::atoi(parts[6].c_str());
    }
    if (parts[0] == "picture" && parts.size() == 7)
    {
        const ImageLib::Image* picture = Picture(parts[1]);
        return picture != nullptr &&
               ShowsPicture(grab, *picture, std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str()),
                            std::atoi(parts[4].c_str()), std::atoi(parts[5].c_str()), std::atoi(parts[6].c_str()));
    }
    if (parts[0] == "glide" && parts.size() == 7)
    {
        const ImageLib::Image* picture = Picture(parts[1]);
        return picture != nullptr &&
               ShowsGlidingPicture(grab, *picture, std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str()),
                                   std::atoi(parts[4].c_str()), std::atoi(parts[5].c_str()),
                                   std::atoi(parts[6].c_str()));
    }
    if ((parts[0] == "tint" || parts[0] == "notint" || parts[0] == "shade" || parts[0] == "lit") && parts.size() == 7)
    {
        uint32_t colour = 0;
        if (!SoughtColour(parts, colour))
            return false;
        const bool enough = CountNear(grab, TestOf(parts, colour), parts) >= std::atoi(parts[6].c_str());
        return parts[0] == "notint" ? !enough : enough;
    }
    if (parts[0] == "trail" && parts.size() == 7)
    {
        uint32_t colour = 0;
        if (!SoughtColour(parts, colour))
            return false;
        return CountTrail(grab, colour, std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str()),
                          std::atoi(parts[4].c_str()), std::atoi(parts[5].c_str())) >= std::atoi(parts[6].c_str());
    }
    if (parts[0] == "tinted" && parts.size() == 8)
    {
        // Without its colour the condition reads as a tint's: picture, rectangle, count.
        const std::vector<std::string> tint{parts[0], parts[1], parts[3], parts[4], parts[5], parts[6], parts[7]};
        uint32_t middle = 0;
        if (!SoughtColour(tint, middle))
            return false;
        const uint32_t by = uint32_t(std::strtoul(parts[2].c_str(), nullptr, 16));
        uint32_t colour = 0xFF000000u;
        for (int shift : {0, 8, 16})
            colour |= uint32_t(std::lround(double((middle >> shift) & 0xFF) * double((by >> shift) & 0xFF) / 255.0))
                      << shift;
        const PixelTest test = [colour](uint32_t pixel) { return Near(pixel, colour, kTintedTolerance); };
        return CountNear(grab, test, tint) >= std::atoi(parts[7].c_str());
    }
    std::fprintf(stderr, "title_probe: bad condition %s\n", condition.c_str());
    return false;
}

Window WaitForWindow(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto titled = [&prefix](const std::string& name) { return name.starts_with(prefix); };
        if (const Window window = X11Windows::FindWindow(display, DefaultRootWindow(display), titled, 3))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

int Shot(Display* display, const std::string& prefix, const std::string& out, std::chrono::steady_clock::time_point deadline,
         const std::vector<std::string>& conditions)
{
    Grab grab;
    bool held = false;
    while (!held && std::chrono::steady_clock::now() < deadline)
    {
        const Window window = WaitForWindow(display, prefix, deadline);
        if (window == 0 || !GrabWindow(display, window, grab))
            break;
        held = std::all_of(conditions.begin(), conditions.end(),
                           [&grab](const std::string& condition) { return Holds(grab, condition); });
        if (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (grab.width > 0)
        Writers::WritePng(out, grab.width, grab.height, grab.pixels);
    if (!held)
        std::fprintf(stderr, "title_probe: the conditions did not hold in time; last grab in %s\n", out.c_str());
    return held ? 0 : 1;
}

int PressKeys(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline,
              const std::vector<std::string>& keys)
{
    const Window window = WaitForWindow(display, prefix, deadline);
    if (window == 0)
        return 1;
    // No window manager gives the focus: take it as a click would.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XRaiseWindow(display, window);
    XSync(display, False);
    for (const std::string& key : keys)
    {
        const KeySym symbol = XStringToKeysym(key.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (code == 0)
        {
            std::fprintf(stderr, "title_probe: no key %s\n", key.c_str());
            return 1;
        }
        // Apart in time, so that the program sees each press and release as its own.
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 20);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
// Gives the window the focus and moves the pointer to the game's screen point; false when there is
// no window.
bool MovePointer(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline, int x,
                 int y)
{
    const Window window = WaitForWindow(display, prefix, deadline);
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes))
        return false;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XRaiseWindow(display, window);
    const Grab size{attributes.width, attributes.height, {}};
    const double scale = std::min(double(size.width) / kScreenWidth, double(size.height) / kScreenHeight);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display),
                          int((size.width - kScreenWidth * scale) / 2 + (x + 0.5) * scale),
                          int((size.height - kScreenHeight * scale) / 2 + (y + 0.5) * scale), &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

int Click(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline, int x, int y,
          int times = 1)
{
    // Moved first and pressed apart in time, as a hand would.
    if (!MovePointer(display, prefix, deadline, x, y))
        return 1;
    for (int click = 0; click < times; ++click)
    {
        if (click > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 50);
        XSync(display, False);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

int Drag(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline, int x, int y,
         int x2, int y2)
{
    if (!MovePointer(display, prefix, deadline, x, y))
        return 1;
    XTestFakeButtonEvent(display, 1, True, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Steps a hand's drag would pass through, so that the game sees the pointer move while held.
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step)
    {
        if (!MovePointer(display, prefix, deadline, x + (x2 - x) * step / kSteps, y + (y2 - y) * step / kSteps))
            return 1;
    }
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}

// The middle of the largest patch of pixels of the rectangle that pass the test.
bool PatchMiddle(const Grab& grab, const PixelTest& test, int x, int y, int w, int h, int& middleX, int& middleY)
{
    const Patch patch = LargestPatch(grab, test, x, y, w, h);
    if (patch.count == 0)
        return false;
    middleX = int(patch.sumX / patch.count);
    middleY = int(patch.sumY / patch.count);
    return true;
}

// Waits until the colour, tint or shade condition holds and finds the middle of the largest patch
// of its colour; false (and why) when it never holds.
bool WaitForPatch(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline,
                  const std::string& condition, int& middleX, int& middleY)
{
    const std::vector<std::string> parts = Split(condition, ':');
    uint32_t colour = 0;
    if (parts.size() != 7 || (parts[0] != "colour" && parts[0] != "tint" && parts[0] != "shade") ||
        !SoughtColour(parts, colour))
    {
        std::fprintf(stderr, "title_probe: a patch is found by a colour, tint or shade condition, not %s\n",
                     condition.c_str());
        return false;
    }
    const int x = std::atoi(parts[2].c_str());
    const int y = std::atoi(parts[3].c_str());
    const int w = std::atoi(parts[4].c_str());
    const int h = std::atoi(parts[5].c_str());
    Grab grab;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const Window window = WaitForWindow(display, prefix, deadline);
        if (window == 0 || !GrabWindow(display, window, grab))
            break;
        if (Holds(grab, condition) && PatchMiddle(grab, TestOf(parts, colour), x, y, w, h, middleX, middleY))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "title_probe: no patch of %s\n", condition.c_str());
    return false;
}

// The share, in per cent, of the grabs up to the deadline in which the condition holds, grabbing
// as fast as the server allows; -1 when there is no window. For a light that blinks it does not
// depend on how fast the program runs: the light shows for that share of its blinks.
int ShareHeld(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline,
              const std::string& condition)
{
    Grab grab;
    int grabs = 0;
    int held = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const Window window = WaitForWindow(display, prefix, deadline);
        if (window == 0 || !GrabWindow(display, window, grab))
            return -1;
        ++grabs;
        held += Holds(grab, condition) ? 1 : 0;
    }
    return grabs > 0 ? held * 100 / grabs : -1;
}

// Which of the conditions hold in one grab, printed as 1 or 0 each; false when there is no window.
bool PrintHolding(Display* display, const std::string& prefix, std::chrono::steady_clock::time_point deadline,
                  const std::vector<std::string>& conditions)
{
    Grab grab;
    const Window window = WaitForWindow(display, prefix, deadline);
    if (window == 0 || !GrabWindow(display, window, grab))
        return false;
    std::string line;
    for (const std::string& condition : conditions)
        line += std::string(line.empty() ? "" : " ") + (Holds(grab, condition) ? "1" : "0");
    std::printf("%s\n", line.c_str());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s shot TITLE OUT.png SECONDS CONDITION... | key TITLE SECONDS [KEY...] | "
                             "click TITLE SECONDS X Y [TIMES] | move TITLE SECONDS X Y | clickon TITLE SECONDS CONDITION | "
                             "find TITLE SECONDS CONDITION | share TITLE SECONDS CONDITION | "
                             "holds TITLE SECONDS CONDITION...\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "title_probe: no display\n");
        return 1;
    }
    // Windows that vanish while the tree is walked raise errors that only mean "not this one".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const std::string command = argv[1];
    const std::string prefix = argv[2];
    int result = 2;
    if (command == "shot" && argc >= 6)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
        result = Shot(display, prefix, argv[3], deadline, std::vector<std::string>(argv + 5, argv + argc));
    }
    else if (command == "key" && argc >= 4)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        std::vector<std::string> keys(argv + 4, argv + argc);
        if (keys.empty())
            keys.push_back("space");
        result = PressKeys(display, prefix, deadline, keys);
    }
    else if (command == "click" && argc >= 6)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        const int times = argc >= 7 ? std::max(1, std::atoi(argv[6])) : 1;
        result = Click(display, prefix, deadline, std::atoi(argv[4]), std::atoi(argv[5]), times);
    }
    else if (command == "drag" && argc >= 8)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        result = Drag(display, prefix, deadline, std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                      std::atoi(argv[7]));
    }
    else if (command == "move" && argc >= 6)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        result = MovePointer(display, prefix, deadline, std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
    }
    else if ((command == "clickon" || command == "find") && argc == 5)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        int x = 0;
        int y = 0;
        result = WaitForPatch(display, prefix, deadline, argv[4], x, y) ? 0 : 1;
        if (result == 0 && command == "clickon")
            result = Click(display, prefix, deadline, x, y);
        else if (result == 0)
            std::printf("%d %d\n", x, y);
    }
    else if (command == "share" && argc == 5)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        const int share = ShareHeld(display, prefix, deadline, argv[4]);
        result = share < 0 ? 1 : 0;
        if (share >= 0)
            std::printf("%d\n", share);
    }
    else if (command == "holds" && argc >= 5)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
        result = PrintHolding(display, prefix, deadline, std::vector<std::string>(argv + 4, argv + argc)) ? 0 : 1;
    }
    XCloseDisplay(display);
    return result;
}
