#pragma once

#include <algorithm>

namespace Tavo
{

struct Point
{
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
};

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const Rect&) const = default;

    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    constexpr bool Contains(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    constexpr bool Contains(const Point& p) const { return Contains(p.x, p.y); }

    // A negative width or height collapses the whole result to {0, 0, 0, 0}, not just one axis:
    // callers test the result for emptiness and use its corner as a draw position.
    constexpr Rect Intersection(const Rect& other) const
    {
        int left = std::max(x, other.x);
        int top = std::max(y, other.y);
        int w = std::min(Right(), other.Right()) - left;
        int h = std::min(Bottom(), other.Bottom()) - top;
        if (w < 0 || h < 0)
            return Rect{};
        return Rect{left, top, w, h};
    }

    constexpr bool Intersects(const Rect& other) const
    {
        return !(other.x >= Right() || other.Right() <= x || other.y >= Bottom() || other.Bottom() <= y);
    }
};

} // namespace Tavo
