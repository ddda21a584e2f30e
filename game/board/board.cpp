/*
 * Sets up and tears down the playing field of a level and answers simple questions about what
 * stands on it. The constructor registers the board with the host, prepares the six pools, then
 * builds the interface objects and the random look of the cells; the destructor takes these apart
 * with the pools last. The queries walk a pool from start to end and skip records marked dead,
 * which can remain in it for a while. Random draws are made in a fixed order, because recordings
 * depend on it.
 */
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"

#include <cstdlib>

#include "framework/widgets/widget_manager.h"
#include "game/board/board_host.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "game/services/image_size.h"
#include "game/services/tool_tip.h"

namespace
{
constexpr int32_t kCellLookVariants = 20;
constexpr int32_t kCellOffsetRange = 10;
constexpr int32_t kCellOffsetShift = 5;
constexpr int32_t kMenuButtonId = 0;
constexpr int32_t kSecondButtonId = 1;
constexpr int32_t kSecondButtonHeight = 40;
} // namespace

Board::Board(BoardHost& host) : mHost(host), mApp(host.GetApp())
{
    // The records of the new pools point at this board.
    mHost.SetCurrentBoard(this);
    mZombies.Init(kZombieCapacity, "zombies");
    mPlants.Init(kPlantCapacity, "plants");
    mProjectiles.Init(kProjectileCapacity, "projectiles");
    mCoins.Init(kCoinCapacity, "coins");
    mZiroMowers.Init(kZiroMowerCapacity, "ziromowers");
    mGridItems.Init(kGridItemCapacity, "griditems");
    // Old effects are cleared before the interface objects are built, so that nothing those start
    // is swept away with them.
    mHost.FreeAllEffects();

    const GameMode mode = mHost.GetGameMode();
    // Only survival modes draw here, one number ahead of the cell draws below. Adding or moving a
    // draw would shift all later ones in a replay.
    mLevelSeed = IsSurvivalMode(mode) ? int32_t(gRandom.Next()) : mHost.GetLevelSeed();
    mCoinBankCountdown = 0;
    mLevel = 0;

    mCursorObject = std::make_unique<CursorObject>();
    mCursorObject->Init();
    mCursorPreview = std::make_unique<CursorPreview>();
    mCursorPreview->Init();
    mSeedBank = std::make_unique<SeedBank>();
    mSeedBank->Init();
    mCutScene = std::make_unique<CutScene>(this, mHost.GetCutSceneHost());

    mReservedIntA = -1;
    mReservedIntB = -1;
    // Column by column, and in this order within a cell: recordings replay these draws.
    for (int col = 0; col < kMaxGridSizeX; ++col)
    {
        for (int row = 0; row < kMaxGridSizeY; ++row)
        {
            mGridSquares[col][row] = GRIDSQUARE_GRASS;
            mCellLook[col][row] = int32_t(gRandom.NextRange(kCellLookVariants));
            // The shift turns the draw into an offset around zero: a draw of 0 gives -5 and a draw
            // of 9 gives 4.
            mCellOffset[col][row][0] = int32_t(gRandom.NextRange(kCellOffsetRange)) - kCellOffsetShift;
            mCellOffset[col][row][1] = int32_t(gRandom.NextRange(kCellOffsetRange)) - kCellOffsetShift;
        }
    }

    mStartTime = mHost.GetCurrentTime();
    // Starts high so that a measured rate can undercut it.
    mLowestFrameRate = 1000.0f;
    mHiddenModes = mHost.GetHiddenModes();

    mToolTip = MakeToolTip();
    mMessageBanner = std::make_unique<MessageBanner>();
    mMessageBanner->Init(mApp);
    mChallenge = std::make_unique<Challenge>(*this);

    // Drawing is not confined to the widget's own rectangle.
    clip = false;
    mDebugDisplay = 0;

    mMenuButton = std::make_unique<GameButton>(kMenuButtonId);
    mMenuButton->mDrawStoneButton = true;
    mMenuButton->mParent = this;
    if (mode == GAMEMODE_ZEN_GARDEN || mode == GAMEMODE_TREE_OF_WISDOM)
    {
        mMenuButton->SetLabel("[MAIN_MENU_BUTTON]");
        mMenuButton->mX = 628;
        // The button starts above the board's top edge: of its 46 pixels, 36 lie below the edge.
        mMenuButton->mY = -10;
        mMenuButton->mWidth = 163;
        mMenuButton->mHeight = 46;
        mSecondButton = std::make_unique<GameButton>(kSecondButtonId);
        mSecondButton->mParent = this;
        mSecondButton->mButtonImage = IMAGE_ZENSHOPBUTTON;
        mSecondButton->mOverImage = IMAGE_ZENSHOPBUTTON_HIGHLIGHT;
        mSecondButton->mDownImage = IMAGE_ZENSHOPBUTTON_HIGHLIGHT;
        mSecondButton->mX = 678;
        // The top at 33 lies slightly above the menu button's lower edge, which is at -10 + 46 =
        // 36.
        mSecondButton->mY = 33;
        mSecondButton->mWidth = ImageWidth(IMAGE_ZENSHOPBUTTON);
        mSecondButton->mHeight = kSecondButtonHeight;
    }
    else
    {
        mMenuButton->SetLabel("[MENU_BUTTON]");
        mMenuButton->mX = 681;
        mMenuButton->mY = -10;
        mMenuButton->mWidth = 117;
        mMenuButton->mHeight = 46;
        if (mode == GAMEMODE_LAST_STAND)
        {
            mSecondButton = std::make_unique<GameButton>(kSecondButtonId);
            mSecondButton->mDrawStoneButton = true;
            mSecondButton->mParent = this;
            // Created hidden and disabled, so it must be both shown and enabled before the player
            // can use it. Modes outside these branches have no second button at all, so its
            // pointer needs a null check.
            mSecondButton->mHidden = true;
            mSecondButton->mDisabled = true;
        }
    }
    mButtonPressPending = false;
}

Board::~Board()
{
    // The helper objects go while the pools still exist, since some were given this board and may
    // refer to its records. The pools follow in the reverse order of their set-up.
    mChallenge.reset();
    mCutScene.reset();
    mToolTip.reset();
    mSecondButton.reset();
    mMenuButton.reset();
    mSeedBank.reset();
    // Has to happen while the banner still exists, so before the reset below.
    if (mMessageBanner)
        mMessageBanner->ClearReanimations();
    mMessageBanner.reset();
    mCursorPreview.reset();
    mCursorObject.reset();
    mGridItems.Release();
    mZiroMowers.Release();
    mCoins.Release();
    mProjectiles.Release();
    mPlants.Release();
    mZombies.Release();
}

void Board::FreeAllObjects()
{
    // Pointers to records obtained before this call must not be used after it.
    mZombies.FreeAll();
    mPlants.FreeAll();
    mCoins.FreeAll();
    mProjectiles.FreeAll();
    mGridItems.FreeAll();
    mZiroMowers.FreeAll();
}

GameMode Board::Mode() const
{
    return mHost.GetGameMode();
}

namespace
{
// A live zombie that still counts for the level: it has its head, is not dying and belongs to a wave.
bool CountsForTheLevel(const Zombie& zombie)
{
    if (zombie.mDead || !zombie.mHasHead)
        return false;
    if (zombie.IsDying())
        return false;
    // These two marker values share the field with wave numbers, so street and display zombies are
    // left out by value.
    return zombie.mFromWave != kZombieFromWaveStreet && zombie.mFromWave != kZombieFromWaveDisplay;
}
} // namespace

int32_t Board::CountActiveZombies() const
{
    int32_t count = 0;
    for (const Zombie& zombie : mZombies)
    {
        if (CountsForTheLevel(zombie) && !zombie.mHypnotized)
            ++count;
    }
    return count;
}

int32_t Board::CountActiveGargantuars() const
{
    int32_t count = 0;
    for (const Zombie& zombie : mZombies)
    {
        // Both kinds count, and so do hypnotised ones, unlike in CountActiveZombies: a single
        // hypnotised gargantuar gives 1 here and 0 there.
        const bool gargantuar = zombie.mZombieType == GARGANTUAR || zombie.mZombieType == REDEYED_GARGANTUAR;
        if (gargantuar && CountsForTheLevel(zombie))
            ++count;
    }
    return count;
}

int32_t Board::CountIdleZiroMowers() const
{
    int32_t count = 0;
    for (const ZiroMower& mower : mZiroMowers)
    {
        // Any state other than these two counts as idle.
        if (!mower.mDead && mower.mState != MOWER_TRIGGERED && mower.mState != MOWER_SQUISHED)
            ++count;
    }
    return count;
}

bool Board::IsInPlayableLevel() const
{
    if (mHost.GetGameScene() != SCENE_PLAYING)
        return false;
    const GameMode mode = Mode();
    // These modes do not count as playable levels even while the scene is SCENE_PLAYING.
    return mode != GAMEMODE_ICE_LEVEL && mode != GAMEMODE_ZEN_GARDEN && mode != GAMEMODE_TREE_OF_WISDOM &&
           mode != GAMEMODE_INTRO;
}

GridItem* Board::GetGridItemAt(int32_t type, int32_t col, int32_t row) const
{
    for (GridItem& item : mGridItems)
    {
        // The first match in pool order wins. The record is handed out as mutable although the
        // method is const, so callers can change it.
        if (!item.mDead && item.mType == type && item.mColumn == col && item.mRow == row)
            return &item;
    }
    return nullptr;
}

bool Board::CanAddGraveStoneAt(int32_t col, int32_t row) const
{
    // The bounds must be checked before the cell is used as an array index below.
    if (col < 0 || col >= kMaxGridSizeX || row < 0 || row >= kMaxGridSizeY)
        return false;
    const GridSquareType square = mGridSquares[col][row];
    if (square != GRIDSQUARE_GRASS && square != GRIDSQUARE_HIGH_GROUND)
        return false;
    for (const GridItem& item : mGridItems)
    {
        if (item.mDead || item.mColumn != col || item.mRow != row)
            continue;
        // Only these three kinds block the cell; other grid items do not. Plants are not looked
        // at, so a caller that cares about them must check separately.
        if (item.mType == GRIDITEM_GRAVESTONE || item.mType == GRIDITEM_CRATER || item.mType == GRIDITEM_LADDER)
            return false;
    }
    return true;
}

Zombie* Board::GetBossZombie() const
{
    for (Zombie& zombie : mZombies)
    {
        if (!zombie.mDead && zombie.mZombieType == BOSS)
            return &zombie;
    }
    return nullptr;
}

Plant* Board::FindUmbrellaLeafNear(int32_t col, int32_t row) const
{
    for (Plant& plant : mPlants)
    {
        // Squished leaves and those in bungee state 2 give no cover, although their records are
        // not yet dead.
        if (plant.mDead || plant.mSeedType != UMBRELLA_LEAF || plant.mSquished || plant.mBungeeState == 2)
            continue;
        // A leaf covers its own cell and the eight around it: one at column 4, row 2 reaches
        // columns 3 to 5 and rows 1 to 3. With several in reach the first in the pool is returned,
        // not the nearest.
        if (std::abs(plant.mColumn - col) <= 1 && std::abs(plant.mRow - row) <= 1)
            return &plant;
    }
    return nullptr;
}
