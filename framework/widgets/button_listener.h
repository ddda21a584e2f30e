#pragma once

namespace Tavo
{

// Hears the buttons it owns; every call carries the button's id first. The default of each is to
// ignore the call.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    // A pointer button went down on the button.
    virtual void ButtonPress(int) {}
    // Released over the button while the application window was active: a click.
    virtual void ButtonDepress(int) {}
    // Once per update while the button is held with the pointer over it.
    virtual void ButtonDownTick(int) {}
    virtual void ButtonMouseEnter(int) {}
    virtual void ButtonMouseLeave(int) {}
    // Local coordinates.
    virtual void ButtonMouseMove(int, int, int) {}
};

} // namespace Tavo
