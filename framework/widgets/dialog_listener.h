#pragma once

namespace Tavo
{

// Hears the two buttons of dialogs (ids 1000 and 1001).
class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int dialogId, int buttonId) = 0;
    // Released over the button: a click.
    virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;
};

} // namespace Tavo
