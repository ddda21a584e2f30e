#pragma once

namespace Tavo
{

class SliderListener
{
public:
    virtual ~SliderListener() = default;

    // value is 0 to 1.
    virtual void SliderVal(int id, double value) = 0;
};

} // namespace Tavo
