#pragma once

#include <cstdint>
#include <optional>

#include "game/data/game_mode.h"

// Rules of the seed bank that also hold without a board (the store asks them). boardLevel is the
// board's level while a board exists and empty when there is none.

// The seed bank is a conveyor belt.
bool HasConveyorBelt(GameMode mode, std::optional<int32_t> boardLevel);
// The number of packets of the level's bank; the last rule takes the player's unlocked seeds, at
// most six plus the extra slots bought.
int32_t SeedBankPacketCount(GameMode mode, std::optional<int32_t> boardLevel, int32_t unlockedSeedCount,
                            int32_t extraSlotsBought);
// The x of packet index relative to the bank, by the layout of count packets.
int32_t SeedPacketPositionX(GameMode mode, std::optional<int32_t> boardLevel, int32_t count, int32_t index);
// How much wider than its picture a bank of count packets is.
int32_t SeedBankExtension(int32_t count);
