#include "framework/widgets/checkbox.h"

#include "framework/graphics/graphics.h"
#include "framework/widgets/checkbox_listener.h"

namespace Tavo
{

Checkbox::Checkbox(Image* unchecked, Image* checkedLook, int checkboxId, CheckboxListener* checkboxListener)
    : listener(checkboxListener), id(checkboxId), uncheckedImage(unchecked), checkedImage(checkedLook)
{
    doFinger = true;
}

void Checkbox::SetChecked(bool isChecked, bool notify)
{
    checked = isChecked;
    if (notify && listener != nullptr)
        listener->CheckboxChecked(id, checked);
    MarkDirty();
}

bool Checkbox::IsChecked() const
{
    return checked;
}

void Checkbox::MouseDown(int, int, int, int)
{
    checked = !checked;
    if (listener != nullptr)
        listener->CheckboxChecked(id, checked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    if (checkedRect.width != 0)
    {
        if (uncheckedImage != nullptr)
            g->DrawImageSrc(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
        return;
    }
    if (checkedImage != nullptr && uncheckedImage != nullptr)
    {
        g->DrawImage(checked ? checkedImage : uncheckedImage, 0, 0);
        return;
    }
    // One image without the other is a half-made look; draw nothing rather than guess.
    if (checkedImage != nullptr || uncheckedImage != nullptr)
        return;

    g->color = outlineColor;
    g->FillRect(0, 0, width, height);
    g->color = bkgColor;
    g->FillRect(1, 1, width - 2, height - 2);
    if (checked)
    {
        g->color = checkColor;
        g->DrawLine(1, 1, width - 2, height - 2);
        g->DrawLine(width - 1, 1, 1, height - 2);
    }
}

} // namespace Tavo
