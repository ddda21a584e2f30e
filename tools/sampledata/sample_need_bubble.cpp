#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/pixel_font.h"

namespace SampleData
{

namespace
{
constexpr uint32_t kClear = 0x00000000u;
// The bubble: pale paper with a dark rim, a colour no placeholder of the set comes near (their
// darkest channel stays far below it), so a grab finds the bubble by its middle.
constexpr uint32_t kPaper = 0xFFFAF6E6u;
constexpr uint32_t kRim = 0xFF3C3C46u;
constexpr uint32_t kDropBlue = 0xFF2878E6u;
constexpr uint32_t kDropGlint = 0xFFB4DCFFu;
constexpr uint32_t kBag = 0xFF9C7A48u;
constexpr uint32_t kBagTie = 0xFF5A4020u;
constexpr uint32_t kLeaf = 0xFF30A030u;
constexpr uint32_t kCan = 0xFF8C3CB4u;
constexpr uint32_t kNozzle = 0xFF505058u;
constexpr uint32_t kMist = 0xFFD2E6F0u;
constexpr uint32_t kHorn = 0xFFDCAA28u;
constexpr uint32_t kCabinet = 0xFF784828u;
constexpr uint32_t kRecord = 0xFF202020u;
constexpr uint32_t kChocolate = 0xFF5A321Eu;
constexpr uint32_t kChocolateLight = 0xFF7A4A30u;
constexpr uint32_t kWrapper = 0xFFC83232u;

// Fills the ellipse inscribed in the box, clipped to the canvas's clip rectangle.
void Ellipse(Canvas& canvas, double cx, double cy, double rx, double ry, uint32_t colour)
{
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
    {
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x)
        {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                canvas.Plot(x, y, colour);
        }
    }
}

// A rounded speech bubble whose tail points down to the left, where the plant stands: the body
// takes the upper four fifths, the tail the rest.
Canvas SpeechBubble(int width, int height)
{
    Canvas canvas(width, height, kClear);
    const double bodyHeight = height * 0.8;
    Ellipse(canvas, width / 2.0, bodyHeight / 2.0, width / 2.0, bodyHeight / 2.0, kRim);
    Ellipse(canvas, width / 2.0, bodyHeight / 2.0, width / 2.0 - 2, bodyHeight / 2.0 - 2, kPaper);
    // The tail: a triangle narrowing from the body's lower left towards the bottom left corner.
    const int tailTop = int(bodyHeight) - 6;
    for (int y = tailTop; y < height; ++y)
    {
        const double t = double(y - tailTop) / double(height - tailTop);
        const int left = 6 + int(std::lround(6.0 * t));
        const int right = 20 - int(std::lround(12.0 * t));
        for (int x = left; x <= right; ++x)
        {
            // Its edges only outside the body, its inside over the body's rim: one outline.
            const bool edge = x == left || x == right || y == height - 1;
            if (!edge)
                canvas.Plot(x, y, kPaper);
            else if (canvas.pixels[size_t(y) * size_t(width) + size_t(x)] == kClear)
                canvas.Plot(x, y, kRim);
        }
    }
    return canvas;
}

// A falling drop: round below, pointed above, with a glint on its upper left.
Canvas WaterDrop(int width, int height)
{
    Canvas canvas(width, height, kClear);
    const double radius = width / 2.0;
    Ellipse(canvas, radius, height - radius, radius, radius, kDropBlue);
    const double pointHeight = height - radius;
    for (int y = 0; y < int(pointHeight); ++y)
    {
        const double half = radius * (y + 1) / pointHeight;
        for (int x = int(radius - half); x < int(std::ceil(radius + half)); ++x)
            canvas.Plot(x, y, kDropBlue);
    }
    Ellipse(canvas, radius * 0.65, height - radius * 1.25, radius * 0.22, radius * 0.35, kDropGlint);
    return canvas;
}

// The three other needs in cels side by side: a bag of fertilizer with a leaf on it, a bug spray
// puffing mist, and a phonograph's horn over its cabinet.
Canvas NeedIcons(int width, int height, int columns)
{
    Canvas canvas(width, height, kClear);
    const int cel = width / columns;
    // Drawn on a 28-pixel grid, scaled to the cel.
    const double s = std::min(cel, height) / 28.0;
    // Fertilizer.
    canvas.FillRect(int(5 * s), int(8 * s), int(18 * s), int(18 * s), kBag);
    canvas.FillRect(int(7 * s), int(3 * s), int(14 * s), int(5 * s), kBag);
    canvas.FillRect(int(6 * s), int(7 * s), int(16 * s), std::max(1, int(2 * s)), kBagTie);
    Ellipse(canvas, 14 * s, 17 * s, 5 * s, 3 * s, kLeaf);
    // Bug spray.
    const int spray = cel;
    canvas.FillRect(spray + int(9 * s), int(10 * s), int(12 * s), int(17 * s), kCan);
    canvas.FillRect(spray + int(12 * s), int(5 * s), int(6 * s), int(5 * s), kNozzle);
    canvas.FillRect(spray + int(8 * s), int(5 * s), int(4 * s), int(3 * s), kNozzle);
    Ellipse(canvas, spray + 5 * s, 5 * s, 4 * s, 3 * s, kMist);
    // Phonograph.
    const int phonograph = 2 * cel;
    canvas.FillRect(phonograph + int(5 * s), int(18 * s), int(18 * s), int(9 * s), kCabinet);
    Ellipse(canvas, phonograph + 14 * s, 18 * s, 8 * s, 2 * s, kRecord);
    for (int y = 0; y < int(17 * s); ++y)
    {
        // The horn opens upwards and to the right from the record's middle.
        const double t = 1.0 - y / (17.0 * s);
        const double cx = phonograph + (14 + 4 * (1.0 - t)) * s;
        const double half = (1 + 7 * (1.0 - t)) * s;
        for (int x = int(cx - half); x <= int(cx + half); ++x)
            canvas.Plot(x, int(17 * s) - y, kHorn);
    }
    return canvas;
}
// A bar of chocolate half out of its red wrapper, its squares lit on their upper left.
Canvas ChocolateBar(int width, int height)
{
    Canvas canvas(width, height, kClear);
    const int wrapped = width * 2 / 5;
    canvas.FillRect(0, 0, width - wrapped, height, kChocolate);
    const int columns = 3;
    const int rows = 3;
    const int squareWidth = (width - wrapped) / columns;
    const int squareHeight = height / rows;
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const int x = column * squareWidth;
            const int y = row * squareHeight;
            canvas.FillRect(x + 2, y + 2, squareWidth - 4, 2, kChocolateLight);
            canvas.FillRect(x + 2, y + 2, 2, squareHeight - 4, kChocolateLight);
        }
    }
    canvas.FillRect(width - wrapped, 0, wrapped, height, kWrapper);
    canvas.FillRect(width - wrapped, height / 2 - 3, wrapped, 6, kPaper);
    return canvas;
}
} // namespace

bool IsGardenNeedPicture(std::string_view name)
{
    return name == "IMAGE_PLANTSPEECHBUBBLE" || name == "IMAGE_WATERDROP" || name == "IMAGE_ZEN_NEED_ICONS" ||
           name == "IMAGE_CHOCOLATE";
}

std::optional<Canvas> DrawGardenNeedPicture(const ResourceIdEntry& entry)
{
    if (entry.name == "IMAGE_PLANTSPEECHBUBBLE")
        return SpeechBubble(entry.width, entry.height);
    if (entry.name == "IMAGE_WATERDROP")
        return WaterDrop(entry.width, entry.height);
    if (entry.name == "IMAGE_ZEN_NEED_ICONS")
        return NeedIcons(entry.width, entry.height, entry.cols);
    if (entry.name == "IMAGE_CHOCOLATE")
        return ChocolateBar(entry.width, entry.height);
    return std::nullopt;
}

} // namespace SampleData
