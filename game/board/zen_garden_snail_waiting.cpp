#include "game/board/board.h"
#include "game/board/board_records.h"
#include "game/board/zen_garden.h"

// The garden calls the snail from here until the snail's own file comes; this file then goes.

void ZenGarden::AddSnail()
{
    // waiting: ZenGarden::AddSnail (the garden snail) puts the bought snail on the main page.
}

GridItem* ZenGarden::GetSnail() const
{
    // waiting: ZenGarden::GetSnail (the garden snail): the first live snail item of the board.
    return nullptr;
}

void ZenGarden::SnailUpdate(GridItem&)
{
    // waiting: ZenGarden::SnailUpdate (the garden snail) crawls, sleeps and collects coins.
}

void ZenGarden::SnailPickTarget(GridItem&)
{
    // waiting: ZenGarden::SnailPickTarget (the garden snail).
}

void ZenGarden::SnailSleep(GridItem&, int32_t)
{
    // waiting: ZenGarden::SnailSleep (the garden snail).
}

void ZenGarden::WakeSnail()
{
    // waiting: ZenGarden::WakeSnail (the garden snail) wakes it for three minutes.
}
