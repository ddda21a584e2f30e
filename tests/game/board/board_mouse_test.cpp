/*
 * Drives a level with the mouse and checks what lies under the pointer, what a click does and
 * which cursor shows. Tests settle the board at the window's corner, place coins, plants or
 * packets at known points, and then hit-test there or send a press and a release. The pointer's
 * place is also written to the widget manager, because the mouse-over and the buttons read it from
 * there and not from the click. Cases that loop over several boards kill the old one and process
 * the delete list before making the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "game/services/dialog_id.h"
#include "game/board/board.h"
#include "game/data/resource_globals.h"
#include "game/services/game_button.h"
#include "tests/game/board/board_play_fixture.h"

namespace
{

using TestSupport::BoardPlayFixture;

// Two different numbers, so that the menu button's own sound and the pause sound can be counted
// apart.
constexpr int kPauseSound = 131;
constexpr int kGraveButtonSound = 132;
// Plant states of the cob cannon: ready to be aimed, and launching after a target was clicked.
constexpr int32_t kLoadedCobState = 37;
constexpr int32_t kFiringCobState = 38;
// Values of mCursorType, which tells what the pointer is holding; 0 is an empty hand.
constexpr int32_t kPlantCursor = 1;
constexpr int32_t kShovelCursor = 6;
constexpr int32_t kCobTargetCursor = 8;

class BoardMouseTest : public BoardPlayFixture
{
protected:
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        SOUND_PAUSE = kPauseSound;
        SOUND_GRAVEBUTTON = kGraveButtonSound;
        // The bank pictures are made here with fixed sizes, which keeps the layout that the tests
        // click on the same from run to run.
        MakeImage(IMAGE_SEEDBANK, 446, 87, 0xff806040);
        MakeImage(IMAGE_SHOVELBANK, 70, 72, 0xff604020);
    }

    // The intro's scroll has ended: the board stands at the window's corner, so that window and
    // board coordinates are the same.
    Board& Settle(Board& board)
    {
        board.Resize(0, 0, 800, 600);
        return board;
    }

    // A level in play with a peashooter packet ready in slot 0.
    Board& PlayLevel()
    {
        // The bank slot below is filled by hand, so the tests do not depend on which packets level
        // 20 would give.
        Board& board = Settle(PlayAdventure(20, 1));
        SeedPacket& packet = board.mSeedBank->mSeedPackets[0];
        packet.mSeedType = PEASHOOTER;
        packet.mActive = true;
        packet.mRefreshing = false;
        return board;
    }

    // Asks what a click would find without clicking, so it can be used over and over on one board.
    HitResult HitAt(Board& board, int32_t x, int32_t y)
    {
        HitResult hit;
        board.MouseHitTest(x, y, hit);
        return hit;
    }

    // The mouse moves to the point (window and board coordinates are the same here).
    void MoveMouse(int x, int y)
    {
        app.widgetManager->lastMouseX = x;
        app.widgetManager->lastMouseY = y;
    }

    // Sends a full click, press then release, with the same code to both. The code is 1 or 2 for
    // the left button, 3 for the middle and -1 for the right.
    void Click(Board& board, int x, int y, int clickCode = 1)
    {
        // The pointer moves first, as a button checks the stored position to see whether the mouse
        // is over it.
        MoveMouse(x, y);
        board.MouseDownDispatch(x, y, clickCode);
        board.MouseUpDispatch(x, y, clickCode);
    }

    int32_t PacketCentreX(const Board& board, int index) const
    {
        const SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(index)];
        // A packet's place is relative to the bank, so the bank's own corner is added before half
        // the packet's width.
        return board.mSeedBank->mX + packet.mX + packet.mWidth / 2;
    }
    int32_t PacketCentreY(const Board& board, int index) const
    {
        const SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(index)];
        return board.mSeedBank->mY + packet.mY + packet.mHeight / 2;
    }

    // Plays by clicks, one update at a time, until the tutorial reaches the state: every coin on
    // the ziro is clicked, and the packet is taken whenever it can be and planted on the next of the
    // cells. False when the limit passed first.
    bool ClickUntilTutorial(Board& board, int packetIndex, const std::vector<std::pair<int32_t, int32_t>>& cells,
                            TutorialState goal, int limit)
    {
        // Counts the cells already used. It goes up when a cell is clicked, whether or not a plant
        // took root there, so each cell is tried once.
        size_t next = 0;
        for (int i = 0; i < limit && board.mTutorialState != goal; ++i)
        {
            Tick();
            for (Coin& coin : board.mCoins)
            {
                // Coins are clicked 30 pixels in from their corner, and before the packet is
                // taken, because a held plant hides coins from the hit test.
                if (!coin.mDead && !coin.mCollected)
                    Click(board, int(coin.mPosX) + 30, int(coin.mPosY) + 30);
            }
            const SeedPacket& packet = board.mSeedBank->mSeedPackets[size_t(packetIndex)];
            // Goes on to the next update while something is held, the packet cannot be taken, or
            // the cells have run out; coins are still collected then.
            if (board.mCursorObject->mCursorType != 0 || !packet.CanPickUp() || next >= cells.size())
                continue;
            Click(board, PacketCentreX(board, packetIndex), PacketCentreY(board, packetIndex));
            const auto [col, row] = cells[next++];
            // Plants in the same update the packet was taken, 40 pixels in from the cell's corner.
            Click(board, board.GridToPixelX(col, row) + 40, board.GridToPixelY(col, row) + 40);
        }
        // Looks at the state again, because the goal may be reached on the very last update
        // allowed.
        return board.mTutorialState == goal;
    }

    Plant& PutLoadedCobCannon(Board& board)
    {
        Plant& cob = PutPlant(board, COB_CANNON, 2, 2);
        // Sets the state directly, so a test need not wait for the cannon to load.
        cob.mState = kLoadedCobState;
        return cob;
    }
};

TEST_F(BoardMouseTest, HitTestTakesTheFirstThingInItsOrder)
{
    // Builds overlapping things on one board and asks for the hit at chosen points, to fix which
    // one wins.
    Board& board = PlayLevel();
    const int32_t packetX = PacketCentreX(board, 0);
    const int32_t packetY = PacketCentreY(board, 0);
    // A sun lying on the packet, and one in the open.
    Coin* hidden = board.AddCoin(packetX - 30, packetY - 30, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(hidden, nullptr);
    Coin* open = board.AddCoin(400, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(open, nullptr);
    // The pumpkin and the peashooter share a cell, while the second pumpkin stands empty; the same
    // centre point must give different answers.
    Plant& pumpkin = PutPlant(board, PUMPKIN, 4, 3);
    Plant& inside = PutPlant(board, PEASHOOTER, 4, 3);
    Plant& lonePumpkin = PutPlant(board, PUMPKIN, 6, 1);
    const int32_t cx = pumpkin.mX + 40;
    const int32_t cy = pumpkin.mY + 40;

    struct Case
    {
        const char* what;
        int32_t cursor;
        int32_t x;
        int32_t y;
        HitKind kind;
        // An untyped pointer, as the hit may be a packet, a coin or a plant; it is compared by
        // address.
        const void* object;
    };
    // The open sun's corner is at (400, 300), so (430, 330) is well inside and (390, 290) lies 10
    // pixels outside but still counts. Forty pixels below a pumpkin's centre the shell itself
    // answers.
    const Case cases[] = {
        {"coin under a packet", 0, packetX, packetY, HIT_SEED_PACKET, &board.mSeedBank->mSeedPackets[0]},
        {"packet ignored while holding a plant", kPlantCursor, packetX, packetY, HIT_NONE, nullptr},
        {"coin in the open", 0, 430, 330, HIT_COIN, open},
        {"sun's margin", 0, 400 - 10, 300 - 10, HIT_COIN, open},
        {"coin hidden while holding a plant", kPlantCursor, 430, 330, HIT_NONE, nullptr},
        {"pumpkin rim", 0, cx, cy + 40, HIT_PLANT, &pumpkin},
        {"pumpkin centre holds its plant", 0, cx, cy, HIT_PLANT, &inside},
        {"empty pumpkin centre", 0, lonePumpkin.mX + 40, lonePumpkin.mY + 40, HIT_PLANT, &lonePumpkin},
        {"nothing", 0, 790, 590, HIT_NONE, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set for each row, so a plant held in one row does not carry over to the next.
        board.mCursorObject->mCursorType = c.cursor;
        const HitResult hit = HitAt(board, c.x, c.y);
        EXPECT_EQ(hit.mKind, c.kind);
        EXPECT_EQ(hit.mObject, c.object);
    }
    (void)hidden;
}

// The garden's tool buttons stand side by side from x 30 (0 once the whole set is owned), one slot
// wide each, only for the tools the player has, in their order; the next-garden button at 564. The
// tree's food button is not there while the tree cannot be fed.
TEST_F(BoardMouseTest, GardenToolButtonsStandSideBySideForTheToolsOwned)
{
    // A button that should be there, with the x of its left edge.
    struct Button
    {
        HitKind kind;
        int32_t left;
    };
    struct Case
    {
        const char* name;
        GameMode mode;
        std::vector<int32_t> purchases;
        int32_t finished;
        // Puts a tool item on the grid, which stands for food being used on the tree.
        bool toolAtWork;
        std::vector<Button> buttons;
    };
    // Indices into the player's mPurchases.
    constexpr int32_t kFertilizer = 14;
    constexpr int32_t kBugSpray = 15;
    constexpr int32_t kPhonograph = 16;
    constexpr int32_t kGlove = 17;
    constexpr int32_t kMushroomGarden = 18;
    constexpr int32_t kWheelbarrow = 19;
    constexpr int32_t kChocolate = 26;
    // The garden itself is not part of the tool set, so it is added to a copy for the one case
    // that needs it.
    const std::vector<int32_t> wholeSet = {kFertilizer, kBugSpray, kPhonograph, kChocolate, kGlove, kWheelbarrow};
    std::vector<int32_t> wholeSetAndGarden = wholeSet;
    wholeSetAndGarden.push_back(kMushroomGarden);
    // Slots are 70 wide, so the seven tools from x 30 end with the wheelbarrow at 30 + 6 * 70 =
    // 450. With the money sign there are eight: from 30 they would reach 590 and run over the
    // next-garden button at 564, but from 0 they end at 560.
    const Case cases[] = {
        {"the can alone", GAMEMODE_ZEN_GARDEN, {}, 0, false, {{HIT_WATERING_CAN, 30}}},
        {"the can, fertilizer and glove", GAMEMODE_ZEN_GARDEN, {kFertilizer, kGlove}, 0, false,
         {{HIT_WATERING_CAN, 30}, {HIT_FERTILIZER, 100}, {HIT_GLOVE, 170}}},
        {"the sign after the adventure", GAMEMODE_ZEN_GARDEN, {kBugSpray}, 1, false,
         {{HIT_WATERING_CAN, 30}, {HIT_BUG_SPRAY, 100}, {HIT_MONEY_SIGN, 170}}},
        {"the whole set, unfinished", GAMEMODE_ZEN_GARDEN, wholeSet, 0, false,
         {{HIT_WATERING_CAN, 30},
          {HIT_FERTILIZER, 100},
          {HIT_BUG_SPRAY, 170},
          {HIT_PHONOGRAPH, 240},
          {HIT_CHOCOLATE, 310},
          {HIT_GLOVE, 380},
          {HIT_WHEELBARROW, 450}}},
        {"the whole set and another garden", GAMEMODE_ZEN_GARDEN, wholeSetAndGarden, 1, false,
         {{HIT_WATERING_CAN, 0},
          {HIT_FERTILIZER, 70},
          {HIT_BUG_SPRAY, 140},
          {HIT_PHONOGRAPH, 210},
          {HIT_CHOCOLATE, 280},
          {HIT_GLOVE, 350},
          {HIT_MONEY_SIGN, 420},
          {HIT_WHEELBARROW, 490},
          {HIT_NEXT_GARDEN, 564}}},
        {"the tree", GAMEMODE_TREE_OF_WISDOM, wholeSet, 1, false, {{HIT_TREE_FOOD, 30}, {HIT_NEXT_GARDEN, 564}}},
        {"the tree while food is at work", GAMEMODE_TREE_OF_WISDOM, {}, 1, true, {{HIT_NEXT_GARDEN, 564}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The profile outlives the boards of this loop, so the last row's purchases have to be
        // wiped.
        std::fill(std::begin(profile->mPurchases), std::end(profile->mPurchases), 0);
        for (int32_t item : c.purchases)
            profile->mPurchases[item] = 1001;
        // Purchases and progress are in place before the board is made for the row.
        SetProgress(1, c.finished);
        Board& board = Settle(PlayMode(c.mode));
        // Past the intro the menu button shows, and with it the next garden's sign.
        board.mMenuButton->mHidden = false;
        if (c.toolAtWork)
        {
            GridItem* food = board.mGridItems.Alloc();
            ASSERT_NE(food, nullptr);
            food->mType = GRIDITEM_ZEN_TOOL;
        }
        // For each of the 800 columns, the button expected there, or HIT_NONE. It is filled from
        // the row's list and then compared with the real hits.
        std::vector<int32_t> covered(800, HIT_NONE);
        for (const Button& button : c.buttons)
        {
            SCOPED_TRACE(button.kind);
            // Tests the first and last pixel of a button 70 wide and 72 tall: (left, 0) and (left
            // + 69, 71) hit it, and y 72 is already below it.
            EXPECT_EQ(HitAt(board, button.left, 0).mKind, button.kind);
            EXPECT_EQ(HitAt(board, button.left + 69, 71).mKind, button.kind);
            EXPECT_NE(HitAt(board, button.left + 30, 72).mKind, button.kind);
            for (int32_t x = button.left; x < button.left + 70; ++x)
                covered[size_t(x)] = button.kind;
        }
        // Between and beside the buttons no tool answers.
        for (int32_t x = 0; x < 800; ++x)
        {
            // Scans at y 36, halfway down the buttons.
            const HitKind kind = HitAt(board, x, 36).mKind;
            // Relies on the tool kinds standing together in HitKind from HIT_WATERING_CAN to
            // HIT_NEXT_GARDEN; a tool added outside that range would be missed here.
            if (kind >= HIT_WATERING_CAN && kind <= HIT_NEXT_GARDEN)
            {
                EXPECT_EQ(kind, covered[size_t(x)]) << "x " << x;
            }
            else
            {
                // The other direction: where no tool answers, none may have been expected.
                EXPECT_EQ(covered[size_t(x)], HIT_NONE) << "x " << x;
            }
        }
        // The old board goes before the next row makes its own.
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

// The tree's next-garden sign is drawn only beside the menu button: without it, a click there
// finds nothing, and the board gives no spot there to click.
TEST_F(BoardMouseTest, NextGardenAnswersOnlyWhileItsSignShows)
{
    SetProgress(1, 1);
    Board& board = Settle(PlayMode(GAMEMODE_TREE_OF_WISDOM));
    // Asks for the click areas anew at each call and wants both the id and the exact rectangle to
    // match, so a sign given in the wrong place also counts as missing.
    const auto givesSign = [&board] {
        std::vector<Tavo::ClickArea> areas;
        board.GetClickAreas(areas);
        return std::any_of(areas.begin(), areas.end(), [](const Tavo::ClickArea& area) {
            return area.id == HIT_NEXT_GARDEN && area.rect == Tavo::Rect{564, 0, 70, 72};
        });
    };
    board.mMenuButton->mHidden = false;
    // x 600 is inside the sign, which spans 564 to 633.
    EXPECT_EQ(HitAt(board, 600, 36).mKind, HIT_NEXT_GARDEN);
    EXPECT_TRUE(givesSign());
    board.mMenuButton->mHidden = true;
    EXPECT_NE(HitAt(board, 600, 36).mKind, HIT_NEXT_GARDEN);
    EXPECT_FALSE(givesSign());
    app.KillBoard();
    app.ProcessSafeDeleteList();
}

TEST_F(BoardMouseTest, ShovelSlotMovesRightWithTheBankWidth)
{
    struct Case
    {
        int32_t packets;
        int32_t shovelX;
    };
    // Compared with six packets, the slot sits 60 pixels further right with seven and 153 further
    // right with ten.
    for (const Case& c : {Case{6, 456}, Case{7, 516}, Case{10, 609}})
    {
        SCOPED_TRACE(c.packets);
        Board& board = PlayLevel();
        board.mSeedBank->mNumPackets = c.packets;
        board.mMenuButtonShown = true;
        // One pixel to either side of the left edge, so the edge is pinned to within two pixels.
        EXPECT_EQ(HitAt(board, c.shovelX + 1, 10).mKind, HIT_SHOVEL);
        EXPECT_NE(HitAt(board, c.shovelX - 1, 10).mKind, HIT_SHOVEL);
        // The shovel answers only while the menu button is marked as shown, even though its place
        // has not changed.
        board.mMenuButtonShown = false;
        EXPECT_NE(HitAt(board, c.shovelX + 1, 10).mKind, HIT_SHOVEL);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

TEST_F(BoardMouseTest, ClickingASunCollectsItAndTheFirstLevelTellsSo)
{
    Board& board = Settle(PlayAdventure(1));
    Coin* sun = board.AddCoin(300, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(sun, nullptr);
    // The sun's corner is at (300, 300), so this point is on it. The right click comes first,
    // while the sun is still there to be taken.
    Click(board, 320, 320, -1);
    EXPECT_FALSE(sun->mCollected) << "a right click takes no coin";
    Click(board, 320, 320);
    EXPECT_TRUE(sun->mCollected);
    // The flag keeps that advice 1 was given in this level, while mAdviceShown is the advice on
    // display now.
    EXPECT_TRUE(board.mAdviceShownFlags[1]);
    EXPECT_EQ(board.mAdviceShown, 1);
}

// A player clicking two nearby suns quickly: the second press arrives as the second of a pair.
TEST_F(BoardMouseTest, AQuickSecondClickCollectsTheSecondSun)
{
    Board& board = PlayLevel();
    Coin* first = board.AddCoin(200, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    // The suns are 90 pixels apart, and each click lands 20 pixels inside its own.
    Coin* second = board.AddCoin(290, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Click(board, 220, 320, 1);
    Click(board, 310, 320, 2);
    EXPECT_TRUE(first->mCollected);
    EXPECT_TRUE(second->mCollected);
}

// Every press on the board that wants the left button takes both its click codes, the single press
// (1) and the second of a quick pair (2); the middle button (3) and the right (-1) are no left click.
TEST_F(BoardMouseTest, EveryLeftClickHandlerTakesCodesOneAndTwoAndNoOther)
{
    // One kind of press that wants the left button, with a function that carries it out from start
    // to finish.
    struct Handler
    {
        const char* mName;
        // Sets the board up, clicks with the code and says whether the left click's action ran.
        std::function<bool(Board&, int)> mClick;
    };
    const Handler handlers[] = {
        {"a sun",
         [this](Board& board, int code) {
             Coin* sun = board.AddCoin(300, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
             // The code under test is passed on to the click; the result is read from the sun
             // itself.
             Click(board, 320, 320, code);
             return sun->mCollected;
         }},
        {"a seed packet",
         [this](Board& board, int code) {
             Click(board, PacketCentreX(board, 0), PacketCentreY(board, 0), code);
             return board.mCursorObject->mCursorType == kPlantCursor;
         }},
        {"a loaded cob cannon",
         [this](Board& board, int code) {
             Plant& cob = PutLoadedCobCannon(board);
             Click(board, cob.mX + 40, cob.mY + 40, code);
             return board.mCursorObject->mCursorType == kCobTargetCursor;
         }},
        {"the cob cannon's target",
         [this](Board& board, int code) {
             Plant& cob = PutLoadedCobCannon(board);
             // Aiming always uses a plain left click, so the code under test affects the second
             // click alone.
             Click(board, cob.mX + 40, cob.mY + 40);
             // Ends the short wait after aiming, so the wait cannot be the reason for a click that
             // fires nothing.
             board.mPlantMoveCountdown = 0;
             Click(board, 600, 400, code);
             return cob.mState == kFiringCobState;
         }},
        {"the shovel on a plant",
         [this](Board& board, int code) {
             Plant& plant = PutPlant(board, SUNFLOWER, 2, 2);
             // Put straight into the hand, so the row tests the digging click and not the pick-up.
             board.mCursorObject->mCursorType = kShovelCursor;
             Click(board, plant.mX + 40, plant.mY + 40, code);
             return plant.mDead;
         }},
    };
    struct Press
    {
        int mCode;
        bool mLeft;
    };
    const Press presses[] = {{1, true}, {2, true}, {3, false}, {-1, false}};
    for (const Handler& handler : handlers)
    {
        for (const Press& press : presses)
        {
            SCOPED_TRACE(std::string(handler.mName) + ", click code " + std::to_string(press.mCode));
            // Each pair of handler and code gets a new board, 20 in all, because a click that
            // works changes the board for the next one.
            Board& board = PlayLevel();
            EXPECT_EQ(handler.mClick(board, press.mCode), press.mLeft);
            app.KillBoard();
            app.ProcessSafeDeleteList();
        }
    }
}

TEST_F(BoardMouseTest, PressWithADialogOpenSwallowsItsRelease)
{
    Board& board = PlayLevel();
    board.mMenuButton->mHidden = false;
    board.mMenuButton->mDisabled = false;
    // The middle of the menu button, used for both the swallowed click and the real one.
    const int x = board.mMenuButton->mX + board.mMenuButton->mWidth / 2;
    const int y = board.mMenuButton->mY + board.mMenuButton->mHeight / 2;

    app.DoLeaveGameDialog();
    ASSERT_EQ(app.GetDialogCount(), 1);
    MoveMouse(x, y);
    // The press happens while the dialog is open and is remembered as pending. The release must
    // then clear that mark and do nothing else, though the dialog is gone by that time.
    board.MouseDownDispatch(x, y, 1);
    EXPECT_TRUE(board.mButtonPressPending);
    // The dialog goes between press and release; without the pending mark the release would look
    // like an ordinary one on the menu button.
    app.KillDialogById(DIALOG_LEAVE_GAME);
    app.ProcessSafeDeleteList();
    ASSERT_EQ(app.GetDialogCount(), 0);
    board.MouseUpDispatch(x, y, 1);
    EXPECT_FALSE(board.mButtonPressPending);
    EXPECT_EQ(CountSamples(kPauseSound), 0);
    EXPECT_EQ(app.GetDialogCount(), 0);

    // The same click without the dialog opens the leave dialog.
    MoveMouse(x, y);
    // Checks the conditions one at a time first, so a failure shows which one kept the click from
    // working.
    EXPECT_TRUE(board.CanUseGameButtons());
    EXPECT_TRUE(board.mMenuButton->IsMouseOver());
    EXPECT_EQ(HitAt(board, x, y).mKind, HIT_MENU_BUTTON);
    Click(board, x, y);
    EXPECT_EQ(CountSamples(kGraveButtonSound), 1);
    EXPECT_EQ(CountSamples(kPauseSound), 1);
    EXPECT_EQ(app.GetDialogCount(), 1);
}

TEST_F(BoardMouseTest, CobAimClickNearTheCannonSoonAfterDoesNotFire)
{
    Board& board = PlayLevel();
    Plant& cob = PutLoadedCobCannon(board);
    const int x = cob.mX + 40;
    const int y = cob.mY + 40;
    Click(board, x, y);
    EXPECT_EQ(board.mCursorObject->mCursorType, kCobTargetCursor);
    // The cursor keeps the cannon's id and not a pointer, so a cannon that has died can be noticed
    // when the target is clicked.
    EXPECT_EQ(board.mCursorObject->mCobCannonPlantId, board.mPlants.IdOf(&cob));
    EXPECT_EQ(board.mPlantMoveCountdown, 30);

    // Within 100 pixels of the mark, inside 30 updates: the target stays held.
    Click(board, x + 60, y + 50);
    EXPECT_EQ(cob.mState, kLoadedCobState);
    EXPECT_EQ(board.mCursorObject->mCursorType, kCobTargetCursor);

    // A click above the ziro's top fires nothing and drops the target.
    Click(board, x + 300, 50);
    EXPECT_EQ(cob.mState, kLoadedCobState);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);

    // Aims again, as the click above dropped the target. The countdown restarts, but the shot 300
    // pixels away is far enough to fire at once.
    Click(board, x, y);
    Click(board, x + 300, y);
    EXPECT_EQ(cob.mState, kFiringCobState);
    EXPECT_EQ(cob.mStateCountdown, 206);
    // The stored target lies 47 pixels left of the click; the height is taken as it is.
    EXPECT_EQ(cob.mTargetX, x + 300 - 47);
    EXPECT_EQ(cob.mTargetY, y);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
}

TEST_F(BoardMouseTest, CobShotWhoseCannonIsGoneFiresNothingAndClearsTheCursor)
{
    Board& board = PlayLevel();
    Plant& cob = PutLoadedCobCannon(board);
    Click(board, cob.mX + 40, cob.mY + 40);
    ASSERT_EQ(board.mCursorObject->mCursorType, kCobTargetCursor);
    // The cannon dies while its target is still in the hand, which is the case under test.
    cob.Die();
    // Rules out the wait after aiming as the reason that nothing is fired.
    board.mPlantMoveCountdown = 0;
    Click(board, 600, 400);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
    // 0 is the id for no plant, so the cursor does not keep pointing at the dead cannon.
    EXPECT_EQ(board.mCursorObject->mCobCannonPlantId, 0u);
}

TEST_F(BoardMouseTest, ShovelLessonEndsWhenTheLastPeashooterIsDug)
{
    Board& board = PlayLevel();
    board.mMenuButtonShown = true;
    // Two peashooters and a sunflower: the lesson counts the peashooters that are left, so digging
    // the sunflower must not end it.
    Plant& first = PutPlant(board, PEASHOOTER, 1, 1);
    Plant& second = PutPlant(board, PEASHOOTER, 1, 3);
    Plant& sunflower = PutPlant(board, SUNFLOWER, 2, 2);
    board.SetTutorialState(TUTORIAL_SHOVEL_PICKUP);
    // The rectangle is read once and used for every pick-up.
    const Tavo::Rect shovel = board.GetShovelButtonRect();

    Click(board, shovel.x + 10, shovel.y + 10);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_DIG);
    EXPECT_EQ(board.mCursorObject->mCursorType, kShovelCursor);

    // A dig empties the hand, so the shovel has to be taken again before the next one.
    Click(board, sunflower.mX + 40, sunflower.mY + 40);
    EXPECT_TRUE(sunflower.mDead);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_KEEP_DIGGING);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);

    Click(board, shovel.x + 10, shovel.y + 10);
    Click(board, first.mX + 40, first.mY + 40);
    // One peashooter still stands, so the lesson goes on.
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_KEEP_DIGGING);
    Click(board, shovel.x + 10, shovel.y + 10);
    // A right click puts the shovel back without digging.
    Click(board, second.mX + 40, second.mY + 40, -1);
    EXPECT_FALSE(second.mDead);
    EXPECT_EQ(board.mCursorObject->mCursorType, 0);
    Click(board, shovel.x + 10, shovel.y + 10);
    Click(board, second.mX + 40, second.mY + 40);
    EXPECT_TRUE(second.mDead);
    EXPECT_EQ(board.mTutorialState, TUTORIAL_SHOVEL_COMPLETED);
    // The sunflower and the two peashooters make 3; the right click that put the shovel back is
    // not counted.
    EXPECT_EQ(board.mPlantsDugUp, 3);
}

// Away from the window's corner (the ziro shaking, the intro's pan) the pointer is read where the
// board shows things: both the mouse-over and the position the held item follows.
TEST_F(BoardMouseTest, MouseOverAndTheHeldItemReadThePointerInBoardCoordinates)
{
    Board& board = PlayLevel();
    ASSERT_NE(board.AddCoin(400, 300, COIN_SUN, COIN_MOTION_FROM_SKY), nullptr);
    // The board's corner is now at (100, 40), so window point (530, 370) is board point (430,
    // 330), on the sun.
    board.Move(100, 40);
    MoveMouse(100 + 430, 40 + 330);
    board.UpdateMouseOver();
    EXPECT_EQ(app.cursorNumber, 1) << "over the sun the board shows";
    // With the shift taken off this is board point (330, 290), left of the sun at 400, so the
    // plain arrow must show.
    MoveMouse(430, 330);
    board.UpdateMouseOver();
    EXPECT_EQ(app.cursorNumber, 0) << "where the sun would be in window coordinates";

    MoveMouse(100 + 430, 40 + 330);
    // The held item's position is renewed by the update, not by moving the pointer.
    Tick();
    EXPECT_EQ(board.mMouseX, 430);
    EXPECT_EQ(board.mMouseY, 330);
}

TEST_F(BoardMouseTest, CursorShowsTheHandOverWhatTakesAClick)
{
    Board& board = PlayLevel();
    Coin* sun = board.AddCoin(300, 300, COIN_SUN, COIN_MOTION_FROM_SKY);
    ASSERT_NE(sun, nullptr);
    struct Case
    {
        const char* what;
        int x;
        int y;
        int cursor;
    };
    // Cursor 1 is the hand and 0 the arrow; the last point has nothing under it.
    for (const Case& c : {Case{"coin", 320, 320, 1}, Case{"ready packet", PacketCentreX(board, 0), PacketCentreY(board, 0), 1},
                          Case{"nothing", 790, 590, 0}})
    {
        SCOPED_TRACE(c.what);
        MoveMouse(c.x, c.y);
        board.UpdateCursor(nullptr);
        EXPECT_EQ(app.cursorNumber, c.cursor);
    }
    // The packet is still under the pointer but cannot be taken, so being hit is not enough for
    // the hand.
    board.mSeedBank->mSeedPackets[0].mActive = false;
    MoveMouse(PacketCentreX(board, 0), PacketCentreY(board, 0));
    board.UpdateCursor(nullptr);
    EXPECT_EQ(app.cursorNumber, 0) << "a packet that cannot be picked up";
}

} // namespace

namespace
{

// Plays the first two levels by clicks alone, from the opening lesson step to its completed state.
TEST_F(BoardMouseTest, FirstLevelsTutorialsAreFinishedByClicks)
{
    struct Case
    {
        // The level, the bank slot to plant from, the cells to use in order, the lesson's first
        // and last state, and the plants that must stand at the end.
        int32_t level;
        int packet;
        std::vector<std::pair<int32_t, int32_t>> cells;
        TutorialState start;
        TutorialState goal;
        int32_t plants;
    };
    // Level 1 plants two from slot 0; level 2 plants three from slot 1, all in column 0.
    const Case cases[] = {
        {1, 0, {{2, 2}, {3, 2}}, TUTORIAL_LEVEL_1_PICK_UP_PEASHOOTER, TUTORIAL_LEVEL_1_COMPLETED, 2},
        {2, 1, {{0, 1}, {0, 2}, {0, 3}}, TUTORIAL_LEVEL_2_PICK_UP_SUNFLOWER, TUTORIAL_LEVEL_2_COMPLETED, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        Board& board = Settle(PlayAdventure(c.level));
        // The lesson starts with play's first update.
        Tick();
        EXPECT_EQ(board.mTutorialState, c.start);
        // 8000 updates is the limit; a lesson that gets stuck fails here instead of looping for
        // ever.
        EXPECT_TRUE(ClickUntilTutorial(board, c.packet, c.cells, c.goal, 8000));
        // The count must match exactly, so all the cells given were planted and none of the plants
        // was lost on the way.
        EXPECT_EQ(int32_t(board.mPlants.LiveCount()), c.plants);
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
