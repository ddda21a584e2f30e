/*
 * Draws the award screen's pictures in code, puts them into the sample set in place of its
 * placeholders, and supplies the screen's texts. AddAwardPictures goes through two tables, one
 * pairing ids with drawing functions and one pairing ids with lines of writing, and hands each
 * entry to ReplacePicture. That takes the size and file stem from the resource list, removes the
 * files already made for the id, draws on a fresh canvas and appends the encoded PNG. AwardStrings
 * stands apart and only returns text.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/sample_set.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
// Colours are 0xAARRGGBB: this one has alpha 0 and so shows nothing, the others are opaque.
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kWood = 0xFF7A5230;
constexpr uint32_t kWoodDark = 0xFF4E321C;
constexpr uint32_t kPanel = 0xFFEFE2BE;
constexpr uint32_t kPanelShade = 0xFFD9C79A;
constexpr uint32_t kPaper = 0xFFE8DDB8;
constexpr uint32_t kPaperEdge = 0xFFA89266;
constexpr uint32_t kNoteInk = 0xFF5A1E14;
constexpr uint32_t kHelpInk = 0xFF1E2A5A;
constexpr uint32_t kSilver = 0xFFC8CCD4;
constexpr uint32_t kSilverDark = 0xFF8A8E98;
constexpr uint32_t kGold = 0xFFE8B828;
constexpr uint32_t kGoldDark = 0xFFA07818;
constexpr uint32_t kPetal = 0xFFF4D03C;
constexpr uint32_t kSeedDisc = 0xFF6E4420;
constexpr int kNoteTextScale = 2;

// The award background: a wooden board with a light panel for the title at the top and one for
// the name and description under the picture.
Canvas AwardBack(int width, int height)
{
    // The panels sit at fixed places whatever size is passed in, both centred on x = 400 (180 +
    // 440 / 2 and 260 + 280 / 2).
    Canvas canvas(width, height, kWood);
    for (int y = 0; y < height; y += 24)
        canvas.FillRect(0, y, width, 2, kWoodDark);
    // The title's gold letters (21 pixels above their baseline at 58) stand on dark wood, framed light.
    canvas.FillRect(180, 30, 440, 54, kWoodDark);
    canvas.Frame(180, 30, 440, 54, 3, kPanelShade);
    canvas.FillRect(260, 310, 280, 150, kPanel);
    // The screen writes the plant's name in white across the panel's top: a dark band holds it.
    canvas.FillRect(260, 310, 280, 36, kWood);
    canvas.FillRect(270, 350, 260, 100, kPanelShade);
    canvas.Frame(260, 310, 280, 150, 3, kWoodDark);
    return canvas;
}

// A sheet of paper with a darker edge and its corners bent away.
Canvas Paper(int width, int height)
{
    Canvas canvas(width, height, kPaper);
    canvas.Frame(0, 0, width, height, 4, kPaperEdge);
    // A tenth of the shorter side: a sheet of 500 by 400 gives 40, and a side under 10 gives 0,
    // which leaves the corners whole.
    const int corner = std::min(width, height) / 10;
    for (int y = 0; y < corner; ++y)
    {
        // With a corner of 40, row 0 clears 40 pixels and row 39 clears one, a triangle at the top
        // left. The second Plot mirrors it to the bottom right; the other two corners stay.
        for (int x = 0; x < corner - y; ++x)
        {
            canvas.Plot(x, y, kClear);
            canvas.Plot(width - 1 - x, height - 1 - y, kClear);
        }
    }
    return canvas;
}

// Writing on the paper, the lines as given; transparent around them.
Canvas Writing(int width, int height, const std::vector<std::string_view>& lines, uint32_t ink)
{
    Canvas canvas(width, height, kClear);
    int y = 10;
    for (std::string_view line : lines)
    {
        DrawText(canvas, 10, y, line, ink, kNoteTextScale);
        // The step is 10 * 2 + 8 = 28 pixels, so lines start at 10, 38, 66. An empty line draws
        // nothing but still takes its step.
        y += kGlyphLineHeight * kNoteTextScale + 8;
    }
    return canvas;
}

// Draws one trophy inside the given box, its parts sized from width and height, so that the same
// code serves a cel and a whole picture. In a box of 100 by 200 the cup covers rows 50 to 99, the
// stem 100 to 174 and the base 175 to 199, so the parts meet.
void DrawCup(Canvas& canvas, int left, int top, int width, int height, uint32_t metal, uint32_t shade)
{
    const int centre = left + width / 2;
    // The base and the stem.
    canvas.FillRect(centre - width / 4, top + height - height / 8, width / 2, height / 8, shade);
    canvas.FillRect(centre - width / 16, top + height / 2, width / 8, height / 2 - height / 8, metal);
    // The cup narrows toward its stem.
    const int cupTop = top + height / 4;
    const int cupHeight = height / 4;
    for (int row = 0; row < cupHeight; ++row)
    {
        // Multiplying before dividing keeps the slope in whole numbers: at width 100 and cupHeight
        // 50, half goes from 33 down to 33 - 49 * 25 / 50 = 9, while 25 / 50 alone would be 0.
        // When cupHeight is 0 the loop does not run, so nothing divides by it.
        const int half = width / 3 - row * (width / 3 - width / 12) / cupHeight;
        canvas.FillRect(centre - half, cupTop + row, 2 * half, 1, metal);
    }
    canvas.FillRect(centre - width / 3, cupTop, 2 * (width / 3), 3, shade);
    // The sunflower over the cup: petals round a seed disc.
    const int radius = width / 6;
    const int flowerY = top + height / 8 + 2;
    for (int dy = -radius; dy <= radius; ++dy)
    {
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int d = dx * dx + dy * dy;
            // A quarter of the squared radius is half the radius: at radius 16, a d up to 64 is
            // seed disc, up to 256 petal, and the rest of the square is left alone.
            if (d <= radius * radius)
                canvas.Plot(centre + dx, flowerY + dy, d <= radius * radius / 4 ? kSeedDisc : kPetal);
        }
    }
}

// Two cels side by side: silver, then gold.
Canvas SunflowerTrophies(int width, int height)
{
    Canvas canvas(width, height, kClear);
    // A cup reaches at most a third of the cel to either side of its centre, so neither trophy
    // spills into the other. With an odd width the last column stays clear.
    const int cel = width / 2;
    DrawCup(canvas, 0, 0, cel, height, kSilver, kSilverDark);
    DrawCup(canvas, cel, 0, cel, height, kGold, kGoldDark);
    return canvas;
}

Canvas Trophy(int width, int height)
{
    Canvas canvas(width, height, kClear);
    DrawCup(canvas, 0, 0, width, height, kGold, kGoldDark);
    return canvas;
}

// The notes: their lines, and the ink they are written in.
struct NoteText
{
    const char* mId;
    // Views into string literals, which outlive the table. Leading spaces push a line's text
    // right, 12 pixels each at the note scale.
    std::vector<std::string_view> mLines;
    uint32_t mInk;
};

const std::vector<NoteText>& Notes()
{
    static const std::vector<NoteText> kNotes = {
        {"IMAGE_ZOMBIE_NOTE1",
         {"Hello,", "", "We are having a party at", "your house. Let us in.", "", "           The Zombies"},
         kNoteInk},
        {"IMAGE_ZOMBIE_NOTE2",
         {"Dear neighbour,", "", "Your pool looks fun.", "We will swim over tonight.", "", "           Your zombies"},
         kNoteInk},
        {"IMAGE_ZOMBIE_NOTE3",
         {"Neighbour,", "", "The fog is nice and thick.", "You will not see us coming.", "",
          "           Still your zombies"},
         kNoteInk},
        {"IMAGE_ZOMBIE_NOTE4",
         {"Hi,", "", "We have ladders now.", "See you on the roof.", "", "           Love, the zombies"},
         kNoteInk},
        {"IMAGE_ZOMBIE_FINAL_NOTE",
         {"This is it.", "", "Our boss is coming himself.", "He is very big.", "", "           The last note"},
         kNoteInk},
        {"IMAGE_ZOMBIE_NOTE_HELP",
         {"How to play:", "", "Plant seeds from the bank.", "Collect the sun that falls.",
          "Keep the zombies off the house."},
         kHelpInk},
    };
    return kNotes;
}

struct AwardPicture
{
    const char* mId;
    Canvas (*mDraw)(int width, int height);
};

constexpr AwardPicture kPictures[] = {
    {"IMAGE_AWARDSCREEN_BACK", AwardBack},
    {"IMAGE_ZOMBIE_NOTE", Paper},
    {"IMAGE_SUNFLOWER_TROPHY", SunflowerTrophies},
    {"IMAGE_TROPHY_HI_RES", Trophy},
};

// The drawn picture takes the place of the placeholder (and any alpha companion) of the id.
void ReplacePicture(const std::vector<ResourceIdEntry>& ids, std::string_view id,
                    const std::function<Canvas(int, int)>& draw, std::vector<SampleFile>& files)
{
    const auto entry = std::find_if(ids.begin(), ids.end(), [&](const ResourceIdEntry& e) { return e.name == id; });
    // A list without this id is no error: nothing is drawn and files stays as it was.
    if (entry == ids.end())
        return;
    const std::string stem = FileStem(*entry);
    // The old names go first, or the set could hold two files for one id, such as a .jpg
    // placeholder beside the new .png.
    std::erase_if(files, [&](const SampleFile& file) {
        return file.name == "images/" + stem + ".png" || file.name == "images/" + stem + ".jpg" ||
               file.name == "images/_" + stem + ".png";
    });
    const Canvas canvas = draw(entry->width, entry->height);
    files.push_back({"images/" + stem + ".png", Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels)});
}
} // namespace

// Call this once the placeholders are in files: only names already present are removed, so one
// added later would end up beside the drawn picture. New pictures go to the end, which changes the
// order of files.
void AddAwardPictures(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    for (const AwardPicture& picture : kPictures)
        ReplacePicture(ids, picture.mId, picture.mDraw, files);
    // The lambda may hold note by reference, as ReplacePicture calls it before returning and does
    // not keep it.
    for (const NoteText& note : Notes())
        ReplacePicture(ids, note.mId, [&note](int width, int height) { return Writing(width, height, note.mLines, note.mInk); },
                       files);
}

std::string AwardStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"NEW_PLANT", "You got a new plant!"},
        {"NEXT_LEVEL_BUTTON", "Next Level"},
        {"ROLL_CREDITS", "Roll credits"},
        {"AWARD_MAIN_MENU_BUTTON", "Main Menu"},
        {"FOUND_NOTE", "You found a note!"},
        {"WIN_MESSAGE1", "You beat the adventure!"},
        {"WIN_MESSAGE2", "You kept the zombies out of your house. New ways to play are open."},
        {"SILVER_SUNFLOWER_TROPHY", "Silver Sunflower Trophy"},
        {"GOLD_SUNFLOWER_TROPHY", "Gold Sunflower Trophy"},
        {"BEAT_GAME_MESSAGE1", "You won every trophy!"},
        {"BEAT_GAME_MESSAGE2", "The gold sunflower is yours."},
        {"GOT_TROPHY", "You got a trophy!"},
        {"TROPHY", "Trophy"},
        {"YOU_UNLOCKED_A_SURVIVAL", "You opened a new survival level."},
        {"YOU_UNLOCKED_ENDLESS_SURVIVAL", "You opened endless survival!"},
        {"EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL", "Win more survival trophies to open endless survival."},
        {"UNLOCKED_ZOZIRUVORIR_LEVEL", "You opened a new vase breaker level."},
        {"UNLOCKED_I_ZOMBIE_LEVEL", "You opened a new I, Zombie level."},
        {"CHALLENGE_UNLOCKED", "You opened a new mini-game."},
        {"GET_MORE_TROPHIES", "Win more trophies to open more mini-games."},
        {"GOT_SHOVEL", "You got the shovel!"},
        {"SHOVEL", "Shovel"},
        {"SHOVEL_DESCRIPTION", "Dig up plants to make room for others."},
        {"FOUND_ZIRO_ALMANAC", "You found the almanac!"},
        {"ZIRO_ALMANAC", "Almanac"},
        {"ZIRO_ALMANAC_DESCRIPTION", "Read about every plant and zombie you have met."},
        {"FOUND_KEYS", "You found the car keys!"},
        {"KEYS", "Car Keys"},
        {"KEYS_DESCRIPTION", "Your neighbour's shop is open now."},
        {"FOUND_TACO", "You found a taco!"},
        {"TACO", "Taco"},
        {"TACO_DESCRIPTION", "Your neighbour would love it."},
        {"FOUND_WATERING_CAN", "You found the watering can!"},
        {"WATERING_CAN", "Watering Can"},
        {"WATERING_CAN_DESCRIPTION", "Tend your plants in the zen garden."},
    };
    std::string text;
    // Each pair becomes the key in square brackets, its text on the next line and a blank line:
    // TACO gives "[TACO]", then "Taco".
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
