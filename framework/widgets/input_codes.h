#pragma once

namespace Tavo
{

// The int that mouse events carry through the manager into MouseDownDispatch and MouseUpDispatch.
// A negative code is the right button with count -code, 3 the middle button, any other code the
// left button with count code; a double click of the middle button arrives as CLICKCODE_RIGHT_DOUBLE.
enum MouseClickCode : int
{
    CLICKCODE_RIGHT_DOUBLE = -2,
    CLICKCODE_RIGHT = -1,
    CLICKCODE_LEFT = 1,
    CLICKCODE_LEFT_DOUBLE = 2,
    CLICKCODE_MIDDLE = 3,
};

// Bits of the manager's held-button sets.
enum ButtonBit : int
{
    BUTTONBIT_LEFT = 1,
    BUTTONBIT_RIGHT = 2,
    BUTTONBIT_MIDDLE = 4,
};

// The button argument of Widget::MouseDown and Widget::MouseUp.
enum MouseButton : int
{
    MOUSEBUTTON_LEFT = 0,
    MOUSEBUTTON_RIGHT = 1,
    MOUSEBUTTON_MIDDLE = 2,
};

// WidgetManager::lastDownButtonId: the button of the last press.
enum DownButtonId : int
{
    DOWNBUTTON_RIGHT = -1,
    DOWNBUTTON_LEFT = 1,
    DOWNBUTTON_MIDDLE = 2,
};

// The framework key codes (Windows virtual-key values) that the toolkit and its screens read.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyControl = 17;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;

constexpr int ClickCodeButtonBit(int clickCode)
{
    if (clickCode < 0)
        return BUTTONBIT_RIGHT;
    if (clickCode == CLICKCODE_MIDDLE)
        return BUTTONBIT_MIDDLE;
    return BUTTONBIT_LEFT;
}

// The release code that matches a held button bit.
constexpr int ButtonBitClickCode(int bit)
{
    if (bit == BUTTONBIT_RIGHT)
        return CLICKCODE_RIGHT;
    if (bit == BUTTONBIT_MIDDLE)
        return CLICKCODE_MIDDLE;
    return CLICKCODE_LEFT;
}

} // namespace Tavo
