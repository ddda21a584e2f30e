#pragma once

namespace Tavo
{

class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxChecked(int id, bool checked) = 0;
};

} // namespace Tavo
