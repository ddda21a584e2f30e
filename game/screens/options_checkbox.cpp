/*
 * Writes the start state directly into the new check box, after construction, and hands the caller
 * sole ownership of the widget.
 */
#include "game/screens/options_checkbox.h"

#include "framework/graphics/memory_image.h"
#include "game/data/resource_globals.h"

std::unique_ptr<Tavo::Checkbox> MakeCheckbox(int id, Tavo::CheckboxListener* listener, bool checked)
{
    auto checkbox = std::make_unique<Tavo::Checkbox>(IMAGE_OPTIONS_CHECKBOX0, IMAGE_OPTIONS_CHECKBOX1, id, listener);
    checkbox->checked = checked;
    checkbox->hasAlpha = true;
    checkbox->hasTransparencies = true;
    return checkbox;
}
