#pragma once

#include "framework/widgets/button_widget.h"

namespace Tavo
{

// The button of dialogs: a nine-part frame cut from one component image (or cels of it), with
// the face and label moved while pressed. Without a component image it draws as a ButtonWidget.
class DialogButton : public ButtonWidget
{
public:
    // componentImage is not owned and may be null.
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* componentImage;
    // Offset of the face and label while pressed.
    int translateX = 1;
    int translateY = 1;
    int textOffsetX = 0;
    int textOffsetY = 0;

private:
    void DrawFrameCels(Graphics* g, bool pressed);
};

} // namespace Tavo
