#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "effects/text/text_table.h"
#include "game/data/store_catalogue.h"
#include "game/player/money_text.h"
#include "game/screens/store_screen.h"
#include "tests/tools/sampledata/sample_fixture.h"
#include "tools/sampledata/sample_text_backdrops.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
// A picture by its id, or by its file's path where it is an animation's own (found by file).
std::unique_ptr<ImageLib::Image> Decoded(const std::string& id)
{
    if (id.find('/') != std::string::npos)
    {
        std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(id);
        EXPECT_NE(FindSampleFile(id), nullptr) << "no file " << id;
        return image;
    }
    const ResourceIdEntry* entry = FindSampleId(id);
    if (entry == nullptr)
    {
        ADD_FAILURE() << "no id " << id;
        return nullptr;
    }
    std::string error;
    std::unique_ptr<ImageLib::Image> image = DecodeSamplePicture(*entry, error);
    EXPECT_NE(image, nullptr) << error;
    return image;
}
} // namespace

// Every button the game makes with a caption over its pictures (the credits' "Roll the credits",
// the options box's "Back To Game", the store's "Main Menu", the challenges' way back) names
// pictures that carry no id label: their face inside the frame is one colour. The buttons are read
// from the game's own calls, so a new captioned button cannot be missed.
TEST(SampleTextBackdrops, PicturesTheGameCaptionsCarryNoLabel)
{
    const std::regex call(R"(MakeNewButton\(([^;]*)\);)");
    const std::regex image(R"(IMAGE_[A-Z0-9_]+)");
    std::set<std::string> captioned;
    for (const auto& [path, text] : GameSources())
    {
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
        {
            const std::string arguments = (*it)[1];
            // The third argument is the caption's key; an empty one makes a button without caption.
            std::stringstream split(arguments);
            std::string argument;
            for (int i = 0; i < 3 && std::getline(split, argument, ','); ++i)
            {
            }
            if (argument.find("\"\"") != std::string::npos || argument.find('"') == std::string::npos)
                continue;
            for (std::sregex_iterator id(arguments.begin(), arguments.end(), image); id != std::sregex_iterator(); ++id)
                captioned.insert(id->str());
        }
    }
    ASSERT_TRUE(captioned.contains("IMAGE_CREDITS_PLAYBUTTON"));
    ASSERT_TRUE(captioned.contains("IMAGE_OPTIONS_BACKTOGAMEBUTTON0"));
    constexpr int kFrame = 3;
    constexpr int kTolerance = 40;
    for (const std::string& id : captioned)
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CarriesCaption(id));
        const std::unique_ptr<ImageLib::Image> picture = Decoded(id);
        ASSERT_NE(picture, nullptr);
        const uint32_t face = PixelAt(*picture, kFrame, kFrame);
        int off = 0;
        for (int y = kFrame; y < picture->height - kFrame; ++y)
            for (int x = kFrame; x < picture->width - kFrame; ++x)
                off += ColoursNear(PixelAt(*picture, x, y), face, kTolerance) ? 0 : 1;
        EXPECT_EQ(off, 0);
    }
}

namespace
{
// A picture the game writes a text on or across that no button names, and where in its first cel
// that text goes.
struct WrittenOn
{
    const char* what;
    const char* picture;
    int x;
    int y;
    int width;
    int height;
};

const WrittenOn kWrittenOn[] = {
    // The black cost along the bottom of each packet.
    {"seed packet's cost", "IMAGE_SEEDS", 4, 44, 42, 22},
    // A challenge's name near the window's bottom, where the highlight lies over it.
    {"challenge's name", "IMAGE_CHALLENGE_WINDOW_HIGHLIGHT", 4, 88, 108, 28},
    // The advice line across the plants' shadows by the lawn's left edge.
    {"advice over a shadow", "IMAGE_PLANTSHADOW", 3, 3, 90, 58},
    {"advice over a second shadow", "IMAGE_PLANTSHADOW2", 3, 3, 90, 58},
    // The counts beside the tools of the garden's and the tree's banks, and the store's notices.
    {"tree food's count on its bank", "IMAGE_SHOVELBANK", 3, 3, 64, 66},
    {"count beside the tree food", "IMAGE_TREEFOOD", 3, 3, 90, 58},
    {"count beside the fertilizer", "IMAGE_FERTILIZER", 3, 3, 50, 50},
    {"count beside the bug spray", "IMAGE_BUG_SPRAY", 3, 3, 50, 50},
    {"notice over the wheelbarrow", "IMAGE_ZEN_WHEELBARROW", 3, 3, 50, 50},
    {"notice over the potted sprout", "reanim/ZENGARDEN_SPROUT.png", 3, 3, 58, 58},
    // The cost on a packet drawn whole with its plant, and the store's notices over it and over an
    // item's picture.
    {"cost on a plant's packet", "IMAGE_PACKET_PLANTS", 2, 2, 46, 66},
    {"notice over the phonograph", "IMAGE_PHONOGRAPH", 0, 0, 56, 56},
    {"notice over the first aid", "IMAGE_STORE_FIRSTAIDWALLNUTICON", 0, 0, 56, 56},
    // The chooser's title along its top.
    {"chooser's title", "IMAGE_SEEDCHOOSER_BACKGROUND", 100, 4, 260, 30},
};
} // namespace

// Where the game writes on a picture or across it, the picture is one colour: no id label or cel
// number stands under the text.
TEST(SampleTextBackdrops, PicturesTheGameWritesOnCarryNoLabelWhereTheTextGoes)
{
    constexpr int kTolerance = 40;
    for (const WrittenOn& text : kWrittenOn)
    {
        SCOPED_TRACE(text.what);
        const std::unique_ptr<ImageLib::Image> picture = Decoded(text.picture);
        ASSERT_NE(picture, nullptr);
        ASSERT_LE(text.x + text.width, picture->width);
        ASSERT_LE(text.y + text.height, picture->height);
        const uint32_t face = PixelAt(*picture, text.x, text.y);
        int off = 0;
        for (int y = text.y; y < text.y + text.height; ++y)
            for (int x = text.x; x < text.x + text.width; ++x)
                off += ColoursNear(PixelAt(*picture, x, y), face, kTolerance) ? 0 : 1;
        EXPECT_EQ(off, 0);
    }
}

// A sheet of cels the game writes on (the seed packets) shows its face's colour in the middle of
// the sheet and of each cel, where the program runs read a picture's colour: its cel numbers
// stand in the corners.
TEST(SampleTextBackdrops, CaptionedSheetsShowTheirFaceInTheMiddle)
{
    const ResourceIdEntry* entry = FindSampleId("IMAGE_SEEDS");
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(entry->rows * entry->cols, 1);
    const std::unique_ptr<ImageLib::Image> sheet = Decoded("IMAGE_SEEDS");
    ASSERT_NE(sheet, nullptr);
    const uint32_t face = PixelAt(*sheet, 4, entry->height / entry->rows - 6);
    EXPECT_EQ(PixelAt(*sheet, sheet->width / 2, sheet->height / 2), face);
    const int celWidth = entry->width / entry->cols;
    const int celHeight = entry->height / entry->rows;
    for (int cel = 0; cel < entry->rows * entry->cols; ++cel)
    {
        SCOPED_TRACE(cel);
        const int left = cel % entry->cols * celWidth;
        const int top = cel / entry->cols * celHeight;
        for (int y = top + celHeight / 3; y < top + celHeight * 2 / 3; ++y)
            for (int x = left + celWidth / 3; x < left + celWidth * 2 / 3; ++x)
                ASSERT_EQ(PixelAt(*sheet, x, y), face) << x << "," << y;
    }
}

namespace
{
// Where a screen writes text of a colour the game gives on a picture of the set: the rectangle of
// the picture under the glyphs, in its own pixels.
struct TextOnPicture
{
    const char* what;
    const char* picture;
    int x;
    int y;
    int width;
    int height;
    std::vector<uint32_t> colours;
};

// The almanac's description styles: plain dark blue, brown keywords and flavour, red figures.
const std::vector<uint32_t> kCardStyles = {0x28325A, 0x8F431B, 0xCC241D};
constexpr uint32_t kDialogGold = 0xE0BB62;

const TextOnPicture kTexts[] = {
    // Blue, light blue under the pointer; the caption runs along the button's middle.
    {"store's Main Menu", "IMAGE_STORE_MAINMENUBUTTON", 8, 10, 144, 28, {0x6299EB, 0xA7C0EB}},
    {"store's Main Menu, pressed", "IMAGE_STORE_MAINMENUBUTTONDOWN", 8, 10, 144, 28, {0xA7C0EB}},
    {"store's Main Menu, hovered", "IMAGE_STORE_MAINMENUBUTTONHIGHLIGHT", 8, 10, 144, 28, {0xA7C0EB}},
    // White, gold under the pointer.
    {"credits' Roll the credits", "IMAGE_CREDITS_PLAYBUTTON", 4, 4, 88, 56, {0xFFFFFF, 0xD59F2B}},
    {"options' Back To Game", "IMAGE_OPTIONS_BACKTOGAMEBUTTON0", 4, 4, 352, 82, {0xFFFFFF}},
    {"options' Back To Game, pressed", "IMAGE_OPTIONS_BACKTOGAMEBUTTON2", 4, 4, 352, 82, {0xFFFFFF}},
    // The level's name and the meter's caption in gold along the lawn's bottom edge, drawn with
    // the lawn 220 pixels left of the screen.
    {"lawn's level name", "IMAGE_BACKGROUND1", 220 + 380, 580, 800 - 380, 20, {0xE0BB62}},
    {"pool's level name", "IMAGE_BACKGROUND3", 220 + 380, 580, 800 - 380, 20, {0xE0BB62}},
    {"roof's level name", "IMAGE_BACKGROUND5", 220 + 380, 580, 800 - 380, 20, {0xE0BB62}},
    // The pages' titles centred near the top.
    {"almanac's index title", "IMAGE_ALMANAC_INDEXBACK", 200, 36, 400, 34, {0xDCDCDC}},
    {"almanac's plants title", "IMAGE_ALMANAC_PLANTBACK", 200, 32, 400, 24, {0xD59F2B}},
    {"almanac's zombies title", "IMAGE_ALMANAC_ZOMBIEBACK", 200, 32, 400, 28, {0x00C400}},
    // The cards: the name in white or pale green on its band, the description in its styles.
    {"plant card's name", "IMAGE_ALMANAC_PLANTCARD", 20, 186, 276, 22, {0xFFFFFF}},
    // The description runs down to the cost's line, where the card writes the cost and the
    // recharge time in the brown and red styles too.
    {"plant card's description", "IMAGE_ALMANAC_PLANTCARD", 26, 223, 258, 207, kCardStyles},
    {"plant card's cost and recharge time", "IMAGE_ALMANAC_PLANTCARD", 26, 432, 280, 14, kCardStyles},
    {"zombie card's name", "IMAGE_ALMANAC_ZOMBIECARD", 20, 268, 280, 24, {0xBEFFEB}},
    {"zombie card's description", "IMAGE_ALMANAC_ZOMBIECARD", 29, 299, 258, 170, kCardStyles},
    // The dialogs' gold header and body on the frame's face, the stone buttons' white caption.
    {"dialog's body", "IMAGE_DIALOG_CENTERMIDDLE", 0, 0, 32, 32, {kDialogGold}},
    {"dialog's header", "IMAGE_DIALOG_TOPMIDDLE", 0, 30, 32, 18, {kDialogGold}},
    {"stone caption", "IMAGE_BUTTON_MIDDLE", 0, 2, 40, 28, {0xFFFFFF}},
    {"stone caption, pressed", "IMAGE_BUTTON_DOWN_MIDDLE", 0, 2, 40, 28, {0xFFFFFF}},
    // The options box's slate labels left of its sliders and check boxes (the box at 190, 50).
    {"options box's labels", "IMAGE_OPTIONS_MENUBACK", 90, 126, 182, 124, {0x6B6D91}},
    // The name typed into the new-player and rename dialogs.
    {"edit box's typed name", "IMAGE_EDITBOX", 0, 0, 24, 24, {0xF0F0FF}},
    // The tree's gold name along its background's bottom edge.
    {"tree's name", "reanim/TREEOFWISDOM_BG.png", 600, 578, 200, 20, {0xE0BB62}},
    // The tree food's white count over the corner of the bank and the bag it stands on.
    {"tree food's count on its bank", "IMAGE_SHOVELBANK", 40, 44, 30, 24, {0xFFFFFF}},
    // The store's red "Coming soon" over the whole of an item, the tree food's white count.
    {"store's notice on the tree food", "IMAGE_TREEFOOD", 0, 0, 96, 64, {0xFF0000, 0xFFFFFF}},
    {"store's notice on the wheelbarrow", "IMAGE_ZEN_WHEELBARROW", 0, 0, 56, 56, {0xFF0000}},
    {"store's notice on the potted sprout", "reanim/ZENGARDEN_SPROUT.png", 0, 0, 64, 64, {0xFF0000}},
};
} // namespace

// Each text above reads on the picture under it: every pixel there contrasts with each colour the
// game writes in (3 to 1 at least, large text's measure; JPEG moves a channel some steps, which
// the colours' margin holds).
TEST(SampleTextBackdrops, TextsReadOnThePicturesUnderThem)
{
    for (const TextOnPicture& text : kTexts)
    {
        SCOPED_TRACE(text.what);
        const std::unique_ptr<ImageLib::Image> picture = Decoded(text.picture);
        ASSERT_NE(picture, nullptr);
        ASSERT_LE(text.x + text.width, picture->width);
        ASSERT_LE(text.y + text.height, picture->height);
        for (uint32_t colour : text.colours)
        {
            double worst = 21.0;
            for (int y = text.y; y < text.y + text.height; ++y)
                for (int x = text.x; x < text.x + text.width; ++x)
                    if ((PixelAt(*picture, x, y) >> 24) != 0)
                        worst = std::min(worst, ContrastRatio(PixelAt(*picture, x, y) & 0xFFFFFF, colour));
            EXPECT_GE(worst, 3.0) << std::hex << colour;
        }
    }
}

// The store centres each price in black on the tag 26 pixels from the tag's left edge, on the
// baseline 15 pixels below its top: the card lies whole under every glyph cel of every price the
// store asks, the "$" of the dearest included, and the black reads on it.
TEST(SampleTextBackdrops, PriceTagLiesUnderTheWholePrice)
{
    const std::unique_ptr<ImageLib::Image> tag = Decoded("IMAGE_STORE_PRICETAG");
    ASSERT_NE(tag, nullptr);
    constexpr const char* kFont = "FONT_FENWABEX12";
    const int advance = SampleFontAdvance(kFont);
    const int ascent = SampleFontAscent(kFont);
    ASSERT_GT(advance, 0);
    std::vector<int32_t> prices(std::begin(kPacketUpgradePrices), std::end(kPacketUpgradePrices));
    for (const StoreCatalogueRow& row : kStoreCatalogue)
        prices.push_back(row.price);
    const int centre = 23 - StoreScreen::kPriceTagOffsetX;
    const int baseline = 85 - StoreScreen::kPriceTagOffsetY;
    for (int32_t price : prices)
    {
        const std::string text = FormatMoney(price);
        SCOPED_TRACE(text);
        const int left = centre - int(text.size()) * advance / 2;
        for (int y = baseline - ascent; y < baseline + 2; ++y)
        {
            for (int x = left; x < left + int(text.size()) * advance; ++x)
            {
                ASSERT_TRUE(x >= 0 && x < tag->width && y >= 0 && y < tag->height) << x << "," << y;
                const uint32_t pixel = PixelAt(*tag, x, y);
                ASSERT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
                ASSERT_GE(ContrastRatio(pixel & 0xFFFFFF, 0x000000), 3.0) << x << "," << y;
            }
        }
    }
}

// The store writes "Coming soon" in a box 60 pixels wide and "Sold out" in one 50 wide, breaking
// lines at spaces and cutting a word only when it is wider than the box: every word fits whole.
TEST(SampleTextBackdrops, StoreNoticesBreakOnlyBetweenWords)
{
    SampleFilesOnDisk files;
    ASSERT_TRUE(files.LoadStrings());
    const int advance = SampleFontAdvance("FONT_GRIMHALL16");
    ASSERT_GT(advance, 0);
    for (const auto& [key, boxWidth] : {std::pair{"[COMING_SOON]", 60}, std::pair{"[SOLD_OUT]", 50}})
    {
        SCOPED_TRACE(key);
        std::string text;
        ASSERT_TRUE(TryLookupText(key, text));
        std::stringstream words(text);
        for (std::string word; words >> word;)
            EXPECT_LE(int(word.size()) * advance, boxWidth) << word;
    }
}

// The dialogs lay their edit box out from 4 pixels inside their sides and their body text from 38:
// the frame's side pieces (the rim) are no wider than those 4 pixels, so neither the box nor a
// letter stands on them, and the middle pieces they do stand on are the one face throughout.
TEST(SampleTextBackdrops, DialogSidePiecesStayClearOfTheEditBoxAndTheBody)
{
    constexpr int kEditBoxInset = 4;
    for (const char* row : {"TOP", "CENTER", "BOTTOM", "BIGBOTTOM"})
    {
        SCOPED_TRACE(row);
        for (const char* side : {"LEFT", "RIGHT"})
        {
            const ResourceIdEntry* piece = FindSampleId(std::string("IMAGE_DIALOG_") + row + side);
            ASSERT_NE(piece, nullptr);
            EXPECT_LE(piece->width, kEditBoxInset) << side;
        }
    }
    const std::unique_ptr<ImageLib::Image> middle = Decoded("IMAGE_DIALOG_CENTERMIDDLE");
    ASSERT_NE(middle, nullptr);
    for (int y = 0; y < middle->height; ++y)
        for (int x = 0; x < middle->width; ++x)
            ASSERT_EQ(PixelAt(*middle, x, y), kDialogFace) << x << "," << y;
}
