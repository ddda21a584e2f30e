/*
 * Works out what each potted plant wants, applies the care it gets, and runs the garden's regular
 * update. The lasting state is the profile's records with their four time stamps; needs are
 * derived from these and the clock, and a plant on the board reaches its record through
 * mPottedPlantIndex. The tests read mNow and mNowCalendar, so RefreshClock has to run before them.
 * Care methods change the record and drop coins, and UpdatePlantAppearance later turns the new
 * need into a visible state, soil and glow.
 */
#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>

#include "effects/core/curves.h"
#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/random.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/board_records.h"
#include "game/board/challenge.h"
#include "game/board/cut_scene_host.h"
#include "game/board/board_interface.h"
#include "game/board/message_banner.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "game/player/player_profile.h"
#include "game/units/plant.h"

namespace
{
constexpr int64_t kHour = 3600;
// After each watering the plant rests this long before it shows its next need.
constexpr int64_t kWateringRest = 15;
// Chocolate speeds a plant up for five minutes.
constexpr int64_t kChocolateSeconds = 300;
// Counted in calls of Update, not in seconds.
constexpr int32_t kIdleCountdown = 3000;
constexpr int32_t kIdleFadeUpdates = 50;
constexpr int32_t kStoreDialog = 4;

constexpr int32_t kGlowParticles = 85;
constexpr int32_t kWaterGlowParticles = 86;
constexpr int32_t kZenGlowParticles = 87;

// These seeds get the faster base animation rate of 15 to 20 in UpdateChocolateAnimRate.
bool IsPeaLike(int32_t seed)
{
    switch (seed)
    {
    case PEASHOOTER:
    case SNOW_PEA:
    case REPEATER:
    case THREEPEATER:
    case SPLIT_PEA:
    case MARIGOLD:
    case GATLING_PEA:
    case REPEATER_LEFT:
        return true;
    default:
        return false;
    }
}

// Minutes since the need was met, for the coin timing: 0 while chocolate works.
int32_t CoinMinutes(int64_t now, const PottedPlant& record)
{
    if (ZenGarden::SecondsBetween(now, record.mLastChocolateTime) < kChocolateSeconds)
        return 0;
    // SecondsBetween can return the ends of the 64-bit range, and even a sixtieth of that does not
    // fit 32 bits, hence the clamp.
    const int64_t minutes = ZenGarden::SecondsBetween(now, record.mLastNeedFulfilledTime) / 60;
    return int32_t(std::clamp<int64_t>(minutes, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// A background that is not listed counts as day, so mushrooms sleep on it.
bool IsDayBackground(int32_t background)
{
    return background != BACKGROUND_NIGHT && background != BACKGROUND_FOG && background != BACKGROUND_NIGHT_ROOF &&
           background != BACKGROUND_MUSHROOM_GARDEN && background != BACKGROUND_AQUARIUM;
}
} // namespace

bool IsAquaticSeed(int32_t seedType)
{
    return seedType == LILY_PAD || seedType == TANGLE_KELP || seedType == SEA_SHROOM || seedType == CATTAIL;
}

// SEA_SHROOM is in this list and in IsAquaticSeed, so code that tests both has to mind the order
// of the tests.
bool IsDaySleepingMushroom(int32_t seedType)
{
    switch (seedType)
    {
    case PUFF_SHROOM:
    case SUN_SHROOM:
    case FUME_SHROOM:
    case HYPNO_SHROOM:
    case SCAREDY_SHROOM:
    case ICE_SHROOM:
    case DOOM_SHROOM:
    case SEA_SHROOM:
    case MAGNET_SHROOM:
    case GLOOM_SHROOM:
        return true;
    default:
        return false;
    }
}

bool IsNightOrWaterPlant(int32_t seedType)
{
    return IsDaySleepingMushroom(seedType) || seedType == LILY_PAD || seedType == TANGLE_KELP ||
           seedType == CATTAIL;
}

// Subtracts without overflow, stopping at the end of the range on the side of the true result. A
// negative result means that the stamp lies in the future; the "less than an hour" tests then
// treat it as recent.
int64_t ZenGarden::SecondsBetween(int64_t now, int64_t then)
{
    int64_t difference = 0;
    if (__builtin_sub_overflow(now, then, &difference))
        return then < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return difference;
}

// Sets the time and its calendar together, so that date comparisons within one pass use the same
// moment. If the conversion fails, the calendar is zeroed, which reads as the first day of 1900.
void ZenGarden::RefreshClock()
{
    mNow = mHost.GetCurrentTime();
    if (!CalendarOf(mNow, mNowCalendar))
        mNowCalendar = std::tm{};
}

bool ZenGarden::CalendarOf(int64_t time, std::tm& calendar) const
{
    // The reentrant conversions: the garden is made on the loading thread.
    int32_t offset = 0;
    // With a recording offset the date comes from the shifted time in UTC, so it does not depend
    // on the time zone of the machine.
    if (mHost.GetRecordingTimeOffset(offset))
    {
        int64_t shifted = 0;
        // On overflow the time stops at 0 for a negative offset and at the maximum for a positive
        // one. The later max also lifts times before 1970 to 0.
        if (__builtin_add_overflow(time, int64_t(offset), &shifted))
            shifted = offset < 0 ? 0 : std::numeric_limits<int64_t>::max();
        const std::time_t utc = std::time_t(std::max<int64_t>(shifted, 0));
        return gmtime_r(&utc, &calendar) != nullptr;
    }
    const std::time_t local = std::time_t(time);
    return localtime_r(&local, &calendar) != nullptr;
}

bool ZenGarden::IsOnEarlierDate(int64_t time) const
{
    // A stamp that cannot be converted counts as earlier. The year is compared before the day of
    // the year, so 31 December comes before 1 January of the next year although its day number is
    // higher.
    std::tm calendar{};
    if (!CalendarOf(time, calendar))
        return true;
    return std::pair{calendar.tm_year, calendar.tm_yday} < std::pair{mNowCalendar.tm_year, mNowCalendar.tm_yday};
}

bool ZenGarden::WasNeedMetThisDay(const PottedPlant& plant) const
{
    // The first hour counts even across midnight. A need met at 23:40 still counts as met at 00:20
    // and stops counting at 00:40, while one met at 10:00 lasts until midnight.
    if (SecondsBetween(mNow, plant.mLastNeedFulfilledTime) < kHour)
        return true;
    return !IsOnEarlierDate(plant.mLastNeedFulfilledTime);
}

bool ZenGarden::IsNewDaySinceWatered(const PottedPlant& plant) const
{
    // Needs both a full hour and a later date: a plant watered at 23:40 has its new day at 00:40,
    // not at midnight.
    if (SecondsBetween(mNow, plant.mLastWateredTime) < kHour)
        return false;
    return IsOnEarlierDate(plant.mLastWateredTime);
}

// The first matching rule wins, so the order matters: place and recent care silence the plant
// before its stage and stored need are looked at. Nothing is changed here, and the answer is as
// old as the last RefreshClock.
PottedPlantNeed ZenGarden::GetPlantsNeed(const PottedPlant& plant) const
{
    // Mushrooms sleep in the main garden and ask for nothing there.
    if (plant.mPlantAge != 0 && IsDaySleepingMushroom(plant.mSeedType) && plant.mWhichZenGarden == GARDEN_MAIN)
        return PLANTNEED_NONE;
    if (plant.mWhichZenGarden == GARDEN_WHEELBARROW)
        return PLANTNEED_NONE;
    if (SecondsBetween(mNow, plant.mLastFertilizedTime) < kHour)
        return PLANTNEED_NONE;
    if (WasNeedMetThisDay(plant))
        return PLANTNEED_NONE;
    if (IsAquaticSeed(plant.mSeedType) && plant.mPlantAge != 0)
    {
        // Aquatic plants grow only in the aquarium and never ask for water once past the sprout.
        if (plant.mPlantAge == 1 || plant.mPlantAge == 2)
            return plant.mWhichZenGarden == GARDEN_AQUARIUM ? PLANTNEED_FERTILIZER : PLANTNEED_NONE;
        // For a grown aquatic plant this lasts until UpdatePlantNeeds draws the new day's need and
        // renews the watering stamp.
        if (IsNewDaySinceWatered(plant))
            return PLANTNEED_NONE;
        return PottedPlantNeed(plant.mPlantNeed);
    }
    if (SecondsBetween(mNow, plant.mLastWateredTime) <= kWateringRest)
        return PLANTNEED_NONE;
    // mTimesFed counts the waterings of the current round. With mFeedingsPerGrow at 3, the plant
    // asks for water at 0, 1 and 2, and for something else at 3.
    if (plant.mTimesFed < plant.mFeedingsPerGrow)
        return PLANTNEED_WATER;
    if (plant.mPlantAge < 3)
        return PLANTNEED_FERTILIZER;
    // A grown plant that had all its water yesterday stays quiet until UpdatePlantNeeds resets its
    // count, after which the test above asks for water again.
    if (IsNewDaySinceWatered(plant))
        return PLANTNEED_NONE;
    return plant.mPlantNeed == PLANTNEED_NONE ? PLANTNEED_WATER : PottedPlantNeed(plant.mPlantNeed);
}

// Starts the new day for grown plants. It walks the profile's records and not the board's plants,
// so plants on garden pages that are not shown are kept up to date too.
void ZenGarden::UpdatePlantNeeds()
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return;
    RefreshClock();
    const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
    {
        PottedPlant& plant = profile->mPottedPlants[i];
        if (plant.mPlantAge != 3 || !IsNewDaySinceWatered(plant))
            continue;
        if (IsAquaticSeed(plant.mSeedType))
        {
            // Aquatic plants skip the watering round and get their need straight away. The stamp
            // makes this happen once per day; without it a new need would be drawn on each update.
            plant.mLastWateredTime = mNow;
            plant.mPlantNeed = PLANTNEED_BUGSPRAY + int32_t(gRandom.NextRange(2));
        }
        else
        {
            // The watering stamp is left alone, so this repeats with the same values until
            // WaterPlant renews it.
            plant.mTimesFed = 0;
            plant.mPlantNeed = PLANTNEED_NONE;
        }
    }
}

int32_t ZenGarden::CountPlantsNeedingFertilizer() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr)
        return 0;
    int32_t needing = 0;
    const int32_t count = std::clamp(profile->mNumPottedPlants, 0, PlayerProfile::kMaxPottedPlants);
    for (int32_t i = 0; i < count; ++i)
        needing += GetPlantsNeed(profile->mPottedPlants[i]) == PLANTNEED_FERTILIZER ? 1 : 0;
    return needing;
}

// Returns a pointer into the profile's own array, or null when there is no profile or the index is
// outside the filled records. Callers take null to mean that the plant is not a garden plant and
// do nothing.
PottedPlant* ZenGarden::RecordOf(const Plant& plant) const
{
    PlayerProfile* profile = mHost.GetProfile();
    if (profile == nullptr || plant.mPottedPlantIndex < 0 ||
        plant.mPottedPlantIndex >= std::min(profile->mNumPottedPlants, PlayerProfile::kMaxPottedPlants))
        return nullptr;
    return &profile->mPottedPlants[plant.mPottedPlantIndex];
}

void ZenGarden::WaterPlant(Plant& plant)
{
    PottedPlant* record = RecordOf(plant);
    if (record == nullptr || mBoard == nullptr)
        return;
    record->mTimesFed += 1;
    // The stamp is set back by this many seconds to shorten the rest. With 0 the plant stays quiet
    // for the full 15 seconds; with the lesson's 9 it stays quiet for 6 and asks again at the
    // seventh.
    const int64_t rest = int64_t(gRandom.NextRange(9));
    const bool lesson = mBoard->mTutorialState == TUTORIAL_ZEN_GARDEN_WATER_PLANT ||
                        mBoard->mTutorialState == TUTORIAL_ZEN_GARDEN_KEEP_WATERING;
    // The lesson's plants ask again after a short, fixed rest.
    record->mLastWateredTime = SecondsBetween(mNow, lesson ? 9 : rest);
    mHost.PlaySoundEffect(SFX_THROW_B);
    mBoard->AddCoin(plant.mX + 40, plant.mY, COIN_SILVER, COIN_MOTION_DROP);
    // A grown plant's next wish is already drawn at the first watering of the round. GetPlantsNeed
    // keeps asking for water until the round is complete and only then shows it.
    if (record->mPlantAge == 3 && record->mPlantNeed == PLANTNEED_NONE)
        record->mPlantNeed = PLANTNEED_BUGSPRAY + int32_t(gRandom.NextRange(2));
    if (mBoard->mTutorialState == TUTORIAL_ZEN_GARDEN_WATER_PLANT)
    {
        mBoard->mTutorialState = TUTORIAL_ZEN_GARDEN_KEEP_WATERING;
        mBoard->DisplayAdvice("[ADVICE_ZEN_GARDEN_KEEP_WATERING]", MESSAGE_STYLE_ZEN_GARDEN_LONG, -1);
    }
}

void ZenGarden::FertilizePlant(Plant& plant)
{
    PottedPlant* record = RecordOf(plant);
    if (record == nullptr || mBoard == nullptr)
        return;
    const int32_t oldStage = record->mPlantAge;
    record->mLastFertilizedTime = mNow;
    record->mPlantNeed = PLANTNEED_NONE;
    record->mTimesFed = 0;
    // The stage must be raised before the sprout is replaced, because PlacePottedPlant picks the
    // picture from the record and would otherwise make a sprout again.
    record->mPlantAge = oldStage + 1;
    // The coins fall where the tool was used, also when the sprout is replaced.
    const int32_t x = plant.mX;
    const int32_t y = plant.mY;
    if (oldStage != 0)
    {
        plant.mStateCountdown = 100;
        mHost.PlaySoundEffect(SFX_PLANTGROW);
    }
    else
    {
        // A sprout is on the board as a SPROUT plant, so growing means a new plant of the real
        // seed. The id and the index are read while the old plant is alive. The old pot goes as
        // well, since PlacePottedPlant brings its own where the page uses pots.
        const uint32_t oldId = mBoard->mPlants.IdOf(&plant);
        const int32_t index = plant.mPottedPlantIndex;
        if (Plant* pot = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow))
            pot->Die();
        plant.Die();
        Plant* grown = PlacePottedPlant(index);
        // If the glove was holding the sprout, it has to hold the new plant, or the cursor would
        // keep the id of a dead one.
        CursorObject& cursor = *mBoard->mCursorObject;
        if (grown != nullptr && cursor.mCursorType == CURSOR_GLOVE_PLANT && cursor.mGlovePlantId == oldId)
            cursor.mGlovePlantId = mBoard->mPlants.IdOf(grown);
        mHost.PlaySample(SOUND_LOADINGBAR_FLOWER);
    }
    mHost.PlaySoundEffect(SFX_THROW_B);
    // The stage here is the new one, so a sprout pays one gold coin, and reaching stage 3 pays
    // diamonds.
    switch (record->mPlantAge)
    {
    case 1:
        mBoard->AddCoin(x + 40, y, COIN_GOLD, COIN_MOTION_DROP);
        break;
    case 2:
        mBoard->AddCoin(x + 30, y, COIN_GOLD, COIN_MOTION_DROP);
        mBoard->AddCoin(x + 50, y, COIN_GOLD, COIN_MOTION_DROP);
        break;
    default:
        if (record->mSeedType == MARIGOLD)
        {
            mBoard->AddCoin(x + 40, y, COIN_DIAMOND, COIN_MOTION_DROP);
        }
        else
        {
            mBoard->AddCoin(x + 10, y, COIN_DIAMOND, COIN_MOTION_DROP);
            mBoard->AddCoin(x + 70, y, COIN_DIAMOND, COIN_MOTION_DROP);
        }
        break;
    }
}

void ZenGarden::SatisfyPlantNeed(Plant& plant)
{
    PottedPlant* record = RecordOf(plant);
    if (record == nullptr || mBoard == nullptr)
        return;
    // This stamp makes WasNeedMetThisDay true, which silences GetPlantsNeed and lets Update start
    // dropping coins for a grown plant.
    record->mLastNeedFulfilledTime = mNow;
    record->mPlantNeed = PLANTNEED_NONE;
    record->mTimesFed = 0;
    mHost.PlaySoundEffect(SFX_PRIZE);
    mHost.PlaySoundEffect(SFX_THROW_B);
    mBoard->AddCoin(plant.mX + 40, plant.mY, COIN_GOLD, COIN_MOTION_DROP);
    // Night and water plants pay three gold coins in all, the others one.
    if (IsNightOrWaterPlant(record->mSeedType))
    {
        mBoard->AddCoin(plant.mX + 10, plant.mY, COIN_GOLD, COIN_MOTION_DROP);
        mBoard->AddCoin(plant.mX + 70, plant.mY, COIN_GOLD, COIN_MOTION_DROP);
    }
}

void ZenGarden::SetPlantCoinCountdown(Plant& plant)
{
    const PottedPlant* record = RecordOf(plant);
    if (record == nullptr)
        return;
    const int32_t minutes = CoinMinutes(mNow, *record);
    // The upper limit grows from 3000 at 5 minutes to 15000 at 30, so coins become rarer as time
    // passes. At 10 minutes it is 3000 + 5/25 * 12000 = 5400, and the countdown is drawn from 1800
    // to 5400, both included.
    const int32_t most = CurveAnimateInt(5, 30, minutes, 3000, 15000, CURVE_LINEAR);
    plant.mLaunchCountdown = 1800 + int32_t(gRandom.NextRange(uint32_t(most - 1799)));
}

void ZenGarden::UpdateChocolateAnimRate(Plant& plant)
{
    const PottedPlant* record = RecordOf(plant);
    Reanimation* body = plant.BodyReanim();
    if (record == nullptr || body == nullptr)
        return;
    const bool chocolate = SecondsBetween(mNow, record->mLastChocolateTime) < kChocolateSeconds;
    // A rate of 25 or more is the mark of a plant on chocolate; ordinary rates stay at 20 or
    // below. Returning when the mark already fits keeps the random rate from being drawn again on
    // each update.
    if ((body->mAnimRate >= 25.0f) == chocolate)
        return;
    float rate = 0.0f;
    if (IsPeaLike(plant.mSeedType))
        rate = 15.0f + RandomFloat(5.0f);
    else if (plant.mSeedType == POTATO_MINE)
        rate = 12.0f;
    else
        rate = 10.0f + RandomFloat(5.0f);
    // Doubling alone can stay under the mark: POTATO_MINE would get 24 and be treated as not yet
    // sped up. The floor of 25 prevents that.
    if (chocolate)
        rate = std::max(rate * 2.0f, 25.0f);
    body->mAnimRate = rate;
    // The heads are separate animations, so they take the body's rate and time to stay in step
    // with it.
    for (const uint32_t id : {plant.mHeadReanimId, plant.mHeadReanimId2, plant.mHeadReanimId3})
    {
        if (Reanimation* head = FindReanimationById(id); head != nullptr && !head->mDead)
        {
            head->mAnimRate = rate;
            head->mAnimTime = body->mAnimTime;
        }
    }
}

void ZenGarden::UpdatePlantAppearance(Plant& plant)
{
    const PottedPlant* record = RecordOf(plant);
    if (record == nullptr || mBoard == nullptr)
        return;
    const PottedPlantNeed need = GetPlantsNeed(*record);
    // Idle stands for a thirsty plant, needy for any other wish. With no wish the plant is happy
    // if its need was met this day; otherwise a sleeper is idle and a waking plant is watered.
    int32_t state = PLANT_STATE_ZEN_GARDEN_NEEDY;
    if (need == PLANTNEED_WATER)
        state = PLANT_STATE_IDLE;
    else if (need == PLANTNEED_NONE)
        state = WasNeedMetThisDay(*record) ? PLANT_STATE_ZEN_GARDEN_HAPPY
                : plant.mAsleep            ? PLANT_STATE_IDLE
                                           : PLANT_STATE_ZEN_GARDEN_WATERED;
    const int32_t oldState = plant.mState;
    // Soil, glow and sleep are touched only when the state changes, so the glow is not started
    // again on each update.
    if (state == oldState)
        return;
    plant.mState = state;
    if (Plant* pot = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow); pot != nullptr && !IsAquaticSeed(plant.mSeedType))
    {
        // Wet soil from the first watering until the plant is thirsty again; the water pot of the
        // aquatic plants has no soil.
        Reanimation* body = FindReanimationById(pot->mBodyReanimId);
        if (body != nullptr && !body->mDead && body->HasTrack("Pot_top"))
            body->SetTrackImage("Pot_top", state == PLANT_STATE_IDLE ? nullptr : IMAGE_REANIM_POT_TOP_DARK);
    }
    if (oldState == PLANT_STATE_ZEN_GARDEN_HAPPY)
        RemoveHappyGlow(plant);
    if (state == PLANT_STATE_ZEN_GARDEN_HAPPY)
    {
        // A happy mushroom must wake up even by day, because Update skips sleeping plants and its
        // coin countdown would stand still.
        plant.SetSleeping(false);
        AddHappyGlow(plant);
    }
    else if (IsDaySleepingMushroom(plant.mSeedType) && IsDayBackground(mBoard->mBackground))
    {
        plant.SetSleeping(true);
    }
}

void ZenGarden::AddHappyGlow(Plant& plant)
{
    if (mBoard == nullptr)
        return;
    // The glow belongs to the pot if there is one, otherwise to the plant. RemoveHappyGlow finds
    // the owner in the same way, so the pot must not be parted from the plant between the two
    // calls.
    if (Plant* pot = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow))
    {
        if (IsAquaticSeed(plant.mSeedType))
            pot->SetParticleEffect(pot->mX + 40, pot->mY + 61, pot->mRenderOrder - 1, kWaterGlowParticles);
        else
            pot->SetParticleEffect(pot->mX + 40, pot->mY + 63, pot->mRenderOrder - 1, kGlowParticles);
        return;
    }
    plant.SetParticleEffect(plant.mX + 40, plant.mY + 60, plant.mRenderOrder - 1, kZenGlowParticles);
}

void ZenGarden::RemoveHappyGlow(Plant& plant)
{
    if (mBoard == nullptr)
        return;
    Plant* owner = mBoard->GetFlowerPotAt(plant.mColumn, plant.mRow);
    if (owner == nullptr)
        owner = &plant;
    if (ParticleSystem* glow = FindParticleSystemById(owner->mParticleId); glow != nullptr && !glow->mDead)
        glow->Die();
}

// One step of the garden: clock, idle countdown, needs of the day, plants, then tools and snail.
// It stands still while the store dialog is open.
void ZenGarden::Update()
{
    if (mBoard == nullptr || mHost.IsDialogOpen(kStoreDialog))
        return;
    RefreshClock();
    if (CutSceneHost* guide = mHost.GetCutSceneHost())
        guide->GuideUpdate();

    Challenge& challenge = *mBoard->mChallenge;
    // Anything on the cursor restarts the idle countdown. After 3000 updates with an empty cursor
    // and no tutorial, the fading state begins and counts down 50 more.
    if (mBoard->mCursorObject->mCursorType != CURSOR_NONE)
    {
        challenge.mChallengeState = CHALLENGESTATE_NORMAL;
        challenge.mChallengeStateCounter = kIdleCountdown;
    }
    else if (mBoard->mTutorialState == TUTORIAL_OFF)
    {
        if (challenge.mChallengeStateCounter > 0)
            --challenge.mChallengeStateCounter;
        if (challenge.mChallengeState == CHALLENGESTATE_NORMAL && challenge.mChallengeStateCounter == 0)
        {
            challenge.mChallengeState = CHALLENGESTATE_ZEN_FADING;
            challenge.mChallengeStateCounter = kIdleFadeUpdates;
        }
    }

    // Runs before the plants are visited, so that their appearance in this pass already follows
    // the new day's needs.
    UpdatePlantNeeds();

    for (Plant& plant : mBoard->mPlants)
    {
        PottedPlant* record = RecordOf(plant);
        if (plant.mDead || record == nullptr)
            continue;
        // A clock set back must not freeze the plant.
        if (mNow < record->mLastWateredTime || mNow < record->mLastNeedFulfilledTime ||
            mNow < record->mLastFertilizedTime || mNow < record->mLastChocolateTime)
        {
            // A stamp in the future would count as recent until the clock caught up. Zeroing all
            // four puts them far in the past, and this comes before the sleep test so that
            // sleeping plants are repaired too.
            record->mLastWateredTime = 0;
            record->mLastNeedFulfilledTime = 0;
            record->mLastFertilizedTime = 0;
            record->mLastChocolateTime = 0;
        }
        if (plant.mAsleep)
            continue;
        if (plant.mStateCountdown > 0)
            --plant.mStateCountdown;
        if (record->mPlantAge == 3 && WasNeedMetThisDay(*record))
        {
            --plant.mLaunchCountdown;
            UpdateChocolateAnimRate(plant);
            // The second step makes the countdown run twice as fast on chocolate.
            if (SecondsBetween(mNow, record->mLastChocolateTime) < kChocolateSeconds)
                --plant.mLaunchCountdown;
            if (plant.mLaunchCountdown < 1)
            {
                SetPlantCoinCountdown(plant);
                mHost.PlaySoundEffect(SFX_THROW_B);
                const int32_t roll = int32_t(gRandom.NextRange(1000));
                // The weight rises from 0 at 5 minutes to 80 at 30. Gold needs a sum below 100, so
                // its chance falls from 100 in 1000 to 20 in 1000.
                const int32_t weight = CurveAnimateInt(5, 30, CoinMinutes(mNow, *record), 0, 80, CURVE_LINEAR);
                mBoard->AddCoin(plant.mX, plant.mY, roll + weight < 100 ? COIN_GOLD : COIN_SILVER,
                                COIN_MOTION_DROP);
            }
        }
        UpdatePlantAppearance(plant);
    }

    for (GridItem& item : mBoard->mGridItems)
    {
        if (item.mDead)
            continue;
        if (item.mType == GRIDITEM_ZEN_TOOL)
        {
            Reanimation* animation = FindReanimationById(item.mAnimationId);
            // The tool takes effect when its animation has played through, the phonograph's after
            // two rounds. mState holds the kind of tool and is handed on to ApplyTool.
            const int32_t loops = item.mState == GRIDITEM_STATE_ZEN_TOOL_PHONOGRAPH ? 2 : 1;
            if (animation != nullptr && !animation->mDead && animation->mLoopCount >= loops)
            {
                ApplyTool(int32_t(item.mPosX), int32_t(item.mPosY), item.mState);
                item.Die();
            }
        }
        else if (item.mType == GRIDITEM_SNORVEL)
        {
            SnailUpdate(item);
        }
    }

    // The watering lesson ends as soon as one plant has had enough water to want fertilizer. The
    // new tutorial state keeps this from running again.
    if (mBoard->mTutorialState == TUTORIAL_ZEN_GARDEN_KEEP_WATERING && CountPlantsNeedingFertilizer() > 0)
    {
        mBoard->DisplayAdvice("[ADVICE_ZEN_GARDEN_VISIT_STORE]", MESSAGE_STYLE_HINT_TALL_LONG, -1);
        mBoard->mTutorialState = TUTORIAL_ZEN_GARDEN_VISIT_STORE;
        if (mBoard->mSecondButton)
        {
            mBoard->mSecondButton->mHidden = false;
            mBoard->mSecondButton->mDisabled = false;
        }
    }
}
