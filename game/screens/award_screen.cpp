/*
 * Runs the screen between a won level and whatever comes next, or one that leads to the credits or
 * shows the help note. The constructor chooses and loads the resource groups, then sets up the
 * buttons, then starts the sound; the later steps depend on the earlier ones. Updates drive the
 * buttons and the fade until a click or key reaches ContinueClicked or LeaveForMenu, which close
 * the screen and have the host open the next one. The award kind, the game mode and the profile's
 * level decide each branch. Some ways onward wait in nested loops that may free the screen, so the
 * code after them keeps to locals.
 */
#include "game/screens/award_screen.h"

#include "framework/graphics/font.h"
#include "framework/graphics/memory_image.h"
#include "framework/widgets/input_codes.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/services/sound_effects.h"
#include "game/data/achievement_table.h"
#include "game/data/challenge_table.h"
#include "game/data/resource_globals.h"
#include "game/player/player_profile.h"
#include "game/screens/award_screen_host.h"

namespace
{
// Counted down by one in each Update that gets past the dialog check, so an open dialog holds the
// fade.
constexpr int32_t kFadeUpdates = 180;
constexpr int32_t kTuneOrder = 221;
// The paper sound's notes push the main button down, clear of the note.
constexpr int32_t kNoteButtonDrop = 20;
// Through level 3 of the first play-through the way back to the menu stays hidden.
constexpr int32_t kLastLevelWithoutMenuButton = 3;
constexpr int32_t kAlmanacLevel = 15;
constexpr int32_t kGardenLevel = 45;
// The shopkeeper's opening message at the levels that send the player to the store.
struct StoreVisit
{
    int32_t mLevel;
    int32_t mShopkeeperMessage;
};
// Levels here are the profile's level, the one to be played next: at 35, for instance, the store
// opens with message 601 before the game starts.
constexpr StoreVisit kStoreVisits[] = {{25, 301}, {35, 601}, {42, 3100}};

constexpr Tavo::Color kGoldLabel{213, 159, 43, 255};
constexpr Tavo::Color kWhiteLabel{255, 255, 255, 255};
constexpr Tavo::Color kMenuLabel{42, 42, 90, 255};

// Everything that sets one button's appearance apart from another's. The image and font pointers
// are borrowed from the global resources.
struct ButtonLook
{
    Tavo::Image* mImage;
    Tavo::Image* mOverImage;
    Tavo::Image* mDisabledImage;
    Tavo::Image* mGlowImage;
    Tavo::_Font* mFont;
    Tavo::Color mLabel;
    Tavo::Color mLabelOver;
    Tavo::Rect mRect;
    Tavo::Point mLabelOffset;
    Tavo::Point mImageOffset;
};

void ApplyLook(GameButton& button, const ButtonLook& look)
{
    button.mButtonImage = look.mImage;
    button.mOverImage = look.mOverImage;
    // Set to null explicitly because a look may be applied over an earlier one.
    button.mDownImage = nullptr;
    button.mDisabledImage = look.mDisabledImage;
    button.mOverOverlayImage = look.mGlowImage;
    // The button gets a duplicate of the font to own, so the shared global font is never released
    // through it.
    button.mFont.reset(look.mFont != nullptr ? look.mFont->Duplicate() : nullptr);
    button.mColors[0] = look.mLabel;
    button.mColors[1] = look.mLabelOver;
    button.mX = look.mRect.x;
    button.mY = look.mRect.y;
    button.mWidth = look.mRect.width;
    button.mHeight = look.mRect.height;
    button.mTextOffsetX = look.mLabelOffset.x;
    button.mTextOffsetY = look.mLabelOffset.y;
    button.mButtonOffsetX = look.mImageOffset.x;
    button.mButtonOffsetY = look.mImageOffset.y;
}

// Reads the image and font globals at the moment of the call, so the resources must be loaded by
// then; the constructor loads its groups before it makes any button.
ButtonLook MainLook(int32_t y)
{
    return {IMAGE_SEEDCHOOSER_BUTTON, nullptr, IMAGE_SEEDCHOOSER_BUTTON_DISABLED, IMAGE_SEEDCHOOSER_BUTTON_GLOW,
            FONT_DERADAVOZIRIDIZ15, kGoldLabel, kGoldLabel, {324, y, 156, 42}, {0, -1}, {0, 0}};
}

ButtonLook CreditsLook()
{
    return {IMAGE_CREDITS_PLAYBUTTON, nullptr, nullptr, nullptr, FONT_GRIMHALL20, kWhiteLabel, kGoldLabel,
            {325, 505, 190, 73}, {33, -2}, {-2, 8}};
}

ButtonLook MenuLook()
{
    return {IMAGE_SEEDCHOOSER_BUTTON2,
            IMAGE_SEEDCHOOSER_BUTTON2_GLOW,
            nullptr,
            nullptr,
            FONT_FENWABEX12,
            kMenuLabel,
            kMenuLabel,
            {677, 16, 111, 26},
            {0, 1},
            {0, 0}};
}

std::unique_ptr<GameButton> MakeButton(int32_t id, const ButtonLook& look, Tavo::Widget* parent)
{
    auto button = std::make_unique<GameButton>(id);
    ApplyLook(*button, look);
    // The screen's focus lets the buttons react; a dialog over it takes the focus and them.
    button->mParent = parent;
    return button;
}

void Hide(GameButton& button, bool hidden)
{
    // Both flags change together: hiding alone would leave the button enabled, and KeyDown tests
    // both before it lets Escape use the menu button.
    button.mHidden = hidden;
    button.mDisabled = hidden;
}

// The groups of the note that follows an area's last level, by the next level.
const char* const* NoteGroups(int32_t level)
{
    // The lists end with a null pointer, which the constructor's loop needs to stop. They are
    // static, so the returned pointer stays valid after the call.
    static constexpr const char* kNote1[] = {"DelayLoad_Background1", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote1",
                                             nullptr};
    static constexpr const char* kNote2[] = {"DelayLoad_Background2", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote2",
                                             nullptr};
    static constexpr const char* kNote3[] = {"DelayLoad_Background1", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote3",
                                             nullptr};
    static constexpr const char* kNote4[] = {"DelayLoad_Background2", "DelayLoad_ZombieNote", "DelayLoad_ZombieNote4",
                                             nullptr};
    static constexpr const char* kFinalNote[] = {"DelayLoad_Background1", "DelayLoad_ZombieNote",
                                                 "DelayLoad_ZombieFinalNote", nullptr};
    switch (level)
    {
    case 10:
        return kNote1;
    case 20:
        return kNote2;
    case 30:
        return kNote3;
    case 40:
        return kNote4;
    case 50:
        return kFinalNote;
    default:
        return nullptr;
    }
}

// Shares the switch in NoteGroups, so the levels that show a note and the levels that have groups
// cannot drift apart.
bool IsNoteLevel(int32_t level)
{
    return NoteGroups(level) != nullptr;
}
} // namespace

AwardScreen::AwardScreen(AwardScreenHost& host, AwardKind kind, bool showAchievements)
    : mHost(host), mAwardKind(kind), mShowAchievements(showAchievements)
{
    // Starts full and runs down to zero in Update.
    mFadeCounter = kFadeUpdates;
    // The award's background covers the whole screen.
    clearBeforeDraw = false;

    mResourceGroups.push_back("DelayLoad_AwardScreen");
    if (showAchievements)
    {
        mResourceGroups.push_back("DelayLoad_ChallengeScreen");
        BuildAchievementList();
    }
    const GameMode mode = mHost.GetGameMode();
    const int32_t level = NextLevel();
    // Credits and help come before the level test, so such a screen opened while the profile
    // stands at level 10 does not load that level's note as well.
    if (kind == AWARD_KIND_CREDITS)
    {
        mResourceGroups.insert(mResourceGroups.end(),
                               {"DelayLoad_Background6", "DelayLoad_ZombieNote", "DelayLoad_Credits"});
    }
    else if (kind == AWARD_KIND_HELP)
    {
        mResourceGroups.insert(mResourceGroups.end(),
                               {"DelayLoad_Background1", "DelayLoad_ZombieNote", "DelayLoad_ZombieNoteHelp"});
    }
    else if (mode == GAMEMODE_ADVENTURE && IsNoteLevel(level))
    {
        for (const char* const* group = NoteGroups(level); *group != nullptr; ++group)
            mResourceGroups.push_back(*group);
    }
    // Loading comes before SetUpButtons, because the button looks copy the image and font pointers
    // as they are at that moment.
    for (const std::string& group : mResourceGroups)
        mHost.LoadResourceGroup(group);

    SetUpButtons();
    // The trophy check runs only in adventure mode.
    if (mode == GAMEMODE_ADVENTURE && mHost.HasAllTrophies())
        mHost.GrantAchievement(ACHIEVEMENT_NOBEL_PEAS_PRIZE, false);
    // Needs the buttons to exist, so it follows SetUpButtons.
    if (mShowAchievements)
        HideButtonsForList();
    // Comes last because StartSound may move the main button, which SetUpButtons has just placed.
    StartSound();
}

AwardScreen::~AwardScreen() = default;

int32_t AwardScreen::NextLevel() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    // Without a profile the player counts as being at level 1, and FinishedAdventure reports false
    // to match.
    return profile != nullptr ? profile->mLevel : 1;
}

bool AwardScreen::FinishedAdventure() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr && profile->HasFinishedAdventure();
}

bool AwardScreen::ShowsNote() const
{
    // Does not look at the award kind; StartSound tests for credits and help itself.
    return mHost.GetGameMode() == GAMEMODE_ADVENTURE && IsNoteLevel(NextLevel());
}

// Maps the next level to the plant just won, eight plants to every ten levels. Two levels in each
// ten repeat the plant of the level before: levels 5 and 6 both give 4, and levels 10 and 11 both
// give 8, after which level 12 goes on with 9.
int32_t AwardScreen::NewPlantSeedType(int32_t level)
{
    // For level 12, a is 10, q is 1 and r is 0, so the seed is 8 + 0, plus 1 for r below 4, which
    // makes 9. Level 1 gives a = -1 and r = -1 and ends at 0.
    const int32_t a = level - 2;
    const int32_t q = a / 10;
    const int32_t r = a - 10 * q;
    int32_t seed = 8 * q + r;
    if (r < 4)
        seed += 1;
    else if (r == 9)
        seed -= 1;
    // The cap takes effect from level 52, where the sum would be 41.
    return seed > 40 ? 40 : seed;
}

void AwardScreen::SetUpButtons()
{
    mMainButton = MakeButton(AWARD_BUTTON_MAIN, MainLook(500), this);
    // Carries the main button's id but sits 15 lower. It starts hidden, and its click leads to
    // AchievementListContinue instead of ContinueClicked.
    mContinueButton = MakeButton(AWARD_BUTTON_MAIN, MainLook(515), this);
    Hide(*mContinueButton, true);
    mMenuButton = MakeButton(AWARD_BUTTON_MENU, MenuLook(), this);
    mMenuButton->SetLabel("[AWARD_MAIN_MENU_BUTTON]");
    const int32_t level = NextLevel();
    const bool finished = FinishedAdventure();
    if (!finished && level <= kLastLevelWithoutMenuButton)
        Hide(*mMenuButton, true);

    // The first matching case wins, so the order matters: the level tests further down are reached
    // only for an ordinary award in adventure mode.
    if (mAwardKind == AWARD_KIND_CREDITS)
    {
        // Replaces the whole look, position included: the button moves from {324, 500} to {325,
        // 505} before StartSound lowers it further.
        ApplyLook(*mMainButton, CreditsLook());
        mMainButton->SetLabel("[ROLL_CREDITS]");
    }
    else if (mAwardKind == AWARD_KIND_HELP || mHost.GetGameMode() != GAMEMODE_ADVENTURE)
    {
        mMainButton->SetLabel("[MAIN_MENU_BUTTON]");
        Hide(*mMenuButton, true);
    }
    else if (level == 1 && finished)
    {
        mMainButton->SetLabel("[CONTINUE_BUTTON]");
        mHost.GrantAchievement(ACHIEVEMENT_HOME_SECURITY, false);
        Hide(*mMenuButton, true);
    }
    else if (level == kAlmanacLevel)
    {
        mMainButton->SetLabel("[VIEW_ALMANAC_BUTTON]");
    }
    else if (level == 25 || level == 35 || level == kGardenLevel)
    {
        mMainButton->SetLabel("[CONTINUE_BUTTON]");
    }
    else
    {
        mMainButton->SetLabel("[NEXT_LEVEL_BUTTON]");
    }
}

void AwardScreen::StartSound()
{
    // The screens with a paper note fall silent and play only the paper sound; the others start
    // the tune below.
    if (mAwardKind == AWARD_KIND_CREDITS || mAwardKind == AWARD_KIND_HELP || ShowsNote())
    {
        if (MusicPlayer* music = mHost.GetMusicPlayer())
            music->StopAll();
        // Changes the position already set: a normal main button goes from 500 to 520, the credits
        // button from 505 to 525. A second call would lower it again.
        mMainButton->mY += kNoteButtonDrop;
        mHost.PlaySoundEffect(SFX_PAPER);
        return;
    }
    if (MusicPlayer* music = mHost.GetMusicPlayer())
        music->StartTune(MUSIC_TUNE_ZEN_GARDEN, kTuneOrder);
}

void AwardScreen::Update()
{
    // The achievement list keeps moving under an open dialog, unlike everything after the check
    // below.
    if (mShowAchievements)
        UpdateAchievementList();
    // While a dialog is open the buttons, the cursor and the fade all stand still, so this screen
    // does not fight the dialog over the cursor.
    if (mHost.GetDialogCount() > 0)
        return;
    mMainButton->Update();
    mMenuButton->Update();
    mContinueButton->Update();
    const bool over = mMainButton->IsMouseOver() || mMenuButton->IsMouseOver() || mContinueButton->IsMouseOver();
    mHost.SetCursorSlot(over ? 1 : 0);
    MarkDirty();
    if (mFadeCounter > 0)
        --mFadeCounter;
}

void AwardScreen::KeyDown(int key)
{
    switch (key)
    {
    case Tavo::kKeyEscape:
        // Escape goes to the menu only while the menu button can be used; otherwise it acts like
        // Enter and Space.
        if (!mMenuButton->mHidden && !mMenuButton->mDisabled)
        {
            LeaveForMenu();
            return;
        }
        ContinueClicked();
        return;
    case Tavo::kKeyEnter:
    case Tavo::kKeySpace:
        ContinueClicked();
        return;
    default:
        return;
    }
}

void AwardScreen::MouseDownDispatch(int, int, int clickCode)
{
    if (clickCode != Tavo::CLICKCODE_LEFT)
        return;
    // Only the tap sounds on the press; the action waits for the release in MouseUpDispatch.
    if (mMainButton->IsMouseOver() || mMenuButton->IsMouseOver() || mContinueButton->IsMouseOver())
        mHost.PlaySample(int32_t(SOUND_TAP));
}

void AwardScreen::MouseUpDispatch(int, int, int clickCode)
{
    if (clickCode != Tavo::CLICKCODE_LEFT)
        return;
    // All three run on one release, as the buttons stand when it comes: a button a test before has
    // hidden no longer answers. Once the main button has led elsewhere the rest is left alone: its
    // nested waits may even have freed this screen.
    AwardScreenHost& host = mHost;
    const AwardScreen* self = this;
    if (mMainButton->IsMouseOver())
    {
        ContinueClicked();
        // The comparison uses the address alone and goes through the local host reference, so it
        // holds even when this screen is gone.
        if (!host.IsCurrentAwardScreen(self))
            return;
    }
    if (mContinueButton->IsMouseOver())
        AchievementListContinue();
    if (mMenuButton->IsMouseOver())
        LeaveForMenu();
}

void AwardScreen::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    for (const GameButton* button : {mMainButton.get(), mMenuButton.get(), mContinueButton.get()})
        button->AddClickArea(areas);
}

void AwardScreen::LeaveForMenu()
{
    // The host is used again after this call, so KillAwardScreen must leave the object alive until
    // the method returns. The same holds for the other branches that close the screen and then
    // open another.
    mHost.KillAwardScreen();
    mHost.ShowGameSelector();
}

void AwardScreen::ContinueClicked()
{
    // The store is opened from a wait inside OpenAdventureNext, so a key or click arriving
    // meanwhile must not start the way onward a second time.
    if (mHost.IsDialogOpen(DIALOG_STORE))
        return;
    if (mAwardKind == AWARD_KIND_CREDITS)
    {
        mHost.KillAwardScreen();
        mHost.ShowCreditScreen();
        return;
    }
    if (mAwardKind == AWARD_KIND_HELP)
    {
        LeaveForMenu();
        return;
    }
    const GameMode mode = mHost.GetGameMode();
    // Other modes return to the page of the challenge screen that their mode belongs to; the
    // player's level plays no part.
    if (mode != GAMEMODE_ADVENTURE)
    {
        mHost.KillAwardScreen();
        mHost.ShowChallengeScreen(ReturnPageOfMode(mode));
        return;
    }
    OpenAdventureNext(NextLevel());
}

void AwardScreen::OpenAdventureNext(int32_t level)
{
    // Replaces this award with the credits award, whose own button then starts the credits.
    if (level == 1 && FinishedAdventure())
    {
        mHost.KillAwardScreen();
        mHost.ShowAwardScreen(AWARD_KIND_CREDITS, false);
        return;
    }
    // The waits below run the application: should this screen be replaced meanwhile, it may be
    // freed before they return, so nothing of it is read after them but its address.
    AwardScreenHost& host = mHost;
    const AwardScreen* self = this;
    if (level == kAlmanacLevel)
    {
        host.WaitForAlmanac();
        if (!host.IsCurrentAwardScreen(self))
            return;
    }
    // The levels in the table differ, so at most one visit runs; a level without an entry goes
    // straight on.
    for (const StoreVisit& visit : kStoreVisits)
    {
        if (visit.mLevel != level)
            continue;
        host.WaitForStore(visit.mShopkeeperMessage);
        if (!host.IsCurrentAwardScreen(self))
            return;
    }
    // Reached only while this screen is still the current one. From here on only the local host
    // reference and the level parameter are used, never a member.
    host.KillAwardScreen();
    // Level 45 goes to the garden tutorial instead of straight into the next adventure level.
    if (level == kGardenLevel)
        host.StartZenGardenTutorial();
    else
        host.StartGame(GAMEMODE_ADVENTURE, false);
}
