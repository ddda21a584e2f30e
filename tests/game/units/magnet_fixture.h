/*
 * Prepares boards on which a test can let magnet plants take items and tell from the pixels which
 * picture was drawn. SetUp runs the parent's setup, then writes the animation bodies and makes the
 * images, so plants and zombies are added only after it. Tests place a plant with Magnet, let it
 * act and read what it holds through CountItems.
 */
#pragma once

// Boards with magnet plants: the magnets' bodies carry the clips they play, the zombies that carry
// metal carry the tracks their items leave from, and every item picture is a solid colour of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/resource_globals.h"
#include "game/units/plant.h"
#include "game/units/zombie.h"
#include "tests/game/units/plant_ability_fixture.h"

namespace TestSupport
{

class MagnetFixture : public PlantAbilityFixture
{
protected:
    // Body types given by number. SetUp writes a definition for each of these six: the two magnets
    // get a list of clips, the four zombie types share one body.
    static constexpr ReanimType kMagnetShroomReanim = ReanimType(73);
    static constexpr ReanimType kGoldMagnetReanim = ReanimType(87);
    static constexpr ReanimType kFootballReanim = ReanimType(29);
    static constexpr ReanimType kJackInTheBoxReanim = ReanimType(64);
    static constexpr ReanimType kDiggerReanim = ReanimType(58);
    static constexpr ReanimType kPogoReanim = ReanimType(61);
    static constexpr uint32_t kPailColour = 0xFFC0C0C0;

    void SetUp() override
    {
        PlantAbilityFixture::SetUp();
        // The parent has already written a body for each plant in gPlantDefs, so the magnets'
        // clips come after it in order to be the ones that stay.
        const std::vector<std::string> clips = {"anim_idle", "anim_blink", "anim_face", "anim_eye", "anim_sleep",
                                                "anim_shooting", "anim_nonactive_idle2", "anim_attract"};
        WritePlantReanim(kMagnetShroomReanim, clips);
        WritePlantReanim(kGoldMagnetReanim, clips);
        // There are kFrames - 1 steps between kFrames frames, so the ground track covers
        // kGroundDistance from the first frame to the last.
        std::vector<TestTrack> body = {{"_ground", kGroundDistance / (kFrames - 1)},
                                       {"anim_walk"},
                                       {"anim_idle"},
                                       {"anim_eat"},
                                       {"anim_death"},
                                       {"anim_hair"},
                                       {"anim_head1"}};
        // Each of the four zombie types gets the whole list, whichever item it carries, so one
        // body serves them all.
        for (const char* carried : {"zombie_football_helmet", "Zombie_jackbox_box", "Zombie_jackbox_handle",
                                    "anim_pogo", "Zombie_pogo_stick", "anim_dig", "anim_drill", "anim_landing",
                                    "anim_dizzy", "Zombie_digger_pickaxe", "Zombie_digger_dirt"})
            body.push_back({carried});
        for (ReanimType type : {kFootballReanim, kJackInTheBoxReanim, kDiggerReanim, kPogoReanim})
            WriteReanim(type, body);

        // The three bucket pictures share one colour, so a search for kPailColour finds the pail
        // whichever of them is drawn.
        MakeImage(IMAGE_REANIM_ZOMBIE_BUCKET1, 60, 40, kPailColour);
        MakeImage(IMAGE_REANIM_ZOMBIE_BUCKET2, 60, 40, kPailColour);
        MakeImage(IMAGE_REANIM_ZOMBIE_BUCKET3, 60, 40, kPailColour);
        MakeImage(IMAGE_REANIM_ZOMBIE_SCREENDOOR1, 50, 100, 0xFF606060);
        MakeImage(IMAGE_REANIM_ZOMBIE_LADDER_5, 40, 110, 0xFF805020);
        MakeImage(IMAGE_REANIM_ZOMBIE_JACKBOX_BOX, 30, 30, 0xFF2040E0);
        MakeImage(IMAGE_REANIM_COIN_SILVER_DOLLAR, 20, 20, 0xFFE0E0E0);
        MakeImage(IMAGE_REANIM_COIN_GOLD_DOLLAR, 20, 20, 0xFFE0C000);
        MakeImage(IMAGE_REANIM_DIAMOND, 20, 20, 0xFF80E0FF);
    }

    // A magnet on a night level in play (the magnet-shroom is awake there).
    Plant& Magnet(Board& board, int32_t column, int32_t row, int32_t seedType = MAGNET_SHROOM)
    {
        return AddPlant(board, column, row, seedType);
    }

    static int CountItems(const Plant& plant)
    {
        // Empty slots are skipped wherever they stand, so a gap between held items does not end
        // the count.
        int count = 0;
        for (const MagnetItem& item : plant.mMagnetItems)
            count += item.mItemType != MAGNET_ITEM_NONE ? 1 : 0;
        return count;
    }
};

} // namespace TestSupport
