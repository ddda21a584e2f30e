/*
 * Draws the machine at the seed bank's position and, while a pull is being invited, tints it with
 * a brightness worked out from the board's play ticks.
 */
#include <algorithm>
#include <cstdlib>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/graphics.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"

namespace
{
// The handle's glow pulses once every 75 updates.
constexpr int32_t kGlowPeriod = 75;
constexpr int32_t kGlowMiddle = 37;
// The handle glows to invite the first few pulls.
constexpr int32_t kGlowingPulls = 3;
} // namespace

int32_t SlotMachineGlowBrightness(int32_t ticks)
{
    // The second remainder brings negative ticks into range as well: -1 becomes 74.
    const int32_t t = ((ticks % kGlowPeriod) + kGlowPeriod) % kGlowPeriod;
    // Brightest at both ends of the period and dimmest in the middle: t 0 gives 255, t 37 gives
    // 55, t 74 gives 255 again.
    return std::clamp(std::abs(t - kGlowMiddle) * 200 / kGlowMiddle + 55, 0, 255);
}

bool Challenge::SlotMachineGlows() const
{
    return mBoard != nullptr && mSlotMachineRollCount < kGlowingPulls &&
           mBoard->mCursorObject->mCursorType == CURSOR_NONE &&
           mChallengeState != CHALLENGESTATE_SLOT_MACHINE_ROLLING && !mBoard->IsLevelEnding();
}

void Challenge::DrawSlotMachine(Tavo::Graphics* g)
{
    Reanimation* machine = FindReanimationById(mReanimChallenge);
    if (machine == nullptr || mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // Works on a copy, so the shift and the tint do not leak into the caller's later drawing.
    Tavo::Graphics machineGraphics(*g);
    machineGraphics.translateX += float(board.mSeedBank->mX);
    machineGraphics.translateY += float(board.mSeedBank->mY);
    if (SlotMachineGlows())
    {
        const int32_t brightness = SlotMachineGlowBrightness(board.mPlayTicks);
        machineGraphics.colorizeImages = true;
        machineGraphics.color = Tavo::Color(brightness, brightness, brightness, 255);
    }
    machine->DrawRenderGroup(&machineGraphics, 0);
}
