/*
 * Prepares the special levels: starting packets, plants, portals, timers, advice and animations,
 * picked by the game mode or by an adventure level that borrows a mini-game. InitLevel and
 * StartLevel share the work, and each runs a chain of separate checks, so several can apply to one
 * level and a later one overwrites timers set by an earlier one. Both ask the host for the mode
 * and use BoardLevel for the level, which is empty without a board. They communicate through
 * shared fields: the challenge state with its counter, the belt counter and the board's wave
 * countdown.
 */
#include "game/board/challenge.h"
#include "game/board/zen_garden.h"

#include <climits>

#include "effects/core/effect_lookup.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/util/random.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/data/plant_definitions.h"
#include "game/modes/mode_rules.h"

namespace
{
constexpr int32_t kHammerReanim = 99;
constexpr int32_t kSlotMachineReanim = 100;
constexpr int32_t kRainSound = 49;
constexpr int32_t kHammerCursor = 7;
constexpr int32_t kGemrotNoMovesAdvice = 59;
constexpr int32_t kSurviveAdvice = 63;
constexpr int32_t kPotShovelAdvice = 46;
constexpr int32_t kFishcryptAdvice = 50;
constexpr int32_t kIZombieAdvice = 56;
constexpr int32_t kNoAdvice = -1;
constexpr int32_t kPortalRenderBase = 307000;

struct PortalPlace
{
    int32_t mType;
    int32_t mColumn;
    int32_t mRow;
};
// Two portals of each kind, since a portal's partner is looked up by type. Column 9 lies just
// right of the last plant column, 8.
constexpr PortalPlace kPortals[] = {
    {GRIDITEM_PORTAL_SQUARE, 2, 0},
    {GRIDITEM_PORTAL_SQUARE, 9, 1},
    {GRIDITEM_PORTAL_CIRCLE, 9, 3},
    {GRIDITEM_PORTAL_CIRCLE, 2, 4},
};
} // namespace

// The initializers read owner.mHost because the member mHost is declared last and is not yet bound
// when mBoard is set. mBoard is the host's current board, not the address of owner, so it stays
// null if the host has none at this moment.
Challenge::Challenge(Board& owner) : mApp(owner.mApp), mBoard(owner.mHost.GetCurrentBoard()), mHost(owner.mHost)
{
    // The machine stands still beside the bank until the handle is pulled.
    if (mBoard != nullptr && Mode() == GAMEMODE_SLOT_MACHINE)
    {
        Reanimation* machine = MakeReanimation(kSlotMachineReanim, float(mBoard->mSeedBank->mX + 96),
                                               float(mBoard->mSeedBank->mY - 20), 0, true, mReanimChallenge);
        if (machine != nullptr)
            machine->mAnimRate = 0.0f;
    }
}

bool Challenge::HasBoard() const
{
    // mBoard is set at construction while the host's current board can change later, so both must
    // be present.
    return mBoard != nullptr && mHost.GetCurrentBoard() != nullptr;
}

std::optional<int32_t> Challenge::BoardLevel() const
{
    if (!HasBoard())
        return std::nullopt;
    return mBoard->mLevel;
}

GameMode Challenge::Mode() const
{
    return mHost.GetGameMode();
}

bool Challenge::IsAdventureLevel(int32_t level) const
{
    // A true result also means mBoard is not null, so callers may use the board right after this
    // test.
    return Mode() == GAMEMODE_ADVENTURE && mBoard != nullptr && mBoard->mLevel == level;
}

bool Challenge::PlayerHasSun() const
{
    // Sun still flying to the counter is the player's already.
    return mBoard != nullptr && mBoard->mSun + mBoard->CountSunBeingCollected() > 0;
}

void Challenge::SetWaveCountdown(int32_t ticks)
{
    if (mBoard == nullptr)
        return;
    // Moves the start value along with the countdown. Code that must keep the old start value
    // writes mZombieCountdown alone, as StartModeRules does.
    mBoard->mZombieCountdown = ticks;
    mBoard->mZombieCountdownStart = ticks;
}

Reanimation* Challenge::MakeReanimation(int32_t type, float x, float y, int32_t renderOrder, bool ownerUpdated,
                                        uint32_t& id)
{
    // Cleared before anything can fail, so every early return leaves 0, the value for no
    // animation, and not a stale id.
    id = 0;
    EffectSystem* effects = g_effectSystem;
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    EnsureReanimDefinitionLoaded(ReanimType(type), true);
    Reanimation* reanimation = AllocReanimation(effects->mReanimationHolder.get(), x, y, renderOrder, ReanimType(type));
    if (reanimation == nullptr)
        return nullptr;
    reanimation->mManualUpdate = ownerUpdated;
    // Callers keep the id and look the animation up again before use, because a stored pointer
    // could outlast the animation.
    id = effects->mReanimationHolder->IdOf(reanimation);
    return reanimation;
}

void Challenge::AddConveyorSeeds(std::initializer_list<int32_t> seeds)
{
    for (const int32_t seed : seeds)
        mBoard->mSeedBank->AddSeed(seed);
}

void Challenge::SetChallengeState(ChallengeState state)
{
    mChallengeState = state;
    // Every state set here lasts 100 updates to begin with; one that needs another length must set
    // the counter after this call. InitLevel and StartLevel write the two fields directly for the
    // storm.
    mChallengeStateCounter = 100;
    // The advice that no match is left is out of date once the grid moves again.
    if (mBoard != nullptr && mBoard->mAdviceShown == kGemrotNoMovesAdvice)
        mBoard->ClearMessage();
}

void Challenge::InitLevel()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    if (mode == GAMEMODE_ITS_RAINING_SEEDS)
    {
        mChallengeStateCounter = 100;
        mHost.PlaySoundEffect(kRainSound);
    }
    if (IsStormyNightLevel(mode, level))
    {
        // StartLevel puts the storm into its first flash state with a counter of 400, replacing
        // both values.
        mChallengeState = CHALLENGESTATE_STORM_FLASH_2;
        mChallengeStateCounter = 100;
        mHost.PlaySoundEffect(kRainSound);
    }
    if (IsFinalBossLevel(mode, level))
    {
        AddConveyorSeeds({CABBAGE_PULT, JALAPENO, CABBAGE_PULT, ICE_SHROOM});
        // Four packets already wait on the belt, hence the long pause before the next delivery.
        mConveyorBeltCounter = 1000;
    }
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        if (ZenGarden* garden = mHost.GetZenGarden())
        {
            // The page is chosen before EnterGarden runs, so the garden is entered on its main
            // page.
            garden->mGardenPage = GARDEN_MAIN;
            garden->EnterGarden();
        }
    }
    if (mode == GAMEMODE_COLUMN_AS_YOU_SEE_EM)
    {
        AddConveyorSeeds({POTATO_MINE, TALL_NUT, MELON_PULT, MAGNET_SHROOM, COFFEE_BEAN, MELON_PULT});
        mConveyorBeltCounter = 1000;
    }
    if (mode == GAMEMODE_INVISIGHOUL)
    {
        AddConveyorSeeds({PEASHOOTER, ICE_SHROOM});
        // StartLevel includes this mode in its belt200 group and sets the counter to 200 there.
        mConveyorBeltCounter = 1000;
    }
    if (HasBoard() && IsIZombieMode(mode))
        IZombieSetupLevel();
    if (IsSpookyPotsLevel(mode, level))
        SpookyPotsPopulate();
    if (IsAdventureLevel(5) && mBoard->IsFirstPlayThrough())
    {
        // Three peashooters, without planting effects, for the player to dig up before the bowling.
        mBoard->NewPlant(5, 1, PEASHOOTER, SEED_NONE);
        mBoard->NewPlant(7, 2, PEASHOOTER, SEED_NONE);
        mBoard->NewPlant(6, 3, PEASHOOTER, SEED_NONE);
    }
    if (mode == GAMEMODE_GEMROT_TWIST)
    {
        // -1 stands for no cell; the default 0, 0 would name the real top-left cell.
        mChallengeGridX = -1;
        mChallengeGridY = -1;
    }
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        TreeOfWisdomInit();
}

void Challenge::StartHammerCursor()
{
    mBoard->mCursorObject->mCursorType = kHammerCursor;
    SetWaveCountdown(200);
    uint32_t& hammerId = mBoard->mCursorObject->mHammerAnimationId;
    // hammerId refers to the cursor's own field, which MakeReanimation zeroes at once. The old
    // hammer must be found and ended first, or its id would be lost while it lived on.
    if (Reanimation* previous = FindReanimationById(hammerId))
        previous->Die();
    Reanimation* hammer = MakeReanimation(kHammerReanim, -25.0f, 16.0f, 0, true, hammerId);
    // On failure the cursor type and the wave countdown stay changed and the id is 0; only the
    // animation is absent.
    if (hammer == nullptr)
        return;
    hammer->PlayAnim("anim_whack_zombie", LOOP_ONCE_THEN_HOLD, 0, 24.0f);
    // The swing's last frame: the hammer rests raised.
    hammer->mAnimTime = 1.0f;
}

void Challenge::StartLevel()
{
    const GameMode mode = Mode();
    const std::optional<int32_t> level = BoardLevel();
    if (IsWhackAZombieLevel(mode, level))
        StartHammerCursor();
    if (IsStormyNightLevel(mode, level))
    {
        mChallengeState = CHALLENGESTATE_STORM_FLASH_1;
        mChallengeStateCounter = 400;
    }
    if (mode == GAMEMODE_BOBSLED_BONANZA && mBoard != nullptr)
    {
        for (int32_t row = 0; row < kMaxGridSizeY; ++row)
        {
            // Pool rows get no ice; the other rows start iced from x 400 with the largest
            // countdown the field can hold.
            if (mBoard->mRowTypes[row] == ROW_POOL)
                continue;
            mBoard->mIceX[row] = 400;
            mBoard->mIceCountdown[row] = INT32_MAX;
        }
    }
    if (IsWallnutBowlingLevel(mode, level))
    {
        SetWaveCountdown(200);
        AddConveyorSeeds({WALL_NUT});
        mConveyorBeltCounter = 400;
        mShowBowlingLine = 1;
    }
    // Must come before SquirrelStart below, which hides the squirrels among these wall-nuts.
    if (mode == GAMEMODE_CAN_YOU_DIG_IT || mode == GAMEMODE_SQUIRREL)
        PlantWallNutRows();
    if (HasBoard() && IsAdventureLevel(35))
        mBoard->DisplayAdvice("[ADVICE_USE_SHOVEL_ON_POTS]", 8, kPotShovelAdvice);
    // These levels share one pace: first wave and first delivery both after 200 ticks.
    const bool belt200 = IsLittleTroubleLevel(mode, level) || IsStormyNightLevel(mode, level) ||
                         IsBungeeBlitzLevel(mode, level) || mode == GAMEMODE_INVISIGHOUL;
    if (belt200)
    {
        SetWaveCountdown(200);
        mConveyorBeltCounter = 200;
    }
    ShowStartAdvice();
    if (mode == GAMEMODE_GEMROT || mode == GAMEMODE_GEMROT_TWIST)
    {
        GemrotStart();
        if (mBoard != nullptr)
        {
            const char* advice = mode == GAMEMODE_GEMROT ? "[ADVICE_GEMROT_DRAG_TO_MATCH_3]"
                                                         : "[ADVICE_GEMROT_TWIST_TO_MATCH_3]";
            mBoard->DisplayAdvice(advice, 7, kNoAdvice);
        }
    }
    // Stands after the belt200 block on purpose of order: where both apply, the wave countdown
    // ends at 100 instead of 200, while the belt counter is 200 either way.
    if (HasBoard() && (IsAdventureLevel(10) || IsAdventureLevel(20) || IsAdventureLevel(30)))
    {
        SetWaveCountdown(100);
        mConveyorBeltCounter = 200;
    }
    // Runs after the general timers, so a mode's own countdown here has the last word.
    StartModeRules();
    if (HasBoard() && IsIZombieMode(mode))
        mBoard->DisplayAdvice("[ADVICE_I_ZOMBIE_EAT_ALL_BRAINS]", 7, kIZombieAdvice);
    if (HasBoard() && mode == GAMEMODE_SQUIRREL)
        SquirrelStart();
}

void Challenge::ShowStartAdvice()
{
    if (mBoard == nullptr)
        return;
    const GameMode mode = Mode();
    // mSurvivalStage counts completed rounds, so the goal is announced in the first round only.
    if (IsSurvivalMode(mode) && mSurvivalStage == 0)
    {
        if (IsSurvivalEndlessMode(mode))
            mBoard->DisplayAdvice("[ADVICE_SURVIVE_ENDLESS]", 7, kSurviveAdvice);
        else
        {
            // Endless modes are handled above, so any survival mode that is not normal gets the
            // 10-flag text.
            const int flags = IsSurvivalNormalMode(mode) ? 5 : 10;
            mBoard->DisplayAdvice(TranslateWithInt("[ADVICE_SURVIVE_FLAGS]", "{FLAGS}", flags), 7, kSurviveAdvice);
        }
    }
    if (mode == GAMEMODE_LAST_STAND && mSurvivalStage == 0)
        mBoard->DisplayAdvice(TranslateWithInt("[ADVICE_SURVIVE_FLAGS]", "{FLAGS}", 5), 13, kSurviveAdvice);
    else if (mode == GAMEMODE_ART_CHALLENGE_WALL_NUT)
        mBoard->DisplayAdvice("[ADVICE_FILL_IN_WALLNUTS]", 7, kNoAdvice);
    else if (mode == GAMEMODE_ART_CHALLENGE_SUNFLOWER)
        mBoard->DisplayAdvice("[ADVICE_FILL_IN_SPACES]", 7, kNoAdvice);
    else if (mode == GAMEMODE_SEEING_STARS)
        mBoard->DisplayAdvice("[ADVICE_FILL_IN_STARFRUIT]", 7, kNoAdvice);
    if (HasBoard() && mode == GAMEMODE_SLOT_MACHINE)
    {
        // The tutorial state shows the pull advice (id 40) itself.
        mBoard->SetTutorialState(TUTORIAL_SLOT_MACHINE_PULL);
    }
}

void Challenge::StartModeRules()
{
    if (mBoard == nullptr)
        return;
    switch (Mode())
    {
    case GAMEMODE_PORTAL_COMBAT:
        mChallengeStateCounter = 9000;
        for (const PortalPlace& place : kPortals)
        {
            GridItem* portal = mBoard->mGridItems.Alloc();
            // A full pool leaves the portal out.
            if (portal == nullptr)
                continue;
            portal->mType = place.mType;
            portal->mColumn = place.mColumn;
            portal->mRow = place.mRow;
            // Each row adds 10000, so portals in lower rows get higher orders: row 0 gives 307000,
            // row 3 gives 337000 and row 4 gives 347000.
            portal->mRenderOrder = kPortalRenderBase + place.mRow * 10000;
            // Called last, once the type, cell and render order are filled in.
            portal->OpenPortal();
        }
        SetWaveCountdown(200);
        mConveyorBeltCounter = 200;
        break;
    case GAMEMODE_COLUMN_AS_YOU_SEE_EM:
        // The start value stays: the first wave comes late, the later ones at the usual pace.
        mBoard->mCurrentWave = 9;
        mBoard->mZombieCountdown = 2400;
        break;
    case GAMEMODE_BOBSLED_BONANZA:
    case GAMEMODE_AIR_RAID:
        // Only the running countdown changes, as in the column mode above; the start value is
        // kept.
        mBoard->mZombieCountdown = 4500;
        break;
    case GAMEMODE_POGO_PARTY:
        mBoard->mZombieCountdown = 5500;
        break;
    case GAMEMODE_FISHCRYPT:
        mBoard->DisplayAdvice("[ADVICE_FISHCRYPT_CLICK_TO_FEED]", 9, kFishcryptAdvice);
        // The tank starts with two zombies. The returned pointers are not needed, and a refused
        // one simply leaves fewer swimming.
        SpawnFishcryptZombie();
        SpawnFishcryptZombie();
        break;
    default:
        break;
    }
}
