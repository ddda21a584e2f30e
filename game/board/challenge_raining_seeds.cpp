#include "effects/core/curves.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/raining_seeds.h"
#include "game/modes/player_progress.h"

namespace
{
constexpr int32_t kPacketTop = 60;
constexpr int32_t kPacketLeft = 100;
constexpr int32_t kPacketSpread = 550;
constexpr int32_t kLeastInterval = 500;
constexpr int32_t kLilyPadsForLeastChance = 18;
constexpr int32_t kFirstLilyPadChance = 30;

// Sun makers and the plants that only help others never fall from the sky; nor do the upgrades.
bool FallsFromTheSky(int32_t seedType)
{
    switch (seedType)
    {
    case SUNFLOWER:
    case SUN_SHROOM:
    case COFFEE_BEAN:
    case UMBRELLA_LEAF:
        return false;
    default:
        return seedType < kFirstUpgradeSeedType || seedType > kLastUpgradeSeedType;
    }
}
} // namespace

bool AnyRainingSeedFits(int32_t owned, const std::function<bool(int32_t)>& ownsType)
{
    for (int32_t type = 0; type < owned; ++type)
    {
        if (FallsFromTheSky(type) && ownsType(type))
            return true;
    }
    return false;
}

int32_t PickRainingSeedType(int32_t owned, const std::function<bool(int32_t)>& ownsType, int32_t lilyPads)
{
    // With nothing that fits the redraw would never end.
    if (!AnyRainingSeedFits(owned, ownsType))
        return -1;
    const auto fits = [&](int32_t type) { return FallsFromTheSky(type) && ownsType(type); };
    int32_t type = 0;
    do
        type = int32_t(gRandom.NextRange(uint32_t(owned)));
    while (!fits(type));
    const int32_t lilyPadChance =
        CurveAnimateInt(0, kLilyPadsForLeastChance, lilyPads, kFirstLilyPadChance, 1, CURVE_LINEAR);
    if (int32_t(gRandom.NextRange(100)) < lilyPadChance)
        type = LILY_PAD;
    return type;
}

void Challenge::UpdateRainingSeeds()
{
    if (mBoard == nullptr || mBoard->IsLevelEnding())
        return;
    Board& board = *mBoard;
    --mChallengeStateCounter;
    if (mChallengeStateCounter != 0)
        return;
    mChallengeStateCounter = int32_t(gRandom.NextRange(500)) + kLeastInterval;
    const int32_t x = int32_t(gRandom.NextRange(kPacketSpread)) + kPacketLeft;

    // The board itself forbids types only in the last stand, never here.
    const PlayerProfile* player = mHost.GetProfile();
    const auto owns = [player](int32_t type) { return HasSeedType(player, type); };
    const int32_t owned = mHost.GetUnlockedSeedCount();
    // A player owning no type that may fall gets no packet.
    if (!AnyRainingSeedFits(owned, owns))
        return;
    Coin* packet = board.AddCoin(x, kPacketTop, COIN_SEED_PACKET, COIN_MOTION_FROM_SKY_SLOW);
    const int32_t type = PickRainingSeedType(owned, owns, board.CountPlantsOfType(LILY_PAD));
    if (packet != nullptr)
        packet->mSeedType = type;
}
