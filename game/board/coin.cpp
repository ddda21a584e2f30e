/*
 * Carries a dropped item, such as sun, money, a present or a level award, from its appearance to
 * its reward. Init sets size, speed and resting height from type and motion; Update then runs one
 * of three states per call: fading, collected or still moving. Collect switches a coin to the
 * collected state and grants what is due at once, while sun and money pay out in Score when their
 * flight ends. mDisappearCounter is shared: it measures the wait on the ground and later the time
 * since collection. The attachment that shows the coin is moved last, after its position is
 * settled.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/zen_garden.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kCoinSize = 60;
constexpr int32_t kCoinRenderOrder = 600001;
constexpr int32_t kTopRenderOrder = 800000;
constexpr int32_t kBurstRenderOrder = 800001;
constexpr int32_t kFogSunRenderOrder = 800002;
constexpr int32_t kSeedPacketRenderOrder = 500002;
constexpr int32_t kFadeTicks = 15;
// Burst coins are not left for the player: at this age UpdateMotion collects them itself.
constexpr int32_t kBurstCollectAge = 80;
constexpr int32_t kCoinStreakAchievement = 11;
constexpr int32_t kCoinStreak = 30;
constexpr int32_t kCoinBankShowTicks = 1000;
constexpr int32_t kAwardFlightTicks = 350;
constexpr int32_t kAwardGrowTicks = 400;
constexpr int32_t kUnlockAdvice = 64;
constexpr int32_t kChocolateSlot = 26;
// The chocolate slot stores this base plus the amount held, so 1003 means three pieces. A value
// below the base means none has been found yet.
constexpr int32_t kConsumableBase = 1000;
constexpr int32_t kStoreDialog = 4;

constexpr ReanimType kSunReanim = ReanimType(22);
constexpr ReanimType kSilverReanim = ReanimType(35);
constexpr ReanimType kGoldReanim = ReanimType(118);
constexpr ReanimType kDiamondReanim = ReanimType(111);

constexpr int32_t kSeedPacketParticle = 28;
constexpr int32_t kAwardParticle = 47;
constexpr int32_t kCoinArrowParticle = 69;
constexpr int32_t kPresentPickupParticle = 70;
constexpr int32_t kAwardArrowParticle = 92;
constexpr int32_t kStarburstParticle = 103;

constexpr int32_t kSoundPoints = 0;
constexpr int32_t kSoundCoin = 31;
constexpr int32_t kSoundPrize = 71;
constexpr int32_t kSoundMoneyFalls = 87;
constexpr int32_t kSoundChime = 94;

constexpr int32_t kLastStandOnslaughtState = 10;

// Both ends belong to the range. The type tests built on it rely on the order of the enum values,
// so inserting or moving a coin type can change what they match.
bool Between(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

bool IsMoney(int32_t type)
{
    return Between(type, COIN_SILVER, COIN_DIAMOND);
}

bool IsSun(int32_t type)
{
    return Between(type, COIN_SUN, COIN_LARGESUN);
}

bool IsUnlockPresent(int32_t type)
{
    return Between(type, COIN_PRESENT_MINIGAMES, COIN_PRESENT_SURVIVAL);
}

bool IsGardenPresent(int32_t type)
{
    return type == COIN_PRESENT_PLANT || type == COIN_AWARD_PRESENT;
}

bool IsEndlessAwardMode(GameMode mode)
{
    return mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS;
}

// The garden plants a present may hold: every plant 0 to 39 but the flower pot and the marigold.
int32_t PickAnyGardenPlant()
{
    constexpr int32_t kFlowerPot = 33;
    constexpr int32_t kMarigold = 38;
    int32_t list[40];
    int32_t count = 0;
    for (int32_t type = 0; type < 40; ++type)
    {
        if (type != kFlowerPot && type != kMarigold)
            list[count++] = type;
    }
    // 38 of the 40 types remain in the list, each equally likely.
    return list[gRandom.NextRange(uint32_t(count))];
}

int32_t PickGardenPlant(const Board* board, GameMode mode)
{
    // Endless modes ignore the background and draw from the full list, as does a coin without a
    // board.
    const bool endless = IsModeBetween(mode, GAMEMODE_SURVIVAL_DAY_ENDLESS, GAMEMODE_SURVIVAL_ROOF_ENDLESS) ||
                         IsEndlessAwardMode(mode);
    if (endless || board == nullptr)
        return PickAnyGardenPlant();
    switch (board->mBackground)
    {
    // Each background draws from its own block of eight plant types: day 0 to 7, night 8 to 15,
    // pool 16 to 23, fog 24 to 31.
    case BACKGROUND_DAY:
        return int32_t(gRandom.NextRange(8));
    case BACKGROUND_NIGHT:
        return 8 + int32_t(gRandom.NextRange(8));
    case BACKGROUND_POOL:
        return 16 + int32_t(gRandom.NextRange(8));
    case BACKGROUND_FOG:
        return 24 + int32_t(gRandom.NextRange(8));
    case BACKGROUND_ROOF:
    {
        // The block 32 to 39 without 33 and 38, the two types that PickAnyGardenPlant leaves out
        // as well.
        constexpr int32_t kRoofPlants[] = {32, 34, 35, 36, 37, 39};
        return kRoofPlants[gRandom.NextRange(6)];
    }
    default:
        return PickAnyGardenPlant();
    }
}

// Init takes an item's width and height from this picture. Types that give null, such as sun and
// money, keep the default square of 60.
Tavo::Image* CoinImage(int32_t type)
{
    switch (type)
    {
    case COIN_AWARD_SEED_PACKET:
    case COIN_SEED_PACKET:
        return IMAGE_SEEDS;
    case COIN_TROPHY:
        return IMAGE_TROPHY_HI_RES;
    case COIN_SHOVEL:
        return IMAGE_SHOVEL_HI_RES;
    case COIN_ALMANAC:
        return IMAGE_ALMANAC;
    case COIN_CARKEYS:
        return IMAGE_CARKEYS;
    case COIN_VASE:
        return IMAGE_SCARY_POT;
    case COIN_WATERING_CAN:
        return IMAGE_WATERINGCAN;
    case COIN_TACO:
        return IMAGE_TACO;
    case COIN_NOTE:
        return IMAGE_ZOMBIE_NOTE_SMALL;
    case COIN_PRESENT_PLANT:
    case COIN_AWARD_PRESENT:
    case COIN_PRESENT_MINIGAMES:
    case COIN_PRESENT_PUZZLE:
    case COIN_PRESENT_SURVIVAL:
        return IMAGE_PRESENT;
    case COIN_AWARD_MONEY_BAG:
    case COIN_AWARD_BAG_DIAMOND:
        return IMAGE_MONEYBAG_HI_RES;
    case COIN_AWARD_SUNFLOWER_TROPHY:
    case COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY:
        return IMAGE_SUNFLOWER_TROPHY;
    case COIN_CHOCOLATE:
    case COIN_AWARD_CHOCOLATE:
        return IMAGE_CHOCOLATE;
    default:
        return nullptr;
    }
}

Reanimation* NewCoinReanimation(float x, float y, ReanimType type)
{
    EffectSystem* effects = g_effectSystem;
    // Without the effect system the coin simply gets no animation; its movement and value do not
    // depend on one.
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return AllocReanimation(effects->mReanimationHolder.get(), x, y, 0, type);
}

// A particle system carried and drawn by the coin.
void AttachParticles(Coin& coin, int32_t particleType, float x, float y, int32_t renderOrder, float dx, float dy)
{
    ParticleSystem* system = CreateParticleSystem(particleType, x, y, renderOrder);
    if (system == nullptr)
        return;
    const uint32_t id = g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(system);
    // The system is marked as attached once the coin really holds it. dx and dy are its offset
    // from the coin's position, while x and y are where it first appears.
    if (AddAttachedEffect(coin.mAttachmentId, EFFECT_PARTICLE, id, dx, dy) != nullptr)
        system->mAttached = true;
}

void AddParticles(int32_t particleType, float x, float y, int32_t renderOrder)
{
    CreateParticleSystem(particleType, x, y, renderOrder);
}

// Collect removes arrows by these same three particle types, so a new arrow type here needs a
// matching removal there.
int32_t ArrowParticle(int32_t type)
{
    if (IsMoney(type))
        return kCoinArrowParticle;
    if (type == COIN_AWARD_SEED_PACKET)
        return kSeedPacketParticle;
    return kAwardArrowParticle;
}
} // namespace

int32_t Coin::SunValue(int32_t type)
{
    switch (type)
    {
    case COIN_SUN:
        return 25;
    case COIN_SMALLSUN:
        return 15;
    case COIN_LARGESUN:
        return 50;
    default:
        // Zero marks a type that is not sun.
        return 0;
    }
}

int32_t Coin::MoneyValue(int32_t type)
{
    switch (type)
    {
    case COIN_SILVER:
        return 1;
    case COIN_GOLD:
        return 5;
    case COIN_DIAMOND:
        return 100;
    default:
        // Score stops on this zero before it touches the player's money or the board's counters.
        return 0;
    }
}

// Awards end the level instead of expiring: UpdateMotion keeps them on the ground without a time
// limit, and Update holds the fade of most of them.
bool Coin::IsAward(int32_t type)
{
    return Between(type, COIN_AWARD_SEED_PACKET, COIN_NOTE) || Between(type, COIN_AWARD_MONEY_BAG, COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY) ||
           type == COIN_AWARD_CHOCOLATE;
}

// mBoard is read here but not set, so it must be in place before the call; a null board is
// allowed. The order matters: the shifts for each type change mPosY before the motion derives
// mGroundY from it, and Collect may run before the method ends, so the basic fields are reset
// first.
void Coin::Init(int32_t x, int32_t y, int32_t type, int32_t motion)
{
    BoardHost* host = gBoardHost;
    const GameMode mode = host != nullptr ? host->GetGameMode() : GAMEMODE_ADVENTURE;
    mType = type;
    mMotion = motion;
    mAttachmentId = 0;
    mFlightDistance = 0;
    mDead = false;
    mWidth = kCoinSize;
    mHeight = kCoinSize;
    mPosX = float(x);
    mPosY = float(y);
    mDisappearCounter = 0;
    mCollected = false;
    mFadeCountdown = 0;
    mAge = 0;
    mRenderOrder = kCoinRenderOrder;
    mScale = 1.0f;
    mSeedType = -1;
    mNeedsArrow = false;
    mArrowShown = false;
    mLanded = false;
    mTimesReturned = 0;
    mPottedPlant.Init(-1);

    if (IsSun(type))
    {
        // The animation is placed at the coin's position plus an offset, and the same offset goes
        // to the attachment so it stays there as the coin moves.
        if (Reanimation* sun = NewCoinReanimation(mPosX + 30.0f, mPosY + 30.0f, kSunReanim))
        {
            sun->mLoopType = LOOP_REPEAT;
            sun->mAnimRate = 6.0f;
            AttachReanimation(mAttachmentId, sun, 30.0f, 30.0f);
        }
    }
    else if (type == COIN_SILVER || type == COIN_GOLD)
    {
        mPosY -= 8.0f;
        mPosX -= 10.0f;
        if (Reanimation* coin = NewCoinReanimation(mPosX + 9.0f, mPosY + 9.0f,
                                                   type == COIN_SILVER ? kSilverReanim : kGoldReanim))
        {
            coin->mLoopType = LOOP_REPEAT;
            // A random starting point and, for silver and gold, a rate of 0.6 to 1.0 times the
            // normal one keep neighbouring coins from turning in step.
            coin->mAnimTime = RandomFloat(0.99f);
            coin->mAnimRate *= RandomFloat(0.4f) + 0.6f;
            AttachReanimation(mAttachmentId, coin, 9.0f, 9.0f);
        }
    }
    else if (type == COIN_DIAMOND)
    {
        mPosX -= 15.0f;
        mPosY -= 15.0f;
        if (Reanimation* diamond = NewCoinReanimation(mPosX - 3.0f, mPosY + 4.0f, kDiamondReanim))
        {
            diamond->mLoopType = LOOP_REPEAT;
            diamond->mAnimTime = RandomFloat(0.99f);
            diamond->mAnimRate = RandomFloat(30.0f) + 50.0f;
            AttachReanimation(mAttachmentId, diamond, -3.0f, 4.0f);
        }
    }

    // In these levels the items are raised to the top layer. A seed packet gets its own lower
    // order further down in spite of this.
    if (mBoard != nullptr && (mode == GAMEMODE_DARK_STORMY_NIGHT || (mode == GAMEMODE_ADVENTURE && mBoard->mLevel == 40)))
        mRenderOrder = kTopRenderOrder;

    if (type >= COIN_AWARD_SEED_PACKET)
    {
        if (const Tavo::Image* image = CoinImage(type))
        {
            mWidth = image->GetCelWidth();
            mHeight = image->GetCelHeight();
        }
        if (type == COIN_SEED_PACKET)
            mRenderOrder = kSeedPacketRenderOrder;
        else if (!IsGardenPresent(type))
            mRenderOrder = kTopRenderOrder;
    }
    if (IsGardenPresent(type))
        mPottedPlant.Init(PickGardenPlant(mBoard, mode));

    switch (motion)
    {
    case COIN_MOTION_FROM_SKY:
    case COIN_MOTION_FROM_SKY_SLOW:
        mVelX = 0;
        mVelY = motion == COIN_MOTION_FROM_SKY ? 0.67f : 0.33f;
        // The resting height is drawn between 300 and 549. No gravity acts on this motion, so the
        // coin sinks at the same speed all the way.
        mGroundY = 300 + int32_t(gRandom.NextRange(250));
        break;
    case COIN_MOTION_FROM_PLANT:
        mVelX = RandomFloat(0.8f) - 0.4f;
        // Thrown slightly sideways and upwards, since y grows downwards. The scale of 0.4 is
        // raised step by step in UpdateMotion.
        mVelY = -1.7f - RandomFloat(1.7f);
        mScale = 0.4f;
        mGroundY = int32_t(mPosY) + 15 + int32_t(gRandom.NextRange(20));
        break;
    case COIN_MOTION_DROP:
        mVelX = RandomFloat(1.0f) - 0.5f;
        mVelY = -3.0f - RandomFloat(2.0f);
        if (type == COIN_AWARD_SUNFLOWER_TROPHY || type == COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY)
        {
            // Started at y = 300, the trophy moves up to 200 and rests at 245. The cap of 400
            // applies to low starting points, and no random height is drawn.
            mPosY -= 100.0f;
            mGroundY = std::min(int32_t(mPosY) + 45, 400);
        }
        else
        {
            // The limits keep an item that drops near the top or bottom edge in view. The awards
            // and packets below are then lifted by 30, so they rest between 50 and 491.
            mGroundY = std::clamp(int32_t(mPosY) + 45 + int32_t(gRandom.NextRange(20)), 80, 521);
        }
        if (Between(type, COIN_AWARD_SEED_PACKET, COIN_SEED_PACKET))
            mGroundY -= 30;
        break;
    case COIN_MOTION_COLLECT_AT_ONCE:
    case COIN_MOTION_BURST:
        // A burst coin starts at rest here; DropBonusCoins gives it a speed after creating it.
        mVelX = 0;
        mVelY = 0;
        mGroundY = 600;
        if (motion == COIN_MOTION_BURST)
            mRenderOrder = kBurstRenderOrder;
        break;
    case COIN_MOTION_FROM_RIGHT:
        mVelX = -3.0f;
        mVelY = -5.0f;
        // The passed position is replaced: the item enters at the right edge and comes to rest 40
        // pixels below its starting height.
        mPosX = 750.0f;
        mPosY = type == COIN_AWARD_SUNFLOWER_TROPHY ? 130.0f : 245.0f;
        mGroundY = int32_t(mPosY) + 40;
        break;
    default:
        mVelX = 0;
        mVelY = 0;
        // The ground equals the current height, so the coin lands on its first motion update.
        mGroundY = int32_t(mPosY);
        break;
    }
    if (motion == COIN_MOTION_COLLECT_AT_ONCE)
        Collect();

    // Multiplied after the motion has set its scale: a small sun from a plant starts at 0.2 and a
    // large one at 0.8.
    if (type == COIN_SMALLSUN)
        mScale *= 0.5f;
    else if (type == COIN_LARGESUN)
        mScale *= 2.0f;

    if (IsAward(type) || IsUnlockPresent(type))
        mNeedsArrow = true;
    // Early money in adventure level 11 gets an arrow as a lesson, until the board has recorded
    // its gift.
    if ((type == COIN_SILVER || type == COIN_GOLD) && mBoard != nullptr && mode == GAMEMODE_ADVENTURE &&
        mBoard->mLevel == 11 && mBoard->IsFirstPlayThrough() && !mBoard->mLootGiftDropped)
        mNeedsArrow = true;

    const bool chimes = type == COIN_DIAMOND || IsGardenPresent(type) || Between(type, COIN_CHOCOLATE, COIN_PRESENT_SURVIVAL);
    // Burst coins stay silent, so several bonus diamonds do not ring at once.
    if (motion != COIN_MOTION_BURST && chimes && host != nullptr)
        host->PlaySoundEffect(kSoundChime);
}

void Coin::Update()
{
    ++mAge;
    BoardHost* host = gBoardHost;
    const GameScene scene = host != nullptr ? host->GetGameScene() : SCENE_PLAYING;
    const GameMode mode = host != nullptr ? host->GetGameMode() : GAMEMODE_ADVENTURE;
    // The intro mode's scene plays on outside the playing scene for as long as its board lives.
    if (mBoard != nullptr && scene != SCENE_PLAYING && scene != SCENE_AWARD && mode != GAMEMODE_INTRO)
        return;

    // An award's fade waits for the level end, except in the endless modes; the note fades.
    const bool heldAward = (Between(mType, COIN_AWARD_SEED_PACKET, COIN_TACO) ||
                            Between(mType, COIN_AWARD_MONEY_BAG, COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY) ||
                            mType == COIN_AWARD_CHOCOLATE) &&
                           !IsEndlessAwardMode(mode);
    if (mFadeCountdown > 0)
    {
        // A held award stays exactly where it is: the countdown does not move, and as it is above
        // zero neither motion method runs either.
        if (!heldAward)
        {
            if (--mFadeCountdown == 0)
            {
                // The attachment is released together with the coin. From a countdown of 15 this
                // is reached on the fifteenth fading update.
                mDead = true;
                KillAttachment(mAttachmentId);
            }
        }
    }
    else if (mCollected)
    {
        UpdateCollected();
    }
    else
    {
        UpdateMotion();
    }

    if (mAttachmentId != 0)
    {
        float dx = 0;
        float dy = 0;
        if (mType == COIN_DIAMOND)
        {
            // The offset makes up for shrinking from the top left corner: at scale 0.5 the diamond
            // moves by 9 and 6.5 pixels, at full scale by nothing.
            dx = 18.0f - 18.0f * mScale;
            dy = 13.0f - 13.0f * mScale;
        }
        UpdateAttachment(mAttachmentId, mPosX + dx, mPosY + dy);
        if (Attachment* attachment = FindAttachmentById(mAttachmentId))
        {
            attachment->SetColor(GetColor());
            attachment->SetScale(mScale);
            // The silver and gold animations show while the coin lies uncollected on the ground.
            // This colour must be set last, since the general one above would make them visible
            // again.
            if ((mType == COIN_SILVER || mType == COIN_GOLD) && (!mLanded || mCollected))
                attachment->SetColor(Tavo::Color(0, 0, 0, 0));
        }
    }
}

void Coin::UpdateMotion()
{
    if (mMotion == COIN_MOTION_BURST)
    {
        mPosY += mVelY;
        mPosX += mVelX;
        // The speed loses five percent per update, so a coin thrown at 5 pixels per update covers
        // about 98 pixels in its 80 updates and is nearly still when collected.
        mVelX *= 0.95f;
        mVelY *= 0.95f;
        if (mAge >= kBurstCollectAge)
            Collect();
        return;
    }

    // The next height is tested before moving, so the coin does not sink below its ground; the
    // landing branch sets the exact height.
    if (mPosY + mVelY < float(mGroundY))
    {
        mPosY += mVelY;
        if (mMotion == COIN_MOTION_FROM_PLANT)
            mVelY += 0.09f;
        else if (mMotion == COIN_MOTION_DROP || mMotion == COIN_MOTION_FROM_RIGHT)
            mVelY += 0.15f;
        mPosX += mVelX;
        // A coin 60 wide turns back at x = 740. Items from the right are exempt because they start
        // at 750 and would be thrown onto that edge at once.
        if (mMotion != COIN_MOTION_FROM_RIGHT && mPosX > float(800 - mWidth))
        {
            mPosX = float(800 - mWidth);
            mVelX = -0.4f - RandomFloat(0.4f);
        }
        else if (mPosX < 0)
        {
            mPosX = 0;
            mVelX = 0.4f + RandomFloat(0.4f);
        }
    }
    else
    {
        // The landing branch runs on each update at rest, so mArrowShown and mLanded make the
        // arrow and the landing sound happen once.
        if (mNeedsArrow && !mArrowShown)
        {
            // Offsets run from the coin's top left corner: the middle of its width and 60 above
            // the middle of its height, then adjusted by type. For silver of 60 by 60 this gives
            // 42 and -9.
            int32_t ox = mWidth / 2;
            int32_t oy = mHeight / 2 - 60;
            if (mType == COIN_TROPHY || mType == COIN_AWARD_MONEY_BAG || mType == COIN_AWARD_BAG_DIAMOND)
            {
                ox += 2;
                if (mType != COIN_TROPHY)
                    oy -= 2;
            }
            else if (mType == COIN_AWARD_PRESENT || IsUnlockPresent(mType))
            {
                oy -= 20;
            }
            else if (mType == COIN_AWARD_SUNFLOWER_TROPHY || mType == COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY)
            {
                ox -= 6;
                oy -= 40;
            }
            else if (IsMoney(mType))
            {
                ox += 12;
                oy += 21;
            }
            AttachParticles(*this, ArrowParticle(mType), mPosX + float(ox), mPosY + float(oy), 0, float(ox),
                            float(oy));
            mArrowShown = true;
        }
        if (!mLanded)
        {
            if (mType == COIN_GOLD && gBoardHost != nullptr)
                gBoardHost->PlaySoundEffect(kSoundMoneyFalls);
            mLanded = true;
        }
        mPosY = float(mGroundY);
        mPosX = std::round(mPosX);

        const GameMode mode = gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
        // While the last stand is outside its onslaught, items on the ground do not age and wait
        // for the player.
        const bool lastStandWaiting = mode == GAMEMODE_LAST_STAND && mBoard != nullptr &&
                                      mBoard->mChallenge->mChallengeState != kLastStandOnslaughtState;
        if (!lastStandWaiting && !IsAward(mType) && !IsUnlockPresent(mType))
        {
            if (++mDisappearCounter >= GetDisappearTime())
                mFadeCountdown = kFadeTicks;
        }
    }

    if (mMotion == COIN_MOTION_FROM_PLANT)
    {
        float target = 1.0f;
        if (mType == COIN_SMALLSUN)
            target = 0.5f;
        else if (mType == COIN_LARGESUN)
            target = 2.0f;
        // Growth stops exactly at the target for the type. At 0.02 per update a normal coin needs
        // 30 updates from 0.4, a small sun 15 from 0.2 and a large one 60 from 0.8.
        if (mScale < target)
            mScale = std::min(mScale + 0.02f, target);
    }
}

// The result is in updates on the ground. The garden is tested first, so it overrides the longer
// times for particular types; an arrow doubles the usual 750 to 1500.
int32_t Coin::GetDisappearTime() const
{
    const GameMode mode = gBoardHost != nullptr ? gBoardHost->GetGameMode() : GAMEMODE_ADVENTURE;
    if (mode == GAMEMODE_ZEN_GARDEN)
        return 6000;
    if (mType == COIN_DIAMOND || mType == COIN_PRESENT_PLANT || mType == COIN_CHOCOLATE || mArrowShown)
        return 1500;
    if (mType == COIN_SEED_PACKET &&
        (IsSpookyPotsLevel(mode, mBoard != nullptr ? std::optional<int32_t>(mBoard->mLevel) : std::nullopt) ||
         mode == GAMEMODE_SLOT_MACHINE))
        return 1500;
    return 750;
}

void Coin::Collect()
{
    if (mDead)
        return;
    BoardHost* host = gBoardHost;
    Board* board = mBoard;
    PlayerProfile* profile = host != nullptr ? host->GetProfile() : nullptr;
    const GameMode mode = host != nullptr ? host->GetGameMode() : GAMEMODE_ADVENTURE;
    const std::optional<int32_t> level = board != nullptr ? std::optional<int32_t>(board->mLevel) : std::nullopt;

    // Awards compute their path from this fixed start, while sun and money work from their current
    // position.
    mFlightStartX = mPosX;
    mFlightStartY = mPosY;
    // Set before the rewards below, because the sum of sun in flight has to include this coin.
    mCollected = true;
    const bool endlessAward = IsAward(mType) && IsEndlessAwardMode(mode);
    const float centreX = mPosX + 30.0f;
    const float centreY = mPosY + 30.0f;

    if (IsUnlockPresent(mType))
    {
        AddParticles(kPresentPickupParticle, centreX, centreY, mRenderOrder + 1);
        mDisappearCounter = 0;
        mFadeCountdown = 0;
        KillAttachedParticlesOfType(mAttachmentId, kAwardArrowParticle);
        // Unlocks go only to an existing player.
        if (profile != nullptr)
        {
            // The mode is unlocked at the moment of collection; the flight and the message in
            // UpdateCollected are display and do not grant it again.
            if (mType == COIN_PRESENT_MINIGAMES)
                profile->mMiniGamesUnlocked = 1;
            else if (mType == COIN_PRESENT_PUZZLE)
                profile->mPuzzlesUnlocked = 1;
            else
                profile->mSurvivalUnlocked = 1;
        }
        return;
    }

    if (mType == COIN_CHOCOLATE || mType == COIN_AWARD_CHOCOLATE || IsGardenPresent(mType))
    {
        if (mType == COIN_CHOCOLATE || mType == COIN_AWARD_CHOCOLATE)
        {
            if (board != nullptr)
                ++board->mAwardItemsFound;
            AddParticles(kPresentPickupParticle, centreX, centreY, mRenderOrder + 1);
            if (profile != nullptr)
            {
                int32_t& stock = profile->mPurchases[kChocolateSlot];
                if (stock < kConsumableBase)
                {
                    if (board != nullptr)
                        board->DisplayAdvice("[ADVICE_FOUND_CHOCOLATE]", 9, -1);
                    // The first find sets 1001, the base plus one, and shows the advice. Later
                    // finds just raise the number.
                    stock = kConsumableBase + 1;
                }
                else
                {
                    ++stock;
                }
            }
            // Chocolate has no flight: it fades where it lies.
            mFadeCountdown = kFadeTicks;
        }
        else
        {
            // The present being collected still lies on the board: it does not count against itself.
            ZenGarden* garden = host != nullptr ? host->GetZenGarden() : nullptr;
            if (garden == nullptr || garden->IsZenGardenFull(false))
            {
                if (board != nullptr)
                    board->DisplayAdvice("[DIALOG_ZEN_GARDEN_FULL]", 7, -1);
            }
            else
            {
                if (board != nullptr)
                {
                    ++board->mGardenPlantsFound;
                    board->DisplayAdvice("[ADVICE_FOUND_PLANT]", 7, -1);
                }
                AddParticles(kPresentPickupParticle, centreX, centreY, mRenderOrder + 1);
                garden->AddPottedPlant(mPottedPlant);
            }
            mFadeCountdown = 0;
        }
        // The count now restarts from the collection, which UpdateCollected uses to keep a garden
        // present for 200 updates before it fades.
        mDisappearCounter = 0;
        // These types return before the award branch, so in endless modes the arrow and the level
        // end are dealt with here.
        if (endlessAward)
        {
            KillAttachedParticlesOfType(mAttachmentId, kAwardArrowParticle);
            if (board != nullptr)
                board->BeginLevelEnd();
        }
        return;
    }

    if (IsAward(mType))
    {
        const bool adventure = mode == GAMEMODE_ADVENTURE;
        // A missing profile counts as a first playthrough.
        const bool firstPlay = profile == nullptr || !profile->HasFinishedAdventure();
        auto sample = [&](int soundId) {
            if (host != nullptr)
                host->PlaySample(soundId);
        };
        auto effect = [&](int32_t kind) {
            if (host != nullptr)
                host->PlaySoundEffect(kind);
        };
        // The first matching case wins, so the mode and level cases must stay ahead of the plain
        // type cases. A golden sunflower trophy on level 50, for instance, yields the three
        // diamonds of the level and not its own five. Without a board the level is empty and
        // matches no number.
        if (endlessAward)
        {
            if (mType == COIN_AWARD_BAG_DIAMOND)
            {
                sample(SOUND_DIAMOND);
                DropBonusCoins(COIN_DIAMOND, 1);
                mFadeCountdown = kFadeTicks;
            }
            else if (mType == COIN_AWARD_MONEY_BAG)
            {
                effect(kSoundCoin);
                DropBonusCoins(COIN_GOLD, 5);
                mFadeCountdown = kFadeTicks;
            }
        }
        else if (IsSpookyPotsLevel(mode, level))
        {
            if (mType == COIN_TROPHY)
            {
                effect(kSoundCoin);
                DropBonusCoins(COIN_GOLD, 5);
            }
            else if (mType == COIN_AWARD_MONEY_BAG)
            {
                effect(kSoundCoin);
                DropBonusCoins(COIN_GOLD, 2);
            }
        }
        else if (adventure && level == 50)
        {
            DropBonusCoins(COIN_DIAMOND, 3);
        }
        else if (mType == COIN_AWARD_GOLDEN_SUNFLOWER_TROPHY)
        {
            DropBonusCoins(COIN_DIAMOND, 5);
        }
        else if (adventure && firstPlay && level == 4)
        {
            sample(SOUND_SHOVEL);
        }
        else if (adventure && firstPlay && (level == 24 || level == 34 || level == 44))
        {
            sample(SOUND_TAP2);
        }
        else if (mType == COIN_TROPHY)
        {
            sample(SOUND_DIAMOND);
            DropBonusCoins(COIN_DIAMOND, 1);
        }
        else if (mType == COIN_AWARD_MONEY_BAG)
        {
            effect(kSoundCoin);
            DropBonusCoins(COIN_GOLD, 5);
        }
        else
        {
            sample(SOUND_SEEDLIFT);
            sample(SOUND_TAP2);
        }

        AddParticles(kStarburstParticle, centreX, centreY, mRenderOrder + 1);
        if (board != nullptr)
            board->BeginLevelEnd();
        // Whichever arrow was attached goes before the new glow is added.
        KillAttachedParticlesOfType(mAttachmentId, kSeedPacketParticle);
        KillAttachedParticlesOfType(mAttachmentId, kAwardArrowParticle);
        KillAttachedParticlesOfType(mAttachmentId, kCoinArrowParticle);
        if (mType == COIN_NOTE)
        {
            AddParticles(kPresentPickupParticle, centreX, centreY, mRenderOrder + 1);
            mFadeCountdown = kFadeTicks;
        }
        else if (!endlessAward)
        {
            const float halfW = float(mWidth / 2);
            const float halfH = float(mHeight / 2);
            // Drawn one order below the coin, so the glow lies behind it. Its offset is the middle
            // of the picture, and so it stays centred during the flight.
            AttachParticles(*this, kAwardParticle, mPosX + halfW, mPosY + halfH, mRenderOrder - 1, halfW, halfH);
        }
        // UpdateCollected counts up from this zero to drive the award's flight and growth.
        mDisappearCounter = 0;
        return;
    }

    if (mType == COIN_SEED_PACKET)
    {
        if (board != nullptr)
        {
            CursorObject& cursor = *board->mCursorObject;
            cursor.mSeedType = mSeedType;
            cursor.mCursorType = 2;
            // The cursor keeps the coin's id, which ties the packet in hand to this coin. The
            // packet itself stays where it is and does not fly.
            cursor.mCoinId = board->mCoins.IdOf(this);
        }
        mFadeCountdown = 0;
        // The height it was taken at becomes its ground, so it would not fall further if it were
        // set down again.
        mGroundY = int32_t(mPosY);
        return;
    }

    if (IsMoney(mType))
    {
        if (board != nullptr)
            board->mCoinBankCountdown = kCoinBankShowTicks;
        // An ongoing fade must end, because Update prefers fading to the flight and the coin would
        // vanish without reaching Score.
        mFadeCountdown = 0;
    }
    else if (IsSun(mType))
    {
        mFadeCountdown = 0;
        if (board != nullptr)
        {
            if (!board->HasConveyorBeltSeedBank())
            {
                // Counted after this coin became collected: it is among the sun in flight.
                const int32_t sun = board->mSun + board->CountSunBeingCollected();
                const int32_t value = SunValue(mType);
                for (int32_t i = 0; i < board->mSeedBank->mNumPackets && i < kNumSeedPackets; ++i)
                {
                    SeedPacket& packet = board->mSeedBank->mSeedPackets[size_t(i)];
                    const int32_t left = sun - board->GetSeedCost(packet.mSeedType, packet.mImitaterType);
                    // Picks the packets that this very sun makes affordable. With 100 sun
                    // including a new 25, a cost of 100 leaves 0 and is activated; a cost of 75
                    // leaves 25 and was already within reach; 125 leaves less than zero.
                    if (packet.mSeedType >= 0 && left >= 0 && left < value)
                        packet.Activate();
                }
            }
            if (board->StageHasFog())
                mRenderOrder = kFogSunRenderOrder;
        }
    }
    KillAttachedParticlesOfType(mAttachmentId, kCoinArrowParticle);
    if (board != nullptr && (mType == COIN_SILVER || mType == COIN_GOLD) && mode == GAMEMODE_ADVENTURE &&
        board->mLevel == 11 && board->IsFirstPlayThrough())
        board->DisplayAdvice("[ADVICE_CLICKED_ON_COIN]", 7, 2);
}

// The branches up to the award choose a target, and those that do not return there share the
// gliding step below. Awards follow a timed path, garden presents wait in place, and what is left
// stays still.
void Coin::UpdateCollected()
{
    BoardHost* host = gBoardHost;
    const GameMode mode = host != nullptr ? host->GetGameMode() : GAMEMODE_ADVENTURE;
    float targetX = 0;
    float targetY = 0;
    if (IsSun(mType))
    {
        targetX = 15.0f;
        targetY = 0.0f;
    }
    else if (IsMoney(mType))
    {
        // Money flies to wherever the amount is shown, which differs between the store, the garden
        // or guide and a normal level.
        if (host != nullptr && host->IsDialogOpen(kStoreDialog))
        {
            targetX = 662.0f;
            targetY = 546.0f;
        }
        else if (mode == GAMEMODE_ZEN_GARDEN || (host != nullptr && host->IsGuideOnScreen()))
        {
            targetX = 442.0f;
            targetY = 558.0f;
        }
        else
        {
            targetX = 39.0f;
            targetY = 558.0f;
        }
    }
    else if (IsUnlockPresent(mType))
    {
        targetX = 35.0f;
        targetY = 487.0f;
    }
    else if (IsAward(mType) && mType != COIN_AWARD_PRESENT)
    {
        // Half the item's own size is taken off, so its middle, not its corner, aims at x = 400
        // and y = 200.
        targetX = float(400 - mWidth / 2);
        targetY = float(200 - mHeight / 2);
        ++mDisappearCounter;
        const int32_t n = mDisappearCounter;
        const auto smooth = [](float u) { return 3.0f * u * u - 2.0f * u * u * u; };
        if (n <= 0)
            mScale = 1.01f;
        else if (n / kAwardGrowTicks >= 1)
            mScale = 2.0f;
        else
            mScale = 1.01f + 0.99f * smooth(smooth(float(n) / float(kAwardGrowTicks)));
        const float u = float(n) / float(kAwardFlightTicks);
        if (u >= 1.0f)
        {
            mPosX = targetX;
            mPosY = targetY;
        }
        else
        {
            // Fast at first and slowing to a stop: after 175 of the 350 updates the award has
            // covered three quarters of the way. It goes on growing for 50 updates after arriving.
            const float share = 2.0f * u - u * u;
            mPosX = mFlightStartX + share * (targetX - mFlightStartX);
            mPosY = mFlightStartY + share * (targetY - mFlightStartY);
        }
        return;
    }
    else if (IsGardenPresent(mType))
    {
        if (++mDisappearCounter > 199)
            mFadeCountdown = kFadeTicks;
        return;
    }
    else
    {
        if (mType == COIN_SEED_PACKET)
            ++mDisappearCounter;
        return;
    }

    const float dx = targetX - mPosX;
    const float dy = targetY - mPosY;
    // Measured before the step, so the tests below and GetColor use the distance the coin had at
    // the start of this update.
    mFlightDistance = std::sqrt(dx * dx + dy * dy);
    // Each step covers a twenty-first of what is left, so the coin slows as it nears the target
    // and needs a distance limit to finish. From 500 pixels it takes 85 steps to come below 8.
    mPosX += dx / 21.0f;
    mPosY += dy / 21.0f;

    if (IsUnlockPresent(mType))
    {
        if (mBoard == nullptr)
            return;
        // The advice appears on arrival. Once its flag is set, the present waits until another
        // advice has replaced it or the banner has run out, and is then removed.
        if (mFlightDistance < 15.0f && !mBoard->mAdviceShownFlags[kUnlockAdvice])
        {
            const char* key = mType == COIN_PRESENT_MINIGAMES ? "[UNLOCKED_MINIGAMES]"
                              : mType == COIN_PRESENT_PUZZLE  ? "[UNLOCKED_PUZZLE_MODE]"
                                                              : "[UNLOCKED_SURVIVAL_MODE]";
            mBoard->DisplayAdvice(key, 10, kUnlockAdvice);
        }
        else if (mBoard->mAdviceShownFlags[kUnlockAdvice] &&
                 (mBoard->mAdviceShown != kUnlockAdvice || mBoard->mMessageBanner->mCountdown <= 0))
        {
            mDead = true;
            KillAttachment(mAttachmentId);
        }
        return;
    }

    if ((IsMoney(mType) && mFlightDistance < 12.0f) || (IsSun(mType) && mFlightDistance < 8.0f))
        Score();
    float base = 1.0f;
    if (mType == COIN_SMALLSUN)
        base = 0.5f;
    else if (mType == COIN_LARGESUN)
        base = 2.0f;
    // Rebuilt from the type's base size and not from the previous scale. Beyond 20 pixels the coin
    // has full size, at 15 three quarters, and from 10 inwards half.
    mScale = base * std::clamp(mFlightDistance * 0.05f, 0.5f, 1.0f);
}

void Coin::Score()
{
    // The coin is marked dead before paying, so Collect ignores it from now on.
    mDead = true;
    KillAttachment(mAttachmentId);
    BoardHost* host = gBoardHost;
    if (IsSun(mType))
    {
        // The counter's cap, and the achievement from 8000.
        if (mBoard != nullptr)
            mBoard->AddSunMoney(SunValue(mType));
        return;
    }
    const int32_t money = MoneyValue(mType);
    if (money == 0)
        return;
    // Money goes only to an existing player.
    if (PlayerProfile* profile = host != nullptr ? host->GetProfile() : nullptr)
        profile->mMoney = std::clamp(profile->mMoney + money, 0, PlayerProfile::kMaxMoney);
    if (mBoard == nullptr)
        return;
    // The board's own tally grows even when there is no profile to hold the money.
    mBoard->mMoneyCollected += money;
    if (mType == COIN_SILVER || mType == COIN_GOLD)
    {
        // The test is for equality, so passing 30 does not grant it again while the row goes on.
        // Diamonds do not add to the row.
        if (++mBoard->mCoinsInARow == kCoinStreak && host != nullptr)
            host->GrantAchievement(kCoinStreakAchievement, true);
    }
    if (mType == COIN_DIAMOND)
        ++mBoard->mDiamondsCollected;
}

void Coin::DropBonusCoins(int32_t type, int32_t count)
{
    if (mBoard == nullptr)
        return;
    for (int32_t i = 1; i <= count; ++i)
    {
        // Spreads the coins evenly over the upper half circle, from right to left. One coin gets
        // the angle pi and flies straight up at (0, -5); of three, the first gets about (3.5,
        // -3.5) and the last (-3.5, -3.5).
        const float angle = float(double(i) * std::numbers::pi / double(count + 1) + std::numbers::pi / 2.0);
        Coin* coin = mBoard->AddCoin(int32_t(mPosX) + 20, int32_t(mPosY), type, COIN_MOTION_BURST);
        if (coin == nullptr)
            continue;
        // Set after creation because Init gives burst coins no speed. When no coin could be
        // created, its direction stays empty and the others keep theirs.
        coin->mVelX = 5.0f * std::sin(angle);
        coin->mVelY = 5.0f * std::cos(angle);
    }
}

// Collect does not call this, so collecting without the click sound is possible, as the burst
// coins in UpdateMotion do.
void Coin::PlayCollectSound() const
{
    BoardHost* host = gBoardHost;
    if (host == nullptr)
        return;
    if (mType == COIN_SEED_PACKET)
        host->PlaySample(SOUND_SEEDLIFT);
    else if (mType == COIN_SILVER || mType == COIN_GOLD)
        host->PlaySoundEffect(kSoundCoin);
    else if (mType == COIN_DIAMOND)
        host->PlaySample(SOUND_DIAMOND);
    else if (IsSun(mType))
        host->PlaySoundEffect(kSoundPoints);
    else if (IsGardenPresent(mType) || Between(mType, COIN_CHOCOLATE, COIN_PRESENT_SURVIVAL))
        host->PlaySoundEffect(kSoundPrize);
}

Tavo::Color Coin::GetColor() const
{
    if ((IsMoney(mType) || IsSun(mType)) && mCollected)
    {
        // Sun and money turn transparent close to the target: opaque from about 29 pixels out,
        // alpha 178 at 20 pixels, and 89 from 10 inwards.
        const float share = std::clamp(mFlightDistance * 0.035f, 0.35f, 1.0f);
        return Tavo::Color(255, 255, 255, int(255.0f * share));
    }
    if (mFadeCountdown > 0)
        return Tavo::Color(255, 255, 255, CurveAnimateInt(kFadeTicks, 0, mFadeCountdown, 255, 0, CURVE_LINEAR));
    return Tavo::Color(255, 255, 255, 255);
}
