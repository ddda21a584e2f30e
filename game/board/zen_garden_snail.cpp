/*
 * Runs the garden snail, from its placing on the main page through crawling, turning, falling
 * asleep and waking. SnailUpdate drives a state machine kept in the GridItem's mState;
 * SnailPickTarget sets the goal that the walking states move towards, and SnailSleep begins the
 * sleeping state. Being awake or fast is not stored but worked out from two times in the player
 * profile, so a click only has to write a time and the next update acts on it. PlaceSnail copies
 * position and state into the animation, so it has to come after changes to either.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/core/weighted_random.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_interface.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"

namespace
{
// This purchase slot holds more than the fact of buying: a nonzero value is also the time in
// seconds when the snail was last woken.
constexpr int32_t kSnailPurchase = 20;
constexpr ReanimType kSnailReanim = ReanimType(113);
constexpr ReanimType kSleepZReanim = ReanimType(70);

// A stored position outside the screen (a damaged or edited profile) would send the snail's
// render order and its spot weights out of range; it is brought back onto the screen.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// Seconds: chocolate keeps the snail awake and fast for an hour, a click wakes it for three minutes.
constexpr uint32_t kChocolateSeconds = 3600;
constexpr uint32_t kWokenSeconds = 180;

// A tired snail sleeps once it is this low in the garden; it heads a little lower to get there.
constexpr float kSleepY = 461.0f;
constexpr float kTiredGoalY = 471.0f;

// The snail's height is added to this, so a snail lower on the screen gets a higher order: at y
// 461 it is 302000 + 461 - 30 = 302431.
constexpr int32_t kRenderBase = 302000;
constexpr float kRenderLift = 30.0f;
constexpr float kScale = 0.8f;
// The mirrored picture is drawn from its right edge.
constexpr float kMirrorShift = 69.0f;

constexpr float kCrawlRate = 6.0f;
constexpr float kFastRate = 12.0f;
constexpr float kZRate = 3.0f;
constexpr int32_t kTurnBlend = 10;
constexpr int32_t kSleepBlend = 20;
constexpr float kZOffsetX = 34.0f;
constexpr float kZOffsetY = 39.0f;

// While the snail walks, its goal is looked at again after this many updates even if it has not
// arrived.
constexpr int32_t kGoalUpdates = 100;
// Coins are reached at the snail's foot, this far below the coin's own position.
constexpr float kCoinFoot = 30.0f;
constexpr float kPickupReach = 20.0f;
// Serves both to recognise the coin already aimed at and to decide that the snail has arrived.
constexpr float kSameGoal = 5.0f;
// With no coin to fetch, a goal farther away than this is kept rather than exchanged for another
// spot.
constexpr float kStayOnGoal = 10.0f;
// The bonuses are in pixels of distance, taken off a coin's score; the lowest score wins.
constexpr float kGoldBonus = 40.0f;
constexpr float kDiamondBonus = 80.0f;
constexpr float kCurrentGoalBonus = 20.0f;
// Garden coins vanish at 6000 updates; the older a coin, the more the snail sticks to it.
constexpr int32_t kCoinAgingStart = 3000;
constexpr int32_t kCoinAgingEnd = 6000;
constexpr int32_t kCoinAgingBonus = -40;

constexpr int32_t kSpotOffsetX = 15;
constexpr int32_t kSpotOffsetY = 80;
// An empty spot weighs 1, so a single planted spot outweighs all 31 others together when those are
// empty.
constexpr int32_t kPlantedSpotWeight = 2000;
// The pages' spot tables: at most 8 columns and 4 rows, listed by rows top down.
constexpr int32_t kSpotColumns = 8;
constexpr int32_t kSpotRows = 4;

constexpr int32_t kSleepingAdvice = 58;
constexpr int32_t kSleepingAdviceStyle = 6;

constexpr float kSpeedFactor = 15.0f;
constexpr float kFastLeastSpeed = 0.5f;

// The profile keeps its times in 32 bits, so the clock is cut to its low 32 bits before the two
// are subtracted.
uint32_t Now32(int64_t now)
{
    return uint32_t(uint64_t(now));
}

// A time later than now (the clock set back) wraps to a large difference: long ago.
bool IsChocolateFast(const PlayerProfile& profile, uint32_t now)
{
    // Fed at 1000, the snail is fast up to 4599 (3599 seconds gone) and no longer at 4600.
    return now - uint32_t(profile.mSnorvelChocolateTime) < kChocolateSeconds;
}

// Chocolate alone keeps the snail awake, even after the three minutes from its last waking have
// run out.
bool IsAwake(const PlayerProfile& profile, uint32_t now)
{
    return IsChocolateFast(profile, now) || now - uint32_t(profile.mPurchases[kSnailPurchase]) < kWokenSeconds;
}

// A wake-up time of 0 would read as "not bought".
int32_t WakeTime(uint32_t now)
{
    return now == 0 ? 1 : int32_t(now);
}

// An animation marked dead counts as missing, so callers have only null to test for.
Reanimation* LiveSnailReanimation(const GridItem& snail)
{
    Reanimation* reanim = FindReanimationById(snail.mAnimationId);
    return reanim != nullptr && !reanim->mDead ? reanim : nullptr;
}

void Play(Reanimation* reanim, const char* name, int32_t loopType, int32_t blend, float rate)
{
    if (reanim != nullptr)
        reanim->PlayAnim(name, loopType, blend, rate);
}

// A missing animation counts as finished; otherwise a snail without one would stay forever in a
// state that waits for its animation to end.
bool LoopsDone(const Reanimation* reanim)
{
    return reanim == nullptr || reanim->mLoopCount > 0;
}

bool IsWalking(int32_t state)
{
    return state == GRIDITEM_STATE_SNORVEL_WALKING_LEFT || state == GRIDITEM_STATE_SNORVEL_WALKING_RIGHT;
}

// The picture faces left. A turn begins in the old direction, so turning left is still mirrored,
// while turning right is mirrored only once the walk to the right begins.
bool IsMirrored(int32_t state)
{
    return state == GRIDITEM_STATE_SNORVEL_TURNING_LEFT || state == GRIDITEM_STATE_SNORVEL_WALKING_RIGHT;
}

bool IsCoinFree(const Coin& coin)
{
    return !coin.mDead && !coin.mCollected;
}

float Distance(float ax, float ay, float bx, float by)
{
    return std::hypot(ax - bx, ay - by);
}

// The "Z" animation carried on the shell while the snail sleeps.
Reanimation* FindSleepZ(Reanimation* snail)
{
    // The track is checked by name first, because its index is then used directly on the track
    // array.
    if (snail == nullptr || snail->mTrackInstances == nullptr || !snail->HasTrack("shell"))
        return nullptr;
    return FindAttachedReanimation(snail->mTrackInstances[snail->TrackIndexByName("shell")].mAttachmentId);
}

// Only the state and animation change here; SnailUpdate enters the matching walking state once the
// turn has played. The trail is dropped so that it does not run on across the turn.
void StartTurn(GridItem& snail, int32_t state)
{
    snail.mState = state;
    Play(LiveSnailReanimation(snail), "turn", LOOP_ONCE_THEN_HOLD, kTurnBlend, kCrawlRate);
    snail.mTrailLength = 0;
}

void PlaceSnail(GridItem& snail)
{
    snail.mRenderOrder = int32_t(snail.mPosY - kRenderLift) + kRenderBase;
    Reanimation* reanim = LiveSnailReanimation(snail);
    if (reanim == nullptr)
        return;
    const bool mirrored = IsMirrored(snail.mState);
    // A negative scale flips the picture about its origin, so the origin moves right by the shift:
    // at x 100 a mirrored snail is drawn from 169.
    reanim->mOverlayMatrix.m[0][0] = mirrored ? -kScale : kScale;
    reanim->mOverlayMatrix.m[1][1] = kScale;
    reanim->mOverlayMatrix.m[0][2] = mirrored ? snail.mPosX + kMirrorShift : snail.mPosX;
    reanim->mOverlayMatrix.m[1][2] = snail.mPosY;
}

// The newest point goes in front; a full trail drops its oldest.
void PushTrailPoint(GridItem& snail, float animTime)
{
    // Clamping to one below the capacity leaves room for the new point and keeps the copying
    // inside the array whatever length was stored.
    const int32_t kept = std::clamp(snail.mTrailLength, 0, kSnailTrailPoints - 1);
    // Copying runs from the oldest end, since going forwards would overwrite each point before it
    // had moved.
    for (int32_t i = kept; i > 0; --i)
        snail.mMotionTrail[i] = snail.mMotionTrail[i - 1];
    snail.mMotionTrail[0] = GridItemTrailPoint{snail.mPosX, snail.mPosY, animTime};
    snail.mTrailLength = kept + 1;
}

// The step shrinks evenly from 1 to 0.2 as the distance falls from 20 to 5, so the snail eases
// into its goal's height: at 12.5 it is 1 - 0.8 * 7.5 / 15 = 0.6.
float VerticalStep(float distance)
{
    if (distance >= 20.0f)
        return 1.0f;
    if (distance <= 5.0f)
        return 0.2f;
    return 1.0f - 0.8f * (20.0f - distance) / 15.0f;
}
} // namespace

// Searches the board's items afresh on each call and returns null without a board or a live snail.
// The item stays the board's.
GridItem* ZenGarden::GetSnail() const
{
    if (mBoard == nullptr)
        return nullptr;
    for (GridItem& item : mBoard->mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_SNORVEL)
            return &item;
    }
    return nullptr;
}

// Does nothing unless the snail is bought and the main page is showing. The stored position is
// used, and the clock decides whether the snail starts crawling or asleep.
void ZenGarden::AddSnail()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || mBoard == nullptr || profile->mPurchases[kSnailPurchase] == 0 ||
        mGardenPage != GARDEN_MAIN)
        return;
    const uint32_t now = Now32(mNow);
    if (profile->mSnorvelPlacedBefore == 0)
    {
        // A new snail starts awake.
        profile->mSnorvelPlacedBefore = 1;
        profile->mPurchases[kSnailPurchase] = WakeTime(now);
    }
    GridItem* snail = mBoard->mGridItems.Alloc();
    if (snail == nullptr)
    {
        LogFormatted("Zen garden: no room for the snail on the board");
        return;
    }
    // An x of 0 after clamping is read below as having no stored place.
    const int32_t storedX = std::clamp(profile->mSnorvelX, 0, kScreenWidth);
    const int32_t storedY = std::clamp(profile->mSnorvelY, 0, kScreenHeight);
    snail->mType = GRIDITEM_SNORVEL;
    snail->mPosX = float(storedX);
    snail->mPosY = float(storedY);
    // A goal on its own position lets SnailPickTarget choose a spot, and makes the first walking
    // update count as an arrival that fetches a new goal.
    snail->mGoalX = snail->mPosX;
    snail->mGoalY = snail->mPosY;

    if (EffectSystem* effects = g_effectSystem; effects != nullptr && effects->mReanimationHolder)
    {
        EnsureReanimDefinitionLoaded(kSnailReanim, true);
        Reanimation* reanim =
            AllocReanimation(effects->mReanimationHolder.get(), snail->mPosX, snail->mPosY, 0, kSnailReanim);
        if (reanim != nullptr)
        {
            // An ordinary animation: the effect system advances it besides the snail's item, so it
            // plays at twice its rate, as the tree's clouds do.
            reanim->mOverlayMatrix.m[0][0] = kScale;
            reanim->mOverlayMatrix.m[1][1] = kScale;
            snail->mAnimationId = effects->mReanimationHolder->IdOf(reanim);
        }
    }

    // A snail without a stored place starts directly on a goal picked for it instead of crawling
    // in from the edge.
    if (storedX == 0)
    {
        SnailPickTarget(*snail);
        snail->mPosX = snail->mGoalX;
        snail->mPosY = snail->mGoalY;
    }
    if (IsAwake(*profile, now))
    {
        Play(LiveSnailReanimation(*snail), "anim_crawl", LOOP_REPEAT, 0, kCrawlRate);
        snail->mState = GRIDITEM_STATE_SNORVEL_WALKING_LEFT;
    }
    else
    {
        // A sleeping snail is put at the sleeping height whatever height was stored, because sleep
        // is entered only that low in the garden.
        snail->mPosY = kSleepY;
        SnailSleep(*snail, 0);
    }
    // Comes last, as mirroring depends on the state and the render order on the final height.
    PlaceSnail(*snail);
}

// Prefers the landed coin with the lowest score; without one it may draw a garden spot at random.
// A new goal restarts the counter and, if it lies behind a walking snail, starts a turn.
void ZenGarden::SnailPickTarget(GridItem& snail)
{
    if (mBoard == nullptr)
        return;
    // Measured before the goal is changed below, since it tells how near the snail is to the old
    // one.
    const float goalDistance = Distance(snail.mPosX, snail.mPosY, snail.mGoalX, snail.mGoalY);

    const Coin* best = nullptr;
    float bestScore = 0.0f;
    for (const Coin& coin : mBoard->mCoins)
    {
        // A coin still falling or bouncing is no goal yet.
        if (!IsCoinFree(coin) || coin.mPosY != float(coin.mGroundY))
            continue;
        const float footY = coin.mPosY + kCoinFoot;
        // The score is the distance less the bonuses: a diamond 150 away scores 70 and so beats a
        // plain coin 75 away.
        float score = Distance(snail.mPosX, snail.mPosY, coin.mPosX, footY);
        if (coin.mType == COIN_GOLD)
            score -= kGoldBonus;
        else if (coin.mType == COIN_DIAMOND)
            score -= kDiamondBonus;
        if (Distance(coin.mPosX, footY, snail.mGoalX, snail.mGoalY) <= kSameGoal)
        {
            // Keeps the snail from wavering between two coins of nearly equal score.
            score -= kCurrentGoalBonus;
            // The pull grows evenly with the coin's age: at 4500, halfway, it adds -20, which with
            // the 20 above makes the coin score 40 lower.
            score += float(CurveAnimateInt(kCoinAgingStart, kCoinAgingEnd, coin.mDisappearCounter, 0,
                                           kCoinAgingBonus, CURVE_LINEAR));
        }
        // The null test lets the first coin in whatever its score, as scores can be negative. On a
        // tie the earlier coin stays.
        if (best == nullptr || score < bestScore)
        {
            best = &coin;
            bestScore = score;
        }
    }

    if (best != nullptr)
    {
        snail.mGoalX = best->mPosX;
        snail.mGoalY = best->mPosY + kCoinFoot;
    }
    else
    {
        // Leaving here keeps goal and counter as they are, so a counter at 0 makes SnailUpdate ask
        // again on its next walking update, and a newly landed coin is noticed at once.
        if (goalDistance > kStayOnGoal)
            return;
        // The spots of the page in its table's order; planted ones near the snail's height draw it.
        std::vector<WeightedEntry> spots;
        for (int32_t row = 0; row < kSpotRows; ++row)
        {
            for (int32_t col = 0; col < kSpotColumns; ++col)
            {
                const int32_t x = mBoard->GridToPixelX(col, row);
                const int32_t y = mBoard->GridToPixelY(col, row);
                // A coordinate of -1 marks a cell that is no spot on this page.
                if (x == -1 || y == -1)
                    continue;
                const int32_t footY = y + kSpotOffsetY;
                int32_t weight = 1;
                if (mBoard->GetTopPlantAt(col, row, TOPPLANT_ANY) != nullptr)
                {
                    // A plant whose foot is at 380 with the snail at 461 is 81 away and weighs
                    // 2000 - 81 = 1919.
                    const double away = std::fabs(double(footY) - double(snail.mPosY));
                    weight = int32_t(std::clamp(double(kPlantedSpotWeight) - away, 1.0, double(kPlantedSpotWeight)));
                }
                spots.push_back(WeightedEntry{x + kSpotOffsetX, footY, weight});
            }
        }
        if (const WeightedEntry* chosen = PickWeightedRandomEntry(spots.data(), int32_t(spots.size())))
        {
            snail.mGoalX = float(chosen->mX);
            snail.mGoalY = float(chosen->mY);
        }
    }

    snail.mCounter = kGoalUpdates;
    // Only a walking snail can start a turn, so callers have to set the walking state before
    // picking a goal.
    if (snail.mGoalX < snail.mPosX && snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_RIGHT)
        StartTurn(snail, GRIDITEM_STATE_SNORVEL_TURNING_LEFT);
    else if (snail.mGoalX > snail.mPosX && snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_LEFT)
        StartTurn(snail, GRIDITEM_STATE_SNORVEL_TURNING_RIGHT);
}

// Enters the sleeping state at once, blending into the resting pose over the given updates. The
// state is set even when there is no animation to show it.
void ZenGarden::SnailSleep(GridItem& snail, int32_t blendUpdates)
{
    Reanimation* reanim = LiveSnailReanimation(snail);
    if (reanim != nullptr)
    {
        // The snail rests in its shell on the first frame of coming out.
        reanim->PlayAnim("anim_out", LOOP_ONCE_THEN_HOLD, std::max(blendUpdates, 0), 0.0f);
        // With the rate at 0 the pose stays frozen until SnailUpdate plays the same animation for
        // waking.
        reanim->mAnimRate = 0.0f;
        EffectSystem* effects = g_effectSystem;
        if (reanim->mTrackInstances != nullptr && reanim->HasTrack("shell") && effects != nullptr &&
            effects->mReanimationHolder)
        {
            // The definition is loaded before an animation of its type is allocated.
            EnsureReanimDefinitionLoaded(kSleepZReanim, true);
            Reanimation* z = AllocReanimation(effects->mReanimationHolder.get(), 0.0f, 0.0f, 0, kSleepZReanim);
            if (z != nullptr)
            {
                z->mAnimRate = kZRate;
                z->mLoopType = LOOP_REPEAT;
                uint32_t& shell = reanim->mTrackInstances[reanim->TrackIndexByName("shell")].mAttachmentId;
                // Carried by the shell's track: it moves and is drawn with the snail.
                z->mManualUpdate = true;
                AddAttachedEffect(shell, EFFECT_REANIM, effects->mReanimationHolder->IdOf(z), kZOffsetX, kZOffsetY);
            }
        }
    }
    // The hint that the snail sleeps is shown only until the player has woken it once.
    snail.mState = GRIDITEM_STATE_SNORVEL_SLEEPING;
    const PlayerProfile* profile = mHost.GetProfile();
    if (mBoard != nullptr && profile != nullptr && profile->mSnorvelWokenByPlayer == 0)
        mBoard->DisplayAdvice("[ADVICE_SNORVEL_SLEEPING]", kSleepingAdviceStyle, kSleepingAdvice);
}

// Only records the time; the sleeping snail comes out when SnailUpdate next finds it awake.
void ZenGarden::WakeSnail()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return;
    profile->mPurchases[kSnailPurchase] = WakeTime(Now32(mNow));
    mHost.PlaySample(SOUND_TAP);
    // Another advice on the screen is left alone.
    if (mBoard != nullptr && mBoard->mAdviceShown == kSleepingAdvice)
        mBoard->ClearMessage();
    profile->mSnorvelWokenByPlayer = 1;
}

// One step of the snail. Sleeping, waking and falling asleep return early; the walking and turning
// states go on to collect coins, move and place the picture.
void ZenGarden::SnailUpdate(GridItem& snail)
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || mBoard == nullptr)
        return;
    const uint32_t now = Now32(mNow);
    const bool fast = IsChocolateFast(*profile, now);
    const bool awake = IsAwake(*profile, now);
    const bool chocolateHeld = mBoard->mCursorObject != nullptr && mBoard->mCursorObject->mCursorType == CURSOR_CHOCOLATE;
    Reanimation* reanim = LiveSnailReanimation(snail);

    // The trail belongs to the fast crawl alone and is emptied as soon as the snail slows or stops
    // walking.
    if (fast && IsWalking(snail.mState))
        PushTrailPoint(snail, reanim != nullptr ? reanim->mAnimTime : 0.0f);
    else
        snail.mTrailLength = 0;

    switch (snail.mState)
    {
    case GRIDITEM_STATE_SNORVEL_FALLING_ASLEEP:
        if (LoopsDone(reanim))
            SnailSleep(snail, kSleepBlend);
        return;
    case GRIDITEM_STATE_SNORVEL_SLEEPING:
    {
        Reanimation* z = FindSleepZ(reanim);
        // The Zs make way for the chocolate's bubble.
        if (z != nullptr)
            SetTrackRenderGroupByPrefix(*z, "z", chocolateHeld ? -1 : 0);
        if (awake)
        {
            Play(reanim, "anim_out", LOOP_ONCE_THEN_HOLD, kSleepBlend, kCrawlRate);
            snail.mState = GRIDITEM_STATE_SNORVEL_WAKING_UP;
            // The Zs are ended here, since the next sleep attaches a new animation.
            if (z != nullptr)
                z->Die();
            profile->mSnorvelWokenByPlayer = 1;
        }
        return;
    }
    case GRIDITEM_STATE_SNORVEL_WAKING_UP:
        if (LoopsDone(reanim))
        {
            // The state is set before picking a goal, so that a goal to the right can start a turn
            // at once.
            snail.mState = GRIDITEM_STATE_SNORVEL_WALKING_LEFT;
            Play(reanim, "anim_crawl", LOOP_REPEAT, kTurnBlend, kCrawlRate);
            SnailPickTarget(snail);
        }
        return;
    case GRIDITEM_STATE_SNORVEL_WALKING_LEFT:
    case GRIDITEM_STATE_SNORVEL_TURNING_LEFT:
    case GRIDITEM_STATE_SNORVEL_WALKING_RIGHT:
    case GRIDITEM_STATE_SNORVEL_TURNING_RIGHT:
        break;
    default:
        PlaceSnail(snail);
        return;
    }

    // A tired snail keeps walking until it is low enough, then withdraws facing left. Higher up,
    // the goal's height is set again on each such update, because SnailPickTarget may have chosen
    // a higher one meanwhile.
    if (!awake)
    {
        if (snail.mPosY >= kSleepY)
        {
            if (snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_LEFT)
            {
                Play(reanim, "anim_in", LOOP_ONCE_THEN_HOLD, kSleepBlend, kCrawlRate);
                snail.mState = GRIDITEM_STATE_SNORVEL_FALLING_ASLEEP;
                return;
            }
            if (snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_RIGHT)
            {
                // It turns to face left before it withdraws.
                StartTurn(snail, GRIDITEM_STATE_SNORVEL_TURNING_LEFT);
                // The old goal is given up. If the snail is woken during this turn, it counts as
                // arrived when it walks again and picks a new goal.
                snail.mGoalX = snail.mPosX;
                snail.mGoalY = snail.mPosY;
                return;
            }
        }
        else if (snail.mGoalY != kSleepY)
            snail.mGoalY = kTiredGoalY;
    }

    if (snail.mCounter > 0)
        --snail.mCounter;

    // Coins within reach are taken whatever the goal.
    for (Coin& coin : mBoard->mCoins)
    {
        // A coin need not have landed to be taken here, though only landed ones are chosen as
        // goals.
        if (IsCoinFree(coin) && Distance(coin.mPosX, coin.mPosY + kCoinFoot, snail.mPosX, snail.mPosY) < kPickupReach)
        {
            coin.PlayCollectSound();
            coin.Collect();
        }
    }

    if (IsWalking(snail.mState))
    {
        const char* wanted = chocolateHeld && !fast ? "anim_idle" : "anim_crawl";
        // The animation is changed only when the wanted one is not showing; playing it on every
        // update would keep starting it over.
        if (reanim != nullptr && !reanim->CountVisibleFrames(wanted))
            reanim->PlayAnim(wanted, LOOP_REPEAT, kTurnBlend, kCrawlRate);

        // The speed comes from the animation's own ground movement, so the body does not slide;
        // without an animation only a fast snail moves sideways.
        float speed = reanim != nullptr ? reanim->GetGroundSpeed() * kSpeedFactor : 0.0f;
        float vertical = 0.5f;
        if (fast)
        {
            speed = std::max(speed, kFastLeastSpeed);
            vertical = 1.0f;
        }
        else if (chocolateHeld)
        {
            // It waits for its chocolate.
            speed = 0.0f;
            vertical = 0.0f;
        }
        const float yDistance = std::fabs(snail.mPosY - snail.mGoalY);
        const float step = VerticalStep(yDistance) * vertical;
        // Judged from the position before this step.
        const bool arrived = std::fabs(snail.mPosX - snail.mGoalX) <= kSameGoal && yDistance < kSameGoal;
        if (snail.mState == GRIDITEM_STATE_SNORVEL_WALKING_LEFT)
        {
            // Walking left never moves the snail right; a goal on the other side waits for
            // SnailPickTarget to turn it. The limit stops it from stepping past the goal.
            if (snail.mPosX > snail.mGoalX)
                snail.mPosX = std::max(snail.mPosX - speed, snail.mGoalX);
        }
        else if (snail.mPosX < snail.mGoalX)
            snail.mPosX = std::min(snail.mPosX + speed, snail.mGoalX);
        // The last bit is taken in one go, so the height does not swing around the goal.
        if (yDistance <= step)
            snail.mPosY = snail.mGoalY;
        else
            snail.mPosY += snail.mPosY < snail.mGoalY ? step : -step;
        if (arrived || snail.mCounter == 0)
            SnailPickTarget(snail);
    }
    else if (LoopsDone(reanim))
    {
        // The snail stays in place while turning and starts to move on the next update.
        snail.mState = snail.mState == GRIDITEM_STATE_SNORVEL_TURNING_LEFT ? GRIDITEM_STATE_SNORVEL_WALKING_LEFT
                                                                            : GRIDITEM_STATE_SNORVEL_WALKING_RIGHT;
        Play(reanim, "anim_crawl", LOOP_REPEAT, kTurnBlend, kCrawlRate);
    }

    // The state is tested again because SnailPickTarget may have changed it. The rate is set after
    // the animations above were started at the slow rate, so chocolate speeds them up too. The
    // range test relies on the order of the states in their enum.
    if (reanim != nullptr && snail.mState >= GRIDITEM_STATE_SNORVEL_WALKING_LEFT &&
        snail.mState <= GRIDITEM_STATE_SNORVEL_TURNING_RIGHT)
        reanim->mAnimRate = fast ? kFastRate : kCrawlRate;
    PlaceSnail(snail);
}
