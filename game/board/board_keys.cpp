/*
 * Turns key presses on the board into game actions, along two separate routes. Key codes enter
 * through KeyDown, which first feeds the phrase detectors and then serves the guide's talk,
 * pausing and the options dialog. Characters enter through KeyChar, which does nothing unless the
 * host has enabled the cheat keys. It passes a character down a chain where an earlier handler
 * hides later meanings of the same letter: tree or garden, keys for any scene, the boss, the
 * plant-headed zombies, then ordinary play. A completed phrase flips a mode flag on both the board
 * and its host, then applies the change to zombies and mowers already present.
 */
#include <algorithm>
#include <cstdint>

#include "effects/core/reanimation.h"
#include "framework/util/log.h"
#include "framework/widgets/input_codes.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/challenge.h"
#include "game/board/zen_garden.h"
#include "game/data/plant_definitions.h"
#include "framework/util/random.h"
#include "game/board/cut_scene_host.h"
#include "game/board/message_banner.h"
#include "game/board/ziro_mower.h"
#include "game/board/seed_chooser_view.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"

namespace
{
// The detectors of the application, in their order: the key sequence, then the phrases.
enum TypedPhrase : int32_t
{
    // These values are compared with what CheckTypingChecks returns, so they must keep the
    // detectors' order. They are not mode numbers: two phrases may share a mode, and phrase 5
    // switches mode 2.
    PHRASE_KEY_SEQUENCE = 0,
    PHRASE_FACE_DECORATION_A = 1,
    PHRASE_FACE_DECORATION_B = 2,
    PHRASE_TRICKED_MOWERS_A = 3,
    PHRASE_TRICKED_MOWERS_B = 4,
    PHRASE_HEAD_IMAGES = 5,
    PHRASE_MODE_FOUR = 6,
    PHRASE_DANCE = 7,
    PHRASE_FLOWERS = 8,
    PHRASE_BOBSLED = 9,
};

// The hidden display modes, by their index in the board's and the application's flags.
constexpr int32_t kTreeFoodItem = 28;
constexpr int32_t kFullGrown = 3;
// Stock items hold 1000 plus the count once bought.
constexpr int32_t kTreeFoodItemBase = 1000;
// These index mHiddenModes and go to the host's SetHiddenMode unchanged, so renumbering one here
// means renumbering it on both sides.
constexpr int32_t kModeFaceDecoration = 0;
constexpr int32_t kModeTrickedMowers = 1;
constexpr int32_t kModeHeadImages = 2;
constexpr int32_t kModeFour = 3;
constexpr int32_t kModeDance = 4;
constexpr int32_t kModeFlowers = 5;
constexpr int32_t kModeBobsled = 6;

// The heights of the tree of wisdom three of the modes ask for.
constexpr int32_t kTreeForModeFour = 1000;
constexpr int32_t kTreeForDance = 500;
constexpr int32_t kTreeForFlowers = 100;

constexpr int32_t kFaceDecorationAchievement = 19;
constexpr int32_t kCantUseCodeStyle = MESSAGE_STYLE_BIG_MIDDLE_FAST;

// The guide's messages the vase and garden lessons go on from.
constexpr int32_t kZenPickUpWaterMessage = 2104;
constexpr int32_t kZenPottedPlantsMessage = 2102;
constexpr int32_t kZenWateringCanTool = 6;
constexpr int32_t kZenPickUpWaterStyle = MESSAGE_STYLE_ZEN_GARDEN_LONG;
constexpr TutorialState kTutorialZenPickUpWater = TutorialState(22);
constexpr int32_t kStoreDialog = 4;
constexpr int32_t kZenGardenDialog = 47;

// The developer keys.
constexpr int32_t kEndLaterCountdown = 200;
constexpr int32_t kLastStandFifthStage = 4;
constexpr int32_t kPotsLevelStageForLater = 2;
constexpr int32_t kPotsAdventureLevel = 35;
constexpr int32_t kSurvivalStageBonus = 5;
constexpr int32_t kNumDebugDisplays = 5;
constexpr int32_t kFillUpWaveLimit = 20;
constexpr int32_t kFogBlowTicks = 2200;
constexpr int32_t kSmallSunGift = 100;
constexpr int32_t kLargeSunGift = 999999;
constexpr int32_t kMoneyGift = 100;
constexpr int32_t kCoinBankTicks = 1000;
constexpr int32_t kSoonZombieCountdown = 6;
constexpr int32_t kIceTrailTicks = 3000;
constexpr int32_t kFootballColumn = 6;
constexpr int32_t kFootballOffset = 30;

// The tree's height is kept as the challenge record of its mode. A missing profile counts as
// height 0, which fails any requirement above zero.
int32_t TreeHeight(const PlayerProfile* profile)
{
    return profile != nullptr ? profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] : 0;
}

bool IsPoolBackground(BackgroundType background)
{
    return background == BACKGROUND_POOL || background == BACKGROUND_FOG;
}

bool IsRoofBackground(BackgroundType background)
{
    return background == BACKGROUND_ROOF || background == BACKGROUND_NIGHT_ROOF;
}

// The zombie a letter of the developer keys adds, or -1.
int32_t ZombieForKey(char c, BackgroundType background)
{
    struct KeyZombie
    {
        char mKey;
        int32_t mType;
    };
    // Case matters: 'c' adds a conehead and 'C' a catapult. CheatKeyInPlay consults this table
    // before its own switch, so a letter added here hides a case of the same letter there.
    static constexpr KeyZombie kKeys[] = {
        {'a', FLAG_ZOMBIE},         {'b', BUNGEE_ZOMBIE},   {'c', CONEHEAD_ZOMBIE},   {'g', GARGANTUAR},
        {'h', BUCKETHEAD_ZOMBIE},   {'i', ZOMBONI},         {'j', JACK_IN_THE_BOX_ZOMBIE}, {'m', DANCING_ZOMBIE},
        {'o', FOOTBALL_ZOMBIE},     {'s', SCREEN_DOOR_ZOMBIE}, {'y', ZOMBIE_YETI},    {'C', CATAPULT_ZOMBIE},
        {'D', DIGGER_ZOMBIE},       {'F', BALLOON_ZOMBIE},  {'G', REDEYED_GARGANTUAR}, {'L', LADDER_ZOMBIE},
        {'P', POGO_ZOMBIE},         {'p', POLE_VAULTING_ZOMBIE}, {'w', NEWSPAPER_ZOMBIE},
    };
    for (const KeyZombie& entry : kKeys)
    {
        if (entry.mKey == c)
            return entry.mType;
    }
    // The swimmers only where there is water.
    if (IsPoolBackground(background) && c == 'R')
        return DOLPHIN_RIDER_ZOMBIE;
    if (IsPoolBackground(background) && c == 'n')
        return SNORKEL_ZOMBIE;
    // A negative result tells CheatKeyInPlay that the key is not a zombie key and that its switch
    // should have a turn.
    return -1;
}

// The plant-headed zombie a key adds in the two war-and-peas modes, or -1.
int32_t PlantHeadForKey(char c)
{
    // In those two modes these letters win over their usual meaning: 'g' adds a gatling pea head
    // instead of a gargantuar, and 't' a tall-nut head instead of the bobsled team. Letters not
    // listed give -1 and go on to the ordinary keys.
    switch (c)
    {
    case 'g':
        return GATLING_PEA_ZOMBIE;
    case 'j':
        return JALAPENO_ZOMBIE;
    case 's':
        return SQUASH_ZOMBIE;
    case 't':
        return TALL_NUT_ZOMBIE;
    case 'w':
        return WALL_NUT_ZOMBIE;
    default:
        return -1;
    }
}

// Must list the same letters as the switch in BossCheatKey. KeyChar stops after a boss key, so a
// letter accepted here without a case there would be swallowed with no effect.
bool IsBossKey(char c)
{
    return c == 'b' || c == 'u' || c == 's' || c == 'h' || c == 'd' || c == 'r';
}

// The boss's keys: an action's countdown run out, a heavy hit, or the RV thrown at once.
void BossCheatKey(Zombie& boss, char c)
{
    switch (c)
    {
    case 'b':
        boss.mBossBungeeCountdown = 0;
        break;
    case 'u':
        boss.mSpecialCounter = 0;
        break;
    case 's':
        boss.mBossStompCountdown = 0;
        break;
    case 'h':
        boss.mBossHeadCountdown = 0;
        break;
    case 'd':
        boss.TakeDamage(10000, 0);
        break;
    case 'r':
        boss.BossRVThrow();
        break;
    default:
        break;
    }
}

int32_t NextBurstOverride(int32_t current)
{
    // Automatic, forced on, forced off, and round again.
    switch (current)
    {
    case MUSIC_BURST_AUTOMATIC:
        return MUSIC_BURST_FORCE_ON;
    case MUSIC_BURST_FORCE_ON:
        return MUSIC_BURST_FORCE_OFF;
    // Any value other than the two above, forced off included, leads back to automatic, so the
    // cycle cannot get stuck.
    default:
        return MUSIC_BURST_AUTOMATIC;
    }
}

// Plants the type on the cell when the planting rule allows it there.
void PlantWhereAllowed(Board& board, int32_t col, int32_t row, int32_t seedType)
{
    // A refused cell is skipped silently, which lets callers sweep whole areas without checking
    // them. The rule is asked again on each call, so a pad or pot placed by one call counts for
    // the next.
    if (board.CanPlantAt(col, row, seedType) == PLANT_OK)
        board.AddPlant(col, row, seedType, SEED_NONE);
}
} // namespace

// Runs for each key KeyDown receives, before any scene check, so phrases also work during the
// level intro. The detectors report at most one phrase per key; a number without a case means
// there is nothing to switch, and the method returns.
void Board::CheckTypedPhrases(int32_t key)
{
    const int32_t phrase = mHost.CheckTypingChecks(key);
    int32_t mode = -1;
    int32_t treeNeeded = 0;
    switch (phrase)
    {
    case PHRASE_KEY_SEQUENCE:
        // The key sequence has no mode behind it: it plays its sound and leaves the flags alone.
        mHost.PlaySoundEffect(SFX_TAP2);
        return;
    case PHRASE_FACE_DECORATION_A:
    case PHRASE_FACE_DECORATION_B:
        mode = kModeFaceDecoration;
        break;
    case PHRASE_TRICKED_MOWERS_A:
    case PHRASE_TRICKED_MOWERS_B:
        mode = kModeTrickedMowers;
        break;
    case PHRASE_HEAD_IMAGES:
        mode = kModeHeadImages;
        break;
    case PHRASE_MODE_FOUR:
        mode = kModeFour;
        treeNeeded = kTreeForModeFour;
        break;
    case PHRASE_DANCE:
        mode = kModeDance;
        treeNeeded = kTreeForDance;
        break;
    case PHRASE_FLOWERS:
        mode = kModeFlowers;
        treeNeeded = kTreeForFlowers;
        break;
    case PHRASE_BOBSLED:
        mode = kModeBobsled;
        break;
    default:
        return;
    }

    // Without a player there is no tree, so those modes stay out of reach.
    if (treeNeeded > 0 && TreeHeight(mHost.GetProfile()) < treeNeeded)
    {
        // The buzzer sounds in every scene, but the written advice appears only during play. The
        // height test is strict, so for the flowers a tree of 99 is refused and one of 100 passes.
        // It applies to switching a mode off as well as on.
        if (mHost.GetGameScene() == SCENE_PLAYING)
            DisplayAdvice("[CANT_USE_CODE]", kCantUseCodeStyle, -1);
        mHost.PlaySample(SOUND_BUZZER);
        return;
    }

    // The new state comes from the board's own flag and is copied to the host, which keeps the two
    // equal. Both are written before ApplyHiddenModeSwitch, so whatever that calls already finds
    // the new state.
    const bool on = !mHiddenModes[size_t(mode)];
    mHiddenModes[size_t(mode)] = on;
    mHost.SetHiddenMode(mode, on);
    ApplyHiddenModeSwitch(mode);
}

// Called after either direction of the switch and not told which one it was. Zombies and mowers
// already on the board are brought up to date here; modes with nothing to refresh only play their
// sound.
void Board::ApplyHiddenModeSwitch(int32_t mode)
{
    switch (mode)
    {
    case kModeFaceDecoration:
        mHost.PlaySoundEffect(SFX_POLEVAULT);
        for (Zombie& zombie : mZombies)
        {
            // Dead zombies and those that stand on the board only for display are left as they
            // are.
            if (!zombie.mDead && zombie.mFromWave != kZombieFromWaveDisplay)
                zombie.ApplyFaceDecorationMode();
        }
        // Switching the decoration off earns the achievement as well.
        mHost.GrantAchievement(kFaceDecorationAchievement, true);
        break;
    case kModeTrickedMowers:
        mHost.PlaySoundEffect(SFX_ICECART);
        for (ZiroMower& mower : mZiroMowers)
        {
            // Dead mowers and mowers of another kind are turned into null here, so the one test
            // below covers them together with a mower that has no animation.
            Reanimation* reanim = mower.mDead || mower.mKind != MOWER_ZIRO ? nullptr : mower.GetReanimation();
            if (reanim != nullptr)
                reanim->PlayAnimRange("anim_tricked");
        }
        break;
    case kModeHeadImages:
        mHost.PlaySample(SOUND_BOING);
        for (Zombie& zombie : mZombies)
        {
            if (!zombie.mDead && zombie.mFromWave != kZombieFromWaveDisplay)
                zombie.ApplyHeadImageMode();
        }
        break;
    case kModeFour:
        mHost.PlaySoundEffect(SFX_JUICY);
        break;
    case kModeDance:
        mHost.PlaySoundEffect(SFX_DANCER);
        for (Zombie& zombie : mZombies)
        {
            // Only the plain, conehead and buckethead zombies restart their walk. Those dead,
            // dying or immobilized keep their current animation, since a walk started on them
            // would replace it.
            const bool walker = zombie.mZombieType == ZOMBIE || zombie.mZombieType == CONEHEAD_ZOMBIE ||
                                zombie.mZombieType == BUCKETHEAD_ZOMBIE;
            const bool dying = zombie.IsDying();
            if (walker && !zombie.mDead && zombie.mFromWave >= -1 && !zombie.IsImmobilized() && !dying)
                zombie.StartWalkAnim(0);
        }
        break;
    case kModeFlowers:
        mHost.PlaySample(SOUND_LOADINGBAR_FLOWER);
        break;
    case kModeBobsled:
        mHost.PlaySample(SOUND_TARQUEN);
        break;
    default:
        break;
    }
}

void Board::KeyDown(int key)
{
    CheckTypedPhrases(key);
    const GameMode mode = Mode();
    // The garden and the tree are exempt from the intro block below, so their lessons and the
    // Escape key work even in the intro scene.
    const bool garden = mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM;
    if (mHost.GetGameScene() == SCENE_LEVEL_INTRO && !garden)
    {
        // Keys move the guide's talk on; none skips the intro.
        if ((key == Tavo::kKeySpace || key == Tavo::kKeyEnter) && mCutScene->IsGuideTalkRunning())
            mCutScene->AdvanceGuideMessage(false);
        return;
    }
    if (key == Tavo::kKeySpace || key == Tavo::kKeyEnter)
    {
        // The lesson has first claim on both keys. When it takes the press, Space does not also
        // open the pause dialog.
        if (AdvanceLessonByKey())
            return;
        // Enter only moves lessons on; pausing is left to Space.
        if (key == Tavo::kKeySpace && CanPauseByKey())
        {
            mHost.PlaySample(SOUND_PAUSE);
            mHost.DoPauseDialog();
        }
        return;
    }
    if (key != Tavo::kKeyEscape)
        return;
    // Escape first lets go of whatever the cursor holds. The options dialog opens only on a press
    // that finds the cursor empty.
    if (mCursorObject->mCursorType != CURSOR_NONE)
        CancelCursorItem();
    else if (CanUseGameButtons() && mHost.GetGameScene() != SCENE_ZOMBIES_WON)
        mHost.ShowOptionsDialogFromKey();
}

bool Board::CanPauseByKey() const
{
    // A missing cut scene host or chooser is read as no chooser on screen, and the remaining
    // conditions decide.
    const CutSceneHost* cutSceneHost = mHost.GetCutSceneHost();
    const SeedChooserView* chooser = cutSceneHost != nullptr ? cutSceneHost->GetSeedChooser() : nullptr;
    if (chooser != nullptr && chooser->IsChooserVisible())
        return false;
    // The level end countdown is negative while no end is running; from zero upwards the pause is
    // refused, as it is with the guide or a dialog on screen.
    return mLevelEndCountdown < 0 && !mHost.IsGuideOnScreen() && mHost.GetDialogCount() == 0;
}

// Returns true when the key belongs to a lesson, even if nothing moved on, so that KeyDown goes no
// further with it. False leaves Space free to pause.
bool Board::AdvanceLessonByKey()
{
    const GameMode mode = Mode();
    CutSceneHost* guide = mHost.GetCutSceneHost();
    if (guide == nullptr)
        return false;
    // The vase lesson takes the key only while the countdown to the next stage runs and the guide
    // is on screen with a current message. Otherwise the key falls through to the checks below.
    if (IsSpookyPotsLevel(mode, mLevel) && mNextStageCountdown > 0 && mHost.IsGuideOnScreen() &&
        guide->GetGuideMessageIndex() != -1)
    {
        // The vase lesson: the talk moves on as a press moves it.
        mChallenge->SpookyPotsGuideTalk();
        return true;
    }
    if (mode != GAMEMODE_ZEN_GARDEN && mode != GAMEMODE_TREE_OF_WISDOM)
        return false;
    // Keys and presses share the garden's talk, so that the lesson's plants are the sprouts it
    // grows; nothing happens while no message is current.
    if (ZenGarden* garden = mHost.GetZenGarden(); mode == GAMEMODE_ZEN_GARDEN && garden != nullptr)
    {
        garden->AdvanceGuideTalk();
        return true;
    }
    // With no current message, or with the store or garden dialog open, the key is used up without
    // moving the talk, so Space does not pause here.
    if (guide->GetGuideMessageIndex() == -1 || mHost.IsDialogOpen(kStoreDialog) ||
        mHost.IsDialogOpen(kZenGardenDialog))
        return true;
    if (guide->GetGuideMessageIndex() == kZenPickUpWaterMessage)
    {
        // The arrow takes its height from the shovel button's rectangle and its horizontal place
        // from the watering can's tool button, each shifted by 10.
        const Tavo::Rect can = GetShovelButtonRect();
        ShowTutorialArrow(GetZenToolButtonX(kZenWateringCanTool) + 10, can.y + 10);
        DisplayAdvice("[ADVICE_ZEN_GARDEN_PICK_UP_WATER]", kZenPickUpWaterStyle, -1);
        mTutorialState = kTutorialZenPickUpWater;
    }
    if (mHost.GuideHasMessage())
    {
        // The garden lesson's first plants: two grown marigolds for a player who has none.
        PlayerProfile* profile = mHost.GetProfile();
        ZenGarden* garden = mHost.GetZenGarden();
        // The gift depends on the player owning no potted plants at all, so going through this
        // message again with plants in hand adds none.
        if (guide->GetGuideMessageIndex() == kZenPottedPlantsMessage && profile != nullptr && garden != nullptr &&
            profile->mNumPottedPlants == 0)
        {
            for (int i = 0; i < 2; ++i)
            {
                PottedPlant marigold{};
                marigold.Init(MARIGOLD);
                // Adding 2 shifts the draw past variations 0 and 1, which are never picked here.
                marigold.mDrawVariation = int32_t(gRandom.NextRange(11)) + 2;
                marigold.mPlantAge = kFullGrown;
                garden->AddPottedPlant(marigold);
            }
        }
    }
    else
    {
        // With no further message the talk is over, and this press sends the guide away.
        guide->GuideLeave();
    }
    return true;
}

void Board::KeyChar(char c)
{
    // This one test guards all the handlers below, none of which checks the setting again.
    if (!mHost.AreCheatKeysEnabled())
        return;
    LogFormatted("Board cheat key '{}'", c);
    const GameMode mode = Mode();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
    {
        // The tree and the garden use characters for their own purposes, such as the digits for
        // tree heights, so they return before the level keys can see them.
        CheatKeyTree(c);
        return;
    }
    if (mode == GAMEMODE_ZEN_GARDEN)
    {
        CheatKeyGarden(c);
        return;
    }
    // This call does not report whether it used the character, and the same character goes on down
    // the chain during play. A key handled there must therefore not get a second meaning below, or
    // one press would do both.
    CheatKeyAnyScene(c);
    if (mHost.GetGameScene() != SCENE_PLAYING)
        return;
    Zombie* boss = GetBossZombie();
    // While the boss lives, its letters hide the ordinary ones: 'b' runs out its bungee countdown
    // instead of adding a bungee zombie. Once it is dying, they go back to their usual meaning.
    if (boss != nullptr && !boss->IsDying() && IsBossKey(c))
    {
        BossCheatKey(*boss, c);
        return;
    }
    if (mode == GAMEMODE_WAR_AND_PEAS || mode == GAMEMODE_WAR_AND_PEAS_2)
    {
        const int32_t type = PlantHeadForKey(c);
        if (type >= 0)
        {
            AddZombie(type, -1);
            return;
        }
    }
    if (c == 'q')
    {
        FillUpByKey();
        return;
    }
    if (c == 'O')
    {
        // The easy planting cheat is turned on first and stays on afterwards; key '8' switches it
        // off again. Pots then go into the left three columns wherever the rule allows them.
        mHost.SetEasyPlantingCheat(true);
        for (int32_t col = 0; col <= 2; ++col)
        {
            for (int32_t row = 0; row < kMaxGridSizeY; ++row)
                PlantWhereAllowed(*this, col, row, FLOWER_POT);
        }
        return;
    }
    CheatKeyInPlay(c);
}

void Board::CheatKeyAnyScene(char c)
{
    const GameMode mode = Mode();
    const bool intro = mHost.GetGameScene() == SCENE_LEVEL_INTRO;
    // Stage 4 is the last one for this test. From there on Last Stand no longer matches the
    // special branches and is judged by the conditions after them.
    const bool lastStandBeforeEnd =
        mode == GAMEMODE_LAST_STAND && mChallenge->mSurvivalStage != kLastStandFifthStage;
    // The three helpers build on one another. This one clears the zombies and then begins the
    // level's end.
    const auto endNow = [this] {
        RemoveAllZombies();
        BeginLevelEnd();
    };
    const auto endLater = [this, &endNow] {
        endNow();
        // Must come after endNow, so that the value of 200 is the one that stands, whatever
        // BeginLevelEnd set.
        mLevelEndCountdown = kEndLaterCountdown;
    };
    const auto lastWaveNow = [this, &endNow] {
        // The wave counter is moved to the last wave before the end begins, so the end starts from
        // a level whose waves are used up.
        mCurrentWave = mNumWaves;
        endNow();
    };
    switch (c)
    {
    case '!':
        mHost.SetBoardResult(BOARDRESULT_CHEAT);
        if (lastStandBeforeEnd)
        {
            // A positive countdown means the next stage is already on its way; a second press then
            // does not end the stage again.
            if (mNextStageCountdown <= 0)
                lastWaveNow();
        }
        else if ((IsSpookyPotsLevel(mode, mLevel) && !IsFinalSpookyPotsStage()) || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        {
            if (mNextStageCountdown <= 0)
                endNow();
        }
        else if (IsSurvivalMode(mode))
        {
            if (!intro)
                lastWaveNow();
        }
        else
        {
            endLater();
        }
        break;
    case '#':
        if (IsSurvivalMode(mode) && !intro)
        {
            mCurrentWave = mNumWaves;
            // Skips stages by raising the counter before the end begins: stage 3 becomes 8.
            mChallenge->mSurvivalStage += kSurvivalStageBonus;
            endNow();
        }
        break;
    case '+':
        mHost.SetBoardResult(BOARDRESULT_CHEAT);
        if (lastStandBeforeEnd)
        {
            if (mNextStageCountdown <= 0)
                lastWaveNow();
        }
        else if (mode == GAMEMODE_ADVENTURE && mLevel == kPotsAdventureLevel)
        {
            // The vase level in the adventure is told apart by stage: at stage 2 the end gets the
            // countdown of 200, while at other stages it begins at once, unless the next stage is
            // already coming.
            if (mChallenge->mSurvivalStage == kPotsLevelStageForLater)
                endLater();
            else if (mNextStageCountdown <= 0)
                endNow();
        }
        else if (mode == GAMEMODE_SPOOKY_POTS_ENDLESS || mode == GAMEMODE_I_ZOMBIE_ENDLESS)
        {
            if (mNextStageCountdown <= 0)
                endNow();
        }
        else if (IsSurvivalEndlessMode(mode))
        {
            if (!intro)
                lastWaveNow();
        }
        else if (IsSurvivalMode(mode))
        {
            // Here the stage is set to 5 outright, where '#' adds 5 to it. Endless survival has
            // been taken by the branch before, so its stage count is left alone.
            mChallenge->mSurvivalStage = kSurvivalStageBonus;
            endLater();
        }
        else
        {
            endLater();
        }
        break;
    case '6':
        mHost.SwitchFastMotion();
        break;
    case '7':
        mHost.SwitchSlowMotion();
        break;
    case '8':
        mHost.SetEasyPlantingCheat(!mHost.IsEasyPlantingCheat());
        break;
    case '<':
        mHost.ShowOptionsDialogFromKey();
        break;
    case 'l':
        mHost.ShowLevelJumpDialog();
        break;
    case 'z':
        // Steps through displays 0 to 4; from 4 the remainder brings it back to 0.
        mDebugDisplay = (mDebugDisplay + 1) % kNumDebugDisplays;
        break;
    default:
        break;
    }
}

// Fills the board in one of three ways: layered plants for endless survival, a row of football
// zombies for the I, Zombie modes, and threepeaters with a rush of waves for the rest. The first
// two return early, so waves and vases concern only the third.
void Board::FillUpByKey()
{
    const GameMode mode = Mode();
    mHost.SetEasyPlantingCheat(true);
    if (IsSurvivalEndlessMode(mode))
    {
        // Every cell of the left six columns, on pads and under pumpkins, burns its peas at the end.
        for (int32_t col = 0; col <= 5; ++col)
        {
            for (int32_t row = 0; row < kMaxGridSizeY; ++row)
            {
                // The order of the layers matters, because each test sees the cell as the previous
                // planting left it. On water the pad has to be down before the plants that stand
                // on it.
                PlantWhereAllowed(*this, col, row, LILY_PAD);
                PlantWhereAllowed(*this, col, row, PUMPKIN);
                if (CanPlantAt(col, row, GATLING_PEA) == PLANT_OK)
                    AddPlant(col, row, col <= 4 ? GATLING_PEA : TORCHWOOD, SEED_NONE);
            }
        }
        return;
    }
    if (IsIZombieMode(mode))
    {
        for (int32_t row = 0; row < 5; ++row)
        {
            // The new zombie's position is overwritten to 30 pixels left of column 6 in its row. A
            // row where none could be added is skipped.
            if (Zombie* zombie = AddZombieInRow(FOOTBALL_ZOMBIE, row, 0))
                zombie->mPosX = float(GridToPixelX(kFootballColumn, row) - kFootballOffset);
        }
        return;
    }
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        for (int32_t col = 0; col < kMaxGridSizeX; ++col)
        {
            // Pots and pads go in before the threepeater, since it may need them to stand on. On
            // cells that take neither, those calls do nothing.
            if (IsRoofBackground(mBackground))
                PlantWhereAllowed(*this, col, row, FLOWER_POT);
            PlantWhereAllowed(*this, col, row, LILY_PAD);
            PlantWhereAllowed(*this, col, row, THREEPEATER);
        }
    }

    const bool whack = IsWhackAZombieLevel(mode, mLevel);
    if (whack)
        mChallenge->WhackAZombieSpawning();
    // In these modes zombies are not released wave by wave from here; Last Stand joins them
    // whenever its onslaught is not running.
    const bool noWaves = whack || IsFinalBossLevel(mode, mLevel) || mode == GAMEMODE_FISHCRYPT ||
                         mode == GAMEMODE_ICE_LEVEL || mode == GAMEMODE_SQUIRREL || IsSpookyPotsLevel(mode, mLevel) ||
                         (mode == GAMEMODE_LAST_STAND && mChallenge->mChallengeState != CHALLENGESTATE_LAST_STAND_ONSLAUGHT);
    if (!noWaves)
    {
        // The wave release opens with the challenge's own wave step.
        const int32_t waves = std::min(mNumWaves - mCurrentWave, kFillUpWaveLimit);
        // The number of waves is fixed before the loop, so changes to the current wave inside it
        // do not alter the count. With 30 waves in all, wave 25 leaves 5 to release, while wave 4
        // would leave 26 and is held to 20.
        for (int32_t i = 0; i < waves; ++i)
            SpawnZombieWave();
    }
    if (IsSpookyPotsLevel(mode, mLevel))
    {
        for (GridItem& item : mGridItems)
        {
            if (!item.mDead && item.mType == GRIDITEM_SCARY_POT)
                mChallenge->SpookyPotsOpenPot(&item);
        }
    }
}

void Board::CheatKeyInPlay(char c)
{
    // Zombie letters are settled first; only characters that name no zombie on this background
    // reach the switch.
    const int32_t zombieType = ZombieForKey(c, mBackground);
    if (zombieType >= 0)
    {
        AddZombie(zombieType, -1);
        return;
    }
    PlayerProfile* profile = mHost.GetProfile();
    switch (c)
    {
    case 't':
        // An existing trail is enough for the team, so no second one is laid.
        if (!HasIceTrail())
        {
            // The team needs ice to ride on: a trail is laid in a row it can take.
            int32_t row = int32_t(gRandom.NextRange(5));
            int32_t iceX = IsRoofBackground(mBackground) ? 500 : 400;
            if (IsPoolBackground(mBackground))
            {
                // On pool backgrounds the draw is narrowed from 5 rows to 2.
                row = int32_t(gRandom.NextRange(2));
                iceX = 400;
            }
            // The countdown and the edge of the ice describe the same trail and have to be set for
            // the same row.
            mIceCountdown[row] = kIceTrailTicks;
            mIceX[row] = iceX;
        }
        AddZombie(ZOMBIE_BOBSLED_TEAM, -1);
        break;
    case 'r':
        SpawnZombiesFromGround();
        break;
    case 'B':
        mFogBlowCountdown = kFogBlowTicks;
        break;
    case '0':
        AddSunMoney(kSmallSunGift);
        mHost.PlaySample(SOUND_BUTTONCLICK);
        break;
    case '9':
        AddSunMoney(kLargeSunGift);
        mHost.PlaySample(SOUND_BUTTONCLICK);
        break;
    case '-':
        // Sun stops at zero: taking 100 from 60 leaves 0, not -40.
        mSun = std::max(mSun - kSmallSunGift, 0);
        break;
    case '$':
        if (profile == nullptr)
            break;
        // The sum is formed in 64 bits and clamped before it is narrowed, so a balance close to
        // the limit cannot overflow and ends at kMaxMoney.
        profile->mMoney = int32_t(std::clamp<int64_t>(int64_t(profile->mMoney) + kMoneyGift, 0, PlayerProfile::kMaxMoney));
        mHost.PlaySample(SOUND_BUTTONCLICK);
        mCoinBankCountdown = kCoinBankTicks;
        break;
    case '/':
    case '?':
        // An announced huge wave takes precedence: its countdown is cut to 1. Only without one is
        // the ordinary wave countdown shortened, to 6.
        if (mHugeWaveCountdown > 0)
            mHugeWaveCountdown = 1;
        else
            mZombieCountdown = kSoonZombieCountdown;
        break;
    case '%':
        mHost.SwitchToCurrentScreenMode();
        break;
    case '1':
        if (Plant* plant = GetTopPlantAt(0, 0, TOPPLANT_ANY))
        {
            // The plant is still handed on after Die, so this relies on a dead plant's object
            // staying in place at least until the crater call is done.
            plant->Die();
            // In the match-three modes the cell becomes a crater, as if the plant had been eaten.
            mChallenge->GemrotAddCrater(plant);
        }
        break;
    case 'M':
        if (MusicPlayer* music = mHost.GetMusicPlayer())
            music->mBurstOverride = NextBurstOverride(music->mBurstOverride);
        break;
    default:
        break;
    }
}

void Board::CheatKeyTree(char c)
{
    PlayerProfile* profile = mHost.GetProfile();
    Challenge& challenge = *mChallenge;
    if (c >= '0' && c <= '8')
    {
        // One entry for each digit from '0' to '8'; the range test above and this table must
        // change together. Key '8' sets 998, two short of the 1000 that mode four asks for, and
        // '6' sets 98, two short of the flowers' 100.
        static constexpr int32_t kHeights[] = {0, 9, 19, 29, 39, 49, 98, 498, 998};
        if (profile != nullptr)
            profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM] = kHeights[c - '0'];
        // The record is written first, so the growth starts from the chosen height. Without a
        // profile the growth step still runs.
        challenge.TreeOfWisdomGrow();
    }
    else if (c == 'b')
    {
        challenge.mChallengeStateCounter = 1;
    }
    else if (c == 'f')
    {
        if (profile == nullptr)
            return;
        int32_t& food = profile->mPurchases[kTreeFoodItem];
        // Raises the stock to at least 1001, which means bought with one unit left, so that the
        // feeding below finds food. A stock of 0 or 1000 becomes 1001, while 1005 stays as it is.
        food = std::max(food, kTreeFoodItemBase + 1);
        challenge.TreeOfWisdomFeed();
    }
    else if (c == 'g')
    {
        challenge.TreeOfWisdomGrow();
    }
}
