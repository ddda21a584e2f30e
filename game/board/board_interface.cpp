/*
 * Sets the starting state of the seed packets, the seed bank and the two cursor objects. The Init
 * methods bring each record to an empty state; SetPacketCountForMode then sizes the bank and
 * spaces its packets, and SetPacketType fills one packet and decides whether it must refresh
 * first. The mode, the profile and the unlocked seeds come from gBoardHost and the level from the
 * record's board; host, profile and board may each be null, and defaults then apply.
 */
#include "game/board/board_interface.h"

#include <cstring>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/level_rules.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/services/image_size.h"

namespace
{
// Store item: extra seed slots.
constexpr int kExtraSeedSlotsItem = 21;
// These are compared for equality with a plant's table value, so a plant with another refresh time
// starts ready unless the upgrade rule holds it back.
constexpr int32_t kLongRefresh = 5000;
constexpr int32_t kMediumRefresh = 3000;
constexpr int32_t kFirstUpgradePlant = GATLING_PEA;
constexpr int32_t kLastUpgradePlant = COB_CANNON;

std::optional<int32_t> BoardLevel(const Board* board)
{
    return board != nullptr ? std::optional<int32_t>(board->mLevel) : std::nullopt;
}

GameMode CurrentMode()
{
    return gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
}

// Packets that stay ready from the start: the modes that hand packets out one at a time or let
// the player use them at once.
bool PacketsStartReady(GameMode mode, const Board* board)
{
    const std::optional<int32_t> level = BoardLevel(board);
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_FISHCRYPT || mode == GAMEMODE_GEMROT_TWIST ||
        mode == GAMEMODE_LAST_STAND || IsIZombieMode(mode))
        return true;
    if (IsSpookyPotsLevel(mode, level) || IsWhackAZombieLevel(mode, level))
        return true;
    // A survival run past its first stage loads packets ready; at stage 0 the usual wait applies.
    return IsSurvivalMode(mode) && board != nullptr && board->mChallenge != nullptr &&
           board->mChallenge->mSurvivalStage > 0;
}
} // namespace

int32_t SeedPacket::EffectiveType() const
{
    return mSeedType == IMITATER && mImitaterType != SEED_NONE ? mImitaterType : mSeedType;
}

void SeedPacket::SetPacketType(int32_t seedType, int32_t imitaterType)
{
    mSeedType = seedType;
    mImitaterType = imitaterType;
    mRefreshCounter = 0;
    mRefreshTime = 0;
    mActive = true;
    mRefreshing = false;

    const GameMode mode = CurrentMode();
    if (PacketsStartReady(mode, mBoard))
        return;
    const int32_t type = EffectiveType();
    const PlantDefinition* definition = FindPlantDefinition(type);
    // The range test relies on the upgrade plants being numbered in one unbroken run.
    // EffectiveType makes an imitater wait like the plant it copies.
    const bool upgrade = type >= kFirstUpgradePlant && type <= kLastUpgradePlant;
    // Outside survival an upgrade waits whatever its table says; in survival only the table
    // counts. A table value of 5000 becomes a first wait of 3500, and 3000 becomes 2000.
    if ((upgrade && !IsSurvivalMode(mode)) || (definition != nullptr && definition->mRefreshTime == kLongRefresh))
    {
        mRefreshTime = 3500;
        mActive = false;
        mRefreshing = true;
    }
    else if (definition != nullptr && definition->mRefreshTime == kMediumRefresh)
    {
        mRefreshTime = 2000;
        mActive = false;
        mRefreshing = true;
    }
}

void SeedBank::Init()
{
    ResetGameObject(*this);
    mWidth = ImageWidth(IMAGE_SEEDBANK);
    mHeight = ImageHeight(IMAGE_SEEDBANK);
    mNumPackets = 0;
    mIntroBrightness = 255;
    mConveyorCounter = 0;
    for (SeedPacket& packet : mSeedPackets)
    {
        // The wipe has to come before ResetGameObject, or it would erase what the reset wrote.
        std::memset(static_cast<void*>(&packet), 0, sizeof packet);
        ResetGameObject(packet);
        packet.mWidth = 50;
        packet.mHeight = 70;
        packet.mIndex = -1;
        packet.mSeedType = SEED_NONE;
        packet.mImitaterType = SEED_NONE;
        packet.mReelNextType = SEED_NONE;
        packet.mActive = true;
    }
}

void SeedBank::SetPacketCountForMode()
{
    const GameMode mode = CurrentMode();
    const std::optional<int32_t> level = BoardLevel(mBoard);
    const PlayerProfile* profile = gBoardHost != nullptr ? gBoardHost->GetProfile() : nullptr;
    const int32_t unlocked = gBoardHost != nullptr ? gBoardHost->GetUnlockedSeedCount() : 0;
    const int32_t extra = profile != nullptr ? profile->mPurchases[kExtraSeedSlotsItem] : 0;
    mNumPackets = SeedBankPacketCount(mode, level, unlocked, extra);
    // The width is worked out afresh from the picture, so a second call does not widen the bank
    // twice. The count must not exceed kNumSeedPackets, as the loop indexes without a check.
    mWidth = ImageWidth(IMAGE_SEEDBANK) + SeedBankExtension(mNumPackets);
    for (int32_t i = 0; i < mNumPackets; ++i)
        mSeedPackets[size_t(i)].mX = SeedPacketPositionX(mode, level, mNumPackets, i);
}

void CursorObject::Init()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    ResetGameObject(*this);
    mWidth = 80;
    mHeight = 80;
    mPacketIndex = -1;
    mSeedType = SEED_NONE;
    mImitaterType = SEED_NONE;
}

void CursorPreview::Init()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    ResetGameObject(*this);
    mWidth = 80;
    mHeight = 80;
    mVisible = false;
}
