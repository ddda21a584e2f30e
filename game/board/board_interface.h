#pragma once

#include <array>
#include <cstdint>

#include "game/board/game_object.h"
#include "game/board/message_banner.h"

namespace Tavo
{
class Graphics;
}

// The objects a board keeps for its interface, plain and in field order.

struct SeedPacket : GameObject
{
    int32_t mRefreshCounter;
    int32_t mRefreshTime;
    int32_t mIndex;
    int32_t mConveyorOffset;
    int32_t mSeedType;
    int32_t mImitaterType;
    int32_t mReelCountdown;
    int32_t mReelNextType;
    float mReelPosition;
    bool mActive;
    bool mRefreshing;
    int32_t mTimesUsed;

    // Loads the packet: ready at once, or refreshing first by the plant's refresh time and the mode.
    void SetPacketType(int32_t seedType, int32_t imitaterType);
    // The imitated type of an imitater packet that has one, else the seed type.
    int32_t EffectiveType() const;
    // One update: the first tick's flash, the refresh timer and a spinning reel.
    void Update();
    // Whether a click would take the packet in hand now.
    bool CanPickUp() const;
    // The packet has become ready: its flash and the tutorial's next step.
    void Activate();
    // A left click on the packet: takes it in hand, or refuses with the buzzer and advice.
    void MouseDown();
    // The packet's plant (or zombie) was placed.
    void Use();
    // Draws the type scrolling in next on a reel.
    void PickSlotMachineSeed();
    // Draws the packet at the context's origin.
    void Draw(Tavo::Graphics* g) const;
};

inline constexpr int kNumSeedPackets = 10;

struct SeedBank : GameObject
{
    int32_t mNumPackets;
    std::array<SeedPacket, kNumSeedPackets> mSeedPackets;
    int32_t mIntroBrightness;
    int32_t mConveyorCounter;

    // Made at the board's construction: at (0, 0), the size of the bank's picture, ten empty
    // packets.
    void Init();
    // The number of packets the level's mode gives, the bank's width and each packet's x.
    void SetPacketCountForMode();
    // Puts a packet of the type on the conveyor belt's first empty slot, right of the packets
    // already gliding in.
    void AddSeed(int32_t seedType);
    // The bank, its packets and the sun counter at the context's origin.
    void Draw(Tavo::Graphics* g) const;
};

// What the cursor holds.
enum CursorType : int32_t
{
    CURSOR_NONE = 0,
    CURSOR_BANK_PLANT = 1,
    CURSOR_COIN_PLANT = 2,
    CURSOR_GLOVE_PLANT = 3,
    CURSOR_HELD_PLANT = 4,
    CURSOR_WHEELBARROW_PLANT = 5,
    CURSOR_SHOVEL = 6,
    CURSOR_HAMMER = 7,
    CURSOR_COB_TARGET = 8,
    CURSOR_WATERING_CAN = 9,
    CURSOR_FERTILIZER = 10,
    CURSOR_BUG_SPRAY = 11,
    CURSOR_PHONOGRAPH = 12,
    CURSOR_CHOCOLATE = 13,
    CURSOR_GLOVE = 14,
    CURSOR_MONEY_SIGN = 15,
    CURSOR_WHEELBARROW = 16,
    CURSOR_TREE_FERTILIZER = 17,
};
// A complete packet: background, plant picture, refresh shade and, when asked, the cost. Grey 255
// draws in the context's colour; fraction is the part of the refresh still to run (0 to 1). Types
// outside the tables draw no picture and no cost.
void DrawSeedPacket(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType,
                    float refreshFraction, int32_t grey, bool drawCost, bool useCurrentCost);
// The plant picture of a packet, offset and scaled within it.
void DrawSeedPacketIcon(Tavo::Graphics* g, float x, float y, int32_t seedType, int32_t imitaterType,
                        float offsetX, float offsetY, float scale);

struct CursorObject : GameObject
{
    int32_t mPacketIndex;
    int32_t mSeedType;
    int32_t mImitaterType;
    int32_t mCursorType;
    uint32_t mCoinId;
    uint32_t mGlovePlantId;
    uint32_t mSpareId;
    uint32_t mCobCannonPlantId;
    uint32_t mHammerAnimationId;

    void Init();
    // Follows the mouse while play runs and the mouse is in the window; hidden otherwise.
    void Update();
    // The held item, relative to the cursor's corner.
    void Draw(Tavo::Graphics* g) const;
};

struct CursorPreview : GameObject
{
    int32_t mColumn;
    int32_t mRow;

    void Init();
    // Shown on the cell under the mouse where the held plant may be planted.
    void Update();
    // The held plant, translucent, relative to the cell's corner.
    void Draw(Tavo::Graphics* g) const;
};
