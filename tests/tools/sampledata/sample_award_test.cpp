#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "effects/text/text_table.h"
#include "framework/imagelib/image_decoders.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{
// The drawn picture of an image id: a PNG in place of the placeholder, with nothing else left
// under its stem.
std::unique_ptr<ImageLib::Image> AwardPicture(const std::string& stem)
{
    EXPECT_EQ(FindSampleFile("images/" + stem + ".jpg"), nullptr) << stem;
    EXPECT_EQ(FindSampleFile("images/_" + stem + ".png"), nullptr) << stem;
    return DecodeSampleFile("images/" + stem + ".png");
}
} // namespace

// The notes are written on clear ground, so the paper under them shows; the paper, the award
// background and the trophies are drawn, not placeholders.
TEST(SampleAward, NotesPaperBackgroundAndTrophiesAreDrawn)
{
    for (const char* note : {"image_zombie_note1", "image_zombie_note2", "image_zombie_note3", "image_zombie_note4",
                             "image_zombie_final_note", "image_zombie_note_help"})
    {
        SCOPED_TRACE(note);
        std::unique_ptr<ImageLib::Image> image = AwardPicture(note);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelAt(*image, image->width - 1, image->height - 1) >> 24, 0u);
        int ink = 0;
        for (int i = 0; i < image->width * image->height; ++i)
            ink += (image->pixels[size_t(i)] >> 24) == 0xFF ? 1 : 0;
        EXPECT_GT(ink, 500);
    }
    std::unique_ptr<ImageLib::Image> paper = AwardPicture("image_zombie_note");
    ASSERT_NE(paper, nullptr);
    // Opaque in the middle, its corners bent away.
    EXPECT_EQ(PixelAt(*paper, paper->width / 2, paper->height / 2) >> 24, 0xFFu);
    EXPECT_EQ(PixelAt(*paper, 0, 0) >> 24, 0u);
    ASSERT_NE(AwardPicture("image_awardscreen_back"), nullptr);

    // The silver cel and the gold cel: the same cup in two metals, on clear ground.
    std::unique_ptr<ImageLib::Image> trophies = AwardPicture("image_sunflower_trophy");
    ASSERT_NE(trophies, nullptr);
    const int cel = trophies->width / 2;
    const int stemY = trophies->height * 5 / 8;
    const uint32_t silver = PixelAt(*trophies, cel / 2, stemY);
    const uint32_t gold = PixelAt(*trophies, cel + cel / 2, stemY);
    EXPECT_EQ(silver >> 24, 0xFFu);
    EXPECT_EQ(gold >> 24, 0xFFu);
    EXPECT_NE(silver, gold);
    EXPECT_EQ(PixelAt(*trophies, 2, 2) >> 24, 0u);
    EXPECT_EQ(PixelAt(*trophies, cel + 2, 2) >> 24, 0u);
    ASSERT_NE(AwardPicture("image_trophy_hi_res"), nullptr);
}

TEST(SampleAward, TheAwardTextsAreInTheTable)
{
    SampleFilesOnDisk files;
    ASSERT_TRUE(files.LoadStrings());
    std::string text;
    for (const char* key :
         {"[NEW_PLANT]", "[NEXT_LEVEL_BUTTON]", "[ROLL_CREDITS]", "[AWARD_MAIN_MENU_BUTTON]", "[FOUND_NOTE]",
          "[WIN_MESSAGE1]", "[WIN_MESSAGE2]", "[SILVER_SUNFLOWER_TROPHY]", "[GOLD_SUNFLOWER_TROPHY]",
          "[BEAT_GAME_MESSAGE1]", "[BEAT_GAME_MESSAGE2]", "[GOT_TROPHY]", "[TROPHY]", "[YOU_UNLOCKED_A_SURVIVAL]",
          "[YOU_UNLOCKED_ENDLESS_SURVIVAL]", "[EARN_MORE_TROPHIES_FOR_ENDLESS_SURVIVAL]",
          "[UNLOCKED_ZOZIRUVORIR_LEVEL]", "[UNLOCKED_I_ZOMBIE_LEVEL]", "[CHALLENGE_UNLOCKED]", "[GET_MORE_TROPHIES]",
          "[GOT_SHOVEL]", "[SHOVEL]", "[SHOVEL_DESCRIPTION]", "[FOUND_ZIRO_ALMANAC]", "[ZIRO_ALMANAC]",
          "[ZIRO_ALMANAC_DESCRIPTION]", "[FOUND_KEYS]", "[KEYS]", "[KEYS_DESCRIPTION]", "[FOUND_TACO]", "[TACO]",
          "[TACO_DESCRIPTION]", "[FOUND_WATERING_CAN]", "[WATERING_CAN]", "[WATERING_CAN_DESCRIPTION]",
          "[MAIN_MENU_BUTTON]", "[CONTINUE_BUTTON]", "[VIEW_ALMANAC_BUTTON]"})
        EXPECT_TRUE(TryLookupText(key, text)) << key;
}
