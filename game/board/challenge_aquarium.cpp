/*
 * Runs a level in which snorkel zombies live in a tank: presses buy sinking brains with sun, and
 * packets sell more zombies or the trophy. FishcryptUpdate loses the level once the tank is empty,
 * then turns the sun count into the meter, the advice and the lesson, and finally sinks the food.
 * The lesson lives in the board's tutorial state and is shared: the update opens each stage when
 * there is enough sun, and BuyFishcryptPacket moves it on when a zombie is bought. Both purchase
 * paths make sure that the pool has room before they take sun.
 */
#include <algorithm>

#include "effects/core/curves.h"
#include "effects/core/particle_pools.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"

namespace
{
constexpr int32_t kTankLeft = 50;
constexpr float kTankWidth = 600.0f;
constexpr int32_t kTankTop = 100;
constexpr float kTankHeight = 300.0f;

// Presses outside this rectangle (inclusive) buy no food.
constexpr int32_t kFeedLeft = 80;
constexpr int32_t kFeedRight = 720;
constexpr int32_t kFeedTop = 90;
constexpr int32_t kFeedBottom = 430;
constexpr int32_t kMaxFood = 3;
constexpr int32_t kFoodCost = 5;
// The brain's picture is centred on the press.
constexpr int32_t kFoodOffset = 15;
constexpr int32_t kFoodRenderOrder = 400000;
constexpr float kFoodSinkPerUpdate = 0.15f;
constexpr float kFoodBottom = 500.0f;

constexpr int32_t kMaxSnorkels = 100;
constexpr int32_t kEnterWaterSound = 19;
constexpr int32_t kSplashRenderOrder = 400000;
constexpr int32_t kTrophyColumn = 2;
constexpr int32_t kTrophyRow = 0;

constexpr int32_t kTrophySun = 1000;
constexpr int32_t kMeterWidth = 150;
constexpr int32_t kAlmostThereSun = 899;
constexpr int32_t kBuySnorkelSun = 109;
// Lower than the sum that starts the lesson, so that the arrow does not flicker. The lesson starts
// at 110 sun and is withdrawn at 99 or less; from 100 to 109 it stays as it is.
constexpr int32_t kForgetSnorkelSun = 100;

constexpr int32_t kAdviceStyle = 9;
constexpr int32_t kAlmostThereAdvice = 47;
constexpr int32_t kClickTrophyAdvice = 48;
constexpr int32_t kCollectSunAdvice = 49;
constexpr int32_t kClickToFeedAdvice = 50;
constexpr int32_t kBuySnorkelAdvice = 51;

// The aquarium's lesson, in the board's tutorial state.
constexpr int32_t kTutorialBuySnorkel = 19;
constexpr int32_t kTutorialSnorkelBought = 20;
constexpr int32_t kTutorialBuyTrophy = 21;

int32_t CountLiveFood(const Board& board)
{
    int32_t count = 0;
    for (const GridItem& item : board.mGridItems)
        count += !item.mDead && item.mType == GRIDITEM_AQUARIUM_BRAIN ? 1 : 0;
    return count;
}

// The street's preview zombies are not in the tank.
bool AnyZombieLeft(const Board& board)
{
    for (const Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && !zombie.IsDisplay())
            return true;
    }
    return false;
}

// The packet's position is relative to the bank, so both are added to get the arrow's place. An
// index past the bank's current packets shows no arrow; a negative one is not checked for.
void PointAtPacket(Board& board, int32_t index)
{
    if (index >= board.mSeedBank->mNumPackets)
        return;
    const SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(index)];
    board.ShowTutorialArrow(board.mSeedBank->mX + packet.mX, board.mSeedBank->mY + packet.mY);
}

// Clearing by id leaves a different message that has since taken the banner untouched.
void ClearIfShowing(Board& board, int32_t adviceId)
{
    if (board.mAdviceShown == adviceId)
        board.ClearMessage();
}
} // namespace

// Returns null when the board gives no zombie, and callers must test for it. Otherwise the
// position is overwritten with a random point in the tank, x from 50 up to 650 and y from 100 up
// to 400, while the row stays 0.
Zombie* Challenge::SpawnFishcryptZombie()
{
    Zombie* zombie = mBoard->AddZombieInRow(SNORKEL_ZOMBIE, 0, 0);
    if (zombie == nullptr)
        return nullptr;
    // x first: recordings replay the draws in this order.
    zombie->mPosX = float(kTankLeft) + RandomFloat(kTankWidth);
    zombie->mPosY = float(kTankTop) + RandomFloat(kTankHeight);
    return zombie;
}

void Challenge::FishcryptMouseDown(int32_t x, int32_t y)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // The edges count as inside: a press at x 80 or 720 still feeds, one at 79 or 721 does
    // nothing.
    if (x < kFeedLeft || x > kFeedRight || y < kFeedTop || y > kFeedBottom)
        return;
    if (CountLiveFood(board) >= kMaxFood)
        return;
    // A full pool takes no brain, and then no sun is taken either.
    if (board.mGridItems.LiveCount() >= board.mGridItems.Capacity())
        return;
    // The payment comes after the checks on food and room, so a refused press costs nothing. Too
    // little sun ends the purchase here, before a grid item is taken.
    if (!board.TakeSunMoney(kFoodCost))
        return;
    GridItem* food = board.mGridItems.Alloc();
    if (food == nullptr)
        return;
    ClearIfShowing(board, kClickToFeedAdvice);
    food->mType = GRIDITEM_AQUARIUM_BRAIN;
    food->mColumn = 0;
    food->mRow = 0;
    food->mPosX = float(x - kFoodOffset);
    food->mPosY = float(y - kFoodOffset);
    food->mRenderOrder = kFoodRenderOrder;
    food->mCounter = 0;
    mHost.PlaySample(SOUND_TAP);
}

void Challenge::FishcryptUpdate()
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    // A level that is already ending may have an empty tank without being lost. When the loss is
    // declared, the rest of the update is skipped.
    if (!AnyZombieLeft(board) && !board.IsLevelEnding())
    {
        board.ZombiesWon(nullptr);
        return;
    }

    if (board.mMessageBanner->mCountdown == 0 && !board.mAdviceShownFlags[kCollectSunAdvice])
    {
        board.DisplayAdvice(TranslateWithInt("[ADVICE_FISHCRYPT_COLLECT_SUN]", "{SCORE}", kTrophySun), kAdviceStyle,
                            kCollectSunAdvice);
    }

    // The clamp keeps the meter within its width and lets the test for exactly 1000 below also
    // catch larger sums. With 500 sun the meter stands at 75 of 150; with 1300 it stands at 150.
    const int32_t sun = std::clamp(board.mSun, 0, kTrophySun);
    board.mProgressMeter = CurveAnimateInt(0, kTrophySun, sun, 0, kMeterWidth, CURVE_LINEAR);

    if (sun > kAlmostThereSun)
        board.DisplayAdvice("[ADVICE_ALMOST_THERE]", kAdviceStyle, kAlmostThereAdvice);
    if (sun <= kBuySnorkelSun)
    {
        if (sun < kForgetSnorkelSun && board.mTutorialState == kTutorialBuySnorkel)
        {
            board.RemoveTutorialArrow();
            ClearIfShowing(board, kBuySnorkelAdvice);
            board.mTutorialState = TUTORIAL_OFF;
        }
    }
    else if (board.mTutorialState == TUTORIAL_OFF)
    {
        // The first packet is the snorkel. Leaving TUTORIAL_OFF here also keeps the arrow and the
        // message from being set up again on the next update.
        board.mTutorialState = TutorialState(kTutorialBuySnorkel);
        PointAtPacket(board, 0);
        board.DisplayAdvice("[ADVICE_FISHCRYPT_BUY_SNORKEL]", kAdviceStyle, kBuySnorkelAdvice);
    }
    // The trophy stage can be entered only from the snorkel-bought state, so a player who saves up
    // 1000 sun without buying a snorkel in the lesson is not pointed at the trophy.
    if (sun == kTrophySun && board.mTutorialState == kTutorialSnorkelBought)
    {
        board.mTutorialState = TutorialState(kTutorialBuyTrophy);
        PointAtPacket(board, 1);
        board.DisplayAdvice("[ADVICE_FISHCRYPT_CLICK_TROPHY]", kAdviceStyle, kClickTrophyAdvice);
    }
    else if (sun < kTrophySun && board.mTutorialState == kTutorialBuyTrophy)
    {
        // Spending below 1000 takes the arrow back and returns to the earlier state, so that
        // reaching 1000 again repeats the hint.
        board.RemoveTutorialArrow();
        ClearIfShowing(board, kClickTrophyAdvice);
        board.mTutorialState = TutorialState(kTutorialSnorkelBought);
    }

    for (GridItem& item : board.mGridItems)
    {
        if (item.mDead || item.mType != GRIDITEM_AQUARIUM_BRAIN)
            continue;
        ++item.mCounter;
        // A brain bought at the lowest allowed press, y 430, starts at 415 and has 85 to sink:
        // about 567 updates before it dies. Until then it counts towards the limit of three.
        item.mPosY += kFoodSinkPerUpdate;
        if (item.mPosY >= kFoodBottom)
            item.Die();
    }
}

// A snorkel is paid for at the end of its own branch, after the zombie exists. The trophy, like a
// type not handled here, falls through to the payment on the last line.
void Challenge::BuyFishcryptPacket(int32_t seedType, int32_t cost)
{
    if (mBoard == nullptr)
        return;
    Board& board = *mBoard;
    if (seedType == FISHCRYPT_SNORKEL)
    {
        if (board.CountActiveZombies() > kMaxSnorkels)
            return;
        // A zombie the pool refuses is not sold: the lesson and the sun stay as they are.
        Zombie* zombie = SpawnFishcryptZombie();
        if (zombie == nullptr)
            return;
        // Only a purchase made during the lesson advances it; later snorkels leave the tutorial
        // state alone.
        if (board.mTutorialState == kTutorialBuySnorkel)
        {
            ClearIfShowing(board, kBuySnorkelAdvice);
            board.RemoveTutorialArrow();
            board.mTutorialState = TutorialState(kTutorialSnorkelBought);
        }
        mHost.PlaySoundEffect(kEnterWaterSound);
        CreateParticleSystem(PARTICLE_PLANTING_POOL, zombie->mPosX + 60.0f, zombie->mPosY + 20.0f,
                         kSplashRenderOrder);
        board.TakeSunMoney(cost);
        return;
    }
    if (seedType == FISHCRYPT_TROPHY)
    {
        SpawnLevelAward(kTrophyColumn, kTrophyRow);
        board.ClearMessage();
    }
    board.TakeSunMoney(cost);
}
