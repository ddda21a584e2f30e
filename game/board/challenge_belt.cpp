/*
 * Delivers seed packets on a conveyor belt. UpdateConveyorBelt slides the packets along, and when
 * its countdown runs out it picks the next type by weighted chance from the level's delivery
 * table. The countdown is reloaded according to how full the belt is, and the weights depend on
 * what is already on the belt and the lawn, so each delivery influences the following ones. The
 * last type delivered is remembered to make an immediate repeat less likely. Apart from
 * UpdateConveyorBelt, the Challenge methods here use the board without testing it for null.
 */
#include <algorithm>
#include <iterator>
#include <span>

#include "effects/core/curves.h"
#include "effects/core/weighted_random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/challenge.h"
#include "game/data/conveyor_tables.h"
#include "game/data/plant_definitions.h"
#include "game/modes/mode_rules.h"

namespace
{
// The boss's phase while it throws campers, when the pots it breaks must be replaced quickly.
constexpr int32_t kBossCamperPhase = 85;
constexpr int32_t kPotWeightWhileCampersFall = 500;

// The level's delivery table: the first row that matches wins. The adventure level is the board's.
std::span<const BeltEntry> DeliveryTable(GameMode mode, std::optional<int32_t> level, bool hasBoard)
{
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    // Without a board level the value is 0, which matches none of the adventure rows.
    const int32_t boardLevel = level.value_or(0);
    if (adventure && boardLevel == 10)
        return kLevel10;
    if (adventure && boardLevel == 20)
        return kLevel20;
    if (adventure && boardLevel == 30)
        return kLevel30;
    if (adventure && boardLevel == 40)
        return kLevel40;
    if (IsFinalBossLevel(mode, level))
        return kFinalBoss;
    if (mode == GAMEMODE_CAN_YOU_DIG_IT && hasBoard)
        return kCanYouDigIt;
    // Tested ahead of the general bowling rule, so the extreme mode gets its own table even if
    // that rule accepts it too.
    if (mode == GAMEMODE_WALL_NUT_BOWLING_EXTREME)
        return kBowlingExtreme;
    if (IsWallnutBowlingLevel(mode, level))
        return kBowling;
    if (IsLittleTroubleLevel(mode, level))
        return kLittleTrouble;
    if (IsStormyNightLevel(mode, level))
        return kStormyNight;
    if (IsBungeeBlitzLevel(mode, level))
        return kBungeeBlitz;
    if (mode == GAMEMODE_PORTAL_COMBAT)
        return kPortalCombat;
    if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        return kColumns;
    if (mode == GAMEMODE_INVISIGHOUL)
        return kInvisighoul;
    // An empty table means that the level has no belt deliveries; callers must handle it.
    return {};
}

// The filled slots counted from the left.
int32_t FilledSlots(const SeedBank& bank)
{
    const int32_t count = std::min(bank.mNumPackets, kNumSeedPackets);
    for (int32_t i = 0; i < count; ++i)
    {
        if (bank.mSeedPackets[size_t(i)].mSeedType == SEED_NONE)
            return i;
    }
    return count;
}

// Unlike FilledSlots, this looks past empty slots, so a gap does not hide packets behind it.
int32_t PacketsOfType(const SeedBank& bank, int32_t seedType)
{
    int32_t count = 0;
    for (int32_t i = 0; i < bank.mNumPackets && i < kNumSeedPackets; ++i)
    {
        if (bank.mSeedPackets[size_t(i)].mSeedType == seedType)
            ++count;
    }
    return count;
}
} // namespace

// Up to 4 filled slots give 400 updates, 5 or 6 give 425, 7 or 8 give 500, and more give 1000. The
// mode's factor is applied afterwards and the fraction dropped: 425 in a final boss level becomes
// 371.875, hence 371.
int32_t Challenge::ConveyorBeltInterval() const
{
    const int32_t filled = FilledSlots(*mBoard->mSeedBank);
    int32_t base = 400;
    if (filled > 8)
        base = 1000;
    else if (filled > 6)
        base = 500;
    else if (filled > 4)
        base = 425;
    const GameMode mode = Mode();
    double factor = 1.0;
    if (IsFinalBossLevel(mode, BoardLevel()))
        factor = 0.875;
    else if ((mode == GAMEMODE_CAN_YOU_DIG_IT && HasBoard()) || mode == GAMEMODE_PORTAL_COMBAT)
        factor = 1.5;
    else if (mode == GAMEMODE_INVISIGHOUL)
        factor = 2.0;
    else if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
        factor = 3.0;
    return int32_t(base * factor);
}

// The steps run in order and later ones can override earlier ones: table weight, scarcity of the
// type, boss rules, then crowding on the belt. Weights are relative to the other entries, and 0
// means that the type cannot be drawn.
int32_t Challenge::ConveyorBeltWeight(int32_t seedType, int32_t tableWeight, int32_t tableSize) const
{
    const Board& board = *mBoard;
    const GameMode mode = Mode();
    const int32_t onBelt = PacketsOfType(*board.mSeedBank, seedType);
    const int32_t everywhere = onBelt + board.CountPlantsOfType(seedType);
    int32_t weight = tableWeight;
    // Busters on the belt and on the lawn are both counted against the graves. With no graves the
    // test is 0 >= 0, so none is delivered.
    if (seedType == GRAVE_BUSTER && everywhere >= board.CountGraveStones())
        return 0;
    // The more pads there are, the rarer they get, falling evenly to 1 at 18. A table weight of 25
    // is down to 13 with 9 pads on the belt and lawn together.
    if (seedType == LILY_PAD)
        weight = CurveAnimateInt(0, 18, everywhere, tableWeight, 1, CURVE_LINEAR);
    else if (seedType == FLOWER_POT)
    {
        const int32_t end = mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM ? 45 : 35;
        weight = CurveAnimateInt(0, end, everywhere, tableWeight, 1, CURVE_LINEAR);
    }
    if (IsFinalBossLevel(mode, BoardLevel()))
    {
        if (seedType == CABBAGE_PULT || seedType == KERNEL_PULT || seedType == MELON_PULT)
        {
            // Pults need free pots to stand on: few free pots make them rarer.
            const int32_t freePots = board.CountEmptyPlantsOfType(FLOWER_POT);
            if (freePots <= 2)
                weight /= 5;
            else if (freePots <= 5)
                weight /= 3;
        }
        // Without a boss the pots keep their weight.
        const Zombie* boss = board.GetBossZombie();
        if (seedType == FLOWER_POT && boss != nullptr && boss->mPhase == kBossCamperPhase)
            weight = kPotWeightWhileCampersFall;
    }
    // Crowding replaces the weight instead of scaling it, so even the 500 of a boss-phase pot
    // drops to 5 with three pots on the belt. Halving is in whole numbers and turns a weight of 1
    // into 0. Tables of one or two entries skip this, as they have little else to offer.
    if (tableSize > 2)
    {
        if (onBelt >= 4)
            weight = 1;
        else if (onBelt == 3)
            weight = 5;
        else if (seedType == mLastConveyorSeedType)
            weight /= 2;
    }
    return weight;
}

// Answers for a single type, with the same rules as a delivery. A type missing from the table
// gives 0.
int32_t Challenge::ConveyorBeltWeightOf(int32_t seedType) const
{
    const std::span<const BeltEntry> table = DeliveryTable(Mode(), BoardLevel(), HasBoard());
    for (const BeltEntry& entry : table)
    {
        if (entry.mSeedType == seedType)
            return ConveyorBeltWeight(seedType, entry.mWeight, int32_t(table.size()));
    }
    return 0;
}

void Challenge::UpdateConveyorBelt()
{
    if (mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    SeedBank& bank = *mBoard->mSeedBank;
    ++bank.mConveyorCounter;
    // One step every fourth update: a packet with an offset of 40 needs 160 updates to arrive.
    if (bank.mConveyorCounter % 4 == 0)
    {
        for (int32_t i = 0; i < bank.mNumPackets && i < kNumSeedPackets; ++i)
        {
            SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            if (packet.mConveyorOffset > 0)
                --packet.mConveyorOffset;
        }
        // The packet under the mouse has moved: its tooltip follows.
        mBoard->UpdateToolTip(nullptr);
    }
    --mConveyorBeltCounter;
    if (mConveyorBeltCounter > 0)
        return;
    // Reloaded before the table is looked at, so a level without deliveries checks again once per
    // interval rather than on each update. The interval reflects the belt before the new packet is
    // added.
    mConveyorBeltCounter = ConveyorBeltInterval();

    const std::span<const BeltEntry> table = DeliveryTable(Mode(), BoardLevel(), HasBoard());
    if (table.empty())
        return;
    WeightedItem<const int32_t> items[kMostBeltEntries];
    const int32_t count = int32_t(std::min(table.size(), std::size(items)));
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const BeltEntry& entry = table[size_t(i)];
        // The item keeps a pointer to the table's own entry, so the chosen type is read from the
        // table and not from a copy.
        items[i] = {&entry.mSeedType, ConveyorBeltWeight(entry.mSeedType, entry.mWeight, count)};
        total += items[i].mWeight;
    }
    // Every table keeps a weight above 0; should none, no packet comes rather than the first.
    if (total <= 0)
        return;
    const int32_t* chosen = PickWeightedRandom(items, count);
    // A full belt drops the packet; the last type still counts as delivered.
    bank.AddSeed(*chosen);
    mLastConveyorSeedType = *chosen;
}
