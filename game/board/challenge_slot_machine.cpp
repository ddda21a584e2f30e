/*
 * Runs one spin of the machine as a small state machine on mChallengeState. A pull takes the sun,
 * restarts the reels and enters the rolling state; the regular update waits there until the first
 * reel has run down, goes back to normal and hands the three reel results to the payout. The same
 * update also drives the advice texts, the progress meter and the win. Prizes fall as coins on the
 * board, so a win in sun counts once it has reached mSun.
 */
#include <algorithm>
#include <cstdlib>

#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"

// The slot machine: three reels in the seed bank, spun by the handle for 25 sun, paying out sun,
// diamonds and seed packets; 2000 sun on the counter wins.

namespace
{
constexpr int32_t kDiamondSound = 15;
constexpr int32_t kPullAdvice = 40;
constexpr int32_t kCollectSunAdvice = 44;
constexpr int32_t kAlmostThereAdvice = 47;
constexpr int32_t kSpinAgainAdvice = 55;
constexpr int32_t kAlmostThereSun = 1900;
constexpr int32_t kReelSpinUpdates = 300;
constexpr int32_t kPrizeY = 85;
constexpr int32_t kPrizeStyle = 16;
constexpr int32_t kNoAdvice = -1;
constexpr int kReels = 3;

// The standing prompts wait for this, so they do not push out a prize message still on show.
bool BannerIdle(const Board& board)
{
    return board.mMessageBanner->mCountdown <= 0;
}
} // namespace

void Challenge::SlotMachinePull()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // A refused pull: the board has played its buzzer and flashed the counter.
    if (!board.TakeSunMoney(kSlotMachinePullCost))
        return;
    for (int i = 0; i < kReels; ++i)
    {
        SeedPacket& reel = board.mSeedBank->mSeedPackets[size_t(i)];
        // The reels all start with the same countdown, and UpdateSlotMachine watches only the
        // first one.
        reel.mReelCountdown = kReelSpinUpdates;
        reel.mReelPosition = 0.0f;
        reel.PickSlotMachineSeed();
    }
    if (Reanimation* machine = FindReanimationById(mReanimChallenge))
        machine->PlayAnim("anim_pull", LOOP_ONCE_THEN_HOLD, 0, 36.0f);
    mChallengeState = CHALLENGESTATE_SLOT_MACHINE_ROLLING;
    if (board.mAdviceShown == kPullAdvice)
        board.ClearMessage();
    board.SetTutorialState(TUTORIAL_SLOT_MACHINE_COMPLETED);
    board.ClearMessage();
    // SlotMachineGlows reads this count to stop the glow after the first few pulls.
    ++mSlotMachineRollCount;
    mHost.PlaySample(SOUND_SLOT_MACHINE);
}

void Challenge::UpdateSlotMachine()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // Clamped so that sun beyond the goal cannot push the meter past 150; 1000 sun gives 75.
    const int32_t sun = std::clamp(board.mSun, 0, kSlotMachineWinningSun);
    // At 2000 sun this branch runs too, and the ClearMessage below takes its text away again.
    if (sun >= kAlmostThereSun)
        board.DisplayAdvice("[ADVICE_ALMOST_THERE]", 7, kAlmostThereAdvice);
    if (sun >= kSlotMachineWinningSun)
    {
        SpawnLevelAward(4, 2);
        board.ClearMessage();
    }
    board.mProgressMeter = CurveAnimateInt(0, kSlotMachineWinningSun, sun, 0, 150, CURVE_LINEAR);
    if (BannerIdle(board))
        board.DisplayAdvice(TranslateWithInt("[ADVICE_SLOT_MACHINE_COLLECT_SUN]", "{SCORE}", kSlotMachineWinningSun),
                            kPrizeStyle, kCollectSunAdvice);
    if (mChallengeState != CHALLENGESTATE_SLOT_MACHINE_ROLLING)
    {
        if (BannerIdle(board) && !board.IsLevelEnding())
        {
            // Clearing the flag lets the same prompt come back after later spins.
            board.mAdviceShownFlags[kSpinAgainAdvice] = false;
            board.DisplayAdvice("[ADVICE_SLOT_MACHINE_SPIN_AGAIN]", kPrizeStyle, kSpinAgainAdvice);
        }
        return;
    }
    const auto& reels = board.mSeedBank->mSeedPackets;
    if (reels[0].mReelCountdown > 0)
        return;
    if (Reanimation* machine = FindReanimationById(mReanimChallenge))
        machine->PlayAnim("anim_return", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
    // The state changes before the payout, so one pull pays once.
    mChallengeState = CHALLENGESTATE_NORMAL;
    SlotMachinePayOut(reels[0].mSeedType, reels[1].mSeedType, reels[2].mSeedType);
}

// Needs a board: mBoard is used unchecked, and UpdateSlotMachine has tested it before calling.
void Challenge::SlotMachinePayOut(int32_t a, int32_t b, int32_t c)
{
    Board& board = *mBoard;
    // Drops one coin for each x in the list; seedType matters only for seed packets. A coin the
    // board refuses is skipped, while the sound and the message still come.
    const auto prize = [&](const char* text, int32_t coinType, int32_t seedType, std::initializer_list<int32_t> xs) {
        mHost.PlaySoundEffect(kDiamondSound);
        board.DisplayAdvice(text, kPrizeStyle, kNoAdvice);
        for (const int32_t x : xs)
        {
            Coin* coin = board.AddCoin(x, kPrizeY, coinType, COIN_MOTION_DROP);
            if (coin != nullptr && coinType == COIN_SEED_PACKET)
                coin->mSeedType = seedType;
        }
    };
    if (a == b && b == c)
    {
        if (a == SLOT_MACHINE_DIAMOND)
            prize("[ADVICE_SLOT_MACHINE_DIAMOND_JACKPOT]", COIN_DIAMOND, SEED_NONE, {320, 332, 344, 356, 368});
        else if (a == SLOT_MACHINE_SUN)
        {
            mHost.PlaySoundEffect(kDiamondSound);
            board.DisplayAdvice("[ADVICE_SLOT_MACHINE_SUN_JACKPOT]", kPrizeStyle, kNoAdvice);
            // Twenty suns, 3 pixels apart, from x 320 to 377.
            for (int32_t i = 0; i < 20; ++i)
                board.AddCoin(320 + 3 * i, kPrizeY, COIN_SUN, COIN_MOTION_DROP);
        }
        else
            prize("[ADVICE_SLOT_MACHINE_3_OF_A_KIND]", COIN_SEED_PACKET, a, {320, 340, 360});
        return;
    }
    // Three different symbols pay nothing and show no message.
    if (a != b && b != c && a != c)
        return;
    // At least two symbols match here. If a matches neither of the others, the pair must be b and
    // c: for 1, 2, 2 this picks 2.
    const int32_t pair = a == b || a == c ? a : b;
    if (pair == SLOT_MACHINE_DIAMOND)
        prize("[ADVICE_SLOT_MACHINE_2_DIAMONDS]", COIN_DIAMOND, SEED_NONE, {360});
    else if (pair == SLOT_MACHINE_SUN)
        prize("[ADVICE_SLOT_MACHINE_2_SUNS]", COIN_SUN, SEED_NONE, {320, 335, 350, 365});
    else
        prize("[ADVICE_SLOT_MACHINE_2_OF_A_KIND]", COIN_SEED_PACKET, pair, {360});
}
