/*
 * Runs the almanac: an index page with a sample plant and zombie, and a page each for plants and
 * zombies showing the selected one. SetPage is the one place that changes page; it ends the old
 * display objects, makes the new ones and hides the buttons that don't belong. The dialog updates
 * and draws its buttons and display objects itself. A press plays sounds and selects cards, while
 * the release works the buttons. Hit tests and click areas apply the same card filters and
 * rectangles, so both agree on which cards respond.
 */
#include "game/screens/almanac_dialog.h"

#include <algorithm>

#include "effects/core/attachment.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/screen_size.h"
#include "framework/widgets/input_codes.h"
#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/services/music_player.h"
#include "game/board/pool_effect.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "game/data/zombie_definitions.h"
#include "game/player/player_profile.h"
#include "game/screens/almanac_dialog_host.h"
#include "game/services/game_button.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"

namespace
{
constexpr Tavo::Color kSmallButtonLabel{42, 42, 90, 255};
constexpr Tavo::Color kWhiteLabel{255, 255, 255, 255};
constexpr int32_t kArrowCursor = 0;
constexpr int32_t kHandCursor = 1;
constexpr int32_t kAlmanacSong = 1;
constexpr int32_t kAlmanacTuneOrder = 122;
constexpr int kNoButtons = 0;

// Where the display objects stand on each page.
constexpr int32_t kIndexPlantX = 167;
constexpr int32_t kIndexPlantY = 255;
constexpr float kIndexZombieX = 535.0f;
constexpr float kIndexZombieY = 215.0f;
constexpr float kPageZombieX = 559.0f;
constexpr float kPageZombieY = 175.0f;

// The zombie types whose card stays blank on their first level until one of them was killed since
// the player was chosen: they only come with another zombie and may pass unseen.
constexpr int32_t kKillFirstTypes[] = {BACKUP_DANCER, ZOMBIE_BOBSLED_TEAM, IMP};
constexpr int32_t kYetiOpenLevel = 40;

// Sets both outputs whatever they held: (578, 140) for a plant not listed here. The listed ones
// shift y, except COB_CANNON, which moves 40 pixels left and keeps y at 140.
void PlantPagePosition(int32_t seedType, int32_t& x, int32_t& y)
{
    x = 578;
    y = 140;
    switch (seedType)
    {
    case GRAVE_BUSTER:
        y = 195;
        break;
    case TALL_NUT:
        y = 158;
        break;
    case FLOWER_POT:
        y = 120;
        break;
    case COFFEE_BEAN:
        y = 160;
        break;
    case COB_CANNON:
        x = 538;
        break;
    default:
        break;
    }
}

std::unique_ptr<GameButton> MakeImageButton(int32_t id, const char* label, const Tavo::Rect& rect,
                                            Tavo::Widget* parent)
{
    auto button = std::make_unique<GameButton>(id);
    button->SetLabel(label);
    button->mX = rect.x;
    button->mY = rect.y;
    button->mWidth = rect.width;
    button->mHeight = rect.height;
    button->mParent = parent;
    return button;
}

// The button owns its mFont and frees it, so it gets a duplicate instead of the shared global
// font. A null font leaves the button's font as it was.
void SetFontCopy(GameButton& button, Tavo::_Font* font)
{
    if (font != nullptr)
        button.mFont.reset(font->Duplicate());
}
} // namespace

// The order matters: the resource group is loaded before MakeButtons reads the global images, and
// the buttons must exist before SetPage sets their mHidden.
AlmanacDialog::AlmanacDialog(GameDialogHost* dialogHost, AlmanacDialogHost& host)
    : YarvDialog(dialogHost, DIALOG_ALMANAC, true, host.GetString("ALMANAC_HEADER", "Almanac"), "", "", kNoButtons),
      mHost(host)
{
    mDrawFrame = false;
    mHost.LoadResourceGroup("DelayLoad_Almanac");
    Resize(0, 0, Tavo::kScreenWidth, Tavo::kScreenHeight);
    MakeButtons();
    SetPage(ALMANAC_PAGE_INDEX);

    MusicPlayer* music = mHost.GetMusicPlayer();
    // Opened over a paused board, the almanac starts no tune of its own.
    if (music != nullptr && !mHost.IsBoardPaused())
        music->StartTune(MUSIC_TUNE_CHOOSE_SEEDS, kAlmanacTuneOrder);
    static_assert(kAlmanacSong == MUSIC_SONG_MAIN, "the almanac plays the main song");
}

AlmanacDialog::~AlmanacDialog()
{
    ClearObjects();
    mCloseButton.reset();
    mIndexButton.reset();
    mPlantButton.reset();
    mZombieButton.reset();
    Cleanup();
}

void AlmanacDialog::MakeButtons()
{
    mCloseButton = MakeImageButton(ALMANAC_BUTTON_CLOSE, "[CLOSE_BUTTON]", {676, 567, 89, 26}, this);
    mCloseButton->mButtonImage = IMAGE_ALMANAC_CLOSEBUTTON;
    mCloseButton->mOverImage = IMAGE_ALMANAC_CLOSEBUTTONHIGHLIGHT;
    mCloseButton->mTextOffsetX = -8;
    mCloseButton->mTextOffsetY = 1;

    mIndexButton = MakeImageButton(ALMANAC_BUTTON_INDEX, "[ALMANAC_INDEX]", {32, 567, 164, 26}, this);
    mIndexButton->mButtonImage = IMAGE_ALMANAC_INDEXBUTTON;
    mIndexButton->mOverImage = IMAGE_ALMANAC_INDEXBUTTONHIGHLIGHT;
    mIndexButton->mTextOffsetX = 8;
    mIndexButton->mTextOffsetY = 1;
    // Normal and pointed-at labels share one colour on these two buttons; the change under the
    // pointer comes from mOverImage.
    for (GameButton* button : {mCloseButton.get(), mIndexButton.get()})
    {
        SetFontCopy(*button, FONT_FENWABEX12);
        button->mColors[0] = kSmallButtonLabel;
        button->mColors[1] = kSmallButtonLabel;
    }

    mPlantButton = MakeImageButton(ALMANAC_BUTTON_PLANT, "[VIEW_PLANTS]", {130, 345, 156, 42}, this);
    mPlantButton->mButtonImage = IMAGE_SEEDCHOOSER_BUTTON;
    mPlantButton->mDisabledImage = IMAGE_SEEDCHOOSER_BUTTON_DISABLED;
    mPlantButton->mOverOverlayImage = IMAGE_SEEDCHOOSER_BUTTON_GLOW;
    SetFontCopy(*mPlantButton, FONT_DERADAVOZIRIDIZ18YELLOW);
    mPlantButton->mColors[0] = kWhiteLabel;
    mPlantButton->mColors[1] = kWhiteLabel;
    mPlantButton->mTextOffsetY = -1;

    mZombieButton = MakeImageButton(ALMANAC_BUTTON_ZOMBIE, "[VIEW_ZOMBIES]", {487, 345, 210, 48}, this);
    mZombieButton->mDrawStoneButton = true;
}

// Ends the display objects before their memory goes; the attachment id and the sound have to be
// dealt with while the zombie still exists. Calling it again is harmless, as both pointers are
// null by then, and that happens when RemovedFromManager is followed by the destructor.
void AlmanacDialog::ClearObjects()
{
    if (mPlant)
    {
        mPlant->Die();
        mPlant.reset();
    }
    if (mZombie)
    {
        mZombie->DieNoLoot();
        KillAttachment(mZombie->mAttachmentId);
        mZombie->StopZombieSound();
        mZombie.reset();
    }
}

// Replaces mPlant without calling Die on a plant already there, so callers run ClearObjects first.
// MakeZombie has the same rule.
void AlmanacDialog::MakePlant(int32_t seedType, int32_t x, int32_t y)
{
    auto plant = std::make_unique<Plant>();
    // The record is zeroed before the reset and the initialisation, so no field that they leave
    // alone holds garbage.
    Tavo::ZeroRecord(*plant);
    ResetGameObject(*plant);
    // The display plant stands on no board, even over a paused level.
    plant->mBoard = nullptr;
    plant->mOnBoard = false;
    plant->PlantInitialize(0, 0, seedType, SEED_NONE);
    // Set after PlantInitialize, which was given grid cell 0, 0, so that the page's position is
    // the one that stays.
    plant->mX = x;
    plant->mY = y;
    mPlant = std::move(plant);
}

void AlmanacDialog::MakeZombie(int32_t zombieType, float x, float y)
{
    auto zombie = std::make_unique<Zombie>();
    Tavo::ZeroRecord(*zombie);
    ResetGameObject(*zombie);
    zombie->mBoard = nullptr;
    // From-wave "display": no loot, no kill recorded, never saved.
    zombie->ZombieInitialize(0, zombieType, false, nullptr, kZombieFromWaveDisplay);
    zombie->mPosX = x;
    zombie->mPosY = y;
    // The integer position repeats the float one with any fraction cut off, so the two agree from
    // the start.
    zombie->mX = int32_t(x);
    zombie->mY = int32_t(y);
    mZombie = std::move(zombie);
}

void AlmanacDialog::ShowPlantOfSelection()
{
    int32_t x = 0;
    int32_t y = 0;
    PlantPagePosition(mSelectedSeed, x, y);
    MakePlant(mSelectedSeed, x, y);
}

void AlmanacDialog::ShowZombieOfSelection()
{
    MakeZombie(mSelectedZombie, kPageZombieX, kPageZombieY);
}

// Also serves to reload the current page, since it doesn't compare the new page with the old. The
// selected seed and zombie survive the change, so going back to a page shows the same entry. The
// close button is never hidden here.
void AlmanacDialog::SetPage(AlmanacPage page)
{
    mPage = page;
    ClearObjects();
    const bool index = page == ALMANAC_PAGE_INDEX;
    if (index)
    {
        MakePlant(SUNFLOWER, kIndexPlantX, kIndexPlantY);
        MakeZombie(ZOMBIE, kIndexZombieX, kIndexZombieY);
    }
    else if (page == ALMANAC_PAGE_PLANTS)
    {
        ShowPlantOfSelection();
    }
    else
    {
        ShowZombieOfSelection();
    }
    mIndexButton->mHidden = index;
    mPlantButton->mHidden = !index;
    mZombieButton->mHidden = !index;
}

// Without a player the almanac behaves as on level 1 with the adventure unfinished.
int32_t AlmanacDialog::Level() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr ? profile->mLevel : 1;
}

int32_t AlmanacDialog::Finished() const
{
    const PlayerProfile* profile = mHost.GetProfile();
    return profile != nullptr ? profile->FinishedAdventure() : 0;
}

// Decides whether a card can be pointed at and clicked. The yeti is settled first, before the
// range check and the general rule: with the adventure unfinished it is shown from level 41, not
// on level 40. The range check must stay ahead of the two array lookups.
bool AlmanacDialog::ZombieIsShown(int32_t zombieType) const
{
    const int32_t level = Level();
    const bool finished = Finished() > 0;
    if (zombieType == ZOMBIE_YETI)
        return finished || level > kYetiOpenLevel;
    if (zombieType < 0 || zombieType >= kNumAlmanacZombies)
        return false;
    if (finished)
        return true;
    const int32_t firstLevel = gZombieDefs[size_t(zombieType)].mStartingLevel;
    // A type that starts on level 10 is hidden on 9 and shown on 11; only on level 10 itself does
    // the kill-first list count.
    if (firstLevel != level)
        return firstLevel < level;
    if (std::find(std::begin(kKillFirstTypes), std::end(kKillFirstTypes), zombieType) != std::end(kKillFirstTypes))
        return gZombieTypesKilled[zombieType];
    return true;
}

// True on level 41 of an unfinished adventure, and on level 39 after finishing once; false after
// finishing twice or more. Whenever it is true, ZombieIsShown also says yes to the yeti, so the
// card still responds.
bool AlmanacDialog::YetiHidden() const
{
    const int32_t finished = Finished();
    const int32_t level = Level();
    return (finished == 0 && level > kYetiOpenLevel) || (finished == 1 && level < kYetiOpenLevel);
}

// Eight cards to a row, in dialog coordinates: seed 10 is column 2, row 1, at (130, 170). The
// pitch of 52 by 78 leaves gaps of 2 and 8 pixels that belong to no card.
Tavo::Rect AlmanacDialog::SeedRect(int32_t seedType)
{
    if (seedType == IMITATER)
        return {20, 23, 34, 46};
    return {26 + 52 * (seedType % 8), 92 + 78 * (seedType / 8), 50, 70};
}

// Five cards to a row: type 7 is column 2, row 1, at (192, 166). BOSS is pinned to column 2 of row
// 5 of the same grid, whatever its number.
Tavo::Rect AlmanacDialog::ZombieCardRect(int32_t zombieType)
{
    if (zombieType == BOSS)
        return {192, 486, 76, 76};
    return {22 + 85 * (zombieType % 5), 86 + 80 * (zombieType / 5), 76, 76};
}

// Takes dialog coordinates and returns SEED_NONE on the other pages, in the gaps and over seeds
// the player doesn't have.
int32_t AlmanacDialog::SeedHitTest(int32_t x, int32_t y) const
{
    if (!mouseVisible || mPage != ALMANAC_PAGE_PLANTS)
        return SEED_NONE;
    for (int32_t seed = 0; seed < kNumAlmanacSeeds; ++seed)
    {
        if (mHost.HasSeedType(seed) && SeedRect(seed).Contains(x, y))
            return seed;
    }
    return SEED_NONE;
}

int32_t AlmanacDialog::ZombieHitTest(int32_t x, int32_t y) const
{
    if (!mouseVisible || mPage != ALMANAC_PAGE_ZOMBIES)
        return ZOMBIE_INVALID;
    for (int32_t type = 0; type < kNumAlmanacZombies; ++type)
    {
        if (ZombieIsShown(type) && ZombieCardRect(type).Contains(x, y))
            return type;
    }
    return ZOMBIE_INVALID;
}

void AlmanacDialog::RemovedFromManager(Tavo::WidgetManager* manager)
{
    YarvDialog::RemovedFromManager(manager);
    ClearObjects();
}

bool AlmanacDialog::UpdatePointerCursor() const
{
    // The host reports the mouse outside the dialog's frame, while the hit tests expect dialog
    // coordinates.
    const int32_t pointerX = mHost.GetMouseX() - x;
    const int32_t pointerY = mHost.GetMouseY() - y;
    if (SeedHitTest(pointerX, pointerY) != SEED_NONE || ZombieHitTest(pointerX, pointerY) != ZOMBIE_INVALID)
        return true;
    for (const GameButton* button : {mCloseButton.get(), mIndexButton.get(), mPlantButton.get(), mZombieButton.get()})
    {
        if (button->IsMouseOver())
            return true;
    }
    return false;
}

void AlmanacDialog::Update()
{
    YarvDialog::Update();
    for (GameButton* button : {mCloseButton.get(), mIndexButton.get(), mPlantButton.get(), mZombieButton.get()})
        button->Update();
    // The display objects belong to no board, so their animation advances only through these
    // calls.
    if (mPlant)
        mPlant->Update();
    if (mZombie)
        mZombie->Update();
    // Set on every update, so the hand turns back into the arrow once the pointer leaves a card or
    // button.
    mHost.SetCursorSlot(UpdatePointerCursor() ? kHandCursor : kArrowCursor);
    if (PoolEffect* pool = mHost.GetPoolEffect())
        ++pool->mPoolCounter;
    MarkDirty();
}

void AlmanacDialog::Draw(Tavo::Graphics* g)
{
    g->linearFilter = true;
    switch (mPage)
    {
    case ALMANAC_PAGE_INDEX:
        DrawIndex(g);
        break;
    case ALMANAC_PAGE_PLANTS:
        DrawPlants(g);
        break;
    case ALMANAC_PAGE_ZOMBIES:
        DrawZombies(g);
        break;
    }
    // Drawn after the page so that the buttons lie on top of it.
    for (GameButton* button : {mCloseButton.get(), mIndexButton.get(), mPlantButton.get(), mZombieButton.get()})
        button->Draw(g);
}

void AlmanacDialog::KeyDown(int key)
{
    if (key != Tavo::kKeyEscape)
    {
        YarvDialog::KeyDown(key);
        return;
    }
    // Escape steps back one level: from a plant or zombie page to the index, and from the index
    // out of the almanac.
    if (mPage != ALMANAC_PAGE_INDEX)
        SetPage(ALMANAC_PAGE_INDEX);
    else
        mHost.CloseAlmanac();
}

void AlmanacDialog::MouseDownDispatch(int pointX, int pointY, int)
{
    if (mPlantButton->IsMouseOver() || mCloseButton->IsMouseOver() || mIndexButton->IsMouseOver())
        mHost.PlaySample(SOUND_TAP);
    else if (mZombieButton->IsMouseOver())
        mHost.PlaySample(SOUND_GRAVEBUTTON);

    if (mPage == ALMANAC_PAGE_PLANTS)
    {
        const int32_t seed = SeedHitTest(pointX, pointY);
        // Pressing the card already selected does nothing, which keeps its display object from
        // being rebuilt and its animation from starting over.
        if (seed != SEED_NONE && seed != mSelectedSeed)
        {
            mSelectedSeed = seed;
            ClearObjects();
            ShowPlantOfSelection();
            mHost.PlaySample(SOUND_TAP);
        }
    }
    else if (mPage == ALMANAC_PAGE_ZOMBIES)
    {
        const int32_t zombie = ZombieHitTest(pointX, pointY);
        if (zombie != ZOMBIE_INVALID && zombie != mSelectedZombie)
        {
            mSelectedZombie = zombie;
            ClearObjects();
            ShowZombieOfSelection();
            mHost.PlaySample(SOUND_TAP);
        }
    }
}

void AlmanacDialog::GetClickAreas(std::vector<Tavo::ClickArea>& areas) const
{
    for (const GameButton* button : {mCloseButton.get(), mIndexButton.get(), mPlantButton.get(), mZombieButton.get()})
        button->AddClickArea(areas);
    if (!mouseVisible)
        return;
    // Card rectangles are the dialog's own, so its absolute position is added; the buttons have
    // already added their areas themselves.
    const Tavo::Point at = GetAbsPos();
    const auto add = [&](Tavo::Rect rect, int32_t id) {
        rect.x += at.x;
        rect.y += at.y;
        Tavo::ClickArea area;
        area.rect = rect;
        area.id = int(id);
        areas.push_back(std::move(area));
    };
    if (mPage == ALMANAC_PAGE_PLANTS)
        for (int32_t seed = 0; seed < kNumAlmanacSeeds; ++seed)
            if (mHost.HasSeedType(seed))
                add(SeedRect(seed), seed);
    if (mPage == ALMANAC_PAGE_ZOMBIES)
        for (int32_t type = 0; type < kNumAlmanacZombies; ++type)
            if (ZombieIsShown(type))
                add(ZombieCardRect(type), type);
}

// Goes by each button's own pointer state, not by the release point, and doesn't ask where the
// press began.
void AlmanacDialog::MouseUpDispatch(int, int, int)
{
    if (mPlantButton->IsMouseOver())
        SetPage(ALMANAC_PAGE_PLANTS);
    else if (mZombieButton->IsMouseOver())
        SetPage(ALMANAC_PAGE_ZOMBIES);
    else if (mCloseButton->IsMouseOver())
        mHost.CloseAlmanac();
    else if (mIndexButton->IsMouseOver())
        SetPage(ALMANAC_PAGE_INDEX);
}
