#pragma once

namespace Tavo
{

// Takes the position a scroll control reports, in lines.
class ScrollListener
{
public:
    virtual ~ScrollListener() = default;

    virtual void ScrollPosition(int scrollId, double position) = 0;
};

} // namespace Tavo
