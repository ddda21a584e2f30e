/*
 * Runs the seed packets of the bank through their cycle of ready, taken, used and refreshing. A
 * click hands a ready packet to the cursor and leaves it neither active nor refreshing; its use
 * then starts the refresh, and the updates count that down until the packet is active again.
 * Conveyor banks close the gap instead of refreshing, and slot machine packets act as reels that
 * spin to a weighted random type. The tutorial state moves along with these steps, so changing
 * when a packet becomes ready or is taken also changes the lessons.
 */
#include <algorithm>
#include <cmath>

#include "effects/core/particle_pools.h"
#include "effects/core/weighted_random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/level_rules.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kSeedPacketFlashParticle = 52;
constexpr int32_t kSeedPacketFlashOrder = 100002;
constexpr int32_t kBankPlantCursor = 1;
// The two bounds are compared as a range, so the types between them must stay together in the
// enumeration.
constexpr int32_t kFirstNonPlantPacket = FISHCRYPT_SNORKEL;
constexpr int32_t kLastNonPlantPacket = ZOMBIE_SEED_IMP;
constexpr int32_t kClickOnSunAdvice = 0;
constexpr int32_t kSeedRefreshAdvice = 3;
constexpr int32_t kCantAffordAdvice = 4;
constexpr int32_t kReelSpinSlowdownStart = 401;
constexpr int32_t kMaxPullsAfterPacketClick = 2;
// The zen garden lesson's steps around the first packet taken in the garden.
constexpr int32_t kZenPickUpPacket = 28;
constexpr int32_t kZenPickUpPacketAgain = 29;
constexpr int32_t kZenPacketTaken = 30;

bool IsSlotMachineBoard(const Board& board)
{
    return board.Mode() == GAMEMODE_SLOT_MACHINE;
}

bool IsMatchThree(GameMode mode)
{
    return mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST;
}

// The sun the player can spend now: collected and flying to the counter, in 64 bits.
int64_t SpendableSun(const Board& board)
{
    return int64_t(board.mSun) + board.CountSunBeingCollected();
}

// Conveyor packets cost nothing. Elsewhere an exact match is enough: a cost of 100 is met by 75
// sun counted and 25 still flying.
bool IsUnaffordable(const Board& board, const SeedPacket& packet)
{
    return !board.HasConveyorBeltSeedBank() &&
           board.GetSeedCost(packet.mSeedType, packet.mImitaterType) > SpendableSun(board);
}

// The lessons of the first adventure play-through advise on the first level once sun was pointed out.
bool GivesFirstLevelAdvice(const Board& board)
{
    return board.Mode() == GAMEMODE_ADVENTURE && board.IsFirstPlayThrough() && board.mLevel == 1 &&
           board.mAdviceShownFlags[kClickOnSunAdvice];
}

// The advice shown when an upgrade's planting requirements are not met. A new row's id also
// belongs in the refusal list below, or a later pick-up will not clear its text.
struct UpgradeAdvice
{
    int32_t mSeedType;
    const char* mText;
    int32_t mAdviceId;
};

constexpr UpgradeAdvice kUpgradeAdvice[] = {
    {GATLING_PEA, "[ADVICE_PLANT_NEEDS_REPEATER]", 32},
    {TWIN_SUNFLOWER, "[ADVICE_PLANT_NEEDS_SUNFLOWER]", 34},
    {GLOOM_SHROOM, "[ADVICE_PLANT_NEEDS_FUMESHROOM]", 38},
    {CATTAIL, "[ADVICE_PLANT_NEEDS_LILYPAD]", 39},
    {WINTER_MELON, "[ADVICE_PLANT_NEEDS_MELONPULT]", 33},
    {GOLD_MAGNET, "[ADVICE_PLANT_NEEDS_MAGNETSHROOM]", 37},
    {SPIKEROCK, "[ADVICE_PLANT_NEEDS_SPIKEWEED]", 35},
    {COB_CANNON, "[ADVICE_PLANT_NEEDS_KERNELPULT]", 36},
};
constexpr int32_t kUpgradeAdviceStyle = 6;

// The refusals' advice that a successful pick-up makes out of date.
constexpr int32_t kRefusalAdvice[] = {4, 32, 33, 34, 36, 35, 37, 38, 39};

bool IsNonPlantPacket(int32_t seedType)
{
    return seedType >= kFirstNonPlantPacket && seedType <= kLastNonPlantPacket;
}
} // namespace

// The pause, scene, empty slot and slot machine checks come before the cheat, so the cheat lifts
// only the refresh, the price and the planting requirements.
bool SeedPacket::CanPickUp() const
{
    const Board& board = *mBoard;
    if (board.mPaused || board.mHost.GetGameScene() != SCENE_PLAYING || mSeedType == SEED_NONE ||
        IsSlotMachineBoard(board))
        return false;
    if (board.mHost.IsEasyPlantingCheat())
        return true;
    if (!mActive || IsUnaffordable(board, *this))
        return false;
    return board.PlantingRequirementsMet(EffectiveType());
}

// Signals that a packet is ready, with a flash and a step of the lesson; it does not make the
// packet ready. Callers set mActive first, because CanPickUp reads it. A packet that is refreshed
// but too expensive gets neither flash nor lesson step.
void SeedPacket::Activate()
{
    Board& board = *mBoard;
    if (!CanPickUp() || board.mHost.IsEasyPlantingCheat())
        return;
    const SeedBank& bank = *board.mSeedBank;
    if (!board.HasConveyorBeltSeedBank())
        CreateParticleSystem(kSeedPacketFlashParticle, float(bank.mX + mX), float(bank.mY + mY), kSeedPacketFlashOrder);

    const SeedPacket& sunflowerSlot = bank.mSeedPackets[1];
    switch (board.mTutorialState)
    {
    case TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER:
        board.SetTutorialState(TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
        break;
    case TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER:
    case TUTORIAL_MORESUN_REFRESH_SUNFLOWER:
        if (mSeedType != SUNFLOWER)
            break;
        board.ShowTutorialArrow(bank.mX + sunflowerSlot.mX, bank.mY + sunflowerSlot.mY);
        board.mTutorialState = board.mTutorialState == TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER
                                   ? TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER
                                   : TUTORIAL_MORESUN_PICK_UP_SUNFLOWER;
        break;
    default:
        break;
    }
}

void SeedPacket::Update()
{
    Board& board = *mBoard;
    if (board.mHost.GetGameScene() != SCENE_PLAYING || mSeedType == SEED_NONE)
        return;
    // The play ticks still read 0 in play's first update: every packet ready then flashes.
    if (board.mPlayTicks == 0)
        Activate();
    // The counter runs only while the packet is inactive and refreshing. The comparison is strict,
    // so a refresh time of 750 ends on the 751st update and a time of 0 on the first.
    if (!mActive && mRefreshing && ++mRefreshCounter > mRefreshTime)
    {
        mRefreshCounter = 0;
        mActive = true;
        mRefreshing = false;
        Activate();
    }
    if (mReelCountdown <= 0)
        return;
    const int32_t before = mReelCountdown--;
    // Speed falls from 6 at a countdown of 401 or more to 2 at a countdown of 1. At 201, t is 0.5
    // and the speed 4, which moves the reel 0.04 of a packet per update, or one packet in 25
    // updates.
    const float t = float(before - kReelSpinSlowdownStart) / -400.0f;
    const float speed = t <= 0.0f ? 6.0f : t >= 1.0f ? 2.0f : 6.0f - 4.0f * t;
    mReelPosition += speed * 0.01f;
    if (mReelPosition >= 1.0f)
    {
        mSeedType = mReelNextType;
        // The branch further down holds the countdown at 1 until a packet has passed completely,
        // so the reel comes to rest here, at position 0.
        if (mReelCountdown == 0)
        {
            mActive = true;
            mReelPosition = 0.0f;
        }
        else
        {
            // The overshoot is kept so that the motion stays even: 1.02 goes on from 0.02.
            mReelPosition -= 1.0f;
            PickSlotMachineSeed();
        }
    }
    else if (mReelCountdown == 0)
    {
        // A reel stops only on a whole packet.
        mReelCountdown = 1;
    }
}

// Tests refresh, price and planting requirements in that order, and the first that fails buzzes
// and ends the click. A click that passes either buys something, in the match-three and fishcrypt
// modes, or puts the packet on the cursor.
void SeedPacket::MouseDown()
{
    Board& board = *mBoard;
    BoardHost& host = board.mHost;
    if (board.mPaused || host.GetGameScene() != SCENE_PLAYING || mSeedType == SEED_NONE)
        return;
    const GameMode mode = board.Mode();
    if (IsSlotMachineBoard(board))
    {
        // Waits for the banner to be idle, so repeated clicks do not restart a message.
        if (board.mMessageBanner->mCountdown <= 0)
            board.DisplayAdvice("[ADVICE_SLOT_MACHINE_PULL]", 9, -1);
        // Fewer pulls left makes the machine's handle pulse again.
        int32_t& pulls = board.mChallenge->mSlotMachineRollCount;
        pulls = std::min(pulls, kMaxPullsAfterPacketClick);
        return;
    }
    const int32_t type = EffectiveType();
    if (!host.IsEasyPlantingCheat())
    {
        if (!mActive)
        {
            host.PlaySample(SOUND_BUZZER);
            if (GivesFirstLevelAdvice(board))
                board.DisplayAdvice("[ADVICE_SEED_REFRESH]", 1, kSeedRefreshAdvice);
            return;
        }
        if (IsUnaffordable(board, *this))
        {
            host.PlaySample(SOUND_BUZZER);
            board.mSunFlashCountdown = 70;
            if (GivesFirstLevelAdvice(board))
                board.DisplayAdvice("[ADVICE_CANT_AFFORD_PLANT]", 1, kCantAffordAdvice);
            return;
        }
        if (!board.PlantingRequirementsMet(type))
        {
            host.PlaySample(SOUND_BUZZER);
            // A type without a row here gets the buzzer alone.
            for (const UpgradeAdvice& advice : kUpgradeAdvice)
            {
                if (advice.mSeedType == type)
                    board.DisplayAdvice(advice.mText, kUpgradeAdviceStyle, advice.mAdviceId);
            }
            return;
        }
    }
    // Only advice from the refusal list is cleared; any other message on show stays.
    for (const int32_t advice : kRefusalAdvice)
    {
        if (board.mAdviceShown == advice)
            board.ClearAdvice();
    }

    if (IsMatchThree(mode))
    {
        board.mChallenge->GemrotBuyUpgrade(this);
        return;
    }
    if (mode == GAMEMODE_FISHCRYPT)
    {
        const int32_t cost = board.GetSeedCost(mSeedType, SEED_NONE);
        // Checked again because the easy planting cheat skips the price test above.
        if (cost > SpendableSun(board))
            return;
        board.mChallenge->BuyFishcryptPacket(mSeedType, cost);
        return;
    }

    CursorObject& cursor = *board.mCursorObject;
    cursor.mSeedType = mSeedType;
    cursor.mImitaterType = mImitaterType;
    cursor.mCursorType = kBankPlantCursor;
    cursor.mPacketIndex = mIndex;
    host.PlaySample(SOUND_SEEDLIFT);
    // Taking another packet while the lesson asks for a sunflower sends the lesson back to its
    // refresh step; Activate on a ready sunflower packet leads it forward again.
    const bool sunflower = mSeedType == SUNFLOWER;
    // The garden's steps lie past the enumeration's named states.
    switch (int32_t(board.mTutorialState))
    {
    case TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER:
        board.SetTutorialState(TUTORIAL_LEVEL_1_PLANT_PEASHOOTER);
        break;
    case TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER:
        board.RemoveTutorialArrow();
        board.SetTutorialState(sunflower ? TUTORIAL_LEVEL_2_PLANT_SUNFLOWER : TUTORIAL_LEVEL_2_REFRESH_SUNFLOWER);
        break;
    case TUTORIAL_MORESUN_PICK_UP_SUNFLOWER:
        board.RemoveTutorialArrow();
        board.SetTutorialState(sunflower ? TUTORIAL_MORESUN_PLANT_SUNFLOWER : TUTORIAL_MORESUN_REFRESH_SUNFLOWER);
        break;
    case kZenPickUpPacket:
    case kZenPickUpPacketAgain:
        board.SetTutorialState(kZenPacketTaken);
        break;
    default:
        break;
    }
    // With both flags off, Update does not count for this packet, so it stays unavailable while
    // the cursor holds it. The zeroed counter is also what Use relies on, since it starts a
    // refresh without resetting it.
    mActive = false;
    mRefreshing = false;
    mRefreshCounter = 0;
    mRefreshTime = 0;
}

// Expects a packet that MouseDown has taken. Uses are counted only outside conveyor and slot
// machine boards.
void SeedPacket::Use()
{
    Board& board = *mBoard;
    SeedBank& bank = *board.mSeedBank;
    if (board.HasConveyorBeltSeedBank())
    {
        // Each slot from the used one on takes over its right neighbour. With slots 2 and 3 filled
        // and 4 empty, using 2 moves 3 into 2, copies the emptiness of 4 into 3 and stops at 4.
        // The bank's last slot has no neighbour and is emptied directly.
        for (int32_t i = mIndex; i >= 0 && i < bank.mNumPackets; ++i)
        {
            SeedPacket& slot = bank.mSeedPackets[size_t(i)];
            if (slot.mSeedType == SEED_NONE)
                break;
            if (i == bank.mNumPackets - 1)
            {
                slot.mSeedType = SEED_NONE;
                slot.mConveyorOffset = 0;
            }
            else
            {
                const SeedPacket& next = bank.mSeedPackets[size_t(i + 1)];
                slot.mSeedType = next.mSeedType;
                // Offsets count from the slot's own place, so moving down one slot adds one slot's
                // spacing and the packet does not jump.
                slot.mConveyorOffset = next.mConveyorOffset + 51;
            }
            slot.mRefreshCounter = 0;
            slot.mRefreshTime = 0;
            slot.mActive = true;
            slot.mRefreshing = false;
        }
        return;
    }
    if (IsSlotMachineBoard(board))
    {
        mActive = false;
        mRefreshing = false;
        mRefreshCounter = 0;
        mRefreshTime = 0;
        return;
    }
    ++mTimesUsed;
    // Outside the onslaught the packet is ready again at once, with mActive set before Activate as
    // that call needs.
    if (board.Mode() == GAMEMODE_LAST_STAND && board.mChallenge->mChallengeState != CHALLENGESTATE_LAST_STAND_ONSLAUGHT)
    {
        mActive = true;
        Activate();
        return;
    }
    mRefreshing = true;
    // Packets that are no plants, and types without a definition, get a time of 0 and are ready on
    // the next update.
    if (IsNonPlantPacket(mSeedType))
        mRefreshTime = 0;
    else if (const PlantDefinition* definition = FindPlantDefinition(EffectiveType()))
        mRefreshTime = definition->mRefreshTime;
    else
        mRefreshTime = 0;
}

void SeedPacket::PickSlotMachineSeed()
{
    const Board& board = *mBoard;
    const SeedBank& bank = *board.mSeedBank;
    const float f = float(board.CountPlantsOfType(PEASHOOTER)) / 5.0f;
    // Peashooters get rarer as the player plants them: weight 200 with none on the board, 160 with
    // two, 100 from five on.
    const int32_t peaWeight = f <= 0.0f ? 200 : f >= 1.0f ? 100 : int32_t(std::lround(200.0f - 100.0f * f));

    static constexpr int32_t kTypes[] = {SUNFLOWER, PEASHOOTER, SNOW_PEA, WALL_NUT, SLOT_MACHINE_SUN,
                                         SLOT_MACHINE_DIAMOND};
    WeightedItem<const int32_t> items[std::size(kTypes)];
    for (size_t i = 0; i < std::size(kTypes); ++i)
    {
        const int32_t type = kTypes[i];
        int32_t weight = type == PEASHOOTER ? peaWeight : type == SLOT_MACHINE_DIAMOND ? 30 : 100;
        // The third reel favours what the first two show.
        const bool shown = bank.mSeedPackets[0].mReelNextType == type || bank.mSeedPackets[1].mReelNextType == type;
        // A shown type rises from 100 to 150 and the peashooter by half of its current weight,
        // such as 160 to 240. The diamond stays at 30 even when shown.
        if (mIndex == 2 && shown && type != SLOT_MACHINE_DIAMOND)
            weight = type == PEASHOOTER ? weight + weight / 2 : 150;
        items[i] = {&kTypes[i], weight};
    }
    // The items point into the static type table, so the picked pointer yields the type itself.
    mReelNextType = *PickWeightedRandom(items, int32_t(std::size(items)));
}

// Puts the seed into the first empty slot, ready to take. When the bank is full the seed is
// dropped without notice.
void SeedBank::AddSeed(int32_t seedType)
{
    for (int32_t i = 0; i < mNumPackets && i < kNumSeedPackets; ++i)
    {
        SeedPacket& packet = mSeedPackets[size_t(i)];
        if (packet.mSeedType != SEED_NONE)
            continue;
        packet.mSeedType = seedType;
        packet.mRefreshCounter = 0;
        packet.mRefreshTime = 0;
        packet.mActive = true;
        packet.mRefreshing = false;
        // The start is the same place on the belt for every slot: 515 from slot 0 is 413 from slot
        // 2.
        packet.mConveyorOffset = 515 - 51 * i;
        const SeedPacket* previous = i > 0 ? &mSeedPackets[size_t(i - 1)] : nullptr;
        // The previous slot is filled, since this one is the first empty. If its packet has the
        // larger offset, the new one queues behind it: in slot 1, 464 against a previous 500
        // becomes 540.
        if (previous != nullptr && packet.mConveyorOffset < previous->mConveyorOffset)
            packet.mConveyorOffset = previous->mConveyorOffset + 40;
        return;
    }
}
