/*
 * Runs the end of a stage or level and the board's advice line, coin creation and cursor clearing.
 * BeginLevelEnd picks between two countdowns: mNextStageCountdown for a pause before another
 * stage, or mLevelEndCountdown for the final end. UpdateLevelEndSequence then steps the one that
 * runs, and on reaching zero sets up the next stage or marks the level complete. The final end
 * also collects loose coins and pays idle mowers one by one. mNextStageCountdown rests at zero and
 * mLevelEndCountdown below zero, and other board code tests them that way.
 */
#include <algorithm>

#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
constexpr int32_t kEndlessFlagsAchievement = 17;
constexpr int32_t kStageTicks = 500;
constexpr int32_t kLevelEndTicks = 600;
constexpr int32_t kShortLevelEndTicks = 500;
constexpr int32_t kMowerBonusDelay = 200;
constexpr int32_t kMowerBonusGap = 40;
// The coin of an idle mower at the level's end.
constexpr int32_t kCoinMotionFromMower = 4;
constexpr int32_t kLightFillAt = 301;
constexpr int32_t kVictorySound = 59;
constexpr int32_t kFinalVictorySound = 101;
constexpr int32_t kTrophiesForFinalVictory = 47;
constexpr int32_t kSeedPacketCursor = 1;
constexpr int32_t kSeedCoinCursor = 2;
constexpr int32_t kWheelbarrowCursor = 16;
constexpr int32_t kWheelbarrowPlace = 2;
// The vase adventure level: the guide comes on this far before the next stage, with his talk on
// the finished stage, and the pause goes on this long once he has left.
constexpr int32_t kGuideTalkAt = 301;
constexpr int32_t kAfterGuideTalk = 100;
constexpr int32_t kFirstStageTalk = 2700;
constexpr int32_t kSecondStageTalk = 2800;

// Adventure levels that end with a note: a shorter end and no light-fill sound.
bool IsNoteLevel(GameMode mode, int32_t level)
{
    return mode == GAMEMODE_ADVENTURE && (level == 9 || level == 19 || level == 29 || level == 39 || level == 49);
}
} // namespace

void Board::StartLevel()
{
    mCoinBankCountdown = 0;
    mHost.SetMowersLeft(0);
    mChallenge->StartLevel();
    const GameMode mode = Mode();
    // Twenty completed flags or more grant the achievement at the start of a later stage, not at
    // the moment the twentieth flag falls.
    if (IsSurvivalEndlessMode(mode) && GetSurvivalFlagsCompleted() >= 20)
        mHost.GrantAchievement(kEndlessFlagsAchievement, true);
    if (IsSurvivalMode(mode) && mChallenge->mSurvivalStage >= 1)
    {
        SetEffectsPaused(false);
        mHost.ResumeSoundEffects();
    }
    if (mode != GAMEMODE_ICE_LEVEL && mode != GAMEMODE_ZEN_GARDEN && mode != GAMEMODE_TREE_OF_WISDOM &&
        mode != GAMEMODE_INTRO && !IsFinalBossLevel(mode, mLevel))
        mHost.PlayTuneForLevel();
}

bool Board::IsLevelEnding() const
{
    // Zero still counts as ending for mLevelEndCountdown, whose idle value is negative, while
    // mNextStageCountdown is idle at zero.
    return mStageCleared || mLevelComplete || mLevelEndCountdown >= 0 || mNextStageCountdown > 0;
}

// The early returns start mNextStageCountdown and leave mLevelEndCountdown alone; falling through
// to the bottom starts the final end. The mode tests must therefore stay ahead of the final part.
void Board::BeginLevelEnd()
{
    const GameMode mode = Mode();
    const int32_t stage = mChallenge->mSurvivalStage;
    // Outside the playing scene the level is complete at once, yet the countdowns below are still
    // started.
    if (mHost.GetGameScene() != SCENE_PLAYING)
    {
        CancelCursorItem();
        mHost.SetMowersLeft(0);
        mLevelComplete = true;
    }

    const bool adventureVases = mode == GAMEMODE_ADVENTURE && mLevel == 35;
    // Stages count from 0, so stage 2 is the third and last on adventure level 35, and stage 4 is
    // the fifth and last of the last stand. Those two get the victory sound; earlier ones keep
    // their music here.
    const bool quiet = (adventureVases && stage != 2) || mode == GAMEMODE_SPOOKY_POTS_ENDLESS ||
                       mode == GAMEMODE_I_ZOMBIE_ENDLESS || HasMoreSurvivalStages() ||
                       (mode == GAMEMODE_LAST_STAND && stage != 4);
    if (!quiet)
    {
        mHost.StopAllMusic();
        // Page 2 is left out of the trophy sum.
        const int32_t trophies = mHost.CountTrophiesOnPage(0) + mHost.CountTrophiesOnPage(1) + mHost.CountTrophiesOnPage(3);
        const bool finalVictory = (mode == GAMEMODE_ADVENTURE && mLevel == 50) || trophies == kTrophiesForFinalVictory;
        mHost.PlaySoundEffect(finalVictory ? kFinalVictorySound : kVictorySound);
    }

    const auto raiseStreak = [&]() {
        PlayerProfile* profile = mHost.GetProfile();
        if (profile == nullptr)
            return;
        // The record holds finished stages, one more than the stage index: finishing stage 4
        // raises a record of 3 to 5. A record of 5 or more stays, and nothing is written to disk.
        int32_t& record = profile->mChallengeRecords[size_t(mode)];
        if (record >= stage + 1)
            return;
        record = stage + 1;
        mHost.SaveProfile();
    };
    if ((adventureVases && stage < 2) || mode == GAMEMODE_SPOOKY_POTS_ENDLESS)
    {
        mNextStageCountdown = kStageTicks;
        if (mode == GAMEMODE_ADVENTURE)
        {
            // The adventure level shows no streak and sets no mStageCleared; its pause is taken
            // over by the guide's talk in UpdateLevelEndSequence.
            ClearMessage();
            return;
        }
        mStageCleared = true;
        raiseStreak();
        DisplayAdvice(TranslateWithInt("[ADVICE_MORE_SCARY_POTS]", "{STREAK}", stage + 1), 12, -1);
        return;
    }
    if (mode == GAMEMODE_I_ZOMBIE_ENDLESS)
    {
        mNextStageCountdown = kStageTicks;
        raiseStreak();
        DisplayAdvice(TranslateWithInt("[ADVICE_MORE_IZOMBIE]", "{STREAK}", stage + 1), 12, -1);
        return;
    }
    if (mode == GAMEMODE_LAST_STAND && stage < 4)
    {
        mNextStageCountdown = kStageTicks;
        mChallenge->SurvivalRoundCompleted();
        return;
    }
    if (HasMoreSurvivalStages())
    {
        mNextStageCountdown = kStageTicks;
        DisplayAdvice("[ADVICE_MORE_ZOMBIES]", 12, -1);
        mHost.FadeOutMusic(kStageTicks);
        mHost.PlaySample(SOUND_HUGE_WAVE);
        // Each ice countdown is overwritten with the length of the pause, whatever time it had
        // left.
        std::fill(std::begin(mIceCountdown), std::end(mIceCountdown), kStageTicks);
        return;
    }

    CancelCursorItem();
    mHost.SetMowersLeft(CountIdleZiroMowers());
    mLevelEndCountdown = IsNoteLevel(mode, mLevel) ? kShortLevelEndTicks : kLevelEndTicks;
    // Payments fall on updates 200, 240, 280 and so on. An end of 600 has room for ten, the last
    // on 560; the shorter end of 500 has room for eight, the last on 480.
    if (CanDropLoot())
        mMowerBonusCountdown = kMowerBonusDelay;
    CollectCoinsAtLevelEnd();
    mHost.EnforceDefaultCursor();
}

void Board::CollectCoinsAtLevelEnd()
{
    for (Coin& coin : mCoins)
    {
        if (coin.mDead)
            continue;
        // The burst test holds back money alone; sun and finds are collected whatever their
        // motion. Coins of other types stay where they are.
        const bool money = Coin::MoneyValue(coin.mType) > 0 && coin.mMotion != COIN_MOTION_BURST;
        const bool find = coin.mType == COIN_PRESENT_PLANT || coin.mType == COIN_CHOCOLATE ||
                          (coin.mType >= COIN_PRESENT_MINIGAMES && coin.mType <= COIN_PRESENT_SURVIVAL);
        if (money || Coin::SunValue(coin.mType) > 0 || find)
        {
            coin.PlayCollectSound();
            coin.Collect();
        }
    }
}

void Board::UpdateLevelEndSequence()
{
    const GameMode mode = Mode();
    if (mNextStageCountdown > 0)
    {
        // On vase levels the pause waits for the guide's talk to end.
        if (!IsSpookyPotsLevel(mode, mLevel) || !mHost.IsGuideOnScreen())
        {
            // The old value is tested, so the talk starts on the update that takes 301 to 300, the
            // 200th of a pause of 500. The jump to 100 then skips the rest and keeps the talk from
            // starting twice.
            const int32_t before = mNextStageCountdown--;
            if (mode == GAMEMODE_ADVENTURE && mLevel == 35 && before == kGuideTalkAt)
            {
                if (CutSceneHost* guide = mHost.GetCutSceneHost())
                {
                    guide->GuideEnter();
                    guide->GuideTalkIndex(mChallenge->mSurvivalStage == 0 ? kFirstStageTalk : kSecondStageTalk);
                }
                mChallenge->ClearBoardForNextStage();
                mNextStageCountdown = kAfterGuideTalk;
            }
        }
        // The stage's end is kept on disk one update before the next stage begins.
        if (mNextStageCountdown == 1 && IsSurvivalMode(mode))
            SaveGame();
        if (mNextStageCountdown == 0)
        {
            // Level 35 had its board cleared when the guide came on, so reaching zero does nothing
            // more here.
            if (IsFinalSpookyPotsStage() || (mode == GAMEMODE_ADVENTURE && mLevel == 35))
                return;
            if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
            {
                // Clearing comes before the setup, or the new stage's pieces would be cleared with
                // the old.
                mChallenge->ClearBoardForNextStage();
                if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS)
                    mChallenge->SpookyPotsPopulate();
                else
                    mChallenge->IZombieSetupLevel();
                return;
            }
            if (mode == GAMEMODE_LAST_STAND)
            {
                ClearMessage();
                return;
            }
            // What is left here are the survival stages: the level counts as complete, and
            // hypnotized zombies past x 720 that are not already dying are removed without loot.
            mLevelComplete = true;
            for (Zombie& zombie : mZombies)
            {
                const bool dying = zombie.IsDying();
                if (!zombie.mDead && zombie.mHypnotized && !dying && zombie.mPosX > 720.0f)
                    zombie.DieNoLoot();
            }
        }
        return;
    }

    // The value before the step is kept for the light-fill test below. Note levels start at 500
    // and pass 301 too, so that test has to exclude them by name.
    const int32_t end = mLevelEndCountdown;
    if (end >= 0)
    {
        // The last step returns before the mower payment. One update later the countdown goes from
        // 0 to -1 and is idle again.
        if (--mLevelEndCountdown == 0)
        {
            mLevelComplete = true;
            return;
        }
    }
    if (end == kLightFillAt && !HasMoreSurvivalStages() && !IsNoteLevel(mode, mLevel))
        mHost.PlaySample(SOUND_LIGHTFILL);
    if (mMowerBonusCountdown > 0)
    {
        if (--mMowerBonusCountdown != 0)
            return;
        // The gap is set again even when no idle mower is left; PayMowerBonus then returns without
        // paying.
        if (CanDropLoot() && !HasMoreSurvivalStages())
        {
            mMowerBonusCountdown = kMowerBonusGap;
            PayMowerBonus();
        }
    }
}

// Pays the idle mower with the highest row number, so successive calls work down to row 0. Of two
// in one row the earlier in the pool is taken.
void Board::PayMowerBonus()
{
    ZiroMower* chosen = nullptr;
    for (ZiroMower& mower : mZiroMowers)
    {
        if (mower.mDead || mower.mState == MOWER_TRIGGERED || mower.mState == MOWER_SQUISHED)
            continue;
        if (chosen == nullptr || mower.mRow > chosen->mRow)
            chosen = &mower;
    }
    if (chosen == nullptr)
        return;
    AddCoin(int32_t(chosen->mPosX) + 40, int32_t(chosen->mPosY) + 40, COIN_GOLD, kCoinMotionFromMower);
    // Each later mower sounds higher.
    mHost.PlaySamplePitch(int(SOUND_POINTS), std::max(std::min(6 - CountIdleZiroMowers(), 6), 0));
    // The mower dies after the pitch is worked out from the idle count: a count of 6 gives 0, 5
    // gives 1, and 1 gives 5, held within 0 to 6.
    chosen->Die();
}

// An id of -1 means advice that may repeat. Ids from 0 up to kNumAdvice - 1 are shown once while
// their flag stays set, and anything else is logged and dropped before it can index the flags.
void Board::DisplayAdvice(const std::string& textKey, int32_t style, int32_t adviceId)
{
    if (adviceId < -1 || adviceId >= kNumAdvice)
    {
        LogFormatted("DisplayAdvice: no advice {}", adviceId);
        return;
    }
    if (adviceId != -1)
    {
        if (mAdviceShownFlags[adviceId])
            return;
        mAdviceShownFlags[adviceId] = true;
    }
    mMessageBanner->SetText(LookupText(textKey), style);
    mAdviceShown = adviceId;
}

void Board::ClearMessage()
{
    mMessageBanner->ClearText();
    mAdviceShown = -1;
}

// Unlike ClearMessage, this also zeroes the banner's countdown. Neither resets the shown flags, so
// advice with an id does not come back.
void Board::ClearAdvice()
{
    mMessageBanner->ClearText();
    mMessageBanner->mCountdown = 0;
    mAdviceShown = -1;
}

// Returns null when the pool is full, so a caller that uses the coin must check it. The sun advice
// has id 0 and is not repeated for later coins.
Coin* Board::AddCoin(int32_t x, int32_t y, int32_t type, int32_t motion)
{
    Coin* coin = mCoins.Alloc();
    if (coin == nullptr)
    {
        LogFormatted("AddCoin: the coins pool is full");
        return nullptr;
    }
    coin->Init(x, y, type, motion);
    if (Mode() == GAMEMODE_ADVENTURE && mLevel == 1 && IsFirstPlayThrough())
        DisplayAdvice("[ADVICE_CLICK_ON_SUN]", 2, 0);
    return coin;
}

int32_t Board::GetSeedTypeInCursor() const
{
    const int32_t cursor = mCursorObject->mCursorType;
    // An imitater reports the plant it copies. An empty hand and the other tools give -1.
    if (cursor >= 1 && cursor <= 5)
        return mCursorObject->mSeedType == IMITATER ? mCursorObject->mImitaterType : mCursorObject->mSeedType;
    if (cursor == kWheelbarrowCursor)
    {
        const PlayerProfile* profile = mHost.GetProfile();
        if (profile == nullptr)
            return -1;
        for (int32_t i = 0; i < profile->mNumPottedPlants && i < PlayerProfile::kMaxPottedPlants; ++i)
        {
            if (profile->mPottedPlants[i].mWhichZenGarden == kWheelbarrowPlace)
                return profile->mPottedPlants[i].mSeedType;
        }
    }
    return -1;
}

// Gives back what the cursor holds before emptying it. ClearCursor comes last because the coin id
// and packet index are read from the cursor first.
void Board::CancelCursorItem()
{
    const int32_t cursor = mCursorObject->mCursorType;
    if (cursor == kSeedCoinCursor)
    {
        if (Coin* coin = mCoins.Find(mCursorObject->mCoinId))
        {
            // A first return caps the time left at 1200: 1500 becomes 1200 and 800 stays. Later
            // returns leave the counter alone, so picking the coin up again gains no time.
            coin->mCollected = false;
            if (coin->mTimesReturned == 0)
                coin->mDisappearCounter = std::min(coin->mDisappearCounter, 1200);
            ++coin->mTimesReturned;
        }
    }
    else if (cursor == kSeedPacketCursor)
    {
        const int32_t index = mCursorObject->mPacketIndex;
        if (index >= 0 && index < mSeedBank->mNumPackets)
            mSeedBank->mSeedPackets[size_t(index)].mActive = true;
    }
    ClearCursor();
}
