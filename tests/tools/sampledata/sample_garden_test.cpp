#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "effects/text/text_table.h"
#include "framework/imagelib/image_decoders.h"
#include "tests/support/log_capture.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
class SampleGarden : public SampleOnDisk
{
};

// The first and last frame on which a track is shown; {-1, -1} when never.
std::pair<int, int> ShownRange(const ReanimTrack& track)
{
    int first = -1;
    int last = -1;
    for (int frame = 0; frame < track.mTransforms.mCount; ++frame)
    {
        if (track.mTransforms.mItems[frame].mFrame >= 0)
        {
            first = first < 0 ? frame : first;
            last = frame;
        }
    }
    return {first, last};
}

struct Animation
{
    int type;
    std::vector<const char*> clips;
    std::vector<const char*> pictures;
};
} // namespace

// Every clip the garden plays is its own unbroken range, and the parts carry pictures that load.
TEST_F(SampleGarden, TheGardenAnimationsHoldTheirClipsAndPictures)
{
    const Animation animations[] = {
        {113, {"anim_crawl", "anim_idle", "turn", "anim_in", "anim_out"}, {"body", "shell"}},
        {70, {"anim_idle"}, {"z1", "z2", "z3"}},
        {107, {"anim_water", "anim_water_area"}, {"tool_0", "pour_0", "tool_12"}},
        {108, {"anim_idle"}, {"bag"}},
        {109, {"anim_idle"}, {"tool_0", "pour_0"}},
        {110, {"anim_idle"}, {"phonograph", "note"}},
        {49, {"anim_zengarden", "anim_waterplants"}, {"pot", "Pot_top"}},
        {106, {"anim_idle_noflower"}, {}},
        {52, {"anim_idle_aquarium"}, {}},
        {47, {"anim_idle_aquarium"}, {}},
    };
    LogCapture log;
    InitReanimDefinitions();
    for (const Animation& animation : animations)
    {
        SCOPED_TRACE(gReanimFileTable[animation.type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(animation.type), true);
        ASSERT_TRUE(IsReanimDefinitionLoaded(ReanimType(animation.type)));
        const ReanimDefinition& definition = g_reanimDefinitions[animation.type];
        for (const char* clip : animation.clips)
        {
            SCOPED_TRACE(clip);
            const ReanimTrack* track = FindReanimTrack(definition, clip);
            ASSERT_NE(track, nullptr);
            const auto [first, last] = ShownRange(*track);
            ASSERT_GE(first, 0);
            EXPECT_GT(last, first);
            for (int frame = first; frame <= last; ++frame)
                EXPECT_GE(track->mTransforms.mItems[frame].mFrame, 0) << frame;
        }
        for (const char* part : animation.pictures)
        {
            SCOPED_TRACE(part);
            const ReanimTrack* track = FindReanimTrack(definition, part);
            ASSERT_NE(track, nullptr);
            EXPECT_NE(track->mTransforms.mItems[0].mImage, nullptr);
        }
    }
    EnsureReanimDefinitionLoaded(ReanimType(27), true);
    EXPECT_NE(FindReanimTrack(g_reanimDefinitions[27], "Marigold_petals"), nullptr);
    // The snail crawls by its ground track and only while crawling; its Zs all begin with "z".
    const ReanimDefinition& snail = g_reanimDefinitions[113];
    const ReanimTrack* ground = FindReanimTrack(snail, "_ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_GT(ground->mTransforms.mItems[11].mX, ground->mTransforms.mItems[0].mX);
    EXPECT_EQ(ground->mTransforms.mItems[20].mX, ground->mTransforms.mItems[19].mX);
    // Asleep it rests on the first frame of coming out: the body is tucked away in the shell.
    const ReanimTrack* body = FindReanimTrack(snail, "body");
    ASSERT_NE(body, nullptr);
    const auto [outFirst, outLast] = ShownRange(*FindReanimTrack(snail, "anim_out"));
    EXPECT_LT(body->mTransforms.mItems[outFirst].mScaleY, 0.1f);
    EXPECT_EQ(body->mTransforms.mItems[outLast].mScaleY, 1.0f);
    FreeReanimDefinitions();
    for (const std::string& line : log.Texts())
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

// The three grounds are drawn with their spots: a spot's soft patch differs from the floor beside it.
TEST(SampleGardenPictures, GroundsAndTheSnailDecode)
{
    struct Ground
    {
        const char* file;
        int spotX;
        int spotY;
    };
    for (const Ground& ground : {Ground{"images/image_background_greenhouse.jpg", 73, 73},
                                 Ground{"images/image_background_mushroomgarden.jpg", 110, 441},
                                 Ground{"images/image_aquarium1.jpg", 113, 185}})
    {
        SCOPED_TRACE(ground.file);
        const SampleFile* file = FindSampleFile(ground.file);
        ASSERT_NE(file, nullptr);
        std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(*file);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, 800);
        ASSERT_EQ(image->height, 600);
        const auto at = [&](int x, int y) { return image->pixels[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; };
        const uint32_t patch = at(ground.spotX + 40, ground.spotY + 73);
        const uint32_t floor = at(ground.spotX + 40, ground.spotY + 100 < 560 ? ground.spotY + 100 : ground.spotY - 30);
        const int difference = std::abs(int(patch & 0xFF) - int(floor & 0xFF)) +
                               std::abs(int((patch >> 8) & 0xFF) - int((floor >> 8) & 0xFF)) +
                               std::abs(int(patch >> 16) - int(floor >> 16));
        EXPECT_GT(difference, 60);
    }
    for (const char* name : {"reanim/SNORVEL_SHELL.png", "reanim/SNORVEL_BODY.png", "reanim/Z_LETTER.png",
                             "reanim/POT_TOP.png", "images/image_reanim_pot_top_dark.png"})
    {
        SCOPED_TRACE(name);
        const SampleFile* file = FindSampleFile(name);
        ASSERT_NE(file, nullptr);
        std::unique_ptr<ImageLib::Image> image = DecodeSampleFile(*file);
        ASSERT_NE(image, nullptr);
        // Clear around the drawn shape, opaque in its middle.
        EXPECT_EQ(image->pixels[0] >> 24, 0u);
        EXPECT_EQ(image->pixels[size_t(image->height / 2) * size_t(image->width) + size_t(image->width / 2)] >> 24,
                  0xFFu);
    }
}

// The watered soil takes the dry soil's place on the pot: the same size, and darker, so a watered
// pot tells from a thirsty one.
TEST(SampleGardenPictures, WetSoilFitsTheDrySoilAndIsDarker)
{
    const SampleFile* dryFile = FindSampleFile("reanim/POT_TOP.png");
    const SampleFile* wetFile = FindSampleFile("images/image_reanim_pot_top_dark.png");
    ASSERT_NE(dryFile, nullptr);
    ASSERT_NE(wetFile, nullptr);
    std::unique_ptr<ImageLib::Image> dry = DecodeSampleFile(*dryFile);
    std::unique_ptr<ImageLib::Image> wet = DecodeSampleFile(*wetFile);
    ASSERT_NE(dry, nullptr);
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->width, dry->width);
    EXPECT_EQ(wet->height, dry->height);
    const auto brightness = [](const ImageLib::Image& image, int x, int y) {
        const uint32_t argb = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
        return int(argb & 0xFF) + int((argb >> 8) & 0xFF) + int((argb >> 16) & 0xFF);
    };
    // Beside the glints, towards the soil's right edge.
    const int x = wet->width * 9 / 10 - 2;
    const int y = wet->height / 2;
    EXPECT_EQ(wet->pixels[size_t(y) * size_t(wet->width) + size_t(x)] >> 24, 0xFFu);
    EXPECT_LT(brightness(*wet, x, y) + 60, brightness(*dry, x, y));
}

// The glows of a happy plant load with their picture.
TEST_F(SampleGarden, TheThreeGlowsLoad)
{
    for (int type : {PARTICLE_POTTED_PLANT_GLOW, PARTICLE_POTTED_WATER_PLANT_GLOW, PARTICLE_POTTED_ZEN_GLOW})
    {
        SCOPED_TRACE(type);
        ParticleDefinition definition{};
        ASSERT_TRUE(LoadParticleDefinition(definition, ParticleFileName(type)));
        ASSERT_EQ(definition.mEmitterDefs.mCount, 1);
        EXPECT_NE(definition.mEmitterDefs.mItems[0].mImage, nullptr);
        FreeParticleDefinition(definition);
    }
}

// Every text the garden asks for is in the table.
TEST_F(SampleGarden, TheGardenTextsAreInTheTable)
{
    ASSERT_TRUE(LoadStringTable("Properties/YarvStrings.txt"));
    std::string text;
    for (const char* key :
         {"[ADVICE_ZEN_GARDEN_PICK_UP_WATER]", "[ADVICE_ZEN_GARDEN_WATER_PLANT]", "[ADVICE_ZEN_GARDEN_KEEP_WATERING]",
          "[ADVICE_ZEN_GARDEN_VISIT_STORE]", "[ADVICE_ZEN_GARDEN_FERTILIZE]", "[ADVICE_ZEN_GARDEN_NEED_MORE_FERTILIZER]",
          "[ADVICE_ZEN_GARDEN_CONTINUE_ADVENTURE]", "[ADVICE_SNORVEL_SLEEPING]", "[ADVICE_NEED_WHEELBARROW]",
          "[ZEN_ONLY_AQUATIC_PLANTS]", "[ZEN_SELL_HEADER]", "[ZEN_SELL_LINES]", "[MARIGOLD_SPROUT]", "[CONTINUE_BUTTON]",
          "[STORE_BACK_TO_GAME]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
    for (int message : {1700, 2100, 2101, 2102, 2103, 2104, 2600, 2601})
        EXPECT_TRUE(TryLookupText("[ZIZID_VURI_" + std::to_string(message) + "]", text)) << message;
    // The guide stops after 2104: the tutorial's watering starts there.
    EXPECT_FALSE(TryLookupText("[ZIZID_VURI_2105]", text));
    ASSERT_TRUE(TryLookupText("[ZIZID_VURI_1700]", text));
    EXPECT_NE(text.find("{SELL_PRICE}"), std::string::npos);
    EXPECT_NE(text.find("{PLANT_TYPE}"), std::string::npos);
}

// A plant's need bubble holds its icon: every icon drawn at its place in the bubble (the water drop
// at (17, 9), the fertilizer and bug spray cels at (11, 7), the music cel at (10, 7), as the board and
// the menu place them) falls on the bubble's paper, covers a good part of its cel and shows apart
// from the paper, and so does the snail's chocolate; the pictures are as large as the id list says,
// the icons one cel per need.
TEST(SampleGardenPictures, TheNeedIconsFitInsideTheBubble)
{
    const auto load = [](const char* id) -> std::unique_ptr<ImageLib::Image> {
        const SampleFile* file = FindSampleFile(std::string("images/") + id + ".png");
        return file == nullptr ? nullptr : DecodeSampleFile(*file);
    };
    const auto entry = [](const char* name) -> const ResourceIdEntry* {
        for (const ResourceIdEntry& e : ProjectResourceIds())
            if (e.name == name)
                return &e;
        return nullptr;
    };
    std::unique_ptr<ImageLib::Image> bubble = load("image_plantspeechbubble");
    std::unique_ptr<ImageLib::Image> drop = load("image_waterdrop");
    std::unique_ptr<ImageLib::Image> icons = load("image_zen_need_icons");
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(icons, nullptr);
    const ResourceIdEntry* iconEntry = entry("IMAGE_ZEN_NEED_ICONS");
    ASSERT_NE(iconEntry, nullptr);
    ASSERT_EQ(iconEntry->cols, 3);
    for (const auto& [image, name] : {std::pair{bubble.get(), "IMAGE_PLANTSPEECHBUBBLE"},
                                      std::pair{drop.get(), "IMAGE_WATERDROP"}, std::pair{icons.get(), "IMAGE_ZEN_NEED_ICONS"}})
    {
        SCOPED_TRACE(name);
        const ResourceIdEntry* listed = entry(name);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(image->width, listed->width);
        EXPECT_EQ(image->height, listed->height);
        EXPECT_EQ(image->pixels[0] >> 24, 0u) << "clear in its corner";
    }
    const auto at = [](const ImageLib::Image& image, int x, int y) {
        return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
    };
    // The paper: the bubble's middle, where a probe finds it.
    const uint32_t paper = at(*bubble, bubble->width / 2, bubble->height / 2);
    ASSERT_EQ(paper >> 24, 0xFFu);

    struct Icon
    {
        const char* name;
        const ImageLib::Image* image;
        int celX;
        int celWidth;
        int x;
        int y;
    };
    const int cel = icons->width / 3;
    const Icon cases[] = {
        {"water", drop.get(), 0, drop->width, 17, 9},
        {"fertilizer", icons.get(), 0, cel, 11, 7},
        {"bug spray", icons.get(), cel, cel, 11, 7},
        {"music", icons.get(), 2 * cel, cel, 10, 7},
    };
    for (const Icon& icon : cases)
    {
        SCOPED_TRACE(icon.name);
        int opaque = 0;
        int offPaper = 0;
        int likePaper = 0;
        for (int y = 0; y < icon.image->height; ++y)
        {
            for (int x = 0; x < icon.celWidth; ++x)
            {
                const uint32_t pixel = at(*icon.image, icon.celX + x, y);
                if (pixel >> 24 == 0)
                    continue;
                ++opaque;
                const int bx = icon.x + x;
                const int by = icon.y + y;
                if (bx >= bubble->width || by >= bubble->height || at(*bubble, bx, by) != paper)
                    ++offPaper;
                if ((pixel & 0xFFFFFF) == (paper & 0xFFFFFF))
                    ++likePaper;
            }
        }
        EXPECT_GT(opaque * 4, icon.celWidth * icon.image->height) << "a quarter of its cel at least";
        EXPECT_EQ(offPaper, 0) << "pixels outside the bubble's paper";
        EXPECT_EQ(likePaper, 0);
    }

    // The snail's bubble asks for chocolate: the bar at (13, 8), scaled by 0.44, lies on the paper.
    std::unique_ptr<ImageLib::Image> chocolate = load("image_chocolate");
    ASSERT_NE(chocolate, nullptr);
    const ResourceIdEntry* chocolateEntry = entry("IMAGE_CHOCOLATE");
    ASSERT_NE(chocolateEntry, nullptr);
    EXPECT_EQ(chocolate->width, chocolateEntry->width);
    EXPECT_EQ(chocolate->height, chocolateEntry->height);
    constexpr double kChocolateScale = 0.44;
    int shown = 0;
    int offPaper = 0;
    for (int by = 8; by < bubble->height; ++by)
    {
        for (int bx = 13; bx < bubble->width + 20; ++bx)
        {
            const int sx = int((bx - 13) / kChocolateScale);
            const int sy = int((by - 8) / kChocolateScale);
            if (sx >= chocolate->width || sy >= chocolate->height || at(*chocolate, sx, sy) >> 24 == 0)
                continue;
            ++shown;
            if (bx >= bubble->width || at(*bubble, bx, by) != paper)
                ++offPaper;
        }
    }
    EXPECT_GT(shown, 100);
    EXPECT_EQ(offPaper, 0) << "chocolate outside the bubble's paper";
}

// The snail is found on a grab by the colour at its shell's middle: no pixel of the pot (clay, rim,
// dry or wet soil) comes within a probe's tolerance of it, or a grab would take a pot for the snail.
TEST(SampleGardenPictures, NoPotShowsTheSnailShellsColour)
{
    constexpr int kProbeTolerance = 24;
    const SampleFile* shellFile = FindSampleFile("reanim/SNORVEL_SHELL.png");
    ASSERT_NE(shellFile, nullptr);
    std::unique_ptr<ImageLib::Image> shell = DecodeSampleFile(*shellFile);
    ASSERT_NE(shell, nullptr);
    const uint32_t middle = shell->pixels[size_t(shell->height / 2) * size_t(shell->width) + size_t(shell->width / 2)];
    ASSERT_EQ(middle >> 24, 0xFFu);
    const auto near = [](uint32_t a, uint32_t b) { return ColoursNear(a, b, kProbeTolerance); };
    for (const char* name : {"reanim/POT_BODY.png", "reanim/POT_TOP.png", "images/image_reanim_pot_top_dark.png"})
    {
        SCOPED_TRACE(name);
        const SampleFile* file = FindSampleFile(name);
        ASSERT_NE(file, nullptr);
        std::unique_ptr<ImageLib::Image> pot = DecodeSampleFile(*file);
        ASSERT_NE(pot, nullptr);
        int alike = 0;
        for (size_t i = 0; i < size_t(pot->width) * size_t(pot->height); ++i)
            if (pot->pixels[i] >> 24 != 0 && near(pot->pixels[i], middle))
                ++alike;
        EXPECT_EQ(alike, 0);
    }
}
