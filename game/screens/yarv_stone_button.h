#pragma once

#include <memory>
#include <string_view>

#include "framework/widgets/dialog_button.h"

// The stone-look dialog button: the yes and no buttons of the game's dialogs and the buttons of
// several screens. Only its drawing differs from the toolkit's dialog button.
class YarvStoneButton : public Tavo::DialogButton
{
public:
    YarvStoneButton(int id, Tavo::ButtonListener* listener);

    void Draw(Tavo::Graphics* g) override;
};

// A stone button 33 high (dialogs lay out their own) labelled with the text of the key.
std::unique_ptr<YarvStoneButton> MakeStoneButton(int id, Tavo::ButtonListener* listener, std::string_view labelKey);
