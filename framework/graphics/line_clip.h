#pragma once

#include <utility>

namespace Tavo
{

// Cuts a line to low <= p < high along one axis, p being that axis and q the other; false when the
// line lies wholly outside. The cut ends never divide by zero: they lie on both sides of the bound.
inline bool ClipLineAxis(double& p0, double& q0, double& p1, double& q1, double low, double high)
{
    if (p0 > p1)
    {
        std::swap(p0, p1);
        std::swap(q0, q1);
    }
    if (p0 < low)
    {
        if (p1 < low)
            return false;
        q0 += (q1 - q0) / (p1 - p0) * (low - p0);
        p0 = low;
    }
    if (p1 >= high)
    {
        if (p0 >= high)
            return false;
        q1 += (q1 - q0) / (p1 - p0) * (high - 1 - p1);
        p1 = high - 1;
    }
    return true;
}

} // namespace Tavo
