#pragma once

#include <string_view>

namespace Tavo
{

class EditListener
{
public:
    virtual ~EditListener() = default;

    // Enter was pressed in the field.
    virtual void EditWidgetText(int id, std::string_view text) = 0;
    // Asked for every character that typing or pasting would insert; false drops it. Fields that
    // take only some characters (a name, a number) say so here.
    virtual bool AllowChar(int, int) { return true; }
};

} // namespace Tavo
