#include <algorithm>
#include "game/board/zen_garden.h"
#include <cmath>

#include "effects/core/attachment.h"
#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/particle_pools.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene_host.h"
#include "game/board/pool_effect.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"

bool gSunflowerAdviceShown = false;

namespace
{
constexpr int32_t kIceSparkleParticle = 27;
constexpr int32_t kPoolSparkleParticle = 34;
constexpr int32_t kTutorialArrowParticle = 56;
constexpr ReanimType kFinalWaveReanim = ReanimType(3);
constexpr ReanimType kZombiesWonReanim = ReanimType(72);
constexpr int32_t kHugeWaveAdvice = 41;
constexpr int32_t kHugeWaveTicks = 750;
constexpr int32_t kEarlyWaveCountdown = 200;
constexpr int32_t kSunflowerReminderAdvice = 60;
constexpr int32_t kSlotMachineAdvice = 40;
constexpr int32_t kCoinBankDialog = 50;
constexpr int32_t kMaxMeter = 150;

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

ParticleSystem* FindParticleSystem(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    if (id == 0 || effects == nullptr || !effects->mParticleHolder)
        return nullptr;
    return effects->mParticleHolder->mParticleSystemPool.Find(id);
}

uint32_t ParticleSystemId(ParticleSystem* system)
{
    if (system == nullptr)
        return 0;
    return g_effectSystem->mParticleHolder->mParticleSystemPool.IdOf(system);
}

Reanimation* FindReanimation(uint32_t id)
{
    EffectSystem* effects = g_effectSystem;
    if (id == 0 || effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return effects->mReanimationHolder->Find(id);
}

Reanimation* NewReanimation(float x, float y, int32_t renderOrder, ReanimType type)
{
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return AllocReanimation(effects->mReanimationHolder.get(), x, y, renderOrder, type);
}
} // namespace

void Board::Update()
{
    Tavo::Widget::Update();
    MarkDirty();
    ++mUpdates;
    mCutScene->Update();
    // The intro mode's end replaces this board with the adventure's; the rest of its update would
    // only disturb the new level.
    if (mHost.GetCurrentBoard() != this)
        return;
    UpdateMouseOver();
    if (Mode() == GAMEMODE_ZEN_GARDEN)
    {
        if (ZenGarden* garden = mHost.GetZenGarden())
            garden->Update();
    }
    // The guide who talks between the vase stages moves on while the board waits for him.
    if (IsSpookyPotsLevel(Mode(), mLevel) && mNextStageCountdown > 0 && mHost.IsGuideOnScreen())
    {
        if (CutSceneHost* guide = mHost.GetCutSceneHost())
            guide->GuideUpdate();
    }
    if (mPaused)
    {
        // Only the special levels' storm goes on behind the pause.
        mChallenge->Update();
        mCursorPreview->mVisible = false;
        mCursorObject->mVisible = false;
        return;
    }

    const bool disable = !CanUseGameButtons() || mButtonPressPending;
    if (!mMenuButton->mHidden)
        mMenuButton->mDisabled = disable;
    mMenuButton->Update();
    if (mSecondButton)
    {
        mSecondButton->mDisabled = disable;
        mSecondButton->Update();
    }
    if (g_effectSystem != nullptr)
        g_effectSystem->Update();
    mMessageBanner->Update();
    UpdateTutorialCountdown();
    UpdateSunflowerReminder();
    if (mPlantMoveCountdown > 0)
        --mPlantMoveCountdown;
    if (mSunFlashCountdown > 0)
        --mSunFlashCountdown;
    UpdateShake();
    if (mCoinBankCountdown > 0 && !mHost.IsDialogOpen(kCoinBankDialog))
        --mCoinBankCountdown;
    RaiseDialogsAboveBoard();
    if (mFreezeCountdown > 0)
        return;

    ++mRunningTicks;
    AdvancePoolWater();
    if (mBackground == BACKGROUND_POOL && mPoolSparkleId == 0)
        mPoolSparkleId = ParticleSystemId(CreateParticleSystem(kPoolSparkleParticle, 450, 295, 220000));
    UpdateGridItems();
    UpdateFlameOut();
    UpdateGame();
    UpdateFog();
    mChallenge->Update();
    UpdateLevelEndSequence();
    if (widgetManager != nullptr)
    {
        // In the board's coordinates, as every other use of the mouse.
        mMouseX = widgetManager->lastMouseX - x;
        mMouseY = widgetManager->lastMouseY - y;
    }
}

void Board::UpdateTutorialCountdown()
{
    if (mTutorialCountdown > 0)
        --mTutorialCountdown;
    const int32_t state = mTutorialState;
    // Only the advice steps stop the countdown; other tutorials (the whack-a-zombie hints) read it
    // standing at 0.
    if (mTutorialCountdown == 0)
    {
        if (state == TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER)
        {
            DisplayAdvice("[ADVICE_CLICK_PEASHOOTER]", 2, -1);
            const SeedPacket& packet = mSeedBank->mSeedPackets[0];
            ShowTutorialArrow(mSeedBank->mX + packet.mX, mSeedBank->mY + packet.mY);
            mTutorialCountdown = -1;
        }
        else if (IsOneOf(state, {5, 6, 7}))
        {
            DisplayAdvice("[ADVICE_PLANT_SUNFLOWER2]", 3, -1);
            mTutorialCountdown = -1;
        }
        else if (IsOneOf(state, {9, 10, 11}))
        {
            DisplayAdvice("[ADVICE_PLANT_SUNFLOWER5]", 4, kSunflowerReminderAdvice);
            mTutorialCountdown = -1;
        }
    }
    else if (IsOneOf(state, {5, 6, 7}) && mZombieCountdown == 750 && mCurrentWave == 0)
        DisplayAdvice("[ADVICE_PLANT_SUNFLOWER3]", 3, -1);
}

void Board::UpdateSunflowerReminder()
{
    if (gSunflowerAdviceShown || Mode() != GAMEMODE_ADVENTURE || !IsFirstPlayThrough())
        return;
    if (!IsOneOf(mLevel, {3, 4, 6, 7}) || mTutorialState != TUTORIAL_OFF || mCurrentWave <= 4)
        return;
    const SeedPacket& packet = mSeedBank->mSeedPackets[1];
    if (!packet.CanPickUp())
        return;
    int32_t sunflowers = 0;
    for (const Plant& plant : mPlants)
    {
        if (!plant.mDead && plant.mSeedType == SUNFLOWER)
            ++sunflowers;
    }
    if (sunflowers >= 3)
        return;
    DisplayAdvice("[ADVICE_PLANT_SUNFLOWER4]", 5, -1);
    gSunflowerAdviceShown = true;
    ShowTutorialArrow(mSeedBank->mX + packet.mX, mSeedBank->mY + packet.mY);
    mTutorialState = TUTORIAL_MORESUN_PICK_UP_SUNFLOWER;
    mTutorialCountdown = 500;
}

void Board::UpdateShake()
{
    if (mShakeCountdown <= 0)
        return;
    --mShakeCountdown;
    if (mShakeCountdown == 0)
    {
        Move(0, 0);
        return;
    }
    if (gRandom.NextRange(3) == 0)
        mShakeX = -mShakeX;
    Move(CurveAnimateInt(12, 0, mShakeCountdown, 0, mShakeX, CURVE_BOUNCE),
         CurveAnimateInt(12, 0, mShakeCountdown, 0, mShakeY, CURVE_BOUNCE));
}

void Board::AdvancePoolWater()
{
    if (mBackground != BACKGROUND_POOL && mBackground != BACKGROUND_FOG)
        return;
    if (mPoolSparkleHold != 0 || mHost.GetGameScene() == SCENE_ZOMBIES_WON || mCutScene->IsSurvivalRepick())
        return;
    if (PoolEffect* pool = mHost.GetPoolEffect())
        ++pool->mPoolCounter;
}

void Board::UpdateGridItems()
{
    const bool playing = mHost.GetGameScene() == SCENE_PLAYING;
    for (GridItem& item : mGridItems)
    {
        if (item.mDead)
            continue;
        if (mGravesGrowing && item.mType == GRIDITEM_GRAVESTONE && item.mCounter < 100)
            ++item.mCounter;
        if (item.mType == GRIDITEM_CRATER && playing && item.mCounter >= 0)
        {
            // A negative counter keeps the crater for good.
            if (item.mCounter > 0)
                --item.mCounter;
            if (item.mCounter == 0)
            {
                item.Die();
                continue;
            }
        }
        item.Update();
    }
}

void Board::UpdateFlameOut()
{
    if (mFlameOutCountdown == 0)
        return;
    --mFlameOutCountdown;
    const int32_t lit = CurveAnimateInt(50, 0, mFlameOutCountdown, 12, 0, CURVE_LINEAR);
    for (auto& row : mRowFireFlames)
    {
        for (int32_t i = 0; i <= 11 - lit; ++i)
        {
            Reanimation* flame = FindReanimation(row[i]);
            if (flame != nullptr && !flame->mDead)
            {
                flame->PlayAnim("anim_done", LOOP_ONCE_WHOLE_LAST_FRAME_THEN_DIE, 0, 15.0f);
                row[i] = 0;
            }
        }
    }
}

bool Board::HasFogUpdates() const
{
    const GameMode mode = Mode();
    return mBackground == BACKGROUND_FOG && !IsStormyNightLevel(mode, mLevel) && mode != GAMEMODE_INVISIGHOUL;
}

void Board::UpdateFog()
{
    if (!HasFogUpdates())
        return;
    const int32_t first = LeftFogColumn();
    const int32_t step = mFogBlowCountdown >= 2000 ? 20 : mFogBlowCountdown > 0 ? 1 : 3;
    for (int32_t col = first; col < kMaxGridSizeX; ++col)
    {
        const int32_t most = col == first ? 200 : 255;
        for (int32_t row = 0; row < kMaxFogRows; ++row)
            mFogDensity[col][row] = std::min(mFogDensity[col][row] + step, most);
    }
    for (const Plant& plant : mPlants)
    {
        if (plant.mDead || plant.mSquished || plant.mBungeeState == 2)
            continue;
        if (plant.mSeedType == SQUASH && plant.mState >= 5 && plant.mState <= 7)
            continue;
        if (plant.mSeedType == PLANTERN)
            ClearFogAroundPlant(plant, 4);
        else if (plant.mSeedType == TORCHWOOD)
            ClearFogAroundPlant(plant, 1);
    }
}

void Board::UpdateFogOffset()
{
    if (!HasFogUpdates() || mFogBlowCountdown <= 0)
        return;
    const float full = float(1065 - 80 * LeftFogColumn());
    const auto comeBack = [full](float t) {
        if (t <= 0.0f)
            return full;
        if (t >= 1.0f)
            return 0.0f;
        return full * (1.0f - t) * (1.0f - t);
    };
    const int32_t c = mFogBlowCountdown;
    if (mHost.GetGameScene() == SCENE_LEVEL_INTRO)
        mFogOffset = comeBack(float(c - 200) / -200.0f);
    else if (c >= 2000)
    {
        if (mFogOffset < full)
            mFogOffset = CurveAnimateFloat(-5, int32_t(full), int32_t(mFogOffset * 1.1f), 0.0f, full, CURVE_LINEAR);
    }
    else
        mFogOffset = comeBack(float(c - 2000) / -2000.0f);
}

void Board::UpdateGame()
{
    UpdateGameObjects();
    UpdateFogOffset();
    // The intro mode's scene plays on outside the playing scene for as long as its board lives: the
    // cut-scene replaces the board by the adventure's when the intro is over.
    if (mHost.GetGameScene() != SCENE_PLAYING && Mode() != GAMEMODE_INTRO)
        return;
    ++mPlayTicks;
    UpdateSunFromSky();
    UpdateZombieSpawning();
    UpdateIceTrails();
    if (mPoolSparkleHold > 0 && --mPoolSparkleHold == 0)
    {
        if (ParticleSystem* sparkle = FindParticleSystem(mPoolSparkleId))
            sparkle->mHeld = false;
    }
    if (mFogBlowCountdown > 0)
        --mFogBlowCountdown;
    if (mPlayTicks == 1 && Mode() == GAMEMODE_ADVENTURE && IsFirstPlayThrough())
    {
        if (mLevel == 1)
            SetTutorialState(TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER);
        else if (mLevel == 2)
        {
            const SeedPacket& packet = mSeedBank->mSeedPackets[1];
            ShowTutorialArrow(mSeedBank->mX + packet.mX, mSeedBank->mY + packet.mY);
            mTutorialState = TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER;
            DisplayAdvice("[ADVICE_PLANT_SUNFLOWER1]", 3, -1);
            mTutorialCountdown = 500;
        }
    }
    UpdateProgressMeter();
}

void Board::UpdateGameObjects()
{
    for (Plant& plant : mPlants)
    {
        if (!plant.mDead)
            plant.Update();
    }
    mHypnotisedInPass = 0;
    for (const Zombie& zombie : mZombies)
        mHypnotisedInPass += zombie.mHypnotized && !zombie.mDead ? 1 : 0;
    for (Zombie& zombie : mZombies)
    {
        if (!zombie.mDead)
            zombie.Update();
    }
    mHypnotisedInPass = -1;
    IndexZombiesByRow();
    // A shot fired during the pass lands beyond the slot and flies in the same pass.
    for (uint32_t slot = 0; slot < mProjectiles.HighWater(); ++slot)
    {
        if (mProjectiles.IsLiveSlot(slot) && !mProjectiles.RecordAt(slot)->mDead)
            mProjectiles.RecordAt(slot)->Update();
    }
    DropZombieRowIndex();
    // A coin added during the pass (a burst of an award) lands beyond the slot and is updated too.
    for (uint32_t slot = 0; slot < mCoins.HighWater(); ++slot)
    {
        if (mCoins.IsLiveSlot(slot) && !mCoins.RecordAt(slot)->mDead)
            mCoins.RecordAt(slot)->Update();
    }
    // A mower added during the pass (a replacement) lands beyond the slot and is updated too.
    for (uint32_t slot = 0; slot < mZiroMowers.HighWater(); ++slot)
    {
        if (mZiroMowers.IsLiveSlot(slot) && !mZiroMowers.RecordAt(slot)->mDead)
            mZiroMowers.RecordAt(slot)->Update();
    }
    mCursorPreview->Update();
    mCursorObject->Update();
    // Each packet weighs its cost against the sun in flight; no packet's update collects a coin.
    mSunInFlightInPass = CountSunBeingCollected();
    for (int32_t i = 0; i < mSeedBank->mNumPackets && i < kNumSeedPackets; ++i)
        mSeedBank->mSeedPackets[size_t(i)].Update();
    mSunInFlightInPass = -1;
}

void Board::IndexZombiesByRow()
{
    // Each shot searches its own row: a full board holds hundreds of zombies and shots.
    for (std::vector<Zombie*>& row : mZombiesByRow)
        row.clear();
    for (Zombie& zombie : mZombies)
    {
        if (zombie.mDead)
            continue;
        if (zombie.mZombieType == BOSS)
        {
            for (std::vector<Zombie*>& row : mZombiesByRow)
                row.push_back(&zombie);
        }
        else if (zombie.mRow >= 0 && zombie.mRow < kMaxGridSizeY)
        {
            mZombiesByRow[size_t(zombie.mRow)].push_back(&zombie);
        }
    }
    mZombieRowsSerial = mZombies.NextSerial();
    mZombieRowsInPass = true;
}

void Board::DropZombieRowIndex()
{
    mZombieRowsInPass = false;
}

const std::vector<Zombie*>* Board::ZombiesInRowForPass(int32_t row) const
{
    if (!mZombieRowsInPass || row < 0 || row >= kMaxGridSizeY || mZombies.NextSerial() != mZombieRowsSerial)
        return nullptr;
    return &mZombiesByRow[size_t(row)];
}

bool Board::MayHoldTangleKelp() const
{
    const uint32_t serial = mPlants.NextSerial();
    if (mKelpSearchValid && serial == mKelpSearchSerial)
        return mKelpInPool;
    mKelpInPool = false;
    for (const Plant& plant : mPlants)
    {
        if (plant.mSeedType == TANGLE_KELP)
        {
            mKelpInPool = true;
            break;
        }
    }
    mKelpSearchValid = true;
    mKelpSearchSerial = serial;
    return mKelpInPool;
}

void Board::NoteZombieHypnotised()
{
    if (mHypnotisedInPass >= 0)
        ++mHypnotisedInPass;
}

bool Board::SunFallsFromSky() const
{
    if (!IsOneOf(mBackground, {BACKGROUND_DAY, BACKGROUND_POOL, BACKGROUND_ROOF, BACKGROUND_GREENHOUSE,
                               BACKGROUND_TREE_OF_WISDOM}))
        return false;
    if (mStageCleared || mNextStageCountdown > 0 || mLevelEndCountdown >= 0)
        return false;
    const GameMode mode = Mode();
    if (IsOneOf(mode, {19, 23, 31, 42, 43, 50, 72}) || IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_ENDLESS) ||
        IsSpookyPotsLevel(mode, mLevel) || mode == GAMEMODE_SQUIRREL || HasConveyorBeltSeedBank())
        return false;
    if (mTutorialState == TUTORIAL_SLOT_MACHINE_PULL)
        return false;
    if (mTutorialState == TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER || mTutorialState == TUTORIAL_LEVEL_1_PLANT_PEASHOOTER)
    {
        bool planted = false;
        for (const Plant& plant : mPlants)
            planted = planted || !plant.mDead;
        return planted;
    }
    return true;
}

void Board::UpdateSunFromSky()
{
    if (!SunFallsFromSky())
        return;
    if (--mSunCountdown != 0)
        return;
    const int32_t fallen = mSunsFallen++;
    mSunCountdown = std::min(435 + 10 * fallen, 950) + int32_t(gRandom.NextRange(275));
    const int32_t type = Mode() == GAMEMODE_SUNNY_DAY ? COIN_LARGESUN : COIN_SUN;
    const int32_t x = 100 + int32_t(gRandom.NextRange(550));
    AddCoin(x, 60, type, 0);
}

void Board::UpdateZombieSpawning()
{
    if (Mode() == GAMEMODE_INTRO)
        return;
    if (mFinalWaveSoundCountdown > 0 && --mFinalWaveSoundCountdown == 0)
        mHost.PlaySample(SOUND_FINALWAVE);
    if (IsOneOf(mTutorialState, {1, 2, 3, 13}) || mStageCleared || mNextStageCountdown > 0 || mLevelEndCountdown >= 0)
        return;
    if (mGroundSpawnCountdown > 0 && --mGroundSpawnCountdown == 0)
        SpawnZombiesFromGround();
    if (mHugeWaveCountdown > 0)
    {
        const int32_t before = mHugeWaveCountdown--;
        if (before == 1)
        {
            if (mAdviceShown == kHugeWaveAdvice)
                ClearMessage();
            AnnounceWave();
            mZombieCountdown = 1;
        }
        else if (before == 726)
            mHost.PlaySample(SOUND_HUGE_WAVE);
        else
        {
            const int32_t tune = mHost.GetCurrentTune();
            const bool burstNow = (IsOneOf(tune, {1, 3, 4, 5}) && before == 401) || (tune == 2 && before == 701);
            if (burstNow && !mHost.IsMusicBurstRunning())
                mHost.StartMusicBurst(400);
            return;
        }
    }
    // Some special levels make their zombies themselves.
    if (mChallenge->UpdateZombieSpawning())
        return;
    UpdateWaveCountdown();
}

void Board::UpdateWaveCountdown()
{
    const GameMode mode = Mode();
    const bool survival = IsSurvivalMode(mode);
    if (mCurrentWave == mNumWaves)
    {
        if (IsLastSurvivalStage() || mode == GAMEMODE_LAST_STAND || (!survival && !IsGoalBasedLevel(mode, mLevel)))
            return;
        if (survival)
        {
            if (--mZombieCountdown == 0)
                BeginLevelEnd();
            return;
        }
    }
    --mZombieCountdown;

    const int32_t c = mZombieCountdown;
    if (c > kEarlyWaveCountdown)
    {
        if (mZombieCountdownStart - c > 400 && TotalZombiesHealthInWave(mCurrentWave - 1) <= mWaveHealthThreshold)
            mZombieCountdown = kEarlyWaveCountdown;
    }
    else if (c == 5)
    {
        if (IsFlagWave(mCurrentWave))
        {
            ClearAdvice();
            mAdviceShownFlags[kHugeWaveAdvice] = false;
            DisplayAdvice("[ADVICE_HUGE_WAVE]", 15, kHugeWaveAdvice);
            mHugeWaveCountdown = kHugeWaveTicks;
            return;
        }
        AnnounceWave();
    }
    if (mZombieCountdown != 0)
        return;

    SpawnZombieWave();
    mWaveHealth = TotalZombiesHealthInWave(mCurrentWave - 1);
    if (survival && mCurrentWave == mNumWaves)
    {
        mWaveHealthThreshold = 0;
        mZombieCountdown = 5500;
    }
    else if (IsFlagWave(mCurrentWave) && !IsWallnutBowlingLevel(mode, mLevel) && mode != GAMEMODE_LAST_STAND)
    {
        mWaveHealthThreshold = 0;
        mZombieCountdown = 4500;
    }
    else
    {
        mWaveHealthThreshold = int32_t(float(mWaveHealth) * (0.5f + RandomFloat(0.14999998f)));
        if (IsLittleTroubleLevel(mode, mLevel) || mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM || mode == GAMEMODE_LAST_STAND)
            mZombieCountdown = 750;
        else
            mZombieCountdown = 2500 + int32_t(gRandom.NextRange(600));
    }
    mZombieCountdownStart = mZombieCountdown;
}

void Board::AnnounceWave()
{
    const GameMode mode = Mode();
    const bool lastComing = mCurrentWave + 1 == mNumWaves;
    if (lastComing && !HasMoreSurvivalStages() && mode != GAMEMODE_LAST_STAND && !IsGoalBasedLevel(mode, mLevel))
    {
        NewReanimation(0, 30, 800000, kFinalWaveReanim);
        mFinalWaveSoundCountdown = 60;
    }
    if (mCurrentWave == 0)
        mHost.PlaySample(SOUND_AWOOGA);
    else if (IsWhackAZombieLevel(mode, mLevel) ? lastComing : IsFlagWave(mCurrentWave))
        mHost.PlaySample(SOUND_SIREN);
}

bool Board::ProgressMeterHasFlags() const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ADVENTURE && mLevel == 1 && IsFirstPlayThrough())
        return false;
    if (mode == GAMEMODE_WHACK_A_ZOMBIE || mode == GAMEMODE_FINAL_BOSS)
        return false;
    if (mode == GAMEMODE_ADVENTURE && (mLevel == 15 || mLevel == 50))
        return false;
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
        return false;
    return !(mode == GAMEMODE_SLOT_MACHINE || mode == GAMEMODE_SQUIRREL || IsIZombieMode(mode));
}

void Board::UpdateProgressMeter()
{
    const GameMode mode = Mode();
    if (IsFinalBossLevel(mode, mLevel))
    {
        const Zombie* boss = GetBossZombie();
        if (boss != nullptr && !boss->IsDying() && boss->mBodyMaxHealth > 0)
            mProgressMeter = (boss->mBodyMaxHealth - boss->mBodyHealth) * kMaxMeter / boss->mBodyMaxHealth;
        else
            mProgressMeter = kMaxMeter;
        return;
    }
    const int32_t w = mCurrentWave;
    if (w == 0)
        return;
    if (mFlagRaiseCountdown > 0)
        --mFlagRaiseCountdown;

    const int32_t n = mNumWaves;
    // A level of one wave has no gaps between waves: its meter counts as one step.
    const int32_t gaps = std::max(n - 1, 1);
    const int32_t m = mode == GAMEMODE_ADVENTURE && IsFirstPlayThrough() && n < 10 ? std::max(n, 1) : 10;
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t step = 0;
    if (ProgressMeterHasFlags())
    {
        const int32_t s = kMaxMeter - n * 12 / m;
        lo = (w - 1) * s / gaps + (w / m) * 12;
        hi = w * s / gaps + (w / m) * 12;
        step = s / gaps;
    }
    else
    {
        step = kMaxMeter / gaps;
        hi = w * kMaxMeter / gaps;
        lo = (w * kMaxMeter - kMaxMeter) / gaps;
    }
    // A countdown that starts at 0 or below counts as one tick long.
    const int32_t start = std::max(mZombieCountdownStart, 1);
    float p = float(start - mZombieCountdown) / float(start);
    if (mWaveHealthThreshold != -1)
    {
        const int32_t r = std::max(1, mWaveHealth - mWaveHealthThreshold);
        const float u = float(mWaveHealthThreshold + r - TotalZombiesHealthInWave(w - 1)) / float(r);
        p = std::max(p, u);
    }
    const int32_t target = std::clamp(int32_t(std::lround(float(lo) + float(hi - lo) * p)), 1, kMaxMeter);
    const int32_t d = target - mProgressMeter;
    if ((d > step && mPlayTicks % 5 == 0) || (d > 0 && mPlayTicks % 20 == 0))
        ++mProgressMeter;
}

void Board::UpdateIceTrails()
{
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        if (mIceCountdown[row] <= 0)
            continue;
        ParticleSystem* sparkle = FindParticleSystem(mIceSparkleId[row]);
        if (--mIceCountdown[row] == 0)
        {
            mIceX[row] = 800;
            if (sparkle != nullptr)
                sparkle->Die();
            continue;
        }
        const float x = float(mIceX[row]);
        const float y = float(GridToPixelY(8, row));
        if (sparkle != nullptr)
            sparkle->SetPosition(x, y);
        else
        {
            sparkle = CreateParticleSystem(kIceSparkleParticle, x, y, row * 10000 + 200003);
            mIceSparkleId[row] = ParticleSystemId(sparkle);
        }
        if (sparkle == nullptr)
            continue;
        const Tavo::Color white(255, 255, 255, std::min(mIceCountdown[row] / 10, 255));
        for (IdListNode* node = sparkle->mEmitterList.mHead; node != nullptr; node = node->mNext)
        {
            if (ParticleEmitter* emitter = sparkle->FindEmitter(node->mId))
                emitter->mColorOverride = white;
        }
    }
}

void Board::SetTutorialState(int32_t state)
{
    const auto packetArrow = [this](int32_t index) {
        const SeedPacket& packet = mSeedBank->mSeedPackets[size_t(index)];
        ShowTutorialArrow(mSeedBank->mX + packet.mX, mSeedBank->mY + packet.mY);
    };
    bool planted = false;
    for (const Plant& plant : mPlants)
        planted = planted || !plant.mDead;
    switch (state)
    {
    case TUTORIAL_OFF:
    case TUTORIAL_MORESUN_COMPLETED:
        break;
    case TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER:
        if (planted)
        {
            DisplayAdvice("[ADVICE_ENOUGH_SUN]", 2, -1);
            mTutorialCountdown = 400;
        }
        else
        {
            packetArrow(0);
            DisplayAdvice("[ADVICE_CLICK_SEED_PACKET]", 2, -1);
        }
        break;
    case TUTORIAL_LEVEL_1_PLANT_PEASHOOTER:
        mTutorialCountdown = -1;
        RemoveTutorialArrow();
        if (planted)
            ClearMessage();
        else
            DisplayAdvice("[ADVICE_CLICK_ON_GRASS]", 2, -1);
        break;
    case TUTORIAL_LEVEL_1_REFRESH_PEASHOOTER:
        DisplayAdvice("[ADVICE_PLANTED_PEASHOOTER]", 2, -1);
        mSunCountdown = 400;
        break;
    case TUTORIAL_LEVEL_1_COMPLETED:
        DisplayAdvice("[ADVICE_ZOMBIE_ONSLAUGHT]", 1, -1);
        mZombieCountdown = 99;
        mZombieCountdownStart = 99;
        break;
    case TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER:
        packetArrow(1);
        break;
    case TUTORIAL_MORESUN_PICK_UP_SUNFLOWER:
        packetArrow(1);
        break;
    case TUTORIAL_LEVEL_2_COMPLETED:
        if (mCurrentWave == 0)
        {
            mZombieCountdown = 999;
            mZombieCountdownStart = 999;
        }
        break;
    case TUTORIAL_SLOT_MACHINE_PULL:
        DisplayAdvice("[ADVICE_SLOT_MACHINE_PULL]", 16, kSlotMachineAdvice);
        break;
    case TUTORIAL_SLOT_MACHINE_COMPLETED:
        if (mAdviceShown == kSlotMachineAdvice)
            ClearMessage();
        break;
    case TUTORIAL_SHOVEL_PICKUP:
    {
        DisplayAdvice("[ADVICE_CLICK_SHOVEL]", 8, -1);
        const Tavo::Rect shovel = GetShovelButtonRect();
        ShowTutorialArrow(shovel.x + shovel.width / 2 - 25, shovel.y + shovel.height - 65);
        break;
    }
    case TUTORIAL_SHOVEL_DIG:
        DisplayAdvice("[ADVICE_CLICK_PLANT]", 8, -1);
        RemoveTutorialArrow();
        break;
    case TUTORIAL_SHOVEL_KEEP_DIGGING:
        DisplayAdvice("[ADVICE_KEEP_DIGGING]", 8, -1);
        break;
    case TUTORIAL_SHOVEL_COMPLETED:
        ClearMessage();
        // The intro goes on from here; its end follows from its phases, so no end time is set.
        mCutScene->ResumeAfterShovelLesson();
        break;
    default:
        // The arrow leaves with every other state, the held-packet states among them.
        if (state < 19 || state > 30)
            RemoveTutorialArrow();
        break;
    }
    mTutorialState = TutorialState(state);
}

void Board::ShowTutorialArrow(int32_t x, int32_t y)
{
    RemoveTutorialArrow();
    mTutorialArrowId = ParticleSystemId(CreateParticleSystem(kTutorialArrowParticle, float(x), float(y), 400000));
}

void Board::RemoveTutorialArrow()
{
    if (ParticleSystem* arrow = FindParticleSystem(mTutorialArrowId))
    {
        if (!arrow->mDead)
            arrow->Die();
    }
    mTutorialArrowId = 0;
}

void Board::StopAllZombieSounds()
{
    for (Zombie& zombie : mZombies)
    {
        if (!zombie.mDead)
            zombie.StopZombieSound();
    }
}

void Board::ZombiesWon(Zombie* zombie)
{
    if (mHost.GetGameScene() == SCENE_ZOMBIES_WON)
        return;
    ClearMessage();
    mHost.SetBoardResult(BOARDRESULT_LOST);
    for (Zombie& other : mZombies)
    {
        if (&other == zombie || other.mDead)
            continue;
        const bool gotIn = other.mX + other.mHitRect.x < -50 || other.mPhase == PHASE_RISING ||
                           other.mPhase == PHASE_BACKUP_RISING;
        const bool gargantuar = other.mZombieType == GARGANTUAR || other.mZombieType == REDEYED_GARGANTUAR;
        const bool fallenGiant = gargantuar && other.IsDying() && other.mPosX < 140.0f;
        if (gotIn || fallenGiant)
            other.DieNoLoot();
    }
    const GameMode mode = Mode();
    if (IsSurvivalMode(mode))
        UpdateSurvivalRecord();

    std::string message;
    if (mode == GAMEMODE_FISHCRYPT)
        message = LookupText("[FISHCRYPT_DEATH_MESSAGE]");
    else if (mode == GAMEMODE_LAST_STAND)
    {
        const int32_t flags = GetSurvivalFlagsCompleted();
        const std::string count =
            flags == 1 ? LookupText("[ONE_FLAG]") : TranslateWithInt("[COUNT_FLAGS]", "{COUNT}", flags);
        message = ReplaceFirstPlaceholder(LookupText("[LAST_STAND_DEATH_MESSAGE]"), "{FLAGS}", count);
    }
    else if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        message = TranslateWithInt("[ENDLESS_PUZZLE_DEATH_MESSAGE]", "{STREAK}", mChallenge->mSurvivalStage);
    else if (IsModeBetween(mode, GAMEMODE_I_ZOMBIE_1, GAMEMODE_I_ZOMBIE_9))
        message = LookupText("[I_ZOMBIE_DEATH_MESSAGE]");
    if (!message.empty())
    {
        ShowGameOverMessage(message);
        return;
    }

    mHost.SetGameScene(SCENE_ZOMBIES_WON);
    if (zombie != nullptr)
        PlaceZombieAtHouse(*zombie);
    ClearMessage();
    mCutScene->mCutsceneTime = 0;
    mMenuButton->mHidden = true;
    mMenuButtonShown = false;
    mHost.StopAllMusic();
    StopAllZombieSounds();
    mHost.PlaySample(SOUND_LOSEMUSIC);
    SetEffectsPaused(true);
    RemoveTutorialArrow();
    UpdateCursor(nullptr);
}

void Board::PlaceZombieAtHouse(Zombie& zombie)
{
    KillAttachedParticlesOfType(zombie.mAttachmentId, PARTICLE_ICECART_SMOKE);
    zombie.mFromWave = kZombieFromWaveHouse;
    Reanimation* body = zombie.BodyReanim();
    if (body != nullptr && body->mTrackInstances != nullptr)
    {
        for (int32_t track = 0; track < body->TrackCount(); ++track)
            body->mTrackInstances[track].mIgnoreClipRect = false;
    }
    const bool gargantuar = zombie.mZombieType == GARGANTUAR || zombie.mZombieType == REDEYED_GARGANTUAR;
    const bool walkingIn = zombie.mPhase == 11;
    if (walkingIn)
    {
        zombie.mPhase = 13;
        zombie.StartWalkAnim(0);
    }
    if (mBackground == BACKGROUND_ROOF || mBackground == BACKGROUND_NIGHT_ROOF)
    {
        zombie.mPosX = zombie.mZombieType == FOOTBALL_ZOMBIE ? -194.0f : zombie.mZombieType == ZOMBONI ? -208.0f : -180.0f;
        zombie.mPosY = gargantuar ? 255.0f : 250.0f;
        zombie.mRenderOrder = 301002;
        zombie.mHeightState = HEIGHT_IN_TO_HOUSE;
        if (body != nullptr && body->HasTrack("anim_idle") && zombie.mZombieType != POLE_VAULTING_ZOMBIE)
            zombie.PlayZombieReanim("anim_idle", LOOP_REPEAT, 0, 15.0f);
    }
    else
    {
        zombie.mPosY = gargantuar ? 320.0f : zombie.mZombieType == ZOMBONI ? 305.0f : 290.0f;
        if (walkingIn)
            zombie.mPosX += 35.0f;
        if (mBackground == BACKGROUND_POOL || mBackground == BACKGROUND_FOG)
            zombie.mPosX -= zombie.mZombieType == FOOTBALL_ZOMBIE ? 10.0f : 80.0f;
        zombie.mRenderOrder = 323000;
    }
}

void Board::ShowGameOverMessage(const std::string& message)
{
    LogFormatted("Board: game over: {}", message);
    // Without the dialog the lost level would have no way out.
    if (mCutScene->mHost != nullptr)
        mCutScene->mHost->ShowGameOverDialog(message, true);
    mMenuButtonShown = false;
    mMenuButton->mHidden = true;
    mHost.StopAllMusic();
    StopAllZombieSounds();
    mHost.PlaySample(SOUND_LOSEMUSIC);
    Reanimation* screen = NewReanimation(-220, 0, 900000, kZombiesWonReanim);
    if (screen != nullptr)
    {
        screen->mLoopType = LOOP_ONCE_THEN_HOLD;
        if (screen->HasTrack("fullscreen"))
            screen->mTrackInstances[screen->TrackIndexByName("fullscreen")].mTrackColor = Tavo::Color(0, 0, 0, 255);
        screen->PlayAnimRange("anim_screen");
    }
}

void Board::RemoveDeadObjects()
{
    const auto sweep = [](auto& pool) {
        for (auto& record : pool)
        {
            if (record.mDead)
                pool.Free(&record);
        }
    };
    sweep(mPlants);
    sweep(mZombies);
    sweep(mProjectiles);
    sweep(mCoins);
    sweep(mZiroMowers);
    sweep(mGridItems);
}

void Board::UpdateSurvivalRecord()
{
    const GameMode mode = Mode();
    PlayerProfile* profile = mHost.GetProfile();
    if (!IsSurvivalMode(mode) || profile == nullptr)
        return;
    const int32_t flags = GetSurvivalFlagsCompleted();
    int32_t& record = profile->mChallengeRecords[size_t(mode)];
    if (flags <= record)
        return;
    record = flags;
    mHost.SaveProfile();
}

bool Board::IsLastSurvivalStage() const
{
    return IsModeBetween(Mode(), GAMEMODE_SURVIVAL_DAY_NORMAL, GAMEMODE_SURVIVAL_ROOF_HARD) &&
           mChallenge->mSurvivalStage >= 4;
}

bool Board::IsFinalSpookyPotsStage() const
{
    const GameMode mode = Mode();
    if (mode == GAMEMODE_ADVENTURE)
        return mLevel == 35 && mChallenge->mSurvivalStage == 2;
    return IsModeBetween(mode, GAMEMODE_SPOOKY_POTS_1, GAMEMODE_SPOOKY_POTS_9);
}
