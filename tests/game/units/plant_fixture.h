/*
 * Lets tests set up real plants on animations the tests write themselves. PlantFixture gives its
 * picture source one solid body picture, then writes an animation file for each plant type under
 * the name the reanimation file table holds, so that PlantInitialize later finds the tracks and
 * the picture by name. The picture source registers itself globally for its whole life. Tests then
 * make plants with AddPlant or InitDisplayPlant and look at their effects through the two static
 * helpers.
 */
#pragma once

// Boards with plant animations of the test's own: every plant type's body carries the tracks the
// plant's set-up, looks and blinks read, and one solid picture ("body") that the pixel tests find.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/effect_lookup.h"
#include "effects/core/particle_system.h"
#include "effects/core/reanimation.h"
#include "effects/definitions/definition_resources.h"
#include "framework/graphics/graphics.h"
#include "framework/graphics/memory_image.h"
#include "game/units/reanim_image_cache.h"
#include "game/data/plant_definitions.h"
#include "game/units/plant.h"
#include "tests/game/units/zombie_fixture.h"

namespace TestSupport
{

// Solid pictures by resource id for the definitions the tests write.
class SolidImageResources : public DefinitionResources
{
public:
    // The global registration is a plain pointer to this object, so it must outlive every lookup.
    // The destructor clears the pointer without asking who set it, which is why two of these must
    // not overlap and why copying is deleted.
    SolidImageResources() { SetDefinitionResources(this); }
    ~SolidImageResources() override { SetDefinitionResources(nullptr); }
    SolidImageResources(const SolidImageResources&) = delete;
    SolidImageResources& operator=(const SolidImageResources&) = delete;

    // Adding an id a second time destroys its earlier image, so a pointer FindImage gave out for
    // that id must no longer be used.
    void Add(const std::string& id, uint32_t argb, int width, int height)
    {
        auto image = std::make_unique<Tavo::MemoryImage>();
        std::vector<uint32_t> pixels(size_t(width) * size_t(height), argb);
        image->SetBits(pixels.data(), width, height, true);
        mImages[id] = std::move(image);
    }
    Tavo::Image* FindImage(const std::string& id) override
    {
        auto found = mImages.find(id);
        return found == mImages.end() ? nullptr : found->second.get();
    }
    Tavo::Image* LoadImageFile(const std::string&, const std::string&) override { return nullptr; }
    Tavo::_Font* FindFont(const std::string&) override { return nullptr; }
    // Compares addresses, not pixels, by walking the whole map. When nothing matches, id keeps
    // whatever the caller had in it.
    bool FindImageId(const Tavo::Image* image, std::string& id) override
    {
        for (const auto& [name, owned] : mImages)
        {
            if (owned.get() == image)
                return (id = name, true);
        }
        return false;
    }
    bool FindFontId(const Tavo::_Font*, std::string&) override { return false; }

private:
    std::map<std::string, std::unique_ptr<Tavo::MemoryImage>> mImages;
};

class PlantFixture : public ZombieFixture
{
protected:
    // Opaque green in ARGB order: alpha FF, red 20, green C0, blue 40.
    static constexpr uint32_t kBodyColour = 0xFF20C040;
    static constexpr int kBodySize = 40;

    // The picture is added before the base set-up, so its id already resolves while that runs.
    void SetUp() override
    {
        pictures.Add("IMAGE_TEST_PLANT_BODY", kBodyColour, kBodySize, kBodySize);
        ZombieFixture::SetUp();
        std::vector<std::string> tracks = {
            "anim_idle", "anim_head_idle", "anim_stem", "anim_blink", "anim_sleep", "_ground", "anim_face",
            "anim_eye", "anim_head1", "anim_head2", "anim_head3", "anim_head_idle1", "anim_head_idle2",
            "anim_head_idle3", "anim_face1", "anim_face2", "anim_face3", "anim_blink1", "anim_blink2",
            "anim_blink3", "anim_blink_twice", "anim_blink_thrice", "Pumpkin_back", "Pumpkin_front",
            "anim_splitpea_idle", "Cornpult_butter", "Cornpult_kernal", "anim_armed", "anim_glow",
            "anim_bigidle", "anim_bigsleep", "Garlic_stem", "anim_explode", "anim_land", "anim_blow",
            "anim_unarmed_idle",
        };
        // The same list goes to each type, so a type also gets tracks it never asks for. Types
        // that share an animation write the same file again.
        for (const PlantDefinition& plant : gPlantDefs)
            WritePlantReanim(ReanimType(plant.mReanimType), tracks);
        // These are extra animations that some plants bring beside their body, as the preload test
        // shows. They need no more than one named track and the body picture.
        for (int type : {34, 36, 70, 92})
            WritePlantReanim(ReanimType(type), {"anim_idle"});
    }

    void TearDown() override
    {
        app.mReanimImageCache.reset();
        ZombieFixture::TearDown();
    }

    // Every track shown on every frame, at the origin; the "body" track shows the solid picture.
    void WritePlantReanim(ReanimType type, const std::vector<std::string>& tracks)
    {
        // A track needs exactly kFrames entries. The first sets frame and position and the empty
        // ones carry them on, so three frames would be one full entry and two empty ones.
        std::string xml = "<fps>12</fps>";
        for (const std::string& name : tracks)
        {
            xml += "<track><name>" + name + "</name>";
            for (int frame = 0; frame < kFrames; ++frame)
                xml += frame == 0 ? "<t><f>0</f><x>0</x><y>0</y></t>" : "<t/>";
            xml += "</track>";
        }
        xml += "<track><name>body</name><t><f>0</f><x>0</x><y>0</y><i>IMAGE_TEST_PLANT_BODY</i></t>";
        for (int frame = 1; frame < kFrames; ++frame)
            xml += "<t/>";
        xml += "</track>";
        // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller's
        // loop goes on.
        ASSERT_TRUE(resources.Write(gReanimFileTable[type].mFileName, xml));
    }

    // A plant of the board's pool, set up as the board's plant maker does.
    Plant& AddPlant(Board& board, int32_t column, int32_t row, int32_t seedType, int32_t imitaterType = SEED_NONE)
    {
        Plant* plant = board.mPlants.Alloc();
        EXPECT_NE(plant, nullptr);
        plant->mOnBoard = true;
        plant->PlantInitialize(column, row, seedType, imitaterType);
        return *plant;
    }

    // A plant of the almanac or a menu: no board, not on the board.
    static void InitDisplayPlant(Plant& plant, int32_t seedType)
    {
        // Starting from a fresh Plant means nothing of an earlier use of the object shows through.
        plant = Plant{};
        plant.mVisible = true;
        plant.mRow = -1;
        plant.PlantInitialize(-1, -1, seedType, SEED_NONE);
    }

    static int CountLiveParticleSystems(int32_t particleType)
    {
        int count = 0;
        // The conditional applies to the whole && expression, so a system adds 1 only if it is
        // both alive and of the wanted type.
        for (const ParticleSystem& system : g_effectSystem->mParticleHolder->mParticleSystemPool)
            count += !system.mDead && system.mParticleType == particleType ? 1 : 0;
        return count;
    }

    // Takes the id because a plant stores ids, not pointers. An id whose reanimation is gone finds
    // null and counts as not live.
    static bool IsLiveReanimation(uint32_t id)
    {
        const Reanimation* reanim = FindReanimationById(id);
        return reanim != nullptr && !reanim->mDead;
    }

    SolidImageResources pictures;
};

} // namespace TestSupport
