#pragma once

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class CheckboxListener;
class Image;

// A two-state box: any press toggles it. Draws two images, two cels of one sheet, or a plain box
// with a cross.
class Checkbox : public Widget
{
public:
    // The images are not owned; either may be null.
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    // The listener hears the new state only when notify is set.
    virtual void SetChecked(bool isChecked, bool notify = true);
    virtual bool IsChecked() const;

    void Draw(Graphics* g) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;

    // May be null.
    CheckboxListener* listener;
    int id;
    bool checked = false;
    // Also the sheet the cel rectangles refer to.
    Image* uncheckedImage;
    Image* checkedImage;
    // Sheet mode while checkedRect has a width.
    Rect checkedRect;
    Rect uncheckedRect;
    Color outlineColor{255, 255, 255, 255};
    Color bkgColor{80, 80, 80, 255};
    Color checkColor{255, 255, 0, 255};
};

} // namespace Tavo
