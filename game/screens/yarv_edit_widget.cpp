#include "game/screens/yarv_edit_widget.h"

#include <string>

#include "framework/util/ascii_case.h"
#include "framework/widgets/input_codes.h"

namespace
{
using Tavo::IsAsciiLower;
using Tavo::IsAsciiUpper;
using Tavo::kKeyEscape;
} // namespace

YarvEditWidget::YarvEditWidget(int editId, Tavo::EditListener* editListener, Tavo::Widget* owner)
    : Tavo::EditWidget(editId, editListener), mOwner(owner)
{
}

std::unique_ptr<YarvEditWidget> MakeEditWidget(int id, Tavo::EditListener* listener, Tavo::Widget* owner)
{
    return std::make_unique<YarvEditWidget>(id, listener, owner);
}

void YarvEditWidget::KeyDown(int key)
{
    // The toolkit's field already ignores the letter keys (they arrive as characters) and moves the
    // focus on Tab.
    Tavo::EditWidget::KeyDown(key);
    // Last: the dialog may close on it.
    if (key == kKeyEscape && mOwner != nullptr)
        mOwner->KeyDown(key);
}

void YarvEditWidget::KeyChar(char c)
{
    if (mCapitalise)
    {
        if (IsAsciiLower(c))
        {
            c = Tavo::AsciiToUpper(c);
            mCapitalise = false;
        }
        else if (IsAsciiUpper(c))
        {
            mCapitalise = false;
        }
    }
    ProcessKey(0, c);
}

void YarvEditWidget::TextInput(std::string_view input)
{
    if (!mCapitalise)
    {
        Tavo::EditWidget::TextInput(input);
        return;
    }
    // Bytes of multi-byte characters are never ASCII letters, so the first letter is found byte by
    // byte: "é" then "mile" gives "éMile".
    std::string copy(input);
    for (char& c : copy)
    {
        c = Tavo::AsciiToUpper(c);
        if (IsAsciiUpper(c))
        {
            mCapitalise = false;
            break;
        }
    }
    Tavo::EditWidget::TextInput(copy);
}
