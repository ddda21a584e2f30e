#pragma once

#include <memory>
#include <string_view>

#include "framework/widgets/edit_widget.h"

namespace Tavo
{
class EditListener;
}

// The game's text field (player names, the level jump): the first letter typed is made upper case,
// and Escape goes on to the dialog that holds the field, so that the dialog still answers it.
class YarvEditWidget : public Tavo::EditWidget
{
public:
    YarvEditWidget(int id, Tavo::EditListener* listener, Tavo::Widget* owner);

    void KeyDown(int key) override;
    void KeyChar(char c) override;
    void TextInput(std::string_view input) override;

    // Not owned; may be null.
    Tavo::Widget* mOwner;
    // While set, the next ASCII letter typed is made upper case; the first letter clears it.
    bool mCapitalise = true;
};

std::unique_ptr<YarvEditWidget> MakeEditWidget(int id, Tavo::EditListener* listener, Tavo::Widget* owner);
