/*
 * Runs a level's intro on one clock, mCutsceneTime, which moves 10 per Update. StartLevelIntro
 * first fixes the length of each phase (guide, sod, graves, fog, boss, mowers, ready-set-plant),
 * and later steps are placed by adding those lengths up. UpdateIntroTimeline then moves the
 * camera, seed bank and chooser by the clock, while Update stops the clock for the guide's talk,
 * the shovel lesson and the seed choosing. Skip jumps the clock and makes up for the steps it
 * passes. EndIntro starts the level and sets the playing scene.
 */
#include <algorithm>
#include <optional>

#include "effects/core/curves.h"
#include "effects/core/effect_system.h"
#include "effects/core/reanimation.h"
#include "effects/text/text_table.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/widgets/widget_manager.h"
#include "game/board/board.h"
#include "game/board/board_host.h"
#include "game/board/cut_scene.h"
#include "game/board/cut_scene_host.h"
#include "game/board/seed_chooser_view.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/modes/mode_rules.h"
#include "game/player/player_profile.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"

namespace
{
constexpr int32_t kHouseX = 220;
constexpr int32_t kStreetWidth = 1180;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kHouseNameStyle = 14;
constexpr int32_t kDiggerSoundKind = 33;
constexpr int32_t kSodRollParticle = 19;
constexpr ReanimType kSodRollReanim = ReanimType(2);
constexpr ReanimType kReadySetPlantReanim = ReanimType(9);
constexpr int32_t kIntroEffectOrder = 900000;
constexpr int32_t kSodOrder = 400000;
// While the tutorial state lies in 15 to 17, both ends included, Update holds the intro clock.
constexpr int32_t kTutorialShovelFirst = 15;
constexpr int32_t kTutorialShovelLast = 17;
constexpr int32_t kTutorialZenGarden = 22;
constexpr int32_t kItemSeedSlot = 21;
constexpr int32_t kItemTreeFood = 28;
// A stored purchase value of 1000 or more counts as bought; the tree's gift writes 1005, which
// passes this test.
constexpr int32_t kStockedItem = 1000;
// Tunes and their start orders: the seed-choosing tune, the menu tune the guide talks over, the
// garden's and the intro mode's.
constexpr int32_t kChooseSeedsTune = 6;
constexpr int32_t kChooseSeedsOrder = 122;
constexpr int32_t kGuideTalkTune = 7;
constexpr int32_t kGuideTalkOrder = 152;
constexpr int32_t kGardenTune = 8;
constexpr int32_t kGardenOrder = 221;
constexpr int32_t kIntroModeTune = 3;
constexpr int32_t kIntroModeOrder = 94;
constexpr int32_t kReadySetPlantFade = 150;
constexpr int32_t kNoReadySetPlantFade = 200;
// The challenge's lightning flash of the stormy night, and how long it lasts.
constexpr int32_t kStormFlashUpdates = 310;
// Each row's mower starts rolling in this long after the sod and grave phases; the bottom row first.
constexpr int32_t kMowerRollStart[kMaxGridSizeY] = {6300, 6250, 6200, 6150, 6100, 6050};

// The seed-slot upgrade price in coins after that many bought.
int32_t UpgradePrice(int32_t bought)
{
    constexpr int32_t kPrices[] = {75, 500, 2000, 8000};
    return kPrices[std::clamp(bought, 0, 3)];
}

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// One strip of sod: where its unrolling animation is made and, apart from that, where its
// particles start.
struct SodRoll
{
    int32_t mReanimX;
    int32_t mReanimY;
    int32_t mParticleX;
    int32_t mParticleY;
};

// The sod strips of adventure levels 1, 2 and 4: one for the middle row, two for the three rows,
// two for the five.
constexpr SodRoll kSodLevel1[] = {{0, 0, 35, 348}};
constexpr SodRoll kSodLevel2[] = {{0, -102, 35, 246}, {0, 111, 35, 459}};
constexpr SodRoll kSodLevel4[] = {{-3, -198, 32, 150}, {-3, 203, 32, 511}};
} // namespace

// The fixed 6000 covers the pan along the street and back; the phases come on top. A level with
// only the mower and ready-set-plant phases ends at 6000 + 550 + 1830 = 8380, which is 838 clock
// steps.
int32_t CutScene::IntroEndTime() const
{
    return mGuideTime + mSodTime + mGraveStoneTime + mReadySetPlantTime + mFogTime + mBossTime + mZiroMowerTime +
           6000;
}

// Sets the starting state and the phase lengths. The order matters: the guide message decides
// mGuideTime, and Skip, the house name and the music all depend on the lengths, so they come last.
void CutScene::StartLevelIntro()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    const int32_t level = board.mLevel;
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    const bool firstPlay = IsFirstPlayThrough();
    const bool repick = IsSurvivalRepick();

    mCutsceneTime = 0;
    board.mSeedBank->mX = 0;
    // The bank waits just above the screen, where the slide in UpdateIntroTimeline picks it up.
    board.mSeedBank->mY = -ImageHeight(IMAGE_SEEDBANK);
    board.mMenuButton->mHidden = true;
    if (SeedChooserView* chooser = mHost != nullptr ? mHost->GetSeedChooser() : nullptr)
    {
        chooser->SetChooserMouseVisible(false);
        chooser->MoveChooserTo(SeedChooserView::kHiddenY);
        chooser->GetChooserMenuButton().mHidden = true;
    }
    board.mMenuButtonShown = false;
    board.mSeedBank->mIntroBrightness = 255;
    mPlacedZombies = false;
    mPreloaded = false;
    mPlacedFixtures = false;
    if (board.widgetManager != nullptr)
        board.widgetManager->SetFocus(&board);

    // On these levels the interface slide starts at 0 and grows to 1000 as the sod unrolls;
    // elsewhere it stands at 1000 from the start.
    if (adventure && firstPlay && IsOneOf(level, {1, 2, 4}))
    {
        mSodTime = 2000;
        board.mInterfaceSlide = 0;
    }
    else
    {
        mSodTime = 0;
        board.mInterfaceSlide = 1000;
    }
    // Level 15 and a survival repick get no grave phase even on a stage that has gravestones.
    mGraveStoneTime = board.StageHasGraveStones() && !IsAdventureLevel(15) && !repick ? 1000 : 0;
    board.mGravesGrowing = false;

    const std::optional<int32_t> boardLevel = level;
    const bool noReadySetPlant =
        (adventure && firstPlay && level < 3) || IsAdventureLevel(5) ||
        IsOneOf(mode, {GAMEMODE_WALL_NUT_BOWLING, GAMEMODE_WALL_NUT_BOWLING_EXTREME, GAMEMODE_CAN_YOU_DIG_IT,
                       GAMEMODE_SQUIRREL, GAMEMODE_FISHCRYPT, GAMEMODE_LAST_STAND, GAMEMODE_TREE_OF_WISDOM}) ||
        IsIZombieMode(mode) || IsWhackAZombieLevel(mode, boardLevel) || IsSpookyPotsLevel(mode, boardLevel);
    // At 0 the ready-set-plant animation and sound are left out, and the music fades by the other
    // branch at the end of UpdateIntroTimeline.
    mReadySetPlantTime = noReadySetPlant ? 0 : 1830;
    mZiroMowerTime = repick ? 0 : 550;

    ChooseGuideMessage();
    if (mGuideMessage != -1)
        mGuideTime = IsAdventureLevel(50) ? 6500 : 2500;

    // The fog phase is what is left of 1950 after the mower and sod phases, so together they last
    // 1950. With mowers at 550 and no sod it is 1400; on a survival repick, where the mower phase
    // is 0, it is the full 1950.
    const bool fogIntro = board.mBackground == BACKGROUND_FOG && mode != GAMEMODE_DARK_STORMY_NIGHT &&
                          !IsAdventureLevel(40) && mode != GAMEMODE_INVISIGHOUL;
    mFogTime = fogIntro ? 1950 - mZiroMowerTime - mSodTime : 0;
    mBossTime = IsFinalBossLevel() ? 4000 : 0;

    if (!repick && !IsNonScrollingIntro())
        board.Move(kHouseX, 0);
    // With no pan and no talk there is nothing to show, so the intro is skipped at once. Skip
    // reads the phase lengths, which are all set by now; the house name and intro music below are
    // not reached.
    if (IsNonScrollingIntro() && mGuideTime == 0)
    {
        Skip();
        return;
    }
    const bool earlyPreload = IsFinalBossLevel() || IsAdventureLevel(5) || IsAdventureLevel(35) ||
                              IsModeBetween(mode, GAMEMODE_SPOOKY_POTS_1, GAMEMODE_SPOOKY_POTS_9) ||
                              mode == GAMEMODE_WALL_NUT_BOWLING || mode == GAMEMODE_WALL_NUT_BOWLING_EXTREME;
    // On these levels the fixtures go down before the first update instead of waiting for the pan
    // back at guide time + 4500.
    if (earlyPreload)
    {
        PreloadResources();
        PlaceLevelFixtures();
    }
    // With a talk ahead no house name is shown.
    if (mGuideTime == 0 && mode != GAMEMODE_INTRO)
        ShowHouseName();
    StartIntroMusic();
}

// The first condition that holds wins, so the order of the branches matters. When none holds
// mGuideMessage is left as it was, and -1 means no talk.
void CutScene::ChooseGuideMessage()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    const int32_t level = board.mLevel;
    const PlayerProfile* profile = board.mHost.GetProfile();
    const bool firstPlay = IsFirstPlayThrough();
    const bool adventure = mode == GAMEMODE_ADVENTURE;
    const int32_t bought = profile != nullptr ? profile->mPurchases[kItemSeedSlot] : 0;
    const int32_t money = profile != nullptr ? profile->mMoney : 0;
    const int32_t declined = profile != nullptr ? profile->mUpgradeOffersDeclined : 0;
    // The offer needs a profile, fewer than two refusals and enough coins for the next slot: 75
    // with none bought, 500 with one.
    const bool offerAllowed = profile != nullptr && declined < 2 && money >= UpgradePrice(bought);

    if (adventure && firstPlay && level == 11)
        mGuideMessage = 201;
    else if (adventure && firstPlay && level == 12)
        mGuideMessage = 1401;
    else if (adventure && firstPlay && IsOneOf(level, {13, 14, 16, 17, 18, 19, 22, 23, 24}) && bought == 0 &&
             offerAllowed)
        mGuideMessage = 1501;
    else if (adventure && firstPlay && IsOneOf(level, {16, 17, 18, 19, 22, 23, 24}) && bought == 1 && offerAllowed)
        mGuideMessage = 1551;
    else if (IsAdventureLevel(5))
    {
        // A replay starts at 2411, the message at which AdvanceGuideMessage would show the bowling
        // line. Starting there does not pass through that step, so the line is switched on here.
        mGuideMessage = firstPlay ? 2400 : 2411;
        if (!firstPlay)
            board.mChallenge->mShowBowlingLine = 1;
        board.mMenuButtonShown = true;
    }
    else if (adventure && firstPlay && level == 21)
        mGuideMessage = 501;
    else if (IsAdventureLevel(15))
        mGuideMessage = 401;
    else if (IsAdventureLevel(25))
        mGuideMessage = 701;
    else if (adventure && firstPlay && level == 31)
        mGuideMessage = 801;
    else if (IsAdventureLevel(35))
        mGuideMessage = 2500;
    else if (IsAdventureLevel(40))
        mGuideMessage = 1101;
    else if (adventure && firstPlay && level == 41)
        mGuideMessage = 1201;
    else if (IsAdventureLevel(45))
        mGuideMessage = firstPlay ? 1301 : 1304;
    else if (IsAdventureLevel(1) && !firstPlay)
        mGuideMessage = 1601;
    else if (mode == GAMEMODE_I_ZOMBIE_1)
        mGuideMessage = 2200;
    else if (mode == GAMEMODE_SPOOKY_POTS_1 && (profile == nullptr || profile->mChallengeRecords[mode] == 0))
        mGuideMessage = 3000;
    else if (IsAdventureLevel(50) && board.mPreviousResult != BOARDRESULT_LOST &&
             board.mPreviousResult != BOARDRESULT_RESTART)
        mGuideMessage = 2300;
    else if (mode == GAMEMODE_TREE_OF_WISDOM &&
             (profile == nullptr || profile->mPurchases[kItemTreeFood] < kStockedItem))
    {
        // The second button stays hidden until the talk moves past the gift message, where
        // AdvanceGuideMessage shows it again.
        mGuideMessage = 3200;
        if (board.mSecondButton)
            board.mSecondButton->mHidden = true;
    }
}

// Adventure names the place by its background, other modes by their row in the challenge table. A
// background or mode without a name leaves the banner alone.
void CutScene::ShowHouseName()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    std::string key;
    if (mode == GAMEMODE_ADVENTURE)
    {
        switch (board.mBackground)
        {
        case BACKGROUND_DAY:
        case BACKGROUND_NIGHT: key = "[PLAYERS_HOUSE]"; break;
        case BACKGROUND_POOL:
        case BACKGROUND_FOG: key = "[PLAYERS_BACKYARD]"; break;
        case BACKGROUND_ROOF:
        case BACKGROUND_NIGHT_ROOF: key = "[PLAYERS_ROOF]"; break;
        default: break;
        }
    }
    else if (const ChallengeDefinition* row = FindChallengeDefinition(mode);
             row != nullptr && row->mChallengeName != nullptr)
        key = row->mChallengeName;
    if (key.empty())
        return;
    const PlayerProfile* profile = board.mHost.GetProfile();
    // The text is looked up here once; the banner shows it as it stands, so a player's name such
    // as "[AB]" is never read as a key.
    const std::string text =
        ReplaceFirstPlaceholder(LookupText(key), "{PLAYER}", profile != nullptr ? profile->mName : std::string());
    if (text.empty())
        return;
    board.mMessageBanner->SetText(text, kHouseNameStyle);
    board.mAdviceShown = -1;
}

// Relies on mGuideTime, so it must run after the guide message is chosen. With a talk the guide's
// tune plays and EndGuideTalk changes it later. The final boss without a talk starts in silence;
// its tune comes when the seed bank slides in.
void CutScene::StartIntroMusic()
{
    if (mHost == nullptr)
        return;
    const GameMode mode = mBoard->Mode();
    if (mode == GAMEMODE_TREE_OF_WISDOM)
        mHost->EnsureTunePlaying(kGardenTune, kGardenOrder);
    else if (mode == GAMEMODE_INTRO)
        mHost->EnsureTunePlaying(kIntroModeTune, kIntroModeOrder);
    else if (mGuideTime == 0 && IsFinalBossLevel())
        mBoard->mHost.StopAllMusic();
    else if (mGuideTime == 0)
        mHost->EnsureTunePlaying(kChooseSeedsTune, kChooseSeedsOrder);
    else
        mHost->EnsureTunePlaying(kGuideTalkTune, kGuideTalkOrder);
}

void CutScene::Update()
{
    if (mPreUpdatingBoard)
        return;
    Board& board = *mBoard;
    const GameScene scene = board.mHost.GetGameScene();
    // This stands before the pause test, so the guide is updated even while the board is paused.
    if (scene == SCENE_LEVEL_INTRO && IsGuideTalkRunning() && mHost != nullptr)
        mHost->GuideUpdate();
    if (board.mPaused)
        return;
    if (scene == SCENE_ZOMBIES_WON)
    {
        // The lost-level scene shares the intro's clock and its step of 10, on which the exact
        // time tests in UpdateZombiesWon rely.
        mCutsceneTime += 10;
        UpdateZombiesWon();
        return;
    }
    if (scene != SCENE_LEVEL_INTRO || board.mUpdates <= 1)
        return;

    // Called on every intro update, and again by Skip, so repeated calls must do no harm.
    // StartLevelIntro clears the matching flags for a new intro.
    PreloadResources();
    PlaceStreetZombies();
    // Without the pan to the street or a seed choice, the fixtures are needed from the start and
    // not only at guide time + 4500.
    if (IsNonScrollingIntro() || !board.ChooseSeedsOnThisLevel())
        PlaceLevelFixtures();

    const int32_t guideMessage = mHost != nullptr ? mHost->GetGuideMessageIndex() : -1;
    // While held the clock stands still, but the timeline below still runs with the same time on
    // each update. A step tested for exactly that time would therefore repeat unless something
    // else stops it.
    const bool held = mSeedChoosing || guideMessage != -1 ||
                      (board.mTutorialState >= kTutorialShovelFirst && board.mTutorialState <= kTutorialShovelLast);
    if (board.Mode() == GAMEMODE_INTRO)
    {
        UpdateIntroMode();
        return;
    }
    if (!held)
    {
        const int32_t old = mCutsceneTime;
        mCutsceneTime += 10;
        // The chooser is up: the time holds at G + 4250 until the player starts the level.
        SeedChooserView* chooser = mHost != nullptr ? mHost->GetSeedChooser() : nullptr;
        // The test uses the time before the step, so the clock now reads guide time + 4250. The
        // timeline still runs in this update and brings the chooser to its final place; the hold
        // begins with the next one.
        if (old == mGuideTime + 4240 && chooser != nullptr && board.ChooseSeedsOnThisLevel())
        {
            chooser->SetChooserMouseVisible(true);
            mSeedChoosing = true;
            if (board.widgetManager != nullptr)
                chooser->FocusChooser(*board.widgetManager);
        }
    }
    if (mCutsceneTime < IntroEndTime())
        UpdateIntroTimeline();
    else
        EndIntro();
}

// Only moves the clock forward: a time already past the start of the talk is kept, so no earlier
// step is played twice.
void CutScene::ResumeAfterShovelLesson()
{
    mCutsceneTime = std::max(mCutsceneTime, kGuideTalkTime);
}

void CutScene::EndIntro()
{
    Board& board = *mBoard;
    // Nothing of the intro keeps the guide on past its end, and while he is on screen the menu
    // button, Escape and Space do nothing. One walking off (the garden lesson's talk may end just
    // before) is let go his own way.
    if (mHost != nullptr && mHost->IsGuidePresent() && !mHost->IsGuideLeaving())
        mHost->GuideRemove();
    // The zombies shown on the street belong to the intro and go without loot before the level
    // starts.
    for (Zombie& zombie : board.mZombies)
    {
        if (!zombie.mDead && zombie.mFromWave == kZombieFromWaveStreet)
            zombie.DieNoLoot();
    }
    // In tutorial state 22 the menu button is left as it is; Skip makes the same exception.
    if (board.mTutorialState != kTutorialZenGarden)
        board.mMenuButton->mHidden = false;
    ShowShovelIfAllowed();
    if (mHost != nullptr)
        mHost->KillSeedChooser();
    board.StartLevel();
    // Leaving the intro scene keeps Update from coming back here on its next call.
    board.mHost.SetGameScene(SCENE_PLAYING);
}

// Works out each position from the clock, with times counted from the end of the guide's phase.
// Single events are tested with ==, which holds only because the clock moves by 10 and the phase
// lengths set in StartLevelIntro are multiples of 10; a length such as 555 would make later events
// pass unseen.
void CutScene::UpdateIntroTimeline()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    const int32_t g = mGuideTime;
    // A reference, so the jump for non-scrolling intros below moves the real clock.
    int32_t& t = mCutsceneTime;
    const bool chooser = board.ChooseSeedsOnThisLevel();
    // With a chooser the bank comes in together with it; otherwise it waits for the other phases.
    // With a sod phase of 2000 alone it slides from 8000 to 8250.
    const int32_t bankTime = chooser ? g + 4000 : g + 6000 + mSodTime + mBossTime + mFogTime + mGraveStoneTime;
    // The sum of all phases but ready-set-plant, without the fixed 6000. So streetEnd + 6000 is
    // the moment ready-set-plant begins, and IntroEndTime lies mReadySetPlantTime after it.
    const int32_t streetEnd = g + mSodTime + mGraveStoneTime + mFogTime + mBossTime + mZiroMowerTime;
    const bool houseView = IsHouseView();

    if (t == kGuideEnterTime && g > 0 && mHost != nullptr)
        mHost->GuideEnter();
    if (t == kGuideTalkTime && g > 0 && mGuideMessage != -1)
    {
        if (mHost != nullptr)
            mHost->GuideTalkIndex(mGuideMessage);
        // The clock is held at this time while he talks and the step is tried again on each
        // update; clearing the message keeps the talk from starting over.
        mGuideMessage = -1;
    }
    // Leaves out the pan: with a guide time of 2500 the clock goes from 4000 to 8500. The events
    // at guide time + 6000 further down still happen in this same pass, because they compare the
    // new time.
    if (t == 4000 && g > 0 && IsNonScrollingIntro())
        t = g + 6000;

    if (t <= g + 1500)
        board.Move(houseView ? kHouseX : 0, 0);
    // The outward pan. From the house view the board goes from x = 220 to -380, the street's 1180
    // less the screen's 800; the curve runs on negated values, hence the minus signs. Between 3500
    // and 4500 the view rests there.
    if (t > g + 1500 && t <= g + 3500)
        board.Move(-CurveAnimateInt(g + 1500, g + 3500, t, houseView ? -kHouseX : 0, kStreetWidth - kScreenWidth,
                                    CURVE_EASE_IN_OUT),
                   0);
    SeedChooserView* seedChooser = mHost != nullptr ? mHost->GetSeedChooser() : nullptr;
    // The chooser slides up over 25 updates and arrives exactly when Update begins to hold the
    // clock for the player's choice.
    if (seedChooser != nullptr && t > g + 4000 && t <= g + 4250 && chooser)
    {
        seedChooser->MoveChooserTo(
            CurveAnimateInt(g + 4000, g + 4250, t, SeedChooserView::kHiddenY, 0, CURVE_EASE_IN_OUT));
        GameButton& menuButton = seedChooser->GetChooserMenuButton();
        menuButton.mY = CurveAnimateInt(g + 4000, g + 4250, t, -50, -10, CURVE_EASE_IN_OUT);
        menuButton.mHidden = false;
    }
    // Reached only once the clock runs again after the choice; the menu button is disabled as the
    // chooser slides away.
    if (seedChooser != nullptr && t > g + 4500 && t <= g + 4750 && chooser)
    {
        seedChooser->MoveChooserTo(
            CurveAnimateInt(g + 4500, g + 4750, t, 0, SeedChooserView::kHiddenY, CURVE_EASE_IN_OUT));
        seedChooser->GetChooserMenuButton().mDisabled = true;
    }
    if (t > g + 4500)
        board.Move(-CurveAnimateInt(g + 4500, g + 6000, t, kStreetWidth - kScreenWidth, 0, CURVE_EASE_IN_OUT), 0);
    if (t > bankTime && t <= bankTime + 250 && HasSeedBank())
    {
        board.mSeedBank->mX = 0;
        board.mSeedBank->mY =
            CurveAnimateInt(bankTime, bankTime + 250, t, -ImageHeight(IMAGE_SEEDBANK), 0, CURVE_EASE_IN_OUT);
    }
    if (t > g + 4750)
    {
        // Dims the bank from 255 to 128 and shifts it to x = 10 during the pan back, the same x
        // that Skip sets directly.
        board.mSeedBank->mIntroBrightness = CurveAnimateInt(g + 4750, g + 6000, t, 255, 128, CURVE_EASE_OUT);
        board.mSeedBank->mX = CurveAnimateInt(g + 4750, g + 6000, t, 0, 10, CURVE_EASE_IN_OUT);
    }
    if (mSodTime > 0)
        board.mInterfaceSlide = CurveAnimateInt(g + 6000, g + 8000, t, 0, 1000, CURVE_LINEAR);
    if (t == g + 6000 && mSodTime > 0)
        RollSod();
    // The digger sound started by RollSod runs for the 2000 of the sod phase and is stopped here.
    if (t == g + 8000 && mSodTime > 0)
        board.mHost.StopSoundEffect(kDiggerSoundKind);
    // The stones rise when the sod phase is over, or at guide time + 6000 if there was none.
    if (t == g + 6000 + mSodTime && mGraveStoneTime > 0)
    {
        board.mGravesGrowing = true;
        ShowGraveStones();
    }
    if (t == g + 4500)
        PlaceLevelFixtures();
    if (!IsSurvivalRepick())
        RollInMowers();
    // Caps the countdown at 200 and takes one off per update. With no guide, sod or graves it is
    // 199 at 5960 and, by this step alone, 0 at 7950, which is where the fog and mower phases end:
    // 6000 + 1400 + 550.
    if (t > g + mGraveStoneTime + mSodTime + 5950 && board.mFogBlowCountdown > 0)
        board.mFogBlowCountdown = std::min(board.mFogBlowCountdown, 200) - 1;
    if ((t == g + 2500 || t == g + 6000) && IsStormyNightLevel(mode, board.mLevel))
    {
        board.mChallenge->mChallengeState = CHALLENGESTATE_STORM_FLASH_2;
        board.mChallenge->mChallengeStateCounter = kStormFlashUpdates;
    }
    // The boss enters once the mower phase is over, as the rest of his phase begins.
    if (t == g + mZiroMowerTime + 6000 && mBossTime > 0)
        board.AddZombie(BOSS, 0);
    if (t == bankTime && IsFinalBossLevel())
        board.mHost.PlayTuneForLevel();
    if (t == streetEnd + 6000 && mReadySetPlantTime > 0)
    {
        if (EffectSystem* effects = g_effectSystem; effects != nullptr && effects->mReanimationHolder)
            AllocReanimation(effects->mReanimationHolder.get(), 400, 324, kIntroEffectOrder, kReadySetPlantReanim);
        board.mHost.PlaySample(SOUND_READYSETPLANT);
        // The final boss keeps his tune, which started when the seed bank came in.
        if (!IsFinalBossLevel())
            board.mHost.FadeOutMusic(kReadySetPlantFade);
    }
    // Without ready-set-plant the intro ends at streetEnd + 6000, so this fade starts 2000 before
    // the end.
    if (t == streetEnd + 4000 && mReadySetPlantTime == 0 && !IsFinalBossLevel())
        board.mHost.FadeOutMusic(kNoReadySetPlantFade);
    if (seedChooser != nullptr)
        seedChooser->BringChooserToFront();
}

// Starts one animation and one particle effect per strip: one on level 1, two on levels 2 and 4.
// The particles use the next higher render order, 400001 over 400000.
void CutScene::RollSod()
{
    Board& board = *mBoard;
    board.mHost.PlaySoundEffect(kDiggerSoundKind);
    const SodRoll* rolls = nullptr;
    size_t count = 0;
    if (IsAdventureLevel(1))
    {
        rolls = kSodLevel1;
        count = std::size(kSodLevel1);
    }
    else if (IsAdventureLevel(2))
    {
        rolls = kSodLevel2;
        count = std::size(kSodLevel2);
    }
    else if (IsAdventureLevel(4))
    {
        rolls = kSodLevel4;
        count = std::size(kSodLevel4);
    }
    EffectSystem* effects = g_effectSystem;
    for (size_t i = 0; i < count; ++i)
    {
        if (effects != nullptr && effects->mReanimationHolder)
            AllocReanimation(effects->mReanimationHolder.get(), float(rolls[i].mReanimX), float(rolls[i].mReanimY),
                             kSodOrder, kSodRollReanim);
        CreateParticleSystem(kSodRollParticle, float(rolls[i].mParticleX), float(rolls[i].mParticleY), kSodOrder + 1);
    }
}

// Each row has its own start, 50 after the row below it, and takes 250 to go from x = -80 to -21.
// With no earlier phases row 5 starts at 6050 and row 0 arrives at 6550, the end of the mower
// phase.
void CutScene::RollInMowers()
{
    Board& board = *mBoard;
    const int32_t t = mCutsceneTime;
    for (int32_t row = 0; row < kMaxGridSizeY; ++row)
    {
        // The fog and boss phases are left out of this sum, so the mowers roll in while the fog
        // phase is running.
        const int32_t start = mGuideTime + mSodTime + mGraveStoneTime + kMowerRollStart[row];
        if (t <= start)
            continue;
        for (ZiroMower& mower : board.mZiroMowers)
        {
            if (mower.mDead || mower.mRow != row)
                continue;
            mower.mVisible = true;
            mower.mPosX = float(CurveAnimateInt(start, start + 250, t, -80, -21, CURVE_EASE_IN_OUT));
            // One live mower per row is moved; a second in the same row would stay as it is.
            break;
        }
    }
}

void CutScene::ShowGraveStones()
{
    for (GridItem& item : mBoard->mGridItems)
    {
        if (!item.mDead && item.mType == GRIDITEM_GRAVESTONE)
            item.ShowGraveStoneRise();
    }
}

// Skips in two stages. Before guide time + 3500 it passes the pan and the talk, and on a level
// with seed choosing it stops there so the player can still pick. Called again after the choice,
// or on a level without one, it goes on to the end of the intro.
void CutScene::Skip()
{
    Board& board = *mBoard;
    const GameMode mode = board.Mode();
    PreloadResources();
    PlaceStreetZombies();
    const int32_t g = mGuideTime;
    if (mCutsceneTime < g + 3500)
    {
        // Just short of the chooser's trigger: the next updates go 4230, 4240, 4250 past the guide
        // time, and the last of these opens it. A jump beyond 4240 would miss that exact test.
        mCutsceneTime = g + 4230;
        if (!IsNonScrollingIntro())
            board.Move(kScreenWidth - kStreetWidth, 0);
        if (board.mMessageBanner->mStyle == kHouseNameStyle)
        {
            board.mMessageBanner->mCountdown = 0;
            board.mAdviceShown = -1;
        }
        // A talk not yet begun is started all the same, so the loop below can apply its messages'
        // effects on the board.
        if (mGuideMessage != -1 && mHost != nullptr)
        {
            if (!mHost->IsGuidePresent())
                mHost->GuideEnter();
            mHost->SetGuideMessageIndex(mGuideMessage);
        }
        while (mHost != nullptr && mHost->GetGuideMessageIndex() != -1)
        {
            const int32_t before = mHost->GetGuideMessageIndex();
            AdvanceGuideMessage(true);
            // Each step starts the next message or ends the talk; a step that did neither would
            // loop for ever, so the talk ends there.
            if (mHost->GetGuideMessageIndex() == before)
            {
                LogFormatted("CutScene: the guide's message {} did not move on; the talk ends", before);
                mHost->SetGuideMessageIndex(-1);
            }
        }
        if (board.mLevel == 5)
        {
            // The shovel lesson's peashooters go with the skipped talk.
            for (Plant& plant : board.mPlants)
            {
                if (!plant.mDead)
                    plant.Die();
            }
            board.mChallenge->mShowBowlingLine = 1;
        }
    }
    if (mHost != nullptr)
        mHost->GuideRemove();
    // At or before guide time + 4500 the choice is still ahead or open, so the clock must not run
    // past it.
    if (mCutsceneTime <= g + 4500 && board.ChooseSeedsOnThisLevel())
        return;

    // The next Update makes one more timeline pass at 10 before the end, which also makes the
    // mowers visible where they roll in; the one after that calls EndIntro. An end of 8380 gives
    // 8360 here, then 8370, then 8380.
    mCutsceneTime = IntroEndTime() - 20;
    // The jump passes over the timeline's single events, so from here on their results are set
    // directly.
    PlaceLevelFixtures();
    if (IsStormyNightLevel(mode, board.mLevel))
        board.mChallenge->mChallengeStateCounter = 0;
    if (IsFinalBossLevel())
        board.AddZombie(BOSS, 0);
    if (HasSeedBank())
    {
        board.mSeedBank->mX = 10;
        board.mSeedBank->mY = 0;
    }
    board.mGravesGrowing = true;
    ShowShovelIfAllowed();
    if (IsFinalBossLevel())
        board.mHost.PlayTuneForLevel();
    // The fog is taken to its blown-in state at once, as its countdown has no time left to run.
    if (board.mFogBlowCountdown > 0)
    {
        board.mFogBlowCountdown = 0;
        board.mFogOffset = 0;
    }
    if (board.mTutorialState != kTutorialZenGarden)
        board.mMenuButton->mHidden = false;
    // The skip may fall in the middle of the sod phase, and the jump passes the step that would
    // stop this sound.
    board.mHost.StopSoundEffect(kDiggerSoundKind);
}
