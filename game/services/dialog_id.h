#pragma once

// The ids under which the application keeps its dialogs; at most one dialog per id is open. A
// dialog's yes button reaches YarvApp::ButtonDepress as 2000 + id and its no button as 3000 + id.
enum DialogId : int
{
    // No dialog of the game opens ids 0, 5, 6, 8, 20 and 20008; the button handler still answers
    // them (yes on 0 goes to the main menu, no on 5 quits, yes on 20 adds sun).
    DIALOG_RESERVED_0 = 0,
    DIALOG_OPTIONS = 2,
    DIALOG_ALMANAC = 3,
    DIALOG_STORE = 4,
    DIALOG_RESERVED_5 = 5,
    DIALOG_RESERVED_6 = 6,
    DIALOG_RESERVED_8 = 8,
    DIALOG_OPTIONS_MESSAGE = 10,
    DIALOG_OPEN_URL = 11,
    DIALOG_QUIT = 13,
    DIALOG_GAME_OVER = 17,
    DIALOG_PAUSE = 19,
    DIALOG_RESERVED_20 = 20,
    DIALOG_LEAVE_GAME = 22,
    DIALOG_RESTART_CONFIRM = 23,
    DIALOG_STORE_MESSAGE = 25,
    DIALOG_STORE_MESSAGE_2 = 26,
    DIALOG_CHOOSER_WARNING = 28,
    DIALOG_USER = 29,
    DIALOG_NEW_USER = 30,
    DIALOG_CONFIRM_DELETE_USER = 31,
    DIALOG_RENAME_USER = 32,
    DIALOG_NEW_USER_ERROR = 33,
    DIALOG_RENAME_USER_ERROR = 34,
    DIALOG_CHEAT = 35,
    DIALOG_CHEAT_ERROR = 36,
    DIALOG_CONTINUE = 37,
    DIALOG_RESTART_LEVEL_CONFIRM = 39,
    DIALOG_STORE_MESSAGE_3 = 46,
    DIALOG_ZEN_SELL = 47,
    DIALOG_MESSAGE = 48,
    DIALOG_IMITATER = 49,
    DIALOG_GUIDE_MESSAGE = 50,
    DIALOG_AVATAR_TERMS = 51,
    DIALOG_AVATAR_MESSAGE = 52,
    // A save that failed, told once a run.
    DIALOG_SAVE_FAILED = 53,
    DIALOG_RESERVED_20008 = 20008,
};

// Dialog button codes the application receives: the dialog's id plus one of these.
inline constexpr int kDialogYesCode = 2000;
inline constexpr int kDialogNoCode = 3000;
