#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/board/board.h"
#include "game/data/plant_definitions.h"
#include "game/data/resource_globals.h"
#include "tests/game/board/board_play_fixture.h"
#include "tests/support/png_writer.h"
#include "tests/support/test_font.h"

namespace
{

using TestSupport::BoardPlayFixture;

// Opaque ARGB colours that differ enough for Near to tell them apart. Black is the cleared
// picture, so a black pixel means that nothing was drawn there.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBankBody = 0xFF804020;
constexpr uint32_t kBankEnd = 0xFF20A040;
constexpr uint32_t kPlantPacket = 0xFFE0E0A0;
constexpr uint32_t kUpgradePacket = 0xFFA0C0E0;
constexpr uint32_t kShovelSlot = 0xFF3060C0;
constexpr uint32_t kShovel = 0xFFC0C0C0;
constexpr uint32_t kMeterEmpty = 0xFF404040;
constexpr uint32_t kMeterFull = 0xFF40C040;
constexpr uint32_t kHead = 0xFFC04040;
constexpr uint32_t kPole = 0xFF806000;
constexpr uint32_t kFlag = 0xFFFF2020;
// White on black makes a faded pixel's red channel equal to the alpha it was drawn with, which the
// fading test relies on.
constexpr uint32_t kCoinBank = 0xFFFFFFFF;
constexpr int kBankWidth = 446;
constexpr int kBankHeight = 87;
constexpr int kMeterCelWidth = 158;

class BoardInterfaceDrawTest : public BoardPlayFixture
{
protected:
    // The base fixture is set up first; then the images are made, before a test can draw with
    // them.
    void SetUp() override
    {
        BoardPlayFixture::SetUp();
        screen.Create(800, 600);
        Clear();
        // The bank's last 12 columns are its right end, drawn again at a wider bank's end.
        std::vector<uint32_t> bank(size_t(kBankWidth) * kBankHeight, kBankBody);
        // Paints columns 434 to 445 of each row, so a probe can tell the bank's right end from its
        // body.
        for (int y = 0; y < kBankHeight; ++y)
            std::fill_n(bank.begin() + y * kBankWidth + kBankWidth - 12, 12, kBankEnd);
        MakeCels(IMAGE_SEEDBANK, kBankWidth, kBankHeight, 1, 1, [&](int x, int y) { return bank[size_t(y * kBankWidth + x)]; });
        // Nine packet backgrounds; the upgrade packet is cel 1, the plant packet cel 2.
        MakeCels(IMAGE_SEEDS, 50, 70, 9, 1, [](int, int) { return 0xFF101010; },
                 {{1, kUpgradePacket}, {2, kPlantPacket}});
        MakeImage(IMAGE_SHOVELBANK, 70, 72, kShovelSlot);
        MakeImage(IMAGE_SHOVEL, 76, 73, kShovel);
        // The two meter cels are stacked: rows 0 to 26 are the empty meter and rows 27 to 53 the
        // full one.
        MakeCels(IMAGE_FLAGMETER, kMeterCelWidth, 27, 1, 2, [](int, int y) { return y < 27 ? kMeterEmpty : kMeterFull; });
        const uint32_t parts[] = {kHead, kPole, kFlag};
        // Three cels side by side, 25 wide: x / 25 picks the head for 0, the pole for 1 and the
        // flag for 2.
        MakeCels(IMAGE_FLAGMETERPARTS, 25, 25, 3, 1, [&](int x, int) { return parts[x / 25]; });
        MakeImage(IMAGE_COINBANK, 147, 43, kCoinBank);
    }

    // An image of columns × rows cels, each pixel from the function, or a cel's own colour.
    template <typename Fn>
    void MakeCels(Tavo::MemoryImage*& global, int celWidth, int celHeight, int columns, int rows, Fn&& pixel,
                  std::vector<std::pair<int, uint32_t>> celColours = {})
    {
        auto image = std::make_unique<Tavo::MemoryImage>();
        const int width = celWidth * columns;
        const int height = celHeight * rows;
        image->Create(width, height);
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                uint32_t colour = pixel(x, y);
                for (const auto& [cel, own] : celColours)
                {
                    // Cels are numbered row by row from the top left. In the packet strip (50
                    // wide, nine columns) x = 120 gives 120 / 50 = 2, the plant packet.
                    if (cel == x / celWidth + (y / celHeight) * columns)
                        colour = own;
                }
                bits[y * width + x] = colour;
            }
        }
        image->BitsChanged();
        image->celColumns = columns;
        image->celRows = rows;
        global = image.get();
        // The global keeps a plain pointer while the list takes ownership. Moving the unique_ptr
        // does not move the image itself, so the pointer stays valid as the list grows.
        images.push_back(std::move(image));
    }

    // The size written here, and the 800 used as row length in Pixel, must match the Create call
    // in SetUp.
    void Clear()
    {
        uint32_t* bits = screen.GetBits();
        std::fill(bits, bits + 800 * 600, kBlack);
        screen.BitsChanged();
    }

    // Rows lie one after another, 800 pixels each. The position is not checked, so callers must
    // keep x below 800 and y below 600.
    uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x]; }

    // Keeps the picture for a look when YARV_TEST_SHOTS names a folder.
    void Keep(const std::string& name)
    {
        const char* folder = std::getenv("YARV_TEST_SHOTS");
        if (folder == nullptr)
            return;
        std::vector<uint32_t> pixels(screen.GetBits(), screen.GetBits() + 800 * 600);
        // The folder must exist already: std::ofstream does not create it, and a failed open goes
        // unreported here.
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
            << TestSupport::EncodeArgbPng(800, 600, pixels);
    }

    // A board in play with its bank filled with ready packets of the plant type.
    Board& BankOf(int32_t slotsBought)
    {
        SetProgress(50, 1);
        // Set before the packet count is worked out below. The bank test expects 0 to give 6
        // packets, 1 to give 7 and 4 to give 10.
        profile->mPurchases[21] = slotsBought;
        Board& board = PlayMode(GAMEMODE_SURVIVAL_DAY_NORMAL);
        SeedBank& bank = *board.mSeedBank;
        // Where the intro's end leaves it.
        bank.mY = 0;
        // Must come before the loop, which fills as many packets as this leaves in mNumPackets.
        bank.SetPacketCountForMode();
        for (int32_t i = 0; i < bank.mNumPackets; ++i)
        {
            SeedPacket& packet = bank.mSeedPackets[size_t(i)];
            packet.mY = 8;
            packet.mSeedType = GIANT_WALLNUT;
            packet.mActive = true;
            packet.mRefreshing = false;
        }
        // Plenty of sun, so that a grey packet in these tests has some other cause than its price.
        board.mSun = 9000;
        return board;
    }

    Tavo::MemoryImage screen;
};

// The software blend may round a channel by one.
bool Near(uint32_t a, uint32_t b, int tolerance = 1)
{
    // Compares all four channels, alpha included. Each is cast to int before subtracting, because
    // an unsigned difference would wrap round when b is the larger.
    for (int shift : {0, 8, 16, 24})
    {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

int Red(uint32_t argb)
{
    return int((argb >> 16) & 0xFF);
}

// Packets are 50 wide, so a step of 59 leaves nine columns of bank between neighbours and a step
// of 51 leaves one. With ten packets the first covers x 79 to 128, column 129 shows the bank and
// the second starts at 130.
TEST_F(BoardInterfaceDrawTest, BankStretchesAndSpacesItsPacketsByCount)
{
    struct Case
    {
        int32_t slotsBought;
        int32_t count;
        int extension;
        int firstX;
        int step;
    };
    const Case cases[] = {
        {0, 6, 0, 85, 59},
        {1, 7, 60, 85, 59},
        {4, 10, 153, 79, 51},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        Board& board = BankOf(c.slotsBought);
        ASSERT_EQ(board.mSeedBank->mNumPackets, c.count);
        // Without this the shovel and its slot are not drawn, as ShovelHiddenWhileHeldOrNotShown
        // checks.
        board.mMenuButtonShown = true;
        Clear();
        Tavo::Graphics g(&screen);
        board.DrawUIBottom(&g);
        Keep("bank_" + std::to_string(c.count));

        // The right end sits at the widened bank's end; the body fills the stretch.
        const int end = kBankWidth + c.extension;
        // Row 80 lies below the packets, which cover rows 8 to 77, so the bank shows alone. With
        // seven packets the end is 446 + 60 = 506, and its twelve columns are 494 to 505.
        EXPECT_TRUE(Near(Pixel(end - 1, 80), kBankEnd));
        EXPECT_TRUE(Near(Pixel(end - 12, 80), kBankEnd));
        if (c.extension > 0)
        {
            EXPECT_TRUE(Near(Pixel(end - 13, 80), kBankBody));
        }
        // The first column past the bank falls in the ten-pixel gap before the shovel's slot,
        // which starts at 456 plus the extension.
        EXPECT_TRUE(Near(Pixel(end, 80), kBlack));
        // Each packet at its slot, the bank showing between neighbours.
        for (int32_t i = 0; i < c.count; ++i)
        {
            const int x = c.firstX + c.step * i;
            EXPECT_TRUE(Near(Pixel(x + 1, 76), kPlantPacket, 3)) << i;
            EXPECT_TRUE(Near(Pixel(x + 48, 76), kPlantPacket, 3)) << i;
            EXPECT_FALSE(Near(Pixel(x + 50, 76), kPlantPacket, 3)) << i;
        }
        // The shovel's slot moves right with the bank.
        EXPECT_TRUE(Near(Pixel(456 + c.extension + 1, 70), kShovelSlot));
        EXPECT_TRUE(Near(Pixel(449 + c.extension + 38, 30), kShovel));
        app.KillBoard();
    }
}

TEST_F(BoardInterfaceDrawTest, RefreshingAndUnaffordablePacketsAreGrey)
{
    Board& board = BankOf(0);
    SeedPacket& refreshing = board.mSeedBank->mSeedPackets[0];
    // Half way through a refresh, 50 of 100 ticks: the packet is grey as a whole and its upper
    // part is shaded once more.
    refreshing.mActive = false;
    refreshing.mRefreshing = true;
    refreshing.mRefreshTime = 100;
    refreshing.mRefreshCounter = 50;
    SeedPacket& dear = board.mSeedBank->mSeedPackets[1];
    // An upgrade plant, drawn on the other packet background. It is grey despite the 9000 sun, and
    // its red of 160 should come out near 80.
    dear.mSeedType = COB_CANNON;
    Tavo::Graphics g(&screen);
    board.DrawUIBottom(&g);
    Keep("bank_grey");

    // Half refreshed: the top 36 rows darker still than the rest of the grey packet.
    const int x0 = 85;
    // The probes are 20 and 60 rows into the packet, one on either side of the shade's lower edge
    // at row 36.
    const uint32_t shaded = Pixel(x0 + 10, 8 + 20);
    const uint32_t grey = Pixel(x0 + 10, 8 + 60);
    EXPECT_LT(Red(shaded), Red(grey));
    // The packet's red is 224, so grey halves it to about 112 and the shade halves that again to
    // about 56.
    EXPECT_NEAR(Red(grey), Red(kPlantPacket) / 2, 2);
    EXPECT_NEAR(Red(shaded), Red(kPlantPacket) / 4, 2);
    // The cob cannon needs its base: grey at 128, no shade.
    EXPECT_NEAR(Red(Pixel(85 + 59 + 10, 8 + 20)), Red(kUpgradePacket) / 2, 2);
    // Ready and affordable: as drawn.
    EXPECT_TRUE(Near(Pixel(85 + 2 * 59 + 10, 8 + 20), kPlantPacket, 3));
}

TEST_F(BoardInterfaceDrawTest, ShovelHiddenWhileHeldOrNotShown)
{
    Board& board = BankOf(0);
    board.mMenuButtonShown = true;
    // With this cursor type the slot is still drawn but the shovel is not: the point (487, 30),
    // which the shovel covers in the bank test, shows the slot's colour.
    board.mCursorObject->mCursorType = 6;
    Tavo::Graphics g(&screen);
    board.DrawShovel(&g);
    EXPECT_TRUE(Near(Pixel(457, 70), kShovelSlot));
    EXPECT_TRUE(Near(Pixel(487, 30), kShovelSlot));

    // Wipes the slot left by the first draw; otherwise the black checks below would read the old
    // picture.
    Clear();
    board.mMenuButtonShown = false;
    board.mCursorObject->mCursorType = 0;
    board.DrawShovel(&g);
    EXPECT_TRUE(Near(Pixel(457, 70), kBlack));
    EXPECT_TRUE(Near(Pixel(487, 30), kBlack));
}

TEST_F(BoardInterfaceDrawTest, TwentyWavesOfTenShowTwoFlagsTheSecondAtTheLeftEnd)
{
    Board& board = PlayAdventure(6, 1);
    // Twenty waves at ten per flag make two flags. Wave 12 is past the first and short of the
    // second, so one draw shows both a raised and a lowered flag.
    board.mNumWaves = 20;
    ASSERT_EQ(board.GetNumWavesPerFlag(), 10);
    board.mCurrentWave = 12;
    board.mProgressMeter = 90;
    ASSERT_TRUE(board.IsProgressMeterShown());
    ASSERT_TRUE(board.ProgressMeterHasFlags());
    Tavo::Graphics g(&screen);
    board.DrawProgressMeter(&g);
    Keep("meter_flags");

    // The empty meter on the left, the fill growing from the right end.
    const int fillStart = kMeterCelWidth + 593 - 143 * 90 / 150;
    // The fill is 143 * 90 / 150 = 85 wide after integer division, so it starts at 158 + 593 - 85
    // = 666. The probes two pixels to either side must differ.
    EXPECT_TRUE(Near(Pixel(fillStart - 2, 598), kMeterEmpty));
    EXPECT_TRUE(Near(Pixel(fillStart + 2, 598), kMeterFull));
    EXPECT_TRUE(Near(Pixel(kMeterCelWidth + 590, 598), kMeterFull));
    // Flag 1 (wave 10, passed) halfway and raised; flag 2 (wave 20, to come) at x 606, lowered.
    const int firstX = (kMeterCelWidth + 590 + 606) / 2;
    // The first flag is at (748 + 606) / 2 = 677. Raised by 14 it covers rows 558 to 582, which
    // leaves the pole visible at row 594. The lowered flag covers rows 572 to 596, hiding the pole
    // there but not at row 571.
    EXPECT_TRUE(Near(Pixel(firstX + 12, 572 - 14 + 2), kFlag));
    EXPECT_TRUE(Near(Pixel(firstX + 12, 594), kPole));
    EXPECT_TRUE(Near(Pixel(606 + 1, 572 + 2), kFlag));
    EXPECT_TRUE(Near(Pixel(604, 580), kMeterEmpty));
    EXPECT_TRUE(Near(Pixel(606 + 1, 572 + 24), kFlag));
    EXPECT_TRUE(Near(Pixel(606 + 1, 571), kPole));
    // The zombie head at its place along the meter.
    const int headX = kMeterCelWidth + 580 - 135 * 90 / 150;
    // The head has moved 135 * 90 / 150 = 81 left from 738, to x 657; the probe is near the middle
    // of its 25 columns.
    EXPECT_TRUE(Near(Pixel(headX + 12, 584), kHead));
}

TEST_F(BoardInterfaceDrawTest, NoFlagsOnTheFirstLevelOfTheFirstPlayThrough)
{
    Board& board = PlayAdventure(1, 0);
    board.mNumWaves = 4;
    board.mProgressMeter = 10;
    // Checked before drawing, so that a wrong answer from the predicate is not mistaken for a
    // drawing error.
    ASSERT_FALSE(board.ProgressMeterHasFlags());
    Tavo::Graphics g(&screen);
    board.DrawProgressMeter(&g);
    for (int x = 600; x < 800; ++x)
        EXPECT_FALSE(Near(Pixel(x, 565), kFlag)) << x;
}

TEST_F(BoardInterfaceDrawTest, CoinBankFadesOverItsLastFifteenTicks)
{
    struct Case
    {
        int32_t countdown;
        int grey;
    };
    // The expected grey is 255 * countdown / 15, capped at 255: 10 gives 170 and 1 gives 17. At 15
    // the fade has not begun, and at 0 nothing shows.
    const Case cases[] = {{100, 255}, {15, 255}, {10, 170}, {1, 17}, {0, 0}};
    Board& board = BankOf(0);
    const int y = 599 - 43;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.countdown);
        Clear();
        board.mCoinBankCountdown = c.countdown;
        Tavo::Graphics g(&screen);
        board.DrawCoinBank(&g);
        if (c.countdown == 10)
            Keep("coin_bank_fading");
        EXPECT_NEAR(Red(Pixel(57 + 3, y + 3)), c.grey, 2);
        EXPECT_TRUE(Near(Pixel(56, y + 3), kBlack));
    }
    // Out of play (no guide) the counter is not shown.
    Clear();
    // At 100 the bank would show in full, so the black pixel must come from the scene set next.
    board.mCoinBankCountdown = 100;
    app.mGameScene = SCENE_LEVEL_INTRO;
    Tavo::Graphics g(&screen);
    board.DrawCoinBank(&g);
    EXPECT_TRUE(Near(Pixel(60, y + 3), kBlack));
}

TEST_F(BoardInterfaceDrawTest, MeterShownByMode)
{
    struct Case
    {
        GameMode mode;
        int32_t meter;
        bool shown;
    };
    // Three kinds of mode: survival shows the meter once it is above 0, the next three show it
    // even at 0, and the last two hide it even at 5.
    const Case cases[] = {
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 0, false},
        {GAMEMODE_SURVIVAL_DAY_NORMAL, 5, true},
        {GAMEMODE_GEMROT, 0, true},
        {GAMEMODE_SLOT_MACHINE, 0, true},
        {GAMEMODE_I_ZOMBIE_1, 0, true},
        {GAMEMODE_SPOOKY_POTS_1, 5, false},
        {GAMEMODE_ZEN_GARDEN, 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        Board& board = NewBoard(c.mode);
        board.mProgressMeter = c.meter;
        EXPECT_EQ(board.IsProgressMeterShown(), c.shown);
        app.KillBoard();
    }
}

TEST_F(BoardInterfaceDrawTest, PacketCostsByTypeAndNoneOutsideTheTables)
{
    struct Case
    {
        const char* name;
        GameMode mode;
        int32_t seedType;
        int32_t imitaterType;
        bool useCurrentCost;
        // The cost expected on the packet. An empty string means that no text is drawn at all,
        // unlike the reel sun, which shows "0".
        std::string text;
    };
    const Case cases[] = {
        {"plant", GAMEMODE_SURVIVAL_DAY_NORMAL, PEASHOOTER, SEED_NONE, true, "100"},
        {"imitater copies", GAMEMODE_SURVIVAL_DAY_NORMAL, IMITATER, CHERRY_BOMB, true, "150"},
        {"snorkel", GAMEMODE_SURVIVAL_DAY_NORMAL, FISHCRYPT_SNORKEL, SEED_NONE, true, "100"},
        {"reel sun", GAMEMODE_SURVIVAL_DAY_NORMAL, SLOT_MACHINE_SUN, SEED_NONE, true, "0"},
        {"zombie", GAMEMODE_SURVIVAL_DAY_NORMAL, ZOMBIE_SEED_GARGANTUAR, SEED_NONE, true, "300"},
        {"match-three repeater", GAMEMODE_GEMROT, REPEATER, SEED_NONE, true, "1000"},
        {"endless upgrade, list price", GAMEMODE_SURVIVAL_DAY_ENDLESS, GATLING_PEA, SEED_NONE, false, "250+"},
        {"award packet", GAMEMODE_SURVIVAL_DAY_NORMAL, SEED_NONE, SEED_NONE, true, ""},
        {"past the tables", GAMEMODE_SURVIVAL_DAY_NORMAL, 75, SEED_NONE, true, ""},
    };
    TestSupport::TestFont font(10, 8, 12);
    FONT_TIKO129 = &font;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NewBoard(c.mode);
        font.calls.clear();
        Clear();
        Tavo::Graphics g(&screen);
        // With 10 pixels per character, "250+" should start at 100 + 32 - 40 = 92 and "0" at 122,
        // so both end at 132.
        DrawSeedPacket(&g, 100.0f, 200.0f, c.seedType, c.imitaterType, 0.0f, 255, true, c.useCurrentCost);
        if (c.text.empty())
        {
            EXPECT_TRUE(font.calls.empty());
        }
        else
        {
            // ASSERT rather than EXPECT: with no recorded call, reading calls[0] below would be
            // out of range.
            ASSERT_EQ(font.calls.size(), 1u);
            EXPECT_EQ(font.calls[0].text, c.text);
            // Right-aligned at 32, on the line 54 below the ascent.
            EXPECT_EQ(font.calls[0].x, 100 + 32 - 10 * int(c.text.size()));
            EXPECT_EQ(font.calls[0].y, 200 + 8 + 54);
        }
        // The background is drawn for every type.
        EXPECT_FALSE(Near(Pixel(110, 260), kBlack));
        app.KillBoard();
    }
}

TEST_F(BoardInterfaceDrawTest, SunCounterBlinksRedAndShowsNoDebt)
{
    TestSupport::TestFont font(10, 8, 12);
    FONT_KELVARBOLD14 = &font;
    Board& board = BankOf(0);
    struct Case
    {
        int32_t sun;
        int32_t flash;
        std::string text;
        int red;
    };
    // The flash countdown switches the red on and off: 5 gives red, 15 and 0 give black. A sun of
    // -10 is shown as "0".
    const Case cases[] = {{75, 0, "75", 0}, {75, 5, "75", 255}, {75, 15, "75", 0}, {-10, 0, "0", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sun * 100 + c.flash);
        board.mSun = c.sun;
        board.mSunFlashCountdown = c.flash;
        font.calls.clear();
        Tavo::Graphics g(&screen);
        board.mSeedBank->Draw(&g);
        ASSERT_EQ(font.calls.size(), 1u);
        EXPECT_EQ(font.calls[0].text, c.text);
        // Centred on x 34: "75" is 20 wide and starts at 24, "0" is 10 wide and starts at 29.
        EXPECT_EQ(font.calls[0].x, 34 - 10 * int(c.text.size()) / 2);
        EXPECT_EQ(font.calls[0].y, 78);
        EXPECT_EQ(font.calls[0].color.red, c.red);
    }
}

TEST_F(BoardInterfaceDrawTest, LevelNameEndsBeforeTheMeterOrAtTheRight)
{
    TestSupport::TestFont font(10, 8, 12);
    FONT_GRIMHALL16 = &font;
    Board& board = PlayAdventure(6, 1);
    board.mProgressMeter = 30;
    Tavo::Graphics g(&screen);
    board.DrawLevelName(&g);
    ASSERT_EQ(font.calls.size(), 1u);
    EXPECT_NE(font.calls[0].text.find(" 1-6"), std::string::npos) << font.calls[0].text;
    // The start plus 10 pixels per character is the right edge. It stays at 593 while the meter
    // shows and moves to 780 once the meter is at 0.
    EXPECT_EQ(font.calls[0].x + 10 * int(font.calls[0].text.size()), 593);
    EXPECT_EQ(font.calls[0].y, 595);

    font.calls.clear();
    board.mProgressMeter = 0;
    board.DrawLevelName(&g);
    ASSERT_EQ(font.calls.size(), 1u);
    EXPECT_EQ(font.calls[0].x + 10 * int(font.calls[0].text.size()), 780);
}

TEST_F(BoardInterfaceDrawTest, CoinBankShowsThePlayersMoney)
{
    TestSupport::TestFont font(10, 8, 12);
    FONT_KELVARBOLD14 = &font;
    Board& board = BankOf(0);
    profile->mMoney = 1234;
    board.mCoinBankCountdown = 10;
    Tavo::Graphics g(&screen);
    board.DrawCoinBank(&g);
    ASSERT_EQ(font.calls.size(), 1u);
    // Money is held in tens, so 1234 reads as 12,340. The seven characters take 70 pixels and end
    // at 57 + 116 = 173.
    EXPECT_EQ(font.calls[0].text, "$12,340");
    EXPECT_EQ(font.calls[0].x + 70, 57 + 116);
    EXPECT_EQ(font.calls[0].y, 599 - 43 + 24);
    // The text fades with the bank: 255 * 10 / 15 = 170.
    EXPECT_EQ(font.calls[0].color.alpha, 170);
}

// The garden's bar: each tool used up one at a time shows its count as "x{count}" in white, ending
// 64 pixels into its slot, 65 down; with none left its picture is grey (fertilizer a darker grey).
// The tree's food is grey too while the tree cannot be fed, whatever is left.
TEST_F(BoardInterfaceDrawTest, GardenToolsShowTheirCountsAndGreyWhenNoneAreLeft)
{
    TestSupport::TestFont font(10, 8, 12);
    FONT_GRIMHALL16 = &font;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    // White pictures take on exactly the tint they are drawn with, so the probed pixel is the tint
    // itself.
    for (Tavo::MemoryImage** tool : {&IMAGE_FERTILIZER, &IMAGE_BUG_SPRAY, &IMAGE_CHOCOLATE, &IMAGE_TREEFOOD})
        MakeImage(*tool, 40, 40, kWhite);
    struct Tool
    {
        int32_t probeX;
        int32_t probeY;
        const char* text;
        int32_t slotX;
        uint32_t colour;
    };
    struct Case
    {
        const char* name;
        GameMode mode;
        // These four are raw purchase values. From 1000 up the count is the value less 1000, so
        // 1012 shows "x12"; 0 leaves the tool and its text out, which is why some cases list fewer
        // tools.
        int32_t fertilizer;
        int32_t bugSpray;
        int32_t chocolate;
        int32_t treeFood;
        bool foodAtWork;
        std::vector<Tool> tools;
    };
    // Slots from x 30: the can, then fertilizer at 100 (picture at x - 6, y - 7), bug spray at 170
    // (x, y - 1), chocolate at 240 (x + 6, y + 4); the tree's food at 30 (x - 6, y - 7).
    const Case cases[] = {
        {"three of each", GAMEMODE_ZEN_GARDEN, 1003, 1003, 1003, 0, false,
         {{114, 10, "x3", 100, kWhite}, {190, 10, "x3", 170, kWhite}, {266, 20, "x3", 240, kWhite}}},
        {"none left", GAMEMODE_ZEN_GARDEN, 1000, 1000, 1, 0, false,
         {{114, 10, "x0", 100, 0xFF606060}, {190, 10, "x0", 170, 0xFF808080}, {266, 20, "x0", 240, 0xFF808080}}},
        {"twelve fertilizers", GAMEMODE_ZEN_GARDEN, 1012, 0, 0, 0, false, {{114, 10, "x12", 100, kWhite}}},
        {"tree food", GAMEMODE_TREE_OF_WISDOM, 0, 0, 0, 1002, false, {{44, 10, "x2", 30, kWhite}}},
        {"tree food while food is at work", GAMEMODE_TREE_OF_WISDOM, 0, 0, 0, 1002, true,
         {{44, 10, "x2", 30, 0xFF808080}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the previous case bought, so that its tools do not add text calls to this
        // one.
        std::fill(std::begin(profile->mPurchases), std::end(profile->mPurchases), 0);
        profile->mPurchases[14] = c.fertilizer;
        profile->mPurchases[15] = c.bugSpray;
        profile->mPurchases[26] = c.chocolate;
        profile->mPurchases[28] = c.treeFood;
        SetProgress(1, 0);
        Board& board = PlayMode(c.mode);
        if (c.foodAtWork)
        {
            // A grid item of this type on the board is what makes the tree refuse food; the count
            // still reads "x2" while the picture turns grey.
            GridItem* food = board.mGridItems.Alloc();
            ASSERT_NE(food, nullptr);
            food->mType = GRIDITEM_ZEN_TOOL;
        }
        Clear();
        font.calls.clear();
        Tavo::Graphics g(&screen);
        board.DrawZenToolBar(&g);
        std::string shot = std::string("zen_tools_") + c.name;
        std::replace(shot.begin(), shot.end(), ' ', '_');
        Keep(shot);
        // Calls are matched to the tools by index, in slot order from the left, so the sizes must
        // agree before the loop reads them.
        ASSERT_EQ(font.calls.size(), c.tools.size());
        for (size_t i = 0; i < c.tools.size(); ++i)
        {
            const Tool& tool = c.tools[i];
            SCOPED_TRACE(tool.slotX);
            // Tinting white by the grey rounds each channel down by up to two.
            EXPECT_TRUE(Near(Pixel(tool.probeX, tool.probeY), tool.colour, 2))
                << std::hex << Pixel(tool.probeX, tool.probeY);
            EXPECT_EQ(font.calls[i].text, tool.text);
            // Right-aligned: "x12" is 30 wide and starts at 100 + 64 - 30 = 134, while "x3" starts
            // at 144.
            EXPECT_EQ(font.calls[i].x + 10 * int(font.calls[i].text.size()), tool.slotX + 64);
            EXPECT_EQ(font.calls[i].y, 65);
            EXPECT_EQ(font.calls[i].color.red, 255);
            EXPECT_EQ(font.calls[i].color.green, 255);
            EXPECT_EQ(font.calls[i].color.blue, 255);
            EXPECT_EQ(font.calls[i].color.alpha, 255);
        }
        app.KillBoard();
        app.ProcessSafeDeleteList();
    }
}

} // namespace
