#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <algorithm>

#include "effects/definitions/particle_definitions.h"
#include "effects/text/text_table.h"
#include "framework/imagelib/image_decoders.h"
#include "game/data/coin_bank_layout.h"
#include "game/data/resource_globals.h"
#include "game/player/money_text.h"
#include "game/player/player_profile.h"
#include "game/screens/challenge_screen.h"
#include "game/screens/new_options_dialog.h"
#include "game/screens/store_screen.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
class SampleFit : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(files.LoadStrings()); }

    // The width of a key's text in a font of the set.
    static int TextWidth(const char* key, const char* fontId)
    {
        std::string text;
        EXPECT_TRUE(TryLookupText(key, text)) << key;
        return int(text.size()) * SampleFontAdvance(fontId);
    }

    SampleFilesOnDisk files;
};
} // namespace

// The continue dialog's two buttons are three middle pieces and the two caps wide; each of their
// captions, centred on the button and moved a pixel right, stands on the middle pieces in the stone
// buttons' font, clear of the caps.
TEST_F(SampleFit, ContinueDialogButtonsHoldTheirCaptions)
{
    const ResourceIdEntry* left = FindSampleId("IMAGE_BUTTON_LEFT");
    const ResourceIdEntry* middle = FindSampleId("IMAGE_BUTTON_MIDDLE");
    const ResourceIdEntry* right = FindSampleId("IMAGE_BUTTON_RIGHT");
    ASSERT_TRUE(left != nullptr && middle != nullptr && right != nullptr);
    const int buttonWidth = 3 * middle->width + left->width + right->width;
    for (const char* key : {"[CONTINUE_BUTTON]", "[RESTART_LEVEL]", "[NEW_GAME_BUTTON]"})
    {
        SCOPED_TRACE(key);
        const int width = TextWidth(key, "FONT_DERADAVOZIRIDIZ18GREENINSET");
        const int start = (buttonWidth - width) / 2 + 1;
        EXPECT_GE(start, left->width);
        EXPECT_LE(start + width, left->width + 3 * middle->width);
    }
}

// The store's back button is as large as its picture and reads "Back To Game" when the store was
// opened from a level, in its font and shifted by its label offset of 7 pixels.
TEST_F(SampleFit, StoreBackButtonHoldsItsCaption)
{
    const ResourceIdEntry* button = FindSampleId("IMAGE_STORE_MAINMENUBUTTON");
    ASSERT_NE(button, nullptr);
    for (const char* key : {"[STORE_BACK_TO_GAME]", "[STORE_MAIN_MENU_BUTTON]"})
    {
        SCOPED_TRACE(key);
        EXPECT_LE(TextWidth(key, "FONT_GRIMHALL20") + 2 * 7, button->width);
    }
    for (const char* state : {"IMAGE_STORE_MAINMENUBUTTONDOWN", "IMAGE_STORE_MAINMENUBUTTONHIGHLIGHT"})
    {
        SCOPED_TRACE(state);
        ASSERT_NE(FindSampleId(state), nullptr);
        EXPECT_EQ(FindSampleId(state)->width, button->width);
        EXPECT_EQ(FindSampleId(state)->height, button->height);
    }
}

// The avatar editor writes its intro centred in a rectangle 500 pixels wide from 175 left of the
// editor background's middle, at 185 from its top, over the inner panel it draws at (152, 125): the
// game wraps the text at the rectangle's width and at each line feed, and every line stands on the
// panel, clear of its frame.
TEST_F(SampleFit, AvatarEditorIntroStandsOnItsPanel)
{
    constexpr int kPanelX = 152;
    constexpr int kPanelY = 125;
    constexpr int kTextTop = 185;
    constexpr int kTextWidth = 500;
    constexpr int kFrame = 2;
    const ResourceIdEntry* background = FindSampleId("IMAGE_MORBEX_WIDGET_BG");
    const ResourceIdEntry* panel = FindSampleId("IMAGE_MORBEX_WIDGET_INNER_BG");
    ASSERT_TRUE(background != nullptr && panel != nullptr);
    const int advance = SampleFontAdvance("FONT_DERADAVOZIRIDIZ15");
    ASSERT_GT(advance, 0);
    const int middle = background->width / 2 - 175 + kTextWidth / 2;
    std::string text;
    ASSERT_TRUE(TryLookupText("[MORBEX_START_TEXT]", text));
    // Greedy wrapping at spaces, as the game's wrapper breaks a monospaced text.
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();)
    {
        const size_t feed = std::min(text.find('\n', start), text.size());
        std::string line;
        for (size_t word = start; word < feed;)
        {
            const size_t space = std::min(text.find(' ', word), feed);
            const std::string next = text.substr(word, space - word);
            if (!line.empty() && int(line.size() + 1 + next.size()) * advance > kTextWidth)
            {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + next;
            word = space + 1;
        }
        lines.push_back(line);
        start = feed + 1;
    }
    const int lineHeight = SampleFontCelHeight("FONT_DERADAVOZIRIDIZ15");
    ASSERT_GT(lineHeight, 0);
    EXPECT_LE(kTextTop + int(lines.size()) * lineHeight, kPanelY + panel->height - kFrame);
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        const int width = int(line.size()) * advance;
        EXPECT_GE(middle - width / 2, kPanelX + kFrame);
        EXPECT_LE(middle + (width + 1) / 2, kPanelX + panel->width - kFrame);
    }
}

// The menu draws level 10's "1" and "0" nine pixels apart: a digit cel wider than that covers the
// "1" with the "0"'s cel.
TEST(SampleFitDigits, MenuLevelDigitsDoNotCoverEachOther)
{
    const ResourceIdEntry* digits = FindSampleId("IMAGE_SELECTORSCREEN_LEVELNUMBERS");
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->cols, 10);
    EXPECT_LE(digits->width / digits->cols, 518 - 509);
}


// Where the achievements page writes its white descriptions and green names on its background and
// its tiles, the pictures' fill contrasts with both colours (3 to 1 at least, large text's measure).
TEST(SampleFitContrast, AchievementTextReadsOnItsPictures)
{
    constexpr uint32_t kDescriptionColour = 0xFFFFFF;
    constexpr uint32_t kNameColour = 0x15AF00;
    for (const char* id : {"IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG", "IMAGE_ACHEESEMENTS_HOLE_TILE"})
    {
        SCOPED_TRACE(id);
        const ResourceIdEntry* entry = FindSampleId(id);
        ASSERT_NE(entry, nullptr);
        const std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(ManifestPath(*entry) + ".jpg");
        ASSERT_NE(image, nullptr);
        // Inside the frame, below the label, where the rows of text stand.
        for (const auto& [x, y] : {std::pair{400, 300}, std::pair{200, 150}, std::pair{600, 450}})
        {
            const uint32_t fill = image->pixels[size_t(y) * size_t(image->width) + size_t(x)] & 0xFFFFFF;
            EXPECT_GE(ContrastRatio(fill, kDescriptionColour), 3.0) << x << "," << y;
            EXPECT_GE(ContrastRatio(fill, kNameColour), 3.0) << x << "," << y;
        }
    }
}


// The stone buttons' pieces, the chooser's, the almanac's and the store's buttons and the seed bank
// upgrade show their caption over their face: inside the frame every pixel is the face's colour,
// with no id label for the caption to stand over (JPEG moves a channel some steps near the frame;
// a letter is far off).
TEST(SampleFitCaptions, CaptionedPicturesHaveAPlainFace)
{
    constexpr int kFrame = 3;
    constexpr int kTolerance = 40;
    for (const char* id : {"IMAGE_BUTTON_LEFT", "IMAGE_BUTTON_MIDDLE", "IMAGE_BUTTON_RIGHT", "IMAGE_BUTTON_DOWN_MIDDLE",
                           "IMAGE_SEEDCHOOSER_BUTTON", "IMAGE_SEEDCHOOSER_BUTTON2", "IMAGE_STORE_MAINMENUBUTTON",
                           "IMAGE_STORE_MAINMENUBUTTONHIGHLIGHT", "IMAGE_ALMANAC_CLOSEBUTTON", "IMAGE_ALMANAC_INDEXBUTTON",
                           "IMAGE_STORE_PACKETUPGRADE"})
    {
        SCOPED_TRACE(id);
        const ResourceIdEntry* entry = FindSampleId(id);
        ASSERT_NE(entry, nullptr);
        std::string error;
        const std::unique_ptr<ImageLib::Image> image = DecodeSamplePicture(*entry, error);
        ASSERT_NE(image, nullptr) << error;
        const uint32_t face = PixelAt(*image, kFrame, kFrame);
        int off = 0;
        for (int y = kFrame; y < image->height - kFrame; ++y)
            for (int x = kFrame; x < image->width - kFrame; ++x)
                off += ColoursNear(PixelAt(*image, x, y), face, kTolerance) ? 0 : 1;
        EXPECT_EQ(off, 0);
    }
}

namespace
{
// What a screen draws at a place: a picture at its own size (only its pixels that are not clear
// count), or, without a picture, a rectangle it fills itself (a card, a caption).
struct Layer
{
    std::string picture;
    int x;
    int y;
    int width = 0;
    int height = 0;
};

// Two things a screen draws, neither of which may hide the other.
struct OverlapCase
{
    std::string what;
    Layer above;
    Layer below;
};

Layer Picture(const std::string& name, int x, int y)
{
    return Layer{name, x, y};
}

Layer Box(int x, int y, int width, int height)
{
    return Layer{"", x, y, width, height};
}

// The name of the picture a resource global holds, from the game's table of globals, whose index
// is the resource id.
std::string PictureNameOf(Tavo::MemoryImage** global)
{
    for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id)
        if (gResourceGlobalTable[id].kind == ResourceGlobalKind::Image && gResourceGlobalTable[id].address.image == global)
            return ProjectResourceIds().at(size_t(id)).name;
    return "";
}

// The challenge screen: the page buttons stand partly over the bottom row of cards; their face is
// the blank picture, so the card shows through.
void AddChallengeScreen(std::vector<OverlapCase>& cases)
{
    using Screen = ChallengeScreen;
    const int bottomCardY = Screen::kCardY + 3 * Screen::kCardPitchY;
    for (int page = 0; page < Screen::kNumPages; ++page)
        for (int column = 0; column < 5; ++column)
            cases.push_back({"challenge page button " + std::to_string(page) + " over card " + std::to_string(column),
                             Picture("IMAGE_BLANK", Screen::kPageButtonX + Screen::kPageButtonPitch * page,
                                     Screen::kPageButtonY),
                             Box(Screen::kCardX + Screen::kCardPitchX * column, bottomCardY, Screen::kCardWidth,
                                 Screen::kCardHeight)});
}

// The options box, opened from a level and from the menu (each control lower): the check boxes'
// rectangles overlap, and the sliders' knobs, which travel the whole track, pass over the slider
// below and the check box under its right end.
void AddOptionsDialog(std::vector<OverlapCase>& cases)
{
    using Dialog = NewOptionsDialog;
    const ResourceIdEntry* knob = FindSampleId("IMAGE_OPTIONS_SLIDERKNOB2");
    const ResourceIdEntry* slot = FindSampleId("IMAGE_OPTIONS_SLIDERSLOT");
    if (knob == nullptr || slot == nullptr)
        return;
    for (const bool fromMenu : {false, true})
    {
        const std::string where = fromMenu ? "options from the menu: " : "options from a level: ";
        const auto placed = [fromMenu](const Tavo::Rect& rect, int drop) {
            return Tavo::Rect{rect.x, rect.y + (fromMenu ? drop : 0), rect.width, rect.height};
        };
        const Tavo::Rect music = placed(Dialog::kMusicSliderRect, Dialog::kMenuMusicSliderDrop);
        const Tavo::Rect sound = placed(Dialog::kSoundSliderRect, Dialog::kMenuSoundSliderDrop);
        const Tavo::Rect box3D = placed(Dialog::k3DBoxRect, Dialog::kMenu3DBoxDrop);
        const Tavo::Rect fullScreen = placed(Dialog::kFullScreenBoxRect, Dialog::kMenuFullScreenBoxDrop);
        const auto knobAt = [&](const Tavo::Rect& slider, int x) {
            return Picture(knob->name, x, slider.y + (slider.height - knob->height) / 2);
        };
        const auto trackOf = [&](const Tavo::Rect& slider) {
            return Picture(slot->name, slider.x, slider.y + (slider.height - slot->height) / 2);
        };
        for (const char* upper : {"IMAGE_OPTIONS_CHECKBOX0", "IMAGE_OPTIONS_CHECKBOX1"})
            for (const char* lower : {"IMAGE_OPTIONS_CHECKBOX0", "IMAGE_OPTIONS_CHECKBOX1"})
                cases.push_back({where + "full-screen box " + upper + " over 3D box " + lower,
                                 Picture(upper, fullScreen.x, fullScreen.y), Picture(lower, box3D.x, box3D.y)});
        for (const int x : {music.x, music.Right() - knob->width})
        {
            const std::string at = " at " + std::to_string(x);
            cases.push_back({where + "sound knob over music knob" + at, knobAt(sound, x), knobAt(music, x)});
            cases.push_back({where + "music knob over sound track" + at, knobAt(music, x), trackOf(sound)});
            cases.push_back({where + "sound knob over music track" + at, knobAt(sound, x), trackOf(music)});
            for (const char* box : {"IMAGE_OPTIONS_CHECKBOX0", "IMAGE_OPTIONS_CHECKBOX1"})
                cases.push_back({where + "3D box " + box + " over sound knob" + at, Picture(box, box3D.x, box3D.y),
                                 knobAt(sound, x)});
        }
    }
}

// The store: the items of a row of slots stand side by side, each picture at its offset from its
// slot and each price tag below it; neither a picture nor a tag covers its neighbour's.
void AddStore(std::vector<OverlapCase>& cases)
{
    const auto pictureOf = [](int32_t item) -> const StoreItemPicture* {
        for (const StoreItemPicture& picture : StoreScreen::ItemPictures())
            if (picture.item == item)
                return &picture;
        return nullptr;
    };
    for (int32_t page = 0; page < StoreScreen::kNumPages; ++page)
    {
        for (int32_t slot = 0; slot + 1 < StoreScreen::kSlotsPerPage; ++slot)
        {
            const int32_t next = slot + 1;
            if (StoreScreen::SlotY(slot) != StoreScreen::SlotY(next))
                continue;
            const std::string where = "store page " + std::to_string(page) + " slot " + std::to_string(next) + " ";
            std::vector<std::pair<std::string, Layer>> left;
            std::vector<std::pair<std::string, Layer>> right;
            for (const auto& [s, side] : {std::pair{slot, &left}, std::pair{next, &right}})
            {
                const int32_t x = StoreScreen::SlotX(s);
                const int32_t y = StoreScreen::SlotY(s);
                side->push_back({"price tag", Picture("IMAGE_STORE_PRICETAG", x + StoreScreen::kPriceTagOffsetX,
                                                      y + StoreScreen::kPriceTagOffsetY)});
                const int32_t item = StoreScreen::GetStoreItemType(page, s);
                if (const StoreItemPicture* picture = pictureOf(item))
                {
                    const std::string name = PictureNameOf(picture->image);
                    side->push_back({name, Picture(name, x + picture->offsetX, y + picture->offsetY)});
                }
            }
            for (const auto& [rightWhat, rightLayer] : right)
                for (const auto& [leftWhat, leftLayer] : left)
                    cases.push_back({where + rightWhat + " over its left neighbour's " + leftWhat, rightLayer, leftLayer});
        }
    }
}

std::vector<OverlapCase> ScreenOverlapCases()
{
    std::vector<OverlapCase> cases;
    AddChallengeScreen(cases);
    AddOptionsDialog(cases);
    AddStore(cases);
    return cases;
}

// The pictures of the set, decoded once.
const ImageLib::Image* DecodedPicture(const std::string& name, std::string& error)
{
    static std::map<std::string, std::unique_ptr<ImageLib::Image>> decoded;
    if (const auto found = decoded.find(name); found != decoded.end())
        return found->second.get();
    const ResourceIdEntry* entry = FindSampleId(name);
    if (entry == nullptr)
    {
        error = "no id " + name;
        return nullptr;
    }
    std::unique_ptr<ImageLib::Image> image = DecodeSamplePicture(*entry, error);
    return image == nullptr ? nullptr : decoded.emplace(name, std::move(image)).first->second.get();
}

// Whether a layer covers a screen pixel: inside its rectangle, or on a pixel of its picture that
// is not clear.
bool Covers(const Layer& layer, const ImageLib::Image* image, int x, int y)
{
    if (image == nullptr)
        return x >= layer.x && x < layer.x + layer.width && y >= layer.y && y < layer.y + layer.height;
    const int px = x - layer.x;
    const int py = y - layer.y;
    return px >= 0 && py >= 0 && px < image->width && py < image->height &&
           (image->pixels[size_t(py) * size_t(image->width) + size_t(px)] >> 24) != 0;
}
} // namespace

// Where a screen draws one thing over or beside another (the challenge screen's page buttons over
// its cards, the options box's knobs and check boxes, the store's items side by side), the two
// leave each other in sight: no screen pixel is covered by both.
TEST(SampleFitLayout, PicturesLeaveWhatTheyStandOverInSight)
{
    const std::vector<OverlapCase> cases = ScreenOverlapCases();
    ASSERT_FALSE(cases.empty());
    for (const OverlapCase& overlap : cases)
    {
        SCOPED_TRACE(overlap.what);
        std::string error;
        const ImageLib::Image* above = nullptr;
        const ImageLib::Image* below = nullptr;
        if (!overlap.above.picture.empty())
        {
            above = DecodedPicture(overlap.above.picture, error);
            ASSERT_NE(above, nullptr) << error;
        }
        if (!overlap.below.picture.empty())
        {
            below = DecodedPicture(overlap.below.picture, error);
            ASSERT_NE(below, nullptr) << error;
        }
        const auto extent = [](const Layer& layer, const ImageLib::Image* image) {
            return image == nullptr ? Tavo::Rect{layer.x, layer.y, layer.width, layer.height}
                                    : Tavo::Rect{layer.x, layer.y, image->width, image->height};
        };
        const Tavo::Rect both = extent(overlap.above, above).Intersection(extent(overlap.below, below));
        int covered = 0;
        for (int y = both.y; y < both.Bottom(); ++y)
            for (int x = both.x; x < both.Right(); ++x)
                covered += Covers(overlap.above, above, x, y) && Covers(overlap.below, below, x, y) ? 1 : 0;
        EXPECT_EQ(covered, 0) << overlap.above.picture << " at " << overlap.above.x << "," << overlap.above.y;
    }
}

// The award screen's main button ("Next Level", "Continue", ...) writes its caption in gold on the
// chooser's big button, whose face contrasts with it (3 to 1 at least) inside the frame.
TEST(SampleFitContrast, AwardButtonCaptionReadsOnItsFace)
{
    constexpr uint32_t kCaptionColour = 0xD59F2B;
    constexpr int kFrame = 3;
    const ResourceIdEntry* entry = FindSampleId("IMAGE_SEEDCHOOSER_BUTTON");
    ASSERT_NE(entry, nullptr);
    std::string error;
    const std::unique_ptr<ImageLib::Image> face = DecodeSamplePicture(*entry, error);
    ASSERT_NE(face, nullptr) << error;
    int unreadable = 0;
    for (int y = kFrame; y < face->height - kFrame; ++y)
        for (int x = kFrame; x < face->width - kFrame; ++x)
            unreadable += ContrastRatio(face->pixels[size_t(y) * size_t(face->width) + size_t(x)] & 0xFFFFFF,
                                   kCaptionColour) < 3.0
                              ? 1
                              : 0;
    EXPECT_EQ(unreadable, 0);
}

// The greenhouse writes its white label into the floor's bottom left corner, and the game adds its
// glass over the whole screen, stretched: the floor round the label, with the glass added (each
// channel clamped), still contrasts with the label (3 to 1 at least).
TEST(SampleFitContrast, GreenhouseLabelReadsUnderItsGlass)
{
    constexpr uint32_t kLabelColour = 0xFFFFFF;
    const ResourceIdEntry* groundEntry = FindSampleId("IMAGE_BACKGROUND_GREENHOUSE");
    const ResourceIdEntry* glassEntry = FindSampleId("IMAGE_BACKGROUND_GREENHOUSE_OVERLAY");
    ASSERT_TRUE(groundEntry != nullptr && glassEntry != nullptr);
    std::string error;
    const std::unique_ptr<ImageLib::Image> ground = DecodeSamplePicture(*groundEntry, error);
    ASSERT_NE(ground, nullptr) << error;
    const std::unique_ptr<ImageLib::Image> glass = DecodeSamplePicture(*glassEntry, error);
    ASSERT_NE(glass, nullptr) << error;
    const auto seen = [&](int x, int y) {
        const uint32_t floor = ground->pixels[size_t(y) * size_t(ground->width) + size_t(x)];
        const int gx = x * glass->width / ground->width;
        const int gy = y * glass->height / ground->height;
        const uint32_t pane = glass->pixels[size_t(gy) * size_t(glass->width) + size_t(gx)];
        uint32_t sum = 0;
        for (int shift : {0, 8, 16})
            sum |= uint32_t(std::min(255, int((floor >> shift) & 0xFF) + int((pane >> shift) & 0xFF))) << shift;
        return sum;
    };
    // Left of the label and below its line (it stands 20 pixels above the bottom, from x 10).
    int unreadable = 0;
    for (int y = ground->height - 24; y < ground->height; y += 2)
        for (int x = 0; x < 8; x += 2)
            unreadable += ContrastRatio(seen(x, y), kLabelColour) < 3.0 ? 1 : 0;
    for (int y = ground->height - 6; y < ground->height; y += 2)
        for (int x = 0; x < 200; x += 2)
            unreadable += ContrastRatio(seen(x, y), kLabelColour) < 3.0 ? 1 : 0;
    EXPECT_EQ(unreadable, 0);
}

// The award screen writes its title in gold centred on the baseline 58 (its glyphs 21 pixels high),
// the new plant's name in white centred on the baseline 326 (the glyphs of its font stand 14
// pixels above it) and the description in dark blue in the rectangle
// (285, 360, 230, 90), both over its background: the picture behind each contrasts with its colour
// (3 to 1 at least; JPEG moves a channel some steps, which the margin holds).
TEST(SampleFitContrast, AwardTextsReadOnTheirBackground)
{
    constexpr uint32_t kTitleColour = 0xD59F2B;
    constexpr uint32_t kNameColour = 0xFFFFFF;
    constexpr uint32_t kDescriptionColour = 0x28325A;
    const ResourceIdEntry* entry = FindSampleId("IMAGE_AWARDSCREEN_BACK");
    ASSERT_NE(entry, nullptr);
    std::string error;
    const std::unique_ptr<ImageLib::Image> back = DecodeSamplePicture(*entry, error);
    ASSERT_NE(back, nullptr) << error;
    const auto fill = [&](int x, int y) { return back->pixels[size_t(y) * size_t(back->width) + size_t(x)] & 0xFFFFFF; };
    const struct
    {
        const char* what;
        uint32_t colour;
        int x;
        int y;
        int width;
        int height;
    } kTexts[] = {
        {"title", kTitleColour, 250, 37, 300, 21},
        {"name", kNameColour, 320, 312, 160, 14},
        {"description", kDescriptionColour, 285, 360, 230, 90},
    };
    for (const auto& text : kTexts)
    {
        SCOPED_TRACE(text.what);
        int unreadable = 0;
        for (int y = text.y; y < text.y + text.height; y += 2)
            for (int x = text.x; x < text.x + text.width; x += 2)
                unreadable += ContrastRatio(fill(x, y), text.colour) < 3.0 ? 1 : 0;
        EXPECT_EQ(unreadable, 0);
    }
}

// A bitten wall-nut sheds chips (its small ones while it shakes, its large ones as it cracks), a
// spray of up to a dozen at once over the lawn: each chip is its own picture, drawn whole, and
// stays within a quarter of a lawn cell (80 by 85) each way so that the lawn shows between them.
TEST(SampleFitParticles, NutChipsAreChipSized)
{
    constexpr int kCellWidth = 80;
    constexpr int kCellHeight = 85;
    const struct
    {
        int type;
        const char* picture;
    } kChips[] = {{PARTICLE_WALLNUT_EAT_SMALL, "IMAGE_WALLNUTPARTICLESSMALL"},
                  {PARTICLE_WALLNUT_EAT_LARGE, "IMAGE_WALLNUTPARTICLESLARGE"}};
    for (const auto& chip : kChips)
    {
        SCOPED_TRACE(chip.picture);
        const SampleFile* particle = FindSampleFile(ParticleFileName(chip.type));
        ASSERT_NE(particle, nullptr);
        EXPECT_NE(particle->data.find(std::string("<Image>") + chip.picture + "</Image>"), std::string::npos)
            << particle->data;
        const ResourceIdEntry* entry = FindSampleId(chip.picture);
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->width, kCellWidth / 4);
        EXPECT_LE(entry->height, kCellHeight / 4);
        std::string error;
        const std::unique_ptr<ImageLib::Image> image = DecodeSamplePicture(*entry, error);
        ASSERT_NE(image, nullptr) << error;
        EXPECT_EQ(image->width, entry->width);
        EXPECT_EQ(image->height, entry->height);
    }
}

// The title screen writes "Loading..." and then "Click to start!" in gold (orange under the pointer)
// across its load bar, centred in the link's 50 rows from y 529, so its glyphs stand from about
// y 546 to 562 over the grass (drawn from y 512) and the dirt (from y 530): both pictures contrast
// with both colours there. The sprouts and the zombie's head that pop up from the bar's top edge
// (y 511, bobbing 4 pixels) end above the glyphs instead of standing over them.
TEST(SampleFitContrast, TheTitleScreensCaptionReadsOnItsLoadBar)
{
    constexpr uint32_t kLinkColour = 0xDAB821;
    constexpr uint32_t kOverColour = 0xFA5A0F;
    constexpr int kGlyphsTop = 546;
    constexpr int kGlyphsBottom = 562;
    const struct
    {
        const char* id;
        int top;
    } kBar[] = {{"IMAGE_LOADBAR_GRASS", 512}, {"IMAGE_LOADBAR_DIRT", 530}};
    for (const auto& piece : kBar)
    {
        SCOPED_TRACE(piece.id);
        const ResourceIdEntry* entry = FindSampleId(piece.id);
        ASSERT_NE(entry, nullptr);
        std::string error;
        const std::unique_ptr<ImageLib::Image> image = DecodeSamplePicture(*entry, error);
        ASSERT_NE(image, nullptr) << error;
        int unreadable = 0;
        for (int y = std::max(kGlyphsTop, piece.top); y < std::min(kGlyphsBottom, piece.top + image->height); ++y)
        {
            for (int x = 0; x < image->width; x += 2)
            {
                const uint32_t fill = image->pixels[size_t(y - piece.top) * size_t(image->width) + size_t(x)] & 0xFFFFFF;
                unreadable += ContrastRatio(fill, kLinkColour) < 3.0 || ContrastRatio(fill, kOverColour) < 3.0 ? 1 : 0;
            }
        }
        EXPECT_EQ(unreadable, 0);
    }
    for (const char* file : {"reanim/LOADBAR_SPROUT.png", "reanim/LOADBAR_ZOMBIEHEAD.png"})
    {
        SCOPED_TRACE(file);
        const std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(file);
        ASSERT_NE(image, nullptr);
        EXPECT_LE(511 + 4 + image->height, kGlyphsTop);
    }
}

// The store writes its page caption ("Page 1 of 4") in grey, centred on its baseline, over the
// yard's paving below the car, by day and by night: the yard under every glyph's cel contrasts with
// the grey (3 to 1 at least).
TEST(SampleFitContrast, StorePageCaptionReadsOnTheYard)
{
    SampleFilesOnDisk files;
    ASSERT_TRUE(files.LoadStrings());
    std::string stored;
    ASSERT_TRUE(TryLookupText("[STORE_PAGE]", stored));
    const std::string caption = StoreScreen::PageCaption(0, StoreScreen::kNumPages);
    const int advance = SampleFontAdvance("FONT_FENWABEX12");
    const int height = SampleFontCelHeight("FONT_FENWABEX12");
    const int ascent = SampleFontAscent("FONT_FENWABEX12");
    ASSERT_GT(advance, 0);
    ASSERT_GT(height, 0);
    ASSERT_GT(ascent, 0);
    const int width = int(caption.size()) * advance;
    const int left = StoreScreen::kPageCaptionCentreX - width / 2;
    const int top = StoreScreen::kPageCaptionBaseline - ascent;
    const Tavo::Color grey = StoreScreen::kPageCaptionColour;
    const uint32_t colour = uint32_t(grey.red) << 16 | uint32_t(grey.green) << 8 | uint32_t(grey.blue);
    // The open and the shut car stand above the caption, their wheels ending well over it.
    const ResourceIdEntry* car = FindSampleId("IMAGE_STORE_CAR");
    ASSERT_NE(car, nullptr);
    EXPECT_LE(138 + car->height, top);
    for (const char* id : {"IMAGE_STORE_BACKGROUND", "IMAGE_STORE_BACKGROUNDNIGHT"})
    {
        SCOPED_TRACE(id);
        const ResourceIdEntry* entry = FindSampleId(id);
        ASSERT_NE(entry, nullptr);
        std::string error;
        const std::unique_ptr<ImageLib::Image> yard = DecodeSamplePicture(*entry, error);
        ASSERT_NE(yard, nullptr) << error;
        int unreadable = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                unreadable += ContrastRatio(yard->pixels[size_t(y) * size_t(yard->width) + size_t(x)] & 0xFFFFFF, colour) < 3.0
                                  ? 1
                                  : 0;
        EXPECT_EQ(unreadable, 0) << caption << " over " << left << "," << top << " " << width << "x" << height;
    }
}

// Every spray of the set (an emitter that launches more than one particle over the board, not the
// flash that fills the screen) shows pictures within a quarter of a lawn cell (80 by 85) each way,
// so that a burst of a dozen leaves the lawn and what stands on it in sight; the pictures the game
// also draws as something else (the star fruit's shot, the potato mine's light) are small there too.
TEST(SampleFitParticles, SpraysAreChipSized)
{
    constexpr int kCellWidth = 80;
    constexpr int kCellHeight = 85;
    const auto element = [](const std::string& xml, const std::string& name) {
        const std::string open = "<" + name + ">";
        const size_t at = xml.find(open);
        if (at == std::string::npos)
            return std::string();
        const size_t end = xml.find("</" + name + ">", at);
        return xml.substr(at + open.size(), end - at - open.size());
    };
    int sprays = 0;
    for (int type = 0; type < NUM_PARTICLES; ++type)
    {
        const SampleFile* particle = FindSampleFile(ParticleFileName(type));
        ASSERT_NE(particle, nullptr) << type;
        for (size_t at = particle->data.find("<Emitter>"); at != std::string::npos;
             at = particle->data.find("<Emitter>", at + 1))
        {
            const std::string emitter = particle->data.substr(at, particle->data.find("</Emitter>", at) - at);
            const std::string launched = element(emitter, "SpawnMaxLaunched");
            if (launched.empty() || std::stoi(launched) <= 1 || !element(emitter, "FullScreen").empty())
                continue;
            const std::string picture = element(emitter, "Image");
            SCOPED_TRACE(ParticleFileName(type) + " " + picture);
            ++sprays;
            const ResourceIdEntry* entry = FindSampleId(picture);
            ASSERT_NE(entry, nullptr);
            EXPECT_LE(entry->width, kCellWidth / 4);
            EXPECT_LE(entry->height, kCellHeight / 4);
        }
    }
    EXPECT_GT(sprays, 0);
}

// The coin bank writes the player's money in light green, right-aligned on its baseline, over its
// own picture: the picture under every glyph's cel contrasts with the green (3 to 1 at least), for
// a small sum and for the most money a player can hold.
TEST(SampleFitContrast, CoinBankMoneyReadsOnTheBank)
{
    const int advance = SampleFontAdvance("FONT_KELVARBOLD14");
    const int height = SampleFontCelHeight("FONT_KELVARBOLD14");
    const int ascent = SampleFontAscent("FONT_KELVARBOLD14");
    ASSERT_TRUE(advance > 0 && height > 0 && ascent > 0);
    const ResourceIdEntry* entry = FindSampleId("IMAGE_COINBANK");
    ASSERT_NE(entry, nullptr);
    std::string error;
    const std::unique_ptr<ImageLib::Image> bank = DecodeSamplePicture(*entry, error);
    ASSERT_NE(bank, nullptr) << error;
    const Tavo::Color green = kCoinBankMoneyColour;
    const uint32_t colour = uint32_t(green.red) << 16 | uint32_t(green.green) << 8 | uint32_t(green.blue);
    for (const int32_t coins : {100, PlayerProfile::kMaxMoney})
    {
        const std::string money = FormatMoney(coins);
        SCOPED_TRACE(money);
        const int left = kCoinBankMoneyRight - int(money.size()) * advance;
        const int top = kCoinBankMoneyBaseline - ascent;
        ASSERT_GE(left, 0);
        ASSERT_GE(top, 0);
        int unreadable = 0;
        for (int y = top; y < std::min(top + height, bank->height); ++y)
            for (int x = left; x < kCoinBankMoneyRight; ++x)
                unreadable += ContrastRatio(bank->pixels[size_t(y) * size_t(bank->width) + size_t(x)] & 0xFFFFFF, colour) < 3.0
                                  ? 1
                                  : 0;
        EXPECT_EQ(unreadable, 0) << "over " << left << "," << top;
    }
}

// The store writes the seed bank upgrade's slot count in a box 55 pixels wide, breaking lines at
// spaces and cutting a word wider than the box: every word of every count fits, the lines fit the
// box's height, and the white text reads on the upgrade's picture where the box covers it.
TEST_F(SampleFit, StoreUpgradeCaptionStandsWholeOnItsPicture)
{
    const int advance = SampleFontAdvance("FONT_GRIMHALL16");
    const int lineHeight = SampleFontCelHeight("FONT_GRIMHALL16");
    ASSERT_TRUE(advance > 0 && lineHeight > 0);
    const Tavo::Rect box = StoreScreen::kUpgradeCaptionBox;
    for (int32_t bought = 0; bought <= StoreScreen::kMaxUpgrades; ++bought)
    {
        const std::string caption = StoreScreen::UpgradeCaption(bought);
        SCOPED_TRACE(caption);
        EXPECT_EQ(caption.find('{'), std::string::npos);
        // The game's wrap: words joined while the line stays within the box.
        int lines = 0;
        int lineWidth = -1;
        for (size_t start = 0; start < caption.size();)
        {
            const size_t end = std::min(caption.find(' ', start), caption.size());
            const int wordWidth = int(end - start) * advance;
            EXPECT_LE(wordWidth, box.width) << caption.substr(start, end - start);
            if (lineWidth < 0 || lineWidth + advance + wordWidth > box.width)
            {
                ++lines;
                lineWidth = wordWidth;
            }
            else
                lineWidth += advance + wordWidth;
            start = end + 1;
        }
        EXPECT_LE(lines * lineHeight, box.height);
    }
    const ResourceIdEntry* entry = FindSampleId("IMAGE_STORE_PACKETUPGRADE");
    ASSERT_NE(entry, nullptr);
    std::string error;
    const std::unique_ptr<ImageLib::Image> picture = DecodeSamplePicture(*entry, error);
    ASSERT_NE(picture, nullptr) << error;
    const Tavo::Color white = StoreScreen::kUpgradeCaptionColour;
    const uint32_t colour = uint32_t(white.red) << 16 | uint32_t(white.green) << 8 | uint32_t(white.blue);
    const uint32_t face = picture->pixels[size_t(picture->height / 2) * size_t(picture->width) + size_t(picture->width / 2)];
    EXPECT_GE(ContrastRatio(face & 0xFFFFFF, colour), 3.0);
}
