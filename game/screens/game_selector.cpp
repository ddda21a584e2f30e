/*
 * Sets up the main menu, fits it to the current player and takes it down again. The constructor
 * makes the buttons, allocates the background, cloud, flower and grass animations in the shared
 * effect system, and then syncs with the profile. Effects are remembered by id and looked up when
 * needed, with 0 for none, since their pools own them. SyncProfile derives the locks, the trophy
 * and the achievements from the profile, and UpdateButtonStates carries the locks over to the
 * buttons and to the tracks of the selector animation. KillEffects runs when the menu leaves its
 * manager and again on destruction.
 */
#include "game/screens/game_selector.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "effects/core/effect_system.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/particle_definitions.h"
#include "framework/graphics/memory_image.h"
#include "framework/graphics/screen_size.h"
#include "framework/resources/resource_manager.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget_manager.h"
#include "framework/util/random.h"
#include "game/services/music_player.h"
#include "game/board/board.h"
#include "game/data/achievement_table.h"
#include "game/data/resource_globals.h"
#include "game/modes/player_progress.h"
#include "game/screens/achievements_home.h"
#include "game/screens/achievements_widget.h"
#include "game/screens/game_selector_host.h"
#include "game/screens/morbex_widget_host.h"
#include "game/services/dialog_id.h"
#include "game/services/image_size.h"
#include "game/screens/morbex_widget.h"
#include "game/screens/new_yarv_button.h"
#include "game/services/tool_tip.h"

namespace
{
// The background, the clouds, the flowers and the grass are all instances of this one animation,
// each playing a different named range of it.
constexpr ReanimType kSelectorReanimType = ReanimType(103);
// These complete the range names anim_cloud1 and so on. There is no 3 among them, so the cloud at
// index 2 plays anim_cloud4.
constexpr int kCloudNumbers[GameSelector::kNumClouds] = {1, 2, 4, 5, 6, 7};
// A cloud's start timer is a random number below this range less the offset, so it runs from -6000
// to about 2000. A negative timer means the cloud is already under way, a positive one is a wait.
constexpr int32_t kCloudStartRange = 8000;
constexpr int32_t kCloudStartOffset = 6000;
constexpr int32_t kFirstGrassTimer = 50;
constexpr const char* kDelayLoadGroups[] = {"DelayLoad_Morbex", "DelayLoad_Almanac"};
constexpr float kTrophySparkleX = 85.0f;
constexpr float kTrophySparkleY = 330.0f;
constexpr int32_t kTrophySparkleRenderOrder = 400000;

constexpr Tavo::Color kLockedColor{128, 128, 128, 255};
constexpr Tavo::Color kUnlockedColor{255, 255, 255, 255};

// A four-corner hit area in button coordinates, corners in order around the tombstone.
struct HitArea
{
    float points[4][2];
};

// In each of these four areas the lowest corner's y equals the height MakeButtons gives the
// button: 125 here, then 130, 121 and 124. A change to one calls for a change to the other.
constexpr HitArea kAdventureArea{{{7, 1}, {328, 30}, {314, 125}, {1, 78}}};
constexpr HitArea kMinigamesArea{{{4, 2}, {312, 51}, {296, 130}, {7, 77}}};
constexpr HitArea kPuzzleArea{{{2, 0}, {281, 55}, {268, 121}, {3, 60}}};
constexpr HitArea kSurvivalArea{{{7, 1}, {267, 62}, {257, 124}, {7, 57}}};

constexpr int32_t kTrophiesForNovelPeasPrize = 48;
constexpr int32_t kTreeHeightForSmartyBranches = 100;

// The one highlight picture serves for both hovering and pressing. The button starts out invisible
// to the mouse, and MakeButtons leaves it that way.
std::unique_ptr<NewYarvButton> MakeSelectorButton(int id, GameSelector* listener, Tavo::Image* image,
                                                  Tavo::Image* over)
{
    auto button = MakeNewButton(id, listener, "", nullptr, image, over, over);
    button->mouseVisible = false;
    return button;
}

void SetHitArea(NewYarvButton& button, const HitArea& area)
{
    // The flag makes the button answer by the four corners instead of its rectangle. The loop runs
    // over the button's corners, so there must be no more of them than the four that HitArea
    // holds.
    button.mHasHitArea = true;
    for (size_t i = 0; i < button.mHitArea.size(); ++i)
        button.mHitArea[i] = NewYarvButton::Corner{area.points[i][0], area.points[i][1]};
}

// A sign drawn below its button's place: the button reaches down over the picture and answers only
// where the picture is, not on the strip above it that shows something else.
void AnswerWhereThePictureIs(NewYarvButton& button, const Tavo::Image* picture)
{
    // The offsets must be set before this call, since both the size and the corners come from
    // them. With offsets 0 and 15 and a picture of 80 by 40, the button becomes 80 by 55 and
    // answers from y 15 to 55.
    const float left = float(button.mButtonOffsetX);
    const float top = float(button.mButtonOffsetY);
    const float right = left + float(ImageWidth(picture));
    const float bottom = top + float(ImageHeight(picture));
    button.Resize(button.x, button.y, int(right), int(bottom));
    button.mHasHitArea = true;
    button.mHitArea = {NewYarvButton::Corner{left, top}, NewYarvButton::Corner{right, top},
                       NewYarvButton::Corner{right, bottom}, NewYarvButton::Corner{left, bottom}};
}

// A colour goes to a track of the name only when the track exists: the name lookup falls back on
// track 0, which would tint the whole background.
void SetTrackColor(Reanimation& reanim, const char* trackName, const Tavo::Color& color)
{
    if (!reanim.HasTrack(trackName) || reanim.mTrackInstances == nullptr)
        return;
    reanim.mTrackInstances[reanim.TrackIndexByName(trackName)].mTrackColor = color;
}

// Null when the effect system or its reanimation holder is missing. The menu is still built then,
// only without its animations, so callers check the result before using it.
Reanimation* AllocSelectorPart(GameSelectorHost& host, float x, float y, ReanimType type)
{
    EffectSystem* effects = host.GetEffectSystem();
    if (effects == nullptr || !effects->mReanimationHolder)
        return nullptr;
    return AllocReanimation(effects->mReanimationHolder.get(), x, y, 0, type);
}

uint32_t IdOf(GameSelectorHost& host, const Reanimation* reanim)
{
    // Null becomes id 0, the mark for no animation. A part that is not null came from
    // AllocSelectorPart, so the effect system and the holder are known to exist below.
    if (reanim == nullptr)
        return 0;
    return host.GetEffectSystem()->mReanimationHolder->IdOf(reanim);
}
} // namespace

void StartSelectorOpening(Reanimation& selector)
{
    // The opening plays once and then stays on its last frame.
    selector.mAnimRate = GameSelector::kSelectorFps;
    selector.mLoopType = LOOP_ONCE_THEN_HOLD;
    selector.mLoopCount = 0;
    selector.mAnimTime = 0.0f;
    selector.PlayAnimRange("anim_open");
    // The flowers are played by separate instances made in the constructor, so the selector's own
    // flower tracks go to group -1, the group UpdateButtonStates also uses for a shadow that must
    // not show.
    SetTrackRenderGroupByPrefix(selector, "flower", -1);
    SetTrackRenderGroupByPrefix(selector, "leaf", -1);
    // Without such a track this does nothing.
    selector.SetTrackRenderGroup("SelectorScreen_BG", 1);
    int32_t signStart = 0;
    int32_t signCount = 0;
    selector.FindAnimRange("anim_sign", signStart, signCount);
    // The base pose is the last frame of the sign range, hence the minus one: a range that starts
    // at 40 and has 10 frames gives 49.
    selector.mFrameBasePose = signStart + signCount - 1;
}

GameSelectorOverlay::GameSelectorOverlay(GameSelector* parent) : mParent(parent)
{
    // The overlay spans the whole screen and is added after the buttons, so it must let the mouse
    // through or they would get no clicks.
    mouseVisible = false;
    hasTransparencies = true;
    Resize(0, 0, Tavo::kScreenWidth, Tavo::kScreenHeight);
}

void GameSelectorOverlay::Draw(Tavo::Graphics* g)
{
    // The parent owns this overlay through mOverlayWidget, so the plain pointer stays valid for as
    // long as the overlay exists.
    mParent->DrawOverlay(g);
}

GameSelector::GameSelector(GameSelectorHost& host) : mHost(host)
{
    for (const char* group : kDelayLoadGroups)
        mHost.LoadResourceGroup(group);

    mToolTip = MakeToolTip();

    MakeButtons();
    StartMenuMusic();

    Reanimation* selector = AllocSelectorPart(mHost, 0.5f, 0.5f, kSelectorReanimType);
    if (selector != nullptr)
    {
        StartSelectorOpening(*selector);
        // The id must be stored before SyncProfile runs below, because UpdateButtonStates finds
        // the animation through it.
        mSelectorReanimId = IdOf(mHost, selector);
    }

    for (int i = 0; i < kNumClouds; ++i)
    {
        Reanimation* cloud = AllocSelectorPart(mHost, 0.5f, 0.5f, kSelectorReanimType);
        // A draw of 3000 gives a timer of -3000: the cloud starts at time 0.5, half-way through
        // its range, moving at kCloudRate with its counter at 0. A draw of 7000 gives 1000: the
        // cloud stands still at rate 0 with 1000 in its counter.
        int32_t timer = int32_t(gRandom.NextRange(kCloudStartRange)) - kCloudStartOffset;
        if (cloud != nullptr)
        {
            cloud->mLoopType = LOOP_ONCE_THEN_HOLD;
            cloud->mLoopCount = 0;
            cloud->mAnimRate = 0.0f;
            cloud->PlayAnimRange(fmt::format("anim_cloud{}", kCloudNumbers[i]).c_str());
            cloud->mAnimTime = 0.0f;
            if (timer < 0)
            {
                // Part-way across the sky already.
                cloud->mAnimTime = float(-timer) / float(kCloudStartOffset);
                cloud->mAnimRate = kCloudRate;
                timer = 0;
            }
        }
        // Id and counter are stored even when no cloud could be allocated, so every slot is set;
        // the id is then 0.
        mCloudReanimIds[size_t(i)] = IdOf(mHost, cloud);
        mCloudCounters[size_t(i)] = timer;
    }

    for (int j = 0; j < kNumFlowers; ++j)
    {
        Reanimation* flower = AllocSelectorPart(mHost, 0.5f, 0.5f, kSelectorReanimType);
        if (flower != nullptr)
        {
            flower->mLoopType = LOOP_ONCE_THEN_HOLD;
            flower->mAnimRate = 0.0f;
            // The ranges are numbered from 1, so index 0 plays anim_flower1.
            flower->PlayAnimRange(fmt::format("anim_flower{}", j + 1).c_str());
            // Attached to the right-hand background, the flower moves along with it during the
            // opening. The track is looked for first because not every animation need have it.
            if (selector != nullptr && selector->HasTrack("SelectorScreen_BG_Right"))
                AttachReanimToTrack(flower, selector, "SelectorScreen_BG_Right");
            flower->mManualUpdate = false;
        }
        mFlowerReanimIds[size_t(j)] = IdOf(mHost, flower);
    }

    Reanimation* grass = AllocSelectorPart(mHost, 0.5f, 0.5f, kSelectorReanimType);
    if (grass != nullptr)
    {
        grass->mLoopType = LOOP_REPEAT;
        grass->mAnimRate = 0.0f;
        grass->PlayAnimRange("anim_grass");
    }
    // Despite their names, these two members belong to the grass animation, which is held still at
    // rate 0 for now.
    mLeafReanimId = IdOf(mHost, grass);
    mLeafCounter = kFirstGrassTimer;

    // This needs every button, since UpdateButtonStates uses them without a null check, and it
    // needs the selector's id. False skips the loading message and the preloading.
    SyncProfile(false);
    mHost.PlaySample(SOUND_ROLL_IN);

    // This widget and the achievements widget are not children of the menu: AddedToManager hands
    // them to the manager beside it.
    mMorbexWidget = std::make_unique<MorbexWidget>(mHost.MakeMorbexHost(*this));
    mAchievementsWidget =
        std::make_unique<AchievementsWidget>(mHost.GetAchievementsHost(), std::make_unique<GameSelectorHome>(this));
    // It waits one full application height down, just below the visible screen.
    mAchievementsWidget->Move(0, mHost.GetAppHeight());

    AddWidget(mAchievementButton.get());
    AddWidget(mMorbexButton.get());
    AddWidget(mChangeUserButton.get());
    AddWidget(mSurvivalButton.get());
    AddWidget(mZenGardenButton.get());
    AddWidget(mPuzzleButton.get());
    AddWidget(mMinigameButton.get());
    AddWidget(mAdventureButton.get());
    AddWidget(mOptionsButton.get());
    AddWidget(mQuitButton.get());
    AddWidget(mHelpButton.get());
    AddWidget(mStoreButton.get());
    AddWidget(mAlmanacButton.get());
    AddWidget(mOverlayWidget.get());
}

GameSelector::~GameSelector()
{
    // Left in the pools, the menu's animations would outlive it; every visit of the menu without a
    // level in between would add eleven more.
    KillEffects();
    // The children belong to unique_ptr members, so they are only unlinked here and freed as those
    // members go.
    RemoveAllWidgets(false, false);
    // A widget still in a manager must be taken out before it is freed, or the manager would keep
    // a dangling pointer. RemovedFromManager may have done it already, in which case the pointer
    // is null.
    if (mMorbexWidget && mMorbexWidget->widgetManager != nullptr)
        mMorbexWidget->widgetManager->RemoveWidget(mMorbexWidget.get());
    mMorbexWidget.reset();
    if (mAchievementsWidget && mAchievementsWidget->widgetManager != nullptr)
        mAchievementsWidget->widgetManager->RemoveWidget(mAchievementsWidget.get());
    mAchievementsWidget.reset();
}

// The ids are cleared because this can run twice for one menu. Without that, the second run could
// kill an effect that has been given the same id in the meantime.
void GameSelector::KillEffects()
{
    if (mHost.GetEffectSystem() == nullptr)
        return;
    mHost.KillReanimation(mSelectorReanimId);
    for (uint32_t& id : mCloudReanimIds)
    {
        mHost.KillReanimation(id);
        id = 0;
    }
    for (uint32_t& id : mFlowerReanimIds)
    {
        mHost.KillReanimation(id);
        id = 0;
    }
    mHost.KillReanimation(mLeafReanimId);
    mHost.KillReanimation(mHandReanimId);
    mSelectorReanimId = mLeafReanimId = mHandReanimId = 0;
    if (ParticleSystem* sparkle = FindTrophySparkle())
        sparkle->Die();
    mTrophyParticleId = 0;
}

// The particle pool owns the sparkle and may have freed it, so it is looked up by id each time and
// callers must expect null.
ParticleSystem* GameSelector::FindTrophySparkle() const
{
    EffectSystem* effects = mHost.GetEffectSystem();
    if (mTrophyParticleId == 0 || effects == nullptr || !effects->mParticleHolder)
        return nullptr;
    return effects->mParticleHolder->mParticleSystemPool.Find(mTrophyParticleId);
}

void GameSelector::SetTrackImageIfPresent(Reanimation& reanim, const char* trackName, Tavo::Image* image)
{
    if (reanim.HasTrack(trackName))
        reanim.SetTrackImage(trackName, image);
}

void GameSelector::MakeButtons()
{
    mAdventureButton = MakeSelectorButton(SELECTOR_BUTTON_ADVENTURE, this, IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON,
                                          IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_HIGHLIGHT);
    mAdventureButton->Resize(0, 0, ImageWidth(IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON), 125);
    SetHitArea(*mAdventureButton, kAdventureArea);

    // The minigames button uses the pictures named for survival, and the survival button further
    // down uses those of a third name. Go by the button ids, not by the picture names.
    mMinigameButton = MakeSelectorButton(SELECTOR_BUTTON_MINIGAMES, this, IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_BUTTON,
                                         IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_HIGHLIGHT);
    mMinigameButton->Resize(0, 0, ImageWidth(IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_BUTTON), 130);
    SetHitArea(*mMinigameButton, kMinigamesArea);

    mPuzzleButton = MakeSelectorButton(SELECTOR_BUTTON_PUZZLE, this, IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_BUTTON,
                                       IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_HIGHLIGHT);
    mPuzzleButton->Resize(0, 0, ImageWidth(IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_BUTTON), 121);
    SetHitArea(*mPuzzleButton, kPuzzleArea);

    mSurvivalButton = MakeSelectorButton(SELECTOR_BUTTON_SURVIVAL, this, IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_BUTTON,
                                         IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_HIGHLIGHT);
    mSurvivalButton->Resize(0, 0, ImageWidth(IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_BUTTON), 124);
    SetHitArea(*mSurvivalButton, kSurvivalArea);

    // It has no picture of its own; the pressed sign's picture only lends it its size.
    mMorbexButton = MakeSelectorButton(SELECTOR_BUTTON_MORBEX, this, nullptr, nullptr);
    mMorbexButton->Resize(0, 0, ImageWidth(IMAGE_REANIM_SELECTORSCREEN_WOODSIGN3_PRESS),
                          ImageHeight(IMAGE_REANIM_SELECTORSCREEN_WOODSIGN3_PRESS));

    Tavo::Image* pedestal = IMAGE_SELECTORSCREEN_ACHIEVEMENTS_PEDESTAL;
    mAchievementButton = MakeSelectorButton(SELECTOR_BUTTON_ACHIEVEMENTS, this, pedestal,
                                            IMAGE_SELECTORSCREEN_ACHIEVEMENTS_PEDESTAL_PRESS);
    // The pedestal's lower edge ends 35 pixels above the bottom: with a height of 600 and a
    // picture 100 high, y is 465.
    mAchievementButton->Resize(20, mHost.GetAppHeight() - ImageHeight(pedestal) - 35, ImageWidth(pedestal), ImageHeight(pedestal));

    mZenGardenButton = MakeSelectorButton(SELECTOR_BUTTON_ZEN_GARDEN, this, IMAGE_SELECTORSCREEN_ZENGARDEN,
                                          IMAGE_SELECTORSCREEN_ZENGARDENHIGHLIGHT);
    mZenGardenButton->Resize(0, 0, 130, 130);

    mOptionsButton = MakeSelectorButton(SELECTOR_BUTTON_OPTIONS, this, IMAGE_SELECTORSCREEN_OPTIONS1,
                                        IMAGE_SELECTORSCREEN_OPTIONS2);
    mOptionsButton->mButtonOffsetY = 15;
    AnswerWhereThePictureIs(*mOptionsButton, IMAGE_SELECTORSCREEN_OPTIONS1);

    mHelpButton = MakeSelectorButton(SELECTOR_BUTTON_HELP, this, IMAGE_SELECTORSCREEN_HELP1, IMAGE_SELECTORSCREEN_HELP2);
    mHelpButton->mButtonOffsetY = 30;
    AnswerWhereThePictureIs(*mHelpButton, IMAGE_SELECTORSCREEN_HELP1);

    mQuitButton = MakeSelectorButton(SELECTOR_BUTTON_QUIT, this, IMAGE_SELECTORSCREEN_QUIT1, IMAGE_SELECTORSCREEN_QUIT2);
    // The rectangle is 10 pixels larger each way than the picture, which is drawn 5 in from the
    // left and top. That leaves a margin of 5 on each side, and with no hit area set it answers
    // too.
    mQuitButton->Resize(0, 0, ImageWidth(IMAGE_SELECTORSCREEN_QUIT1) + 10, ImageHeight(IMAGE_SELECTORSCREEN_QUIT1) + 10);
    mQuitButton->mButtonOffsetX = 5;
    mQuitButton->mButtonOffsetY = 5;

    mChangeUserButton = MakeSelectorButton(SELECTOR_BUTTON_CHANGE_USER, this, nullptr, nullptr);
    mChangeUserButton->Resize(0, 0, 250, 30);

    mOverlayWidget = std::make_unique<GameSelectorOverlay>(this);

    mStoreButton = MakeSelectorButton(SELECTOR_BUTTON_STORE, this, IMAGE_SELECTORSCREEN_STORE,
                                      IMAGE_SELECTORSCREEN_STOREHIGHLIGHT);
    mStoreButton->Resize(405, 484, ImageWidth(IMAGE_SELECTORSCREEN_STORE), ImageHeight(IMAGE_SELECTORSCREEN_STORE));

    mAlmanacButton = MakeSelectorButton(SELECTOR_BUTTON_ALMANAC, this, IMAGE_SELECTORSCREEN_ALMANAC,
                                        IMAGE_SELECTORSCREEN_ALMANACHIGHLIGHT);
    mAlmanacButton->Resize(327, 428, ImageWidth(IMAGE_SELECTORSCREEN_ALMANAC), ImageHeight(IMAGE_SELECTORSCREEN_ALMANAC));

    // The selector animation draws the tombstones and signs while it opens.
    for (NewYarvButton* button : {mAdventureButton.get(), mMinigameButton.get(), mPuzzleButton.get(),
                                  mOptionsButton.get(), mHelpButton.get(), mQuitButton.get(), mChangeUserButton.get(),
                                  mSurvivalButton.get(), mMorbexButton.get()})
        button->btnNoDraw = true;
    // These buttons may draw beyond their own rectangles. The change-user button keeps its
    // clipping. The loop stands last because Buttons() returns null for a button not made yet.
    for (NewYarvButton* button : Buttons())
    {
        if (button != mChangeUserButton.get())
            button->clip = false;
    }
}

std::array<NewYarvButton*, GameSelector::kNumButtons> GameSelector::Buttons() const
{
    return {mAdventureButton.get(), mMinigameButton.get(), mPuzzleButton.get(),   mOptionsButton.get(),
            mQuitButton.get(),      mHelpButton.get(),     mStoreButton.get(),    mAlmanacButton.get(),
            mZenGardenButton.get(), mSurvivalButton.get(), mChangeUserButton.get(), mMorbexButton.get(),
            mAchievementButton.get()};
}

Reanimation* GameSelector::FindSelectorReanim() const
{
    return mHost.FindReanimation(mSelectorReanimId);
}

void GameSelector::StartMenuMusic()
{
    // The menu tune goes on unless it already plays; a song that failed to load keeps it off.
    if (MusicPlayer* music = mHost.GetMusicPlayer())
        music->StartTune(MUSIC_TUNE_TITLE_AND_MENU, GetTuneStartOrder(MUSIC_TUNE_TITLE_AND_MENU));
}

void GameSelector::AddedToManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::AddedToManager(manager);
    if (mMorbexWidget)
        manager->AddWidget(mMorbexWidget.get());
    if (mAchievementsWidget)
        manager->AddWidget(mAchievementsWidget.get());
}

void GameSelector::RemovedFromManager(Tavo::WidgetManager* manager)
{
    Tavo::Widget::RemovedFromManager(manager);
    // The animations go as the menu leaves the screen, not when the deferred delete reaches it: a
    // level resumed in between (the adventure's continue) loads its saved effects under their saved
    // ids, which can be the very ids the menu held, and the destructor would kill the level's
    // plants' and zombies' animations with them.
    KillEffects();
    if (mMorbexWidget && manager != nullptr)
        manager->RemoveWidget(mMorbexWidget.get());
    if (mAchievementsWidget && manager != nullptr)
        manager->RemoveWidget(mAchievementsWidget.get());
}

// Keeps the achievements widget directly in front of the menu and then brings the Morbex widget in
// front of everything. The HasWidget checks cover a change of order while either is not in the
// manager.
void GameSelector::OrderInManagerChanged()
{
    if (mAchievementsWidget && widgetManager != nullptr && widgetManager->HasWidget(mAchievementsWidget.get()))
        widgetManager->PutInFront(mAchievementsWidget.get(), this);
    if (mMorbexWidget && widgetManager != nullptr && widgetManager->HasWidget(mMorbexWidget.get()))
        widgetManager->BringToFront(mMorbexWidget.get());
}

void GameSelector::SyncProfile(bool showLoading)
{
    PlayerProfile* profile = mHost.GetProfile();
    if (showLoading)
    {
        mLoading = true;
        // The preloading holds up the program until it is done, so the message has to be drawn by
        // an explicit Redraw first or the player would not see it.
        mHost.DoDialog(DIALOG_MESSAGE, true, "Loading...", "", "", Tavo::BUTTONS_NONE);
        mHost.Redraw();
        mHost.PreloadReanimations();
        mHost.KillDialogById(DIALOG_MESSAGE);
        mLoading = false;
    }

    // The last player's sparkle ends before a new one may start; otherwise each change of player
    // would leave one more running.
    if (ParticleSystem* sparkle = FindTrophySparkle())
        sparkle->Die();
    mTrophyParticleId = 0;

    mLevel = profile != nullptr ? profile->mLevel : 1;
    // Everything starts locked, and the tests below can only unlock. A player at level 5 with only
    // the minigames flag set gets the minigames and the ordinary adventure picture, while puzzle
    // and survival stay locked. With no profile all of it stays locked.
    mMinigamesLocked = mPuzzleLocked = mSurvivalLocked = mShowStartButton = true;
    if (profile != nullptr)
    {
        if (profile->mLevel > 1)
            mShowStartButton = false;
        // This also covers a finished player who is back at level 1, whom the level test above
        // would still show the start button.
        if (profile->HasFinishedAdventure())
            mMinigamesLocked = mPuzzleLocked = mSurvivalLocked = mShowStartButton = false;
        if (profile->mMiniGamesUnlocked != 0)
            mMinigamesLocked = false;
        if (profile->mPuzzlesUnlocked != 0)
            mPuzzleLocked = false;
        if (profile->mSurvivalUnlocked != 0)
            mSurvivalLocked = false;
    }

    mHasTrophy = profile != nullptr && profile->HasFinishedAdventure();
    // In the state SELECTOR_OPEN only the flag is set, and no sparkle is started here.
    if (mHasTrophy && mSelectorState != SELECTOR_OPEN)
        StartTrophySparkle();

    UpdateButtonStates();

    // A new player sees the sunflower reminder again.
    gSunflowerAdviceShown = false;
    // This list is global as well, and would otherwise carry the last player's kills over to the
    // next.
    std::fill(std::begin(gZombieTypesKilled), std::end(gZombieTypesKilled), false);

    if (profile == nullptr)
        return;
    // The copy is taken before the first grant, so that the comparison at the end can tell whether
    // the file needs writing.
    bool earnedBefore[PlayerProfile::kNumAchievements];
    std::copy(std::begin(profile->mAchievements), std::end(profile->mAchievements), earnedBefore);
    const bool finished = profile->HasFinishedAdventure();
    if (finished)
        mHost.GrantAchievement(ACHIEVEMENT_HOME_SECURITY, true);
    // Page 2 is left out of the count. The trophies alone are not enough: the adventure must be
    // finished too.
    const int32_t trophies = mHost.CountTrophiesOnPage(0) + mHost.CountTrophiesOnPage(1) + mHost.CountTrophiesOnPage(3);
    if (finished && trophies >= kTrophiesForNovelPeasPrize)
        mHost.GrantAchievement(ACHIEVEMENT_NOBEL_PEAS_PRIZE, true);
    // Either two finished adventures, or one and a new run that has reached level 40. One finish
    // and level 39 does not count.
    if (uint32_t(profile->FinishedAdventure()) >= 2 || (finished && mLevel >= 40))
        mHost.GrantAchievement(ACHIEVEMENT_ZOMBOLOGIST, true);
    if (uint32_t(profile->mChallengeRecords[GAMEMODE_TREE_OF_WISDOM]) >= uint32_t(kTreeHeightForSmartyBranches))
        mHost.GrantAchievement(ACHIEVEMENT_TREE_OF_WISDOM, true);
    // Every plant counts, not only the purchasable ones.
    if (mHost.HasAllPlants())
        mHost.GrantAchievement(ACHIEVEMENT_MORTICULTURALIST, true);
    // The player's file is read again whenever the player is chosen: what was earned here must be
    // in it.
    if (!std::equal(std::begin(earnedBefore), std::end(earnedBefore), std::begin(profile->mAchievements)))
        profile->SaveDetails();
}

void GameSelector::StartTrophySparkle()
{
    ParticleSystem* sparkle = mHost.AddParticleSystem(kTrophySparkleX, kTrophySparkleY, kTrophySparkleRenderOrder,
                                                      PARTICLE_TROPHY_SPARKLE);
    // Only the id is kept, and 0 stands for a sparkle that could not be made, which
    // FindTrophySparkle takes as none.
    mTrophyParticleId = sparkle != nullptr ? sparkle->mHolder->mParticleSystemPool.IdOf(sparkle) : 0;
}

// Only these three modes can be locked while their buttons still show. The almanac, the store and
// the garden are hidden and disabled by UpdateButtonStates instead.
bool GameSelector::IsLocked(int id) const
{
    switch (id)
    {
    case SELECTOR_BUTTON_MINIGAMES:
        return mMinigamesLocked;
    case SELECTOR_BUTTON_PUZZLE:
        return mPuzzleLocked;
    case SELECTOR_BUTTON_SURVIVAL:
        return mSurvivalLocked;
    default:
        return false;
    }
}

void GameSelector::UpdateButtonStates()
{
    const PlayerProfile* profile = mHost.GetProfile();
    const bool finished = profile != nullptr && profile->HasFinishedAdventure();
    // Reads mLevel, which SyncProfile must have set first. At level 20 the almanac shows, but the
    // store and the garden do not; a finished adventure shows all three at any level, and without
    // a profile none does.
    const auto unlockedAt = [&](int32_t level) { return profile != nullptr && (finished || mLevel >= level); };

    const bool almanac = unlockedAt(15);
    const bool store = unlockedAt(25);
    const bool garden = unlockedAt(45);
    for (auto [button, shown] : {std::pair{mAlmanacButton.get(), almanac}, std::pair{mStoreButton.get(), store},
                                 std::pair{mZenGardenButton.get(), garden}})
    {
        button->SetVisible(shown);
        button->SetDisabled(!shown);
    }
    mMorbexButton->SetVisible(true);
    mMorbexButton->SetDisabled(false);

    // A locked mode is tinted grey but its button is not disabled here, so a press has to be
    // checked with IsLocked.
    mMinigameButton->colors[Tavo::BUTTONCOLOR_BKG] = mMinigamesLocked ? kLockedColor : kUnlockedColor;
    mPuzzleButton->colors[Tavo::BUTTONCOLOR_BKG] = mPuzzleLocked ? kLockedColor : kUnlockedColor;
    mSurvivalButton->colors[Tavo::BUTTONCOLOR_BKG] = mSurvivalLocked ? kLockedColor : kUnlockedColor;

    Tavo::Image* adventure = mShowStartButton ? IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_BUTTON
                                              : IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON;
    Tavo::Image* adventureOver = mShowStartButton ? IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_HIGHLIGHT
                                                  : IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_HIGHLIGHT;
    mAdventureButton->buttonImage = adventure;
    mAdventureButton->overImage = adventureOver;
    mAdventureButton->downImage = adventureOver;

    // The buttons are complete at this point. Only the animation's tracks remain, and they are
    // skipped when there is no animation.
    Reanimation* selector = FindSelectorReanim();
    if (selector == nullptr)
        return;

    constexpr const char* kShadow = "almanac_key_shadow";
    // Before the adventure is finished, levels 15 to 24 give the track the almanac's own shadow
    // picture, and from 25, with the store there too, null is passed instead. The group is set
    // back to 0 each time because a sync for an earlier player may have left it at -1.
    if (almanac)
    {
        SetTrackRenderGroupByPrefix(*selector, kShadow, 0);
        SetTrackImageIfPresent(*selector, kShadow, store ? nullptr : IMAGE_REANIM_SELECTORSCREEN_ALMANAC_SHADOW);
    }
    else if (store)
    {
        SetTrackRenderGroupByPrefix(*selector, kShadow, 0);
        SetTrackImageIfPresent(*selector, kShadow, IMAGE_REANIM_SELECTORSCREEN_KEY_SHADOW);
    }
    else
    {
        SetTrackRenderGroupByPrefix(*selector, kShadow, -1);
    }

    // The track names do not match the modes: minigames tint the Survival track, puzzle the
    // Challenges track and survival the ZenGarden track. The tint is copied from the buttons so
    // that the tombstones look the same while the animation draws them.
    SetTrackColor(*selector, "SelectorScreen_Survival_button", mMinigameButton->colors[Tavo::BUTTONCOLOR_BKG]);
    SetTrackColor(*selector, "SelectorScreen_Challenges_button", mPuzzleButton->colors[Tavo::BUTTONCOLOR_BKG]);
    SetTrackColor(*selector, "SelectorScreen_ZenGarden_button", mSurvivalButton->colors[Tavo::BUTTONCOLOR_BKG]);

    SetTrackRenderGroupByPrefix(*selector, mShowStartButton ? "SelectorScreen_Adventure_" : "SelectorScreen_StartAdventure_",
                                -1);
}
