/*
 * Decides from the game mode and level how the seed bank is laid out: whether it is a conveyor
 * belt, how many packets it holds, where they sit and how far the bank is widened. The packet
 * count and the positions both ask HasConveyorBelt, so a level added there changes all of its bank
 * at once. The functions keep no state, and an empty boardLevel switches off the rules that need a
 * board.
 */
#include "game/board/level_rules.h"

#include <algorithm>

#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kBasePacketSlots = 6;

bool IsSlotMachine(GameMode mode, std::optional<int32_t> boardLevel)
{
    return boardLevel && mode == GAMEMODE_SLOT_MACHINE;
}
} // namespace

// The three modes in the first switch have a belt even without a board; the modes in the second
// need one, and the check between them is what makes reading *boardLevel legal.
bool HasConveyorBelt(GameMode mode, std::optional<int32_t> boardLevel)
{
    switch (mode)
    {
    case GAMEMODE_INVISIGHOUL:
    case GAMEMODE_PORTAL_COMBAT:
    case GAMEMODE_COLUMN_AS_YOU_SEE_EM:
        return true;
    default:
        break;
    }
    if (IsLittleTroubleLevel(mode, boardLevel))
        return true;
    if (!boardLevel)
        return false;
    switch (mode)
    {
    case GAMEMODE_WALL_NUT_BOWLING:
    case GAMEMODE_WALL_NUT_BOWLING_EXTREME:
    case GAMEMODE_FINAL_BOSS:
    case GAMEMODE_CAN_YOU_DIG_IT:
    case GAMEMODE_DARK_STORMY_NIGHT:
    case GAMEMODE_BUNGEE_BLITZ:
        return true;
    case GAMEMODE_ADVENTURE:
        // Being a multiple of five is not the rule: levels 15, 25 and 35 have no belt.
        switch (*boardLevel)
        {
        case 5:
        case 10:
        case 20:
        case 30:
        case 40:
        case 45:
        case 50:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The first matching rule wins, so their order matters: special levels come before the belt, and
// the player's own slots count only when nothing else applied.
int32_t SeedBankPacketCount(GameMode mode, std::optional<int32_t> boardLevel, int32_t unlockedSeedCount,
                            int32_t extraSlotsBought)
{
    if (IsSpookyPotsLevel(mode, boardLevel))
        return 1;
    if (IsWhackAZombieLevel(mode, boardLevel))
        return 3;
    if (mode == GAMEMODE_ITS_RAINING_SEEDS || mode == GAMEMODE_INTRO || (boardLevel && mode == GAMEMODE_SQUIRREL))
        return 0;
    if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
        return 0;
    if (HasConveyorBelt(mode, boardLevel))
        return 10;
    if (IsSlotMachine(mode, boardLevel))
        return 3;
    switch (mode)
    {
    case GAMEMODE_ICE_LEVEL:
        return 6;
    case GAMEMODE_GEMROT:
    case GAMEMODE_GEMROT_TWIST:
        return 0;
    case GAMEMODE_FISHCRYPT:
        return 2;
    default:
        break;
    }
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_4))
        return 3;
    if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_5, GAMEMODE_I_ZOMBIE_7))
        return 4;
    switch (mode)
    {
    case GAMEMODE_I_ZOMBIE_8:
        return 6;
    case GAMEMODE_I_ZOMBIE_9:
        return 8;
    case GAMEMODE_I_ZOMBIE_ENDLESS:
        return 9;
    default:
        break;
    }
    // 64 bits: the bought count comes from the player's file.
    const int64_t slots = int64_t{kBasePacketSlots} + std::max<int64_t>(extraSlotsBought, 0);
    // The smaller of seeds and slots, held to 0 to 10: 49 seeds with 2 slots bought give 8, while
    // 5 seeds with the same slots give 5.
    return int32_t(std::clamp<int64_t>(std::min<int64_t>(unlockedSeedCount, slots), 0, 10));
}

// Belt and slot machine have fixed spacing and ignore count. Otherwise packets move closer as the
// bank fills: the last of 7 starts at 85 + 59 * 6 = 439, the last of 10 at 79 + 51 * 9 = 538.
int32_t SeedPacketPositionX(GameMode mode, std::optional<int32_t> boardLevel, int32_t count, int32_t index)
{
    if (IsSlotMachine(mode, boardLevel))
        return 247 + 59 * index;
    if (HasConveyorBelt(mode, boardLevel))
        return 91 + 50 * index;
    if (count <= 7)
        return 85 + 59 * index;
    if (count == 8)
        return 81 + 54 * index;
    if (count == 9)
        return 80 + 52 * index;
    return 79 + 51 * index;
}

// Counts up to 6 fit the picture, and 10 or more share the widest extension.
int32_t SeedBankExtension(int32_t count)
{
    if (count <= 6)
        return 0;
    switch (count)
    {
    case 7:
        return 60;
    case 8:
        return 76;
    case 9:
        return 112;
    default:
        return 153;
    }
}
