#pragma once

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_keycode.h>

// The framework's key codes are ints with the values of the Windows virtual-key codes (letters
// upper case), because the game's tables and recorded demos use those values.

namespace Tavo
{

// 0 for a key the framework does not know.
int KeyCodeFromSdl(SDL_Keycode key);

// The character a key press types on a US layout when the platform's text input is off; false
// (character 0) when the press types nothing or the text arrives as a text-input event instead.
bool KeyToChar(SDL_Keycode key, SDL_Keymod modifiers, bool textInputActive, int& character);
bool KeyToChar(const SDL_KeyboardEvent& event, int& character);

} // namespace Tavo
