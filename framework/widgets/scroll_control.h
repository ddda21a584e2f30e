#pragma once

#include "framework/widgets/widget.h"

namespace Tavo
{

// A control that scrolls a list: the list hands it its range, page and wheel steps, all in lines,
// and the control reports its position back through the list's ScrollListener side.
class ScrollControl : public Widget
{
public:
    virtual void SetMaxValue(double maxValue) = 0;
    virtual void SetPageSize(double pageSize) = 0;
    virtual void SetValue(double value) = 0;
    virtual double GetValue() const = 0;
};

} // namespace Tavo
