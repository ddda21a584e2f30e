/*
 * Checks how SDL key codes become the program's key numbers and typed characters, and how cursor
 * numbers become SDL system cursors. The key tests go through tables of input and expected result,
 * the cursor test through an array indexed by cursor number. None of them opens a window or sends
 * an event, since the functions are called directly with constants. A scoped trace names the
 * failing row, because the expectations sit inside loops.
 */
#include <gtest/gtest.h>

#include "framework/app/cursors.h"
#include "framework/app/key_codes.h"

// Several SDL keys may share one number: left and right Ctrl both give 17, Return and keypad Enter
// 13, and the Back key gives 27 like Escape. Keypad digits stay apart from the main row, so 0 is
// 48 but keypad 0 is 96. A key with no number, such as F13 or the semicolon, gives 0.
TEST(KeyCodes, KeyCodeFromSdl_GivesWindowsVirtualKeys)
{
    struct Case
    {
        SDL_Keycode key;
        int expected;
    };
    const Case cases[] = {
        {SDLK_A, 65},         {SDLK_Z, 90},           {SDLK_0, 48},          {SDLK_9, 57},
        {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},          {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},     {SDLK_DELETE, 46},      {SDLK_CAPSLOCK, 20},   {SDLK_F1, 112},
        {SDLK_F12, 123},      {SDLK_SCROLLLOCK, 145}, {SDLK_PAUSE, 19},      {SDLK_INSERT, 45},
        {SDLK_HOME, 36},      {SDLK_PAGEUP, 33},      {SDLK_END, 35},        {SDLK_PAGEDOWN, 34},
        {SDLK_RIGHT, 39},     {SDLK_LEFT, 37},        {SDLK_DOWN, 40},       {SDLK_UP, 38},
        {SDLK_NUMLOCKCLEAR, 144}, {SDLK_KP_DIVIDE, 111}, {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_MINUS, 109},
        {SDLK_KP_PLUS, 107},  {SDLK_KP_ENTER, 13},    {SDLK_KP_1, 97},       {SDLK_KP_9, 105},
        {SDLK_KP_0, 96},      {SDLK_KP_PERIOD, 110},  {SDLK_CLEAR, 12},      {SDLK_LCTRL, 17},
        {SDLK_RCTRL, 17},     {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},     {SDLK_LALT, 18},
        {SDLK_RALT, 18},      {SDLK_AC_BACK, 27},     {SDLK_F13, 0},         {SDLK_SEMICOLON, 0},
        {SDLK_KP_EQUALS, 0},  {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << c.key);
        EXPECT_EQ(Tavo::KeyCodeFromSdl(c.key), c.expected);
    }
}

// The return value says whether the key types something, and the character comes back through the
// last argument. Ctrl turns a letter into its place in the alphabet, so Ctrl+C gives 3, but Ctrl+2
// types nothing. With text input on, plain keys are refused, or each character would arrive twice,
// once from the key and once from the text event.
TEST(KeyCodes, KeyToChar_FollowsUsLayoutModifiersAndTextInput)
{
    struct Case
    {
        SDL_Keycode key;
        SDL_Keymod mod;
        bool textInput;
        bool typed;
        // Expected as 0 in each row where nothing is typed.
        int character;
    };
    const Case cases[] = {
        {SDLK_A, SDL_KMOD_NONE, false, true, 'a'},
        {SDLK_A, SDL_KMOD_LSHIFT, false, true, 'A'},
        {SDLK_A, SDL_KMOD_CAPS, false, true, 'a'}, // Caps Lock is not considered
        {SDLK_C, SDL_KMOD_LCTRL, false, true, 3},
        {SDLK_A, SDL_KMOD_NONE, true, false, 0},  // the text event delivers it
        {SDLK_A, SDL_KMOD_RCTRL, true, true, 1},  // control letters still come through
        {SDLK_A, SDL_KMOD_LALT, false, false, 0},
        {SDLK_A, SDL_KMOD_LGUI, false, false, 0},
        {SDLK_2, SDL_KMOD_LSHIFT, false, true, 64},
        {SDLK_0, SDL_KMOD_RSHIFT, false, true, 41},
        {SDLK_9, SDL_KMOD_NONE, false, true, '9'},
        {SDLK_2, SDL_KMOD_NONE, true, false, 0},
        {SDLK_2, SDL_KMOD_LCTRL, false, false, 0},
        {SDLK_SPACE, SDL_KMOD_LSHIFT, false, true, 32},
        {SDLK_APOSTROPHE, SDL_KMOD_LSHIFT, false, true, 34},
        {SDLK_COMMA, SDL_KMOD_NONE, false, true, 44},
        {SDLK_MINUS, SDL_KMOD_LSHIFT, false, true, 95},
        {SDLK_PERIOD, SDL_KMOD_LSHIFT, false, true, 62},
        {SDLK_SLASH, SDL_KMOD_LSHIFT, false, true, 63},
        {SDLK_SEMICOLON, SDL_KMOD_LSHIFT, false, true, 58},
        {SDLK_EQUALS, SDL_KMOD_LSHIFT, false, true, 43},
        {SDLK_LEFTBRACKET, SDL_KMOD_LSHIFT, false, true, 123},
        {SDLK_BACKSLASH, SDL_KMOD_NONE, false, true, 92},
        {SDLK_RIGHTBRACKET, SDL_KMOD_LSHIFT, false, true, 125},
        {SDLK_GRAVE, SDL_KMOD_LSHIFT, false, true, 126},
        {SDLK_KP_MULTIPLY, SDL_KMOD_LSHIFT, false, true, 42},
        {SDLK_KP_5, SDL_KMOD_LSHIFT, false, true, '5'},
        {SDLK_KP_0, SDL_KMOD_NONE, false, true, '0'},
        {SDLK_KP_PERIOD, SDL_KMOD_NONE, false, true, '.'},
        {SDLK_KP_EQUALS, SDL_KMOD_NONE, false, true, '='},
        {SDLK_RETURN, SDL_KMOD_NONE, false, false, 0},
        {SDLK_BACKSPACE, SDL_KMOD_NONE, false, false, 0},
        {SDLK_ESCAPE, SDL_KMOD_NONE, false, false, 0},
        {SDLK_LEFT, SDL_KMOD_NONE, false, false, 0},
        {SDLK_F5, SDL_KMOD_NONE, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << c.key << " mod 0x" << c.mod
                                          << (c.textInput ? " text input" : ""));
        // Starts at a value no row expects, so a refused key passes only if the call itself writes
        // 0.
        int character = -1;
        EXPECT_EQ(Tavo::KeyToChar(c.key, c.mod, c.textInput, character), c.typed);
        EXPECT_EQ(character, c.character);
    }
}

TEST(Cursors, SystemCursorFor_CoversAllThirteenNumbers)
{
    // The index is the cursor number. Numbers 0, 2, 11 and 12 all expect the default arrow.
    const SDL_SystemCursor expected[] = {
        SDL_SYSTEM_CURSOR_DEFAULT,     SDL_SYSTEM_CURSOR_POINTER,     SDL_SYSTEM_CURSOR_DEFAULT,
        SDL_SYSTEM_CURSOR_TEXT,        SDL_SYSTEM_CURSOR_NOT_ALLOWED, SDL_SYSTEM_CURSOR_MOVE,
        SDL_SYSTEM_CURSOR_NESW_RESIZE, SDL_SYSTEM_CURSOR_NS_RESIZE,   SDL_SYSTEM_CURSOR_NWSE_RESIZE,
        SDL_SYSTEM_CURSOR_EW_RESIZE,   SDL_SYSTEM_CURSOR_WAIT,        SDL_SYSTEM_CURSOR_DEFAULT,
        SDL_SYSTEM_CURSOR_DEFAULT,
    };
    // Ties the table to the constant that bounds the loop below; a larger count without new rows
    // would read past the array.
    static_assert(std::size(expected) == Tavo::CURSOR_COUNT);
    for (int n = 0; n < Tavo::CURSOR_COUNT; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Tavo::SystemCursorFor(n), expected[n]);
    }
    // The nearest numbers outside the range on either side, 0 to 12 being valid, fall back to the
    // default cursor.
    EXPECT_EQ(Tavo::SystemCursorFor(-1), SDL_SYSTEM_CURSOR_DEFAULT);
    EXPECT_EQ(Tavo::SystemCursorFor(13), SDL_SYSTEM_CURSOR_DEFAULT);
}
