/*
 * Turns SDL keycodes into the two integers the rest of the program can use: a key code that
 * ignores modifiers, and the character a key press types. KeyCodeFromSdl computes contiguous key
 * ranges by offset and looks up the rest in kKeyCodes. KeyToChar does the same with kUsLayout, but
 * also weighs the modifiers and whether SDL text input is running. Its event overload only finds
 * that last state from the event's window. Nothing is kept between calls.
 */
#include "framework/app/key_codes.h"

#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_video.h>

namespace Tavo
{

namespace
{
struct KeyPair
{
    SDL_Keycode key;
    int value;
};

// Keys outside the contiguous ranges handled in code.
constexpr KeyPair kKeyCodes[] = {
    {SDLK_BACKSPACE, 8},    {SDLK_TAB, 9},          {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},       {SDLK_DELETE, 46},      {SDLK_CAPSLOCK, 20},   {SDLK_SCROLLLOCK, 145},
    {SDLK_PAUSE, 19},       {SDLK_INSERT, 45},      {SDLK_HOME, 36},       {SDLK_PAGEUP, 33},
    {SDLK_END, 35},         {SDLK_PAGEDOWN, 34},    {SDLK_RIGHT, 39},      {SDLK_LEFT, 37},
    {SDLK_DOWN, 40},        {SDLK_UP, 38},          {SDLK_NUMLOCKCLEAR, 144}, {SDLK_KP_DIVIDE, 111},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_MINUS, 109},  {SDLK_KP_PLUS, 107},   {SDLK_KP_ENTER, 13},
    {SDLK_KP_0, 96},        {SDLK_KP_PERIOD, 110},  {SDLK_CLEAR, 12},      {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},       {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},     {SDLK_LALT, 18},
    {SDLK_RALT, 18},        {SDLK_AC_BACK, 27},
};

struct CharPair
{
    SDL_Keycode key;
    int plain;
    int shifted;
};

// Keypad entries repeat the same character in both columns, so Shift does not change them. Keys
// missing here, such as Return or Backspace, type no character.
constexpr CharPair kUsLayout[] = {
    {SDLK_SPACE, 32, 32},        {SDLK_APOSTROPHE, 39, 34},   {SDLK_COMMA, 44, 60},
    {SDLK_MINUS, 45, 95},        {SDLK_PERIOD, 46, 62},       {SDLK_SLASH, 47, 63},
    {SDLK_SEMICOLON, 59, 58},    {SDLK_EQUALS, 61, 43},       {SDLK_LEFTBRACKET, 91, 123},
    {SDLK_BACKSLASH, 92, 124},   {SDLK_RIGHTBRACKET, 93, 125}, {SDLK_GRAVE, 96, 126},
    {SDLK_KP_DIVIDE, 47, 47},    {SDLK_KP_MULTIPLY, 42, 42},  {SDLK_KP_MINUS, 45, 45},
    {SDLK_KP_PLUS, 43, 43},      {SDLK_KP_0, 48, 48},         {SDLK_KP_PERIOD, 46, 46},
    {SDLK_KP_EQUALS, 61, 61},
};

// Shift + the digits 0 to 9.
constexpr int kShiftedDigits[10] = {41, 33, 64, 35, 36, 37, 94, 38, 42, 40};
} // namespace

// Letters give their capital's ASCII code whatever the Shift state: SDLK_C is 99, so 99 - 97 + 65
// = 67. The left and right modifiers share one code, and a key found nowhere gives 0.
int KeyCodeFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_A && key <= SDLK_Z)
        return static_cast<int>(key - SDLK_A) + 'A';
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<int>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<int>(key - SDLK_F1) + 112;
    // SDL numbers keypad 0 after keypad 9, so it falls outside this range and comes from the
    // table.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<int>(key - SDLK_KP_1) + 97;
    for (const KeyPair& pair : kKeyCodes)
    {
        if (pair.key == key)
            return pair.value;
    }
    return 0;
}

// On false, character is 0. Caps Lock has no effect; only Shift selects the capital.
bool KeyToChar(SDL_Keycode key, SDL_Keymod modifiers, bool textInputActive, int& character)
{
    character = 0;
    if (modifiers & (SDL_KMOD_ALT | SDL_KMOD_GUI))
        return false;
    const bool shifted = (modifiers & SDL_KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & SDL_KMOD_CTRL) != 0;

    if (key >= SDLK_A && key <= SDLK_Z)
    {
        const int letter = static_cast<int>(key);
        // Tested before text input, because a control character is not delivered as typed text:
        // Ctrl+C gives 99 - 96 = 3 even while text input is active.
        if (ctrl)
        {
            character = letter - 96;
            return true;
        }
        if (textInputActive)
            return false;
        character = shifted ? letter - 32 : letter;
        return true;
    }

    // While text input is active, SDL reports printable characters in its own text events, so
    // returning them here too would enter them twice.
    if (ctrl || textInputActive)
        return false;
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        const int digit = static_cast<int>(key - SDLK_0);
        character = shifted ? kShiftedDigits[digit] : static_cast<int>(key);
        return true;
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    {
        character = static_cast<int>(key - SDLK_KP_1) + '1';
        return true;
    }
    for (const CharPair& pair : kUsLayout)
    {
        if (pair.key == key)
        {
            character = shifted ? pair.shifted : pair.plain;
            return true;
        }
    }
    return false;
}

bool KeyToChar(const SDL_KeyboardEvent& event, int& character)
{
    // An event whose window is not found counts as having no text input, so its characters are
    // still produced.
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    const bool textInputActive = window != nullptr && SDL_TextInputActive(window);
    return KeyToChar(event.key, event.mod, textInputActive, character);
}

} // namespace Tavo
