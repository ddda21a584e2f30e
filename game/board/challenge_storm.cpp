/*
 * Runs the lightning of the stormy levels and draws the weather. UpdateStorm counts
 * mChallengeStateCounter down and picks the next flash pattern and its length when it runs out.
 * DrawWeather turns pattern and counter into a flash time and strength, and DrawStormFlash lays a
 * flickering black and then a fading white over the screen. Between flashes the screen is plain
 * black.
 */
#include <algorithm>

#include "effects/core/curves.h"
#include "framework/graphics/graphics.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kThunderSound = 17;
// A flash counts down from here; the first phase's bright flash comes first, its weaker echo after.
constexpr int32_t kFlashUpdates = 150;
constexpr int32_t kSlowFlashUpdates = 300;
constexpr int32_t kEchoStrength = 92;
constexpr int32_t kFullStrength = 255;
// The darkness flickers in steps of this many game ticks.
constexpr int32_t kJitterTicks = 6;
// Seeds the flicker when the tick step is 0.
constexpr uint32_t kZeroSeed = 4357;
// Far beyond the ziro on every side, wherever the board stands during the intro's pan.
constexpr Tavo::Rect kWholeZiro = {-1000, -1000, 2800, 2600};

bool HasLiveYeti(const Board& board)
{
    for (const Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && zombie.mZombieType == ZOMBIE_YETI)
            return true;
    }
    return false;
}

void FillZiro(Tavo::Graphics* g, const Tavo::Color& color)
{
    g->color = color;
    g->FillRect(kWholeZiro);
}
} // namespace

void Challenge::UpdateStorm()
{
    const int32_t old = mChallengeStateCounter;
    if (mBoard != nullptr && mBoard->mPaused)
    {
        // Behind the pause the storm runs down to the edge of its next change and waits there;
        // the first phase's echo is skipped to its end.
        if (old == 1)
            return;
        if (old == kFlashUpdates && mChallengeState == CHALLENGESTATE_STORM_FLASH_1)
        {
            mChallengeStateCounter = 1;
            return;
        }
    }
    mChallengeStateCounter = old - 1;
    const bool flash1 = mChallengeState == CHALLENGESTATE_STORM_FLASH_1;
    // Sounds in the update that brings the counter to 300 or 150, just before the flash begins to
    // show. The first pattern thunders at both points, once for the flash and once for its echo.
    if ((old == kSlowFlashUpdates + 1 && (flash1 || mChallengeState == CHALLENGESTATE_STORM_FLASH_2)) ||
        (old == kFlashUpdates + 1 && (flash1 || mChallengeState == CHALLENGESTATE_STORM_FLASH_3)))
        mHost.PlaySoundEffect(kThunderSound);
    if (mChallengeStateCounter > 0)
        return;

    switch (mHost.GetGameScene())
    {
    case SCENE_ZOMBIES_WON:
        mChallengeState = CHALLENGESTATE_STORM_FLASH_3;
        mChallengeStateCounter = int32_t(gRandom.NextRange(101)) + 100;
        break;
    case SCENE_PLAYING:
        // A live yeti shortens the wait to 350 to 450 updates. Otherwise half the draws give 450
        // to 550 and half 450 to 900.
        if (mBoard != nullptr && HasLiveYeti(*mBoard))
            mChallengeStateCounter = int32_t(gRandom.NextRange(101)) + 350;
        else if (gRandom.NextRange(2) == 0)
            mChallengeStateCounter = int32_t(gRandom.NextRange(101)) + 450;
        else
            mChallengeStateCounter = int32_t(gRandom.NextRange(451)) + 450;
        // Needs the three flash states to be consecutive in the enum.
        mChallengeState = ChallengeState(CHALLENGESTATE_STORM_FLASH_1 + int32_t(gRandom.NextRange(3)));
        break;
    // The counter stays at or below 0 outside play, so later updates come back here and the storm
    // starts with the first one in a playing scene.
    default:
        mChallengeState = CHALLENGESTATE_NORMAL;
        mChallengeStateCounter = 0;
        break;
    }
}

void Challenge::DrawWeather(Tavo::Graphics* g)
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    const bool storm = IsStormyNightLevel(mode, level);
    if (storm || mode == GAMEMODE_ITS_RAINING_SEEDS)
        DrawRain(g);
    if (!storm || !HasBoard())
        return;
    const int32_t c = mChallengeStateCounter;
    if (mChallengeState == CHALLENGESTATE_STORM_FLASH_1 && c < kSlowFlashUpdates)
    {
        // At 299 the full flash starts with t 149 and ends at 151 with t 1; from 150 down the echo
        // runs the same course at strength 92.
        if (c > kFlashUpdates)
            DrawStormFlash(g, c - kFlashUpdates, kFullStrength);
        else
            DrawStormFlash(g, c, kEchoStrength);
    }
    else if (mChallengeState == CHALLENGESTATE_STORM_FLASH_2 && c < kSlowFlashUpdates)
        DrawStormFlash(g, c / 2, kFullStrength);
    else if (mChallengeState == CHALLENGESTATE_STORM_FLASH_3 && c < kFlashUpdates)
        DrawStormFlash(g, c, kFullStrength);
    else
        FillZiro(g, Tavo::Color(0, 0, 0, 255));
}

// t falls from 150 to 0 and a is the peak strength. The black returns from 255 - a to 255 over the
// whole flash: with a 92 it starts at 163.
void Challenge::DrawStormFlash(Tavo::Graphics* g, int32_t t, int32_t a)
{
    const int32_t ticks = mBoard != nullptr ? mBoard->mPlayTicks : 0;
    const uint32_t seed = uint32_t(ticks / kJitterTicks);
    // A generator of its own, seeded from the ticks, keeps the flicker steady for six ticks and
    // leaves gRandom's sequence untouched by drawing. It adds -32 to 31.
    Tavo::MersenneTwister flicker(seed == 0 ? kZeroSeed : seed);
    const int32_t jitter = int32_t(flicker.Next() & 63) - 32;
    const int32_t darkness =
        std::clamp(CurveAnimateInt(kFlashUpdates, 0, t, kFullStrength - a, kFullStrength, CURVE_LINEAR) + jitter, 0, 255);
    FillZiro(g, Tavo::Color(0, 0, 0, darkness));
    // The white fades from a at t 150 to 0 at t 75, the first half of the flash.
    FillZiro(g, Tavo::Color(255, 255, 255, CurveAnimateInt(kFlashUpdates, kFlashUpdates / 2, t, a, 0, CURVE_LINEAR)));
}
