#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/render_list.h"
#include "tests/game/units/magnet_fixture.h"
#include "tools/writers/png_writer.h"
#include "tests/support/temp_folder.h"

namespace
{
using TestSupport::MagnetFixture;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kDiamondColour = 0xFF80E0FF;

class PlantMagnetItemsTest : public MagnetFixture
{
protected:
    void SetUp() override
    {
        MagnetFixture::SetUp();
        screen.Create(800, 600);
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kBlack);
        screen.BitsChanged();
    }

    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // The board's layers over the objects dim them a little: each channel within a few steps.
    bool Shows(int x, int y, uint32_t argb)
    {
        const uint32_t pixel = Pixel(x, y);
        for (int shift : {0, 8, 16})
        {
            if (std::abs(int((pixel >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) > 6)
                return false;
        }
        return true;
    }

    // An item of the type resting at its rest point beside the plant, or 100 px short of it.
    static MagnetItem& Hold(Plant& magnet, int slot, int32_t type, float restX, float restY, bool resting)
    {
        MagnetItem& item = magnet.mMagnetItems[slot];
        item = {float(magnet.mX) + restX + (resting ? 0.0f : 100.0f), float(magnet.mY) + restY, restX, restY, type};
        return item;
    }

    static std::vector<const RenderItem*> MagnetEntries(Board& board)
    {
        std::vector<const RenderItem*> found;
        for (const RenderItem& item : board.BuildRenderList())
        {
            if (item.mKind == RENDER_ITEM_PLANT_MAGNET_ITEMS)
                found.push_back(&item);
        }
        return found;
    }

    Tavo::MemoryImage screen;
};

// Items on their way are the board's own entry, above every row's plants and zombies; the
// magnet-shroom's resting item is drawn with the plant, while the gold magnet's always fly.
TEST_F(PlantMagnetItemsTest, ItemsOnTheirWayAreTheirOwnRenderEntry)
{
    struct Case
    {
        int32_t mSeedType;
        int32_t mItem;
        bool mResting;
        bool mEntry;
    };
    const Case cases[] = {
        {MAGNET_SHROOM, MAGNET_ITEM_NONE, false, false},
        {MAGNET_SHROOM, MAGNET_ITEM_PAIL_1, false, true},
        {MAGNET_SHROOM, MAGNET_ITEM_PAIL_1, true, false},
        {GOLD_MAGNET, MAGNET_ITEM_GOLD_COIN, true, true},
        {GOLD_MAGNET, MAGNET_ITEM_NONE, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.mSeedType << " item " << c.mItem << " resting " << c.mResting);
        Board& board = PlayingBoard();
        Plant& magnet = Magnet(board, 2, 2, c.mSeedType);
        Hold(magnet, 0, c.mItem, 30.0f, 10.0f, c.mResting);
        EXPECT_EQ(magnet.HasMovingMagnetItems(), c.mEntry);
        const std::vector<const RenderItem*> entries = MagnetEntries(board);
        ASSERT_EQ(entries.size(), c.mEntry ? 1u : 0u);
        if (c.mEntry)
        {
            EXPECT_EQ(entries[0]->mRenderOrder, 399999);
            EXPECT_EQ(entries[0]->mObject, &magnet);
        }
        app.KillBoard();
    }
}

// A magnet-shroom holding a pail, drawn with the board: the pail at four fifths of its size about
// its centre, beside the plant. The picture is kept as a screenshot of the case.
TEST_F(PlantMagnetItemsTest, AMagnetShroomHoldingAPailDrawsItBesideItself)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2);
    const MagnetItem& item = Hold(magnet, 0, MAGNET_ITEM_PAIL_2, 45.0f, 20.0f, true);
    magnet.mState = PLANT_STATE_MAGNET_RECHARGING;
    ASSERT_TRUE(MagnetEntries(board).empty());
    Tavo::Graphics g(&screen);
    board.Draw(&g);
    std::vector<uint32_t> pixels(screen.GetBits(), screen.GetBits() + 800 * 600);
    const TestSupport::TempFolder shots;
    EXPECT_TRUE(Writers::WritePng(shots.Join("magnet_holding_pail_screenshot.png"), 800, 600, pixels));

    const float lift = PlantDrawHeightOffset(&board, &magnet, MAGNET_SHROOM, magnet.mColumn, magnet.mRow);
    const int left = int(item.mX);
    const int top = int(item.mY + lift);
    // 60 x 40 scaled by 0.8 about its centre: 6 px in from each side, 4 px from top and bottom.
    EXPECT_TRUE(Shows(left + 30, top + 20, kPailColour));
    EXPECT_TRUE(Shows(left + 8, top + 6, kPailColour));
    EXPECT_EQ(Pixel(left + 3, top + 20), kBlack);
    EXPECT_EQ(Pixel(left + 30, top + 2), kBlack);
    // The plant's own body is there too.
    EXPECT_TRUE(Shows(magnet.mX + 5, magnet.mY + int(lift) + 5, kBodyColour));
}

// Coins and diamonds are drawn at their own size, from their corner.
TEST_F(PlantMagnetItemsTest, MoneyItemsAreDrawnUnscaled)
{
    Board& board = PlayingBoard();
    Plant& magnet = Magnet(board, 2, 2, GOLD_MAGNET);
    const MagnetItem& item = Hold(magnet, 0, MAGNET_ITEM_DIAMOND, 120.0f, 10.0f, false);
    Tavo::Graphics g(&screen);
    board.Draw(&g);
    const float lift = PlantDrawHeightOffset(&board, &magnet, GOLD_MAGNET, magnet.mColumn, magnet.mRow);
    const int left = int(item.mX);
    const int top = int(item.mY + lift);
    EXPECT_TRUE(Shows(left + 1, top + 1, kDiamondColour));
    EXPECT_TRUE(Shows(left + 18, top + 18, kDiamondColour));
    EXPECT_EQ(Pixel(left + 21, top + 10), kBlack);
}
} // namespace
