#pragma once

#include <memory>

#include "framework/widgets/checkbox.h"

namespace Tavo
{
class CheckboxListener;
}

// The check box of the options screens, drawn with IMAGE_OPTIONS_CHECKBOX0 (unchecked) and
// IMAGE_OPTIONS_CHECKBOX1 (checked). The listener does not hear the initial state.
std::unique_ptr<Tavo::Checkbox> MakeCheckbox(int id, Tavo::CheckboxListener* listener, bool checked);
