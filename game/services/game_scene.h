/*
 * Gives fixed 32-bit numbers to the screens and to the outcomes of a board; each value is written
 * out, so adding one does not renumber the others.
 */
#pragma once

#include <cstdint>

// Which screen shows.
enum GameScene : int32_t
{
    SCENE_LOADING = 0,
    SCENE_MENU = 1,
    SCENE_LEVEL_INTRO = 2,
    SCENE_PLAYING = 3,
    SCENE_ZOMBIES_WON = 4,
    SCENE_AWARD = 5,
    SCENE_CREDIT = 6,
    SCENE_CHALLENGE = 7,
};

// Why the current board ends.
enum BoardResult : int32_t
{
    BOARDRESULT_NONE = 0,
    BOARDRESULT_WON = 1,
    BOARDRESULT_LOST = 2,
    BOARDRESULT_RESTART = 3,
    BOARDRESULT_QUIT = 4,
    BOARDRESULT_QUIT_APP = 5,
    BOARDRESULT_CHEAT = 6,
};
