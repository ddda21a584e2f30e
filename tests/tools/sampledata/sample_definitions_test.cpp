#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "effects/core/effect_definitions.h"
#include "effects/definitions/compiled_definition.h"
#include "effects/definitions/definition_schema.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/app/tavo_app_base.h"
#include "framework/resources/resource_manager.h"
#include "framework/util/paths.h"
#include "framework/graphics/image.h"
#include "framework/util/strings.h"
#include "game/data/plant_definitions.h"
#include "game/data/zombie_definitions.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/sampledata/sample_fixture.h"

using namespace SampleData;
using namespace TestSupport;

namespace
{

class SampleDefinitions : public SampleOnDisk
{
protected:
    // Lines of the definition reader and the cache that tell of a fault.
    static void ExpectNoFaultLines(const LogCapture& log)
    {
        for (const std::string& line : log.Texts())
        {
            EXPECT_EQ(line.find("XML Definition Error"), std::string::npos) << line;
            EXPECT_EQ(line.find("compiled file"), std::string::npos) << line;
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        }
    }
};

struct TrackShape
{
    std::string name;
    int frames;
};

std::vector<TrackShape> ShapeOf(const ReanimDefinition& definition)
{
    std::vector<TrackShape> shape;
    for (const ReanimTrack& track : std::span(definition.mTracks.mItems, size_t(definition.mTracks.mCount)))
        shape.push_back({track.mName, track.mTransforms.mCount});
    return shape;
}

// Read from XML, every animation has a clip, frames on every track and at least one picture; read
// again, it comes from the cache the first load wrote, with the same tracks.
TEST_F(SampleDefinitions, EveryAnimationLoadsFromItsFileAndAgainFromItsCache)
{
    std::vector<std::vector<TrackShape>> shapes;
    {
        LogCapture log;
        InitReanimDefinitions();
        for (int type = 0; type < NUM_REANIM_TYPES; ++type)
        {
            const char* fileName = gReanimFileTable[type].mFileName;
            SCOPED_TRACE(fileName);
            ASSERT_NE(FindSampleFile(fileName), nullptr);
            EnsureReanimDefinitionLoaded(ReanimType(type), true);
            ASSERT_TRUE(IsReanimDefinitionLoaded(ReanimType(type)));
            const ReanimDefinition& definition = g_reanimDefinitions[type];
            ASSERT_GE(definition.mTracks.mCount, 2);
            EXPECT_EQ(std::string(definition.mTracks.mItems[0].mName).rfind("anim_", 0), 0u);
            EXPECT_GT(definition.mTracks.mItems[0].mTransforms.mCount, 1);
            int pictures = 0;
            for (const ReanimTrack& track : std::span(definition.mTracks.mItems, size_t(definition.mTracks.mCount)))
                pictures += track.mTransforms.mItems[0].mImage != nullptr ? 1 : 0;
            EXPECT_GE(pictures, 1);
            EXPECT_TRUE(std::filesystem::exists(CachePath(CompiledDefinitionPath(fileName))));
            shapes.push_back(ShapeOf(definition));
        }
        FreeReanimDefinitions();
        ExpectNoFaultLines(log);
    }

    LogCapture log;
    InitReanimDefinitions();
    for (int type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const std::vector<TrackShape> shape = ShapeOf(g_reanimDefinitions[type]);
        ASSERT_EQ(shape.size(), shapes[size_t(type)].size());
        for (size_t i = 0; i < shape.size(); ++i)
        {
            EXPECT_EQ(shape[i].name, shapes[size_t(type)][i].name);
            EXPECT_EQ(shape[i].frames, shapes[size_t(type)][i].frames);
        }
    }
    FreeReanimDefinitions();
    ExpectNoFaultLines(log);
    for (const std::string& line : log.Texts())
        EXPECT_EQ(line.rfind("compile ", 0), std::string::npos) << line;
}

int CountTracksStartingWith(const ReanimDefinition& definition, std::string_view start)
{
    int count = 0;
    for (const ReanimTrack& track : std::span(definition.mTracks.mItems, size_t(definition.mTracks.mCount)))
        count += Tavo::EqualsIgnoringCase(std::string_view(track.mName).substr(0, start.size()), start) ? 1 : 0;
    return count;
}

// The menu plays clips of the selector screen, places its buttons at named tracks and hides tracks
// by name; every clip is one unbroken range, and the clouds stay hidden while the menu opens.
TEST_F(SampleDefinitions, TheMenuSceneHasTheTracksAndClipsTheMenuAddresses)
{
    InitReanimDefinitions();
    const ReanimType selector = ReanimType(103);
    const ReanimType hand = ReanimType(112);
    EnsureReanimDefinitionLoaded(selector, true);
    EnsureReanimDefinitionLoaded(hand, true);
    const ReanimDefinition& scene = g_reanimDefinitions[selector];

    const ReanimTrack* open = FindReanimTrack(scene, "anim_open");
    ASSERT_NE(open, nullptr);
    const std::vector<int> opening = ShownFrames(*open);
    ASSERT_FALSE(opening.empty());
    for (const char* clip : {"anim_open", "anim_sign", "anim_cloud1", "anim_cloud2", "anim_cloud4", "anim_cloud5",
                             "anim_cloud6", "anim_cloud7", "anim_flower1", "anim_flower2", "anim_flower3", "anim_grass"})
    {
        SCOPED_TRACE(clip);
        const ReanimTrack* track = FindReanimTrack(scene, clip);
        ASSERT_NE(track, nullptr);
        const std::vector<int> frames = ShownFrames(*track);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back() - frames.front() + 1, int(frames.size()));
    }
    for (const char* name : {"SelectorScreen_BG", "SelectorScreen_BG_Right", "SelectorScreen_BG_Left",
                             "SelectorScreen_Adventure_button", "SelectorScreen_StartAdventure_button",
                             "SelectorScreen_Survival_button", "SelectorScreen_Challenges_button",
                             "SelectorScreen_ZenGarden_button", "woodsign1", "woodsign2", "woodsign3",
                             "almanac_key_shadow", "cloud1"})
        EXPECT_NE(FindReanimTrack(scene, name), nullptr) << name;
    EXPECT_GE(CountTracksStartingWith(scene, "flower"), 1);
    EXPECT_GE(CountTracksStartingWith(scene, "leaf"), 1);
    EXPECT_NE(FindReanimTrack(scene, "woodsign1")->mTransforms.mItems[0].mImage, nullptr);
    EXPECT_NE(FindReanimTrack(scene, "SelectorScreen_BG")->mTransforms.mItems[opening.front()].mImage, nullptr);
    const ReanimTrack* cloud = FindReanimTrack(scene, "cloud1");
    ASSERT_NE(cloud, nullptr);
    for (int frame : opening)
        EXPECT_LT(cloud->mTransforms.mItems[frame].mFrame, 0) << frame;

    const ReanimDefinition& zombieHand = g_reanimDefinitions[hand];
    EXPECT_GE(CountTracksStartingWith(zombieHand, "rock"), 1);
    FreeReanimDefinitions();
}

// The zombie set-up plays clips and shows, hides and dresses parts by name: every zombie body walks
// over ground that moves and has an eating clip, and each animation has the names the set-up of its
// kinds reads.
TEST_F(SampleDefinitions, TheZombieAnimationsCarryTheTracksTheSetUpReads)
{
    struct Case
    {
        int type;
        std::vector<const char*> tracks;
    };
    const Case cases[] = {
        {21, {"anim_idle", "anim_idle2", "anim_walk", "anim_walk2", "anim_dance", "anim_swim", "anim_aquarium_swim",
              "anim_aquarium_bite",
              "anim_cone", "anim_bucket", "anim_screendoor", "anim_hair", "anim_head1", "anim_head2", "anim_tongue",
              "Zombie_flaghand", "Zombie_innerarm_screendoor", "Zombie_outerarm_hand", "Zombie_outerarm_lower",
              "Zombie_duckytube", "Zombie_whitewater", "Zombie_whitewater2", "Zombie_innerarm3", "Zombie_mustache",
              "Zombie_body", "Zombie_tie", "anim_death", "Zombie_outerarm_upper"}},
        {54, {"anim_run", "anim_death", "Zombie_polevaulter_outerarm_lower", "Zombie_polevaulter_pole", "anim_jump"}},
        {96, {"anim_mowered", "anim_idle"}},
        {30, {"anim_walk_nopaper", "anim_eat_nopaper", "anim_gasp", "Zombie_paper_paper", "Zombie_paper_hands", "Zombie_paper_leftarm_lower"}},
        {51, {"anim_moonwalk", "anim_armraise", "anim_point"}},
        {62, {"anim_armraise"}},
        {65, {"Zombie_snorkle_whitewater", "Zombie_snorkle_whitewater2", "anim_jumpinpool", "anim_swim", "anim_uptoeat",
              "anim_aquarium_swim", "anim_aquarium_bite", "anim_aquarium_death"}},
        {31, {"anim_drive", "anim_wheelie1", "anim_wheelie2"}},
        {63, {"anim_jump", "anim_push"}},
        {60, {"anim_walkdolphin", "zombie_dolphinrider_whitewater", "zombie_dolphinrider_dolphininwater",
              "anim_jumpinpool", "anim_ride", "anim_dolphinjump"}},
        {55, {"Propeller", "hat", "anim_pop"}},
        {58, {"anim_dig", "Zombie_digger_hardhat", "anim_drill", "anim_landing", "anim_dizzy", "Zombie_digger_pickaxe",
              "Zombie_digger_dirt"}},
        {61, {"anim_pogo", "Zombie_pogo_stick"}},
        {66, {"anim_drop", "anim_raise", "anim_grab", "Zombie_bungi_body", "Zombie_bungi_rightarm_lower2",
              "Zombie_bungi_leftarm_hand2"}},
        {68, {"anim_ladderwalk", "anim_laddereat", "Zombie_ladder_1", "anim_placeladder"}},
        {67, {"anim_shoot", "anim_bounce", "Zombie_catapult_pole", "Zombie_catapult_basketball", "Zombie_catapult_basketball2",
              "Zombie_catapult_basketball3", "Zombie_catapult_basketball4"}},
        {56, {"anim_smash", "anim_throw", "Zombie_gargantuar_telephonepole", "anim_head1", "Zombie_imp_body",
              "Zombie_gargantuar_whiterope"}},
        {57, {"anim_thrown", "anim_land"}},
        {64, {"anim_pop"}},
        {74, {"anim_enter", "anim_idle", "anim_spawn_1", "anim_spawn_5", "anim_stomp_1", "anim_stomp_4",
              "anim_bungee_1_enter", "anim_bungee_1_leave", "anim_RV_1", "anim_head_enter", "anim_head_idle",
              "anim_head_attack_1", "anim_head_attack_5", "anim_head_leave", "anim_death", "Boss_innerleg_foot",
              "Boss_outerleg_foot", "Boss_body2", "Boss_innerarm", "Boss_RV", "Boss_head", "Boss_head2", "Boss_jaw",
              "Boss_eyeglow_red", "Boss_mouthglow_red", "Boss_outerarm_hand", "Boss_outerarm_thumb2"}},
        {95, {"anim_idle", "anim_drive", "anim_laugh", "anim_death", "anim_flag", "anim_flag_loop"}},
        {84, {"anim_form", "anim_role", "additive", "superglow"}},
        {83, {"anim_form", "anim_role", "ice_highlight"}},
        {142, {"Zombie_flag"}},
        {4, {"anim_head_idle", "anim_shooting"}},
        {11, {"anim_idle", "anim_jumpup", "anim_jumpdown"}},
        {80, {"anim_head_idle", "anim_shooting"}},
        {98, {"anim_enter", "anim_leave"}},
    };
    InitReanimDefinitions();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(gReanimFileTable[test.type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(test.type), true);
        const ReanimDefinition& definition = g_reanimDefinitions[test.type];
        for (const char* name : test.tracks)
            EXPECT_NE(FindReanimTrack(definition, name), nullptr) << name;
    }
    for (int type : {21, 29, 30, 31, 51, 54, 55, 56, 57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 74, 94})
    {
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& definition = g_reanimDefinitions[type];
        ASSERT_NE(FindReanimTrack(definition, "anim_walk"), nullptr);
        EXPECT_NE(FindReanimTrack(definition, "anim_eat"), nullptr);
        const ReanimTrack* ground = FindReanimTrack(definition, "_ground");
        ASSERT_NE(ground, nullptr);
        const int last = ground->mTransforms.mCount - 1;
        EXPECT_GT(ground->mTransforms.mItems[last].mX, ground->mTransforms.mItems[0].mX);
    }
    // The balls stand while they form and roll afterwards.
    for (int type : {83, 84})
    {
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& ball = g_reanimDefinitions[type];
        const ReanimTrack* ground = FindReanimTrack(ball, "_ground");
        ASSERT_NE(ground, nullptr);
        const ReanimTrack* form = FindReanimTrack(ball, "anim_form");
        ASSERT_NE(form, nullptr);
        int formFrames = 0;
        while (formFrames < form->mTransforms.mCount && form->mTransforms.mItems[formFrames].mFrame >= 0.0f)
            ++formFrames;
        ASSERT_GT(formFrames, 0);
        ASSERT_LT(formFrames, ground->mTransforms.mCount);
        EXPECT_EQ(ground->mTransforms.mItems[formFrames - 1].mX, ground->mTransforms.mItems[0].mX);
        EXPECT_GT(ground->mTransforms.mItems[ground->mTransforms.mCount - 1].mX,
                  ground->mTransforms.mItems[formFrames].mX);
    }
    // The plain body shows what the kinds wear as pictures on the parts the set-up hides or shows.
    const ReanimDefinition& zombie = g_reanimDefinitions[21];
    for (const char* part : {"anim_cone", "anim_bucket", "anim_screendoor", "Zombie_body"})
        EXPECT_NE(FindReanimTrack(zombie, part)->mTransforms.mItems[0].mImage, nullptr) << part;
    FreeReanimDefinitions();
}

// The body tracks the game hangs something on, read from its sources: where it attaches another
// animation (a flag, a propeller, a plant's head), the track it draws as a held object (a shield)
// and where it asks a track's place to drop or pull something from it.
std::vector<std::string> TracksTheGameHangsThingsOn()
{
    static const std::regex kUses[] = {
        std::regex(R"re(GetTrackPosition\("(\w+)"\))re"),
        std::regex(R"re(AttachToBodyTrack\([^;]*?"(\w+)",\s*(?:nullptr|&\w+)\))re"),
        std::regex(R"re(shieldTrack = "(\w+)")re"),
    };
    std::vector<std::string> tracks;
    for (const auto& [name, source] : GameSources())
        for (const std::regex& use : kUses)
            for (auto m = std::sregex_iterator(source.begin(), source.end(), use); m != std::sregex_iterator(); ++m)
                tracks.push_back((*m)[1].str());
    std::sort(tracks.begin(), tracks.end());
    tracks.erase(std::unique(tracks.begin(), tracks.end()), tracks.end());
    return tracks;
}

// The animation types the zombie kinds use for their bodies, each once.
std::vector<int32_t> ZombieBodyTypes()
{
    std::vector<int32_t> bodies;
    for (const ZombieDefinition& zombie : gZombieDefs)
        if (std::find(bodies.begin(), bodies.end(), zombie.mReanimType) == bodies.end())
            bodies.push_back(zombie.mReanimType);
    return bodies;
}

// Every zombie body's tracks that the game hangs something on and that carry no picture of their
// own stand inside the body its pictures make, clear of its edge, on every frame: a track left at
// the animation's origin puts what hangs there at the body's corner (a flag over the whole body, a
// newspaper beside it).
TEST_F(SampleDefinitions, WhatZombiesHoldHangsOnTheirBodies)
{
    constexpr float kMargin = 8.0f;
    const std::vector<std::string> hung = TracksTheGameHangsThingsOn();
    for (const char* expected : {"Zombie_flaghand", "Zombie_paper_paper", "anim_head1", "hat"})
        ASSERT_NE(std::find(hung.begin(), hung.end(), expected), hung.end()) << expected;
    InitReanimDefinitions();
    const std::vector<int32_t> bodies = ZombieBodyTypes();
    int checked = 0;
    for (int32_t type : bodies)
    {
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& body = g_reanimDefinitions[type];
        const std::span<const ReanimTrack> tracks(body.mTracks.mItems, size_t(body.mTracks.mCount));
        const auto pictured = [](const ReanimTrack& track) {
            return std::any_of(track.mTransforms.mItems, track.mTransforms.mItems + track.mTransforms.mCount,
                               [](const ReanimKeyframe& key) { return key.mImage.GetImage() != nullptr; });
        };
        // The box of every picture on every frame.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const ReanimTrack& track : tracks)
        {
            for (const ReanimKeyframe& key : std::span(track.mTransforms.mItems, size_t(track.mTransforms.mCount)))
            {
                if (const Tavo::Image* image = key.mImage.GetImage())
                {
                    left = std::min(left, key.mX);
                    top = std::min(top, key.mY);
                    right = std::max(right, key.mX + float(image->GetWidth()));
                    bottom = std::max(bottom, key.mY + float(image->GetHeight()));
                }
            }
        }
        ASSERT_LT(left, right);
        for (const ReanimTrack& track : tracks)
        {
            if (std::find(hung.begin(), hung.end(), track.mName) == hung.end() || pictured(track))
                continue;
            ++checked;
            const ReanimKeyframe* first = track.mTransforms.mItems;
            const ReanimKeyframe* last = first + track.mTransforms.mCount;
            const ReanimKeyframe* outside = std::find_if(first, last, [&](const ReanimKeyframe& key) {
                return key.mX < left + kMargin || key.mX > right - kMargin || key.mY < top + kMargin ||
                       key.mY > bottom - kMargin;
            });
            EXPECT_EQ(outside, last) << track.mName << " on frame " << (outside - first) << " at "
                                     << (outside != last ? outside->mX : 0.0f) << ","
                                     << (outside != last ? outside->mY : 0.0f) << " outside " << left << "," << top
                                     << " to " << right << "," << bottom;
        }
    }
    EXPECT_GT(checked, 0);
    FreeReanimDefinitions();
}

namespace
{
// What a zombie wears or holds, read from the game's sources: the track of its body that shows it
// and the two pictures the game puts on that track as it takes damage.
struct ArmourLook
{
    std::string track;
    std::string firstDamage;
    std::string secondDamage;
};

// Whether an image was loaded from the set's file of an image id.
bool IsPictureOf(const Tavo::Image* image, const std::string& id)
{
    if (image == nullptr)
        return false;
    const std::string path = Tavo::AsciiLowered(image->filePath);
    std::string stem = "/";
    stem += Tavo::AsciiLowered(id);
    const size_t at = path.rfind(stem);
    return at != std::string::npos && (at + stem.size() == path.size() || path[at + stem.size()] == '.');
}

std::vector<ArmourLook> ArmourLooksOfTheGame()
{
    static const std::regex kLook(R"re(\{\s*(?:HELMTYPE|SHIELDTYPE)_\w+,\s*"(\w+)",\s*&(IMAGE_\w+),\s*&(IMAGE_\w+)\s*\})re");
    std::vector<ArmourLook> looks;
    for (const auto& [name, source] : GameSources())
        // The nut heads' looks are a plant's animation, attached to the body.
        for (auto m = std::sregex_iterator(source.begin(), source.end(), kLook); m != std::sregex_iterator(); ++m)
            if ((*m)[2].str().starts_with("IMAGE_REANIM_ZOMBIE_"))
                looks.push_back({(*m)[1].str(), (*m)[2].str(), (*m)[3].str()});
    return looks;
}
} // namespace

// A zombie's armour (a cone, a bucket, a screen door, a newspaper, a ladder, a helmet) shows whole
// from its start on the track the game draws it by, and the pictures the game puts there as it
// takes damage show on no track of any zombie body before their stage.
TEST_F(SampleDefinitions, ArmourShowsWholeUntilItsDamageStages)
{
    const std::vector<ArmourLook> looks = ArmourLooksOfTheGame();
    ASSERT_TRUE(std::any_of(looks.begin(), looks.end(), [](const ArmourLook& look) {
        return look.track == "Zombie_paper_paper" && look.firstDamage == "IMAGE_REANIM_ZOMBIE_PAPER_PAPER2";
    }));
    InitReanimDefinitions();
    const std::vector<int32_t> bodies = ZombieBodyTypes();
    int worn = 0;
    for (int32_t type : bodies)
    {
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& body = g_reanimDefinitions[type];
        for (const ReanimTrack& track : std::span(body.mTracks.mItems, size_t(body.mTracks.mCount)))
        {
            for (const ArmourLook& look : looks)
            {
                if (track.mName == look.track)
                {
                    ++worn;
                    EXPECT_NE(track.mTransforms.mItems[0].mImage.GetImage(), nullptr) << track.mName;
                }
                for (const ReanimKeyframe& key : std::span(track.mTransforms.mItems, size_t(track.mTransforms.mCount)))
                {
                    EXPECT_FALSE(IsPictureOf(key.mImage.GetImage(), look.firstDamage)) << track.mName;
                    EXPECT_FALSE(IsPictureOf(key.mImage.GetImage(), look.secondDamage)) << track.mName;
                }
            }
        }
    }
    EXPECT_GT(worn, 0);
    FreeReanimDefinitions();
}

// Every plant's body has the clips and parts its set-up, sleep and blinks read, and a nut on a
// bowling level rolls by its ground clip.
TEST_F(SampleDefinitions, ThePlantAnimationsCarryTheTracksTheSetUpReads)
{
    InitReanimDefinitions();
    for (const PlantDefinition& plant : gPlantDefs)
    {
        SCOPED_TRACE(gReanimFileTable[plant.mReanimType].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(plant.mReanimType), true);
        const ReanimDefinition& definition = g_reanimDefinitions[plant.mReanimType];
        for (const char* name : {"anim_idle", "anim_head_idle", "anim_stem", "anim_blink", "anim_sleep", "_ground",
                                 "anim_face"})
            EXPECT_NE(FindReanimTrack(definition, name), nullptr) << name;
    }
    const ReanimDefinition& threepeater = g_reanimDefinitions[gPlantDefs[THREEPEATER].mReanimType];
    for (const char* name : {"anim_head_idle1", "anim_head3", "anim_blink2", "anim_face1"})
        EXPECT_NE(FindReanimTrack(threepeater, name), nullptr) << name;
    const ReanimDefinition& wallnut = g_reanimDefinitions[gPlantDefs[WALL_NUT].mReanimType];
    EXPECT_NE(FindReanimTrack(wallnut, "anim_blink_twice"), nullptr);
    // The bowling nuts roll right: their ground track's x falls frame to frame, by enough that a
    // nut at the slowest rolling rate (12) moves at least a pixel an update.
    const ReanimTrack* ground = FindReanimTrack(wallnut, "_ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_GT(ground->mTransforms.mCount, 1);
    for (int32_t frame = 1; frame < ground->mTransforms.mCount; ++frame)
    {
        const float step = ground->mTransforms.mItems[frame].mX - ground->mTransforms.mItems[frame - 1].mX;
        EXPECT_LE(step * 0.01f * 12.0f, -1.0f) << frame;
    }
    // Other animations get none of them.
    EnsureReanimDefinitionLoaded(ReanimType(21), true);
    EXPECT_EQ(FindReanimTrack(g_reanimDefinitions[21], "anim_sleep"), nullptr);
    FreeReanimDefinitions();
}

// The shooters have the clips their shots play, and the growing plants those of their growth.
TEST_F(SampleDefinitions, TheShootersCarryTheClipsTheirShotsPlay)
{
    InitReanimDefinitions();
    const struct
    {
        int32_t seedType;
        std::vector<const char*> clips;
    } plants[] = {
        {PEASHOOTER, {"anim_shooting", "anim_stem"}},
        {REPEATER, {"anim_shooting"}},
        {GATLING_PEA, {"anim_shooting"}},
        {PUFF_SHROOM, {"anim_shooting"}},
        {FUME_SHROOM, {"anim_shooting"}},
        {GLOOM_SHROOM, {"anim_shooting"}},
        {CABBAGE_PULT, {"anim_shooting"}},
        {CATTAIL, {"anim_shooting"}},
        {THREEPEATER, {"anim_shooting1", "anim_shooting2", "anim_shooting3"}},
        {SPLIT_PEA, {"anim_shooting", "anim_splitpea_idle", "anim_splitpea_shooting"}},
        {STARFRUIT, {"anim_shoot"}},
        {CACTUS, {"anim_shooting", "anim_rise", "anim_idlehigh", "anim_shootinghigh", "anim_lower"}},
        {SUN_SHROOM, {"anim_grow", "anim_bigidle"}},
        {COB_CANNON, {"anim_unarmed_idle"}},
    };
    for (const auto& plant : plants)
    {
        const int32_t type = gPlantDefs[size_t(plant.seedType)].mReanimType;
        SCOPED_TRACE(gReanimFileTable[type].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        for (const char* clip : plant.clips)
            EXPECT_NE(FindReanimTrack(g_reanimDefinitions[type], clip), nullptr) << clip;
    }
    // A pea leaves the peashooter's stem, which stands in the plant's middle on every frame: a stem
    // at the picture's corner would send peas too high above their shadows to hit anything.
    const ReanimTrack* stem = FindReanimTrack(g_reanimDefinitions[gPlantDefs[PEASHOOTER].mReanimType], "anim_stem");
    ASSERT_NE(stem, nullptr);
    ASSERT_GT(stem->mTransforms.mCount, 0);
    for (int32_t frame : {0, stem->mTransforms.mCount - 1})
    {
        EXPECT_EQ(stem->mTransforms.mItems[frame].mX, 37.0f) << frame;
        EXPECT_EQ(stem->mTransforms.mItems[frame].mY, 48.0f) << frame;
    }
    // A plant that shoots nothing plays no shot.
    const int32_t sunflower = gPlantDefs[SUNFLOWER].mReanimType;
    EnsureReanimDefinitionLoaded(ReanimType(sunflower), true);
    EXPECT_EQ(FindReanimTrack(g_reanimDefinitions[sunflower], "anim_shooting"), nullptr);
    FreeReanimDefinitions();
}

// The one-shot and close-range plants have the clips and parts their abilities play and read, and
// the row fire its flame; the potato mine's glow shows on its clip's first frame only, so that the
// fewer frames its light is cut to, the faster it blinks.
TEST_F(SampleDefinitions, TheAbilityPlantsCarryTheClipsTheirAbilitiesPlay)
{
    InitReanimDefinitions();
    const struct
    {
        int32_t reanimType;
        std::vector<const char*> tracks;
    } animations[] = {
        {gPlantDefs[CHERRY_BOMB].mReanimType, {"anim_explode"}},
        {gPlantDefs[POTATO_MINE].mReanimType, {"anim_rise", "anim_armed", "anim_light", "anim_glow"}},
        {gPlantDefs[SQUASH].mReanimType, {"anim_lookleft", "anim_lookright", "anim_jumpup", "anim_jumpdown"}},
        {gPlantDefs[CHOMPER].mReanimType, {"anim_bite", "anim_chew", "anim_swallow"}},
        {gPlantDefs[DOOM_SHROOM].mReanimType, {"anim_explode", "DoomShroom_head1", "DoomShroom_head3"}},
        {gPlantDefs[SPIKEROCK].mReanimType, {"anim_attack", "bigspike2", "bigspike3"}},
        {gPlantDefs[SCAREDY_SHROOM].mReanimType, {"anim_scared", "anim_scaredidle", "anim_grow"}},
        {gPlantDefs[TANGLE_KELP].mReanimType, {"anim_grab"}},
        {gPlantDefs[BLOVER].mReanimType, {"anim_blow", "anim_loop"}},
        {gPlantDefs[COFFEE_BEAN].mReanimType, {"anim_crumble"}},
        {gPlantDefs[UMBRELLA_LEAF].mReanimType, {"anim_block"}},
        {gPlantDefs[COB_CANNON].mReanimType, {"anim_charge", "anim_shooting", "CobCannon_cob"}},
        {gPlantDefs[IMITATER].mReanimType, {"anim_explode"}},
        {34, {"anim_flame"}},
    };
    for (const auto& animation : animations)
    {
        SCOPED_TRACE(gReanimFileTable[animation.reanimType].mFileName);
        EnsureReanimDefinitionLoaded(ReanimType(animation.reanimType), true);
        for (const char* track : animation.tracks)
            EXPECT_NE(FindReanimTrack(g_reanimDefinitions[animation.reanimType], track), nullptr) << track;
    }
    const ReanimTrack* glow = FindReanimTrack(g_reanimDefinitions[gPlantDefs[POTATO_MINE].mReanimType], "anim_glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_GT(glow->mTransforms.mCount, 3);
    EXPECT_FALSE(glow->mTransforms.mItems[0].mImage.IsNull());
    EXPECT_EQ(glow->mTransforms.mItems[0].mAlpha, 1.0f);
    EXPECT_EQ(glow->mTransforms.mItems[1].mAlpha, 1.0f);
    EXPECT_EQ(glow->mTransforms.mItems[2].mAlpha, 0.0f);
    EXPECT_EQ(glow->mTransforms.mItems[glow->mTransforms.mCount - 1].mAlpha, 0.0f);
    FreeReanimDefinitions();
}

TEST_F(SampleDefinitions, EveryParticleAndTheTrailLoadWithTheirImages)
{
    LogCapture log;
    for (int type = 0; type < kParticleTypeCount; ++type)
    {
        const std::string fileName = ParticleFileName(type);
        SCOPED_TRACE(fileName);
        ParticleDefinition definition{};
        ASSERT_TRUE(LoadDefinition(fileName, ParticleDefinitionSchema, &definition));
        ASSERT_GE(definition.mEmitterDefs.mCount, 1);
        for (const EmitterDefinition& emitter :
             std::span(definition.mEmitterDefs.mItems, size_t(definition.mEmitterDefs.mCount)))
        {
            EXPECT_NE(emitter.mImage, nullptr);
            EXPECT_TRUE(emitter.mSpawnRate.IsSet());
            EXPECT_TRUE(emitter.mParticleDuration.IsSet());
            EXPECT_LE(emitter.mParticleFields.mCount, 4);
        }
        FreeDefinition(ParticleDefinitionSchema, &definition);
    }
    // The trails of snow peas and puffs fade out through their "FadeOut" emitter when the shot dies.
    for (int type : {int(PARTICLE_SNOW_PEA_TRAIL), int(PARTICLE_PUFF_SHROOM_TRAIL)})
    {
        SCOPED_TRACE(type);
        ParticleDefinition definition{};
        ASSERT_TRUE(LoadDefinition(ParticleFileName(type), ParticleDefinitionSchema, &definition));
        const auto emitters = std::span(definition.mEmitterDefs.mItems, size_t(definition.mEmitterDefs.mCount));
        const auto fade = std::find_if(emitters.begin(), emitters.end(), [](const EmitterDefinition& emitter) {
            return emitter.mName != nullptr && std::string_view(emitter.mName) == "FadeOut";
        });
        ASSERT_NE(fade, emitters.end());
        EXPECT_TRUE(fade->mCrossFadeDuration.IsSet());
        FreeDefinition(ParticleDefinitionSchema, &definition);
    }
    // The intro mode's flash is one fill of the whole screen.
    {
        ParticleDefinition definition{};
        EXPECT_EQ(ParticleFileName(PARTICLE_SCREEN_FLASH), "particles/ScreenFlash.xml");
        ASSERT_TRUE(LoadDefinition(ParticleFileName(PARTICLE_SCREEN_FLASH), ParticleDefinitionSchema, &definition));
        ASSERT_EQ(definition.mEmitterDefs.mCount, 1);
        const EmitterDefinition& flash = definition.mEmitterDefs.mItems[0];
        EXPECT_TRUE(HasFlag(flash.mParticleFlags, ParticleFlag::FullScreen));
        EXPECT_TRUE(flash.mSpawnMaxLaunched.IsSet());
        FreeDefinition(ParticleDefinitionSchema, &definition);
    }
    // The hammer's hit and the vase shatters: one picture, standing still, unturned and unscaled.
    for (const int type : {int(PARTICLE_POW), int(PARTICLE_VASE_SHATTER), int(PARTICLE_VASE_SHATTER_LEAF)})
    {
        ParticleDefinition definition{};
        ASSERT_TRUE(LoadDefinition(ParticleFileName(type), ParticleDefinitionSchema, &definition)) << type;
        ASSERT_EQ(definition.mEmitterDefs.mCount, 1) << type;
        const EmitterDefinition& burst = definition.mEmitterDefs.mItems[0];
        EXPECT_NE(burst.mImage, nullptr) << type;
        EXPECT_FALSE(burst.mLaunchSpeed.IsSet()) << type;
        EXPECT_FALSE(burst.mParticleSpinSpeed.IsSet()) << type;
        EXPECT_FALSE(burst.mParticleScale.IsSet()) << type;
        FreeDefinition(ParticleDefinitionSchema, &definition);
    }
    EXPECT_EQ(ParticleFileName(0), "particles/MelonImpact.xml");
    EXPECT_EQ(ParticleFileName(21), "particles/Planting.xml");
    EXPECT_EQ(ParticleFileName(kParticleTypeCount - 1), "particles/Credits_fog.xml");

    TrailDefinition trail{};
    ASSERT_TRUE(LoadDefinition(gTrailFileTable[TRAIL_ICE].mFileName, TrailDefinitionSchema, &trail));
    EXPECT_NE(trail.mImage, nullptr);
    EXPECT_GE(trail.mMaxPoints, 2);
    EXPECT_LE(trail.mMaxPoints, 20);
    EXPECT_TRUE(trail.mWidthOverLength.IsSet());
    FreeDefinition(TrailDefinitionSchema, &trail);
    ExpectNoFaultLines(log);
}

} // namespace

namespace
{

// The mowers play their clips by name and the banner's letters read their third track: each clip
// is one unbroken run of frames, and the letter fades in as it enters and out as it leaves.
TEST_F(SampleDefinitions, TheMowersAndTheBannerLettersHaveTheirClips)
{
    InitReanimDefinitions();
    const struct
    {
        int type;
        std::vector<const char*> clips;
    } mowers[] = {{8, {"anim_normal", "anim_tricked"}},
                  {90, {"anim_land", "anim_water", "anim_suck", "anim_landsuck"}},
                  {91, {}},
                  {69, {"anim_puff"}},
                  {98, {"anim_enter", "anim_leave"}}};
    for (const auto& mower : mowers)
    {
        SCOPED_TRACE(mower.type);
        EnsureReanimDefinitionLoaded(ReanimType(mower.type), true);
        const ReanimDefinition& definition = g_reanimDefinitions[mower.type];
        // A clip and a picture at least, whose track shows it.
        ASSERT_GE(definition.mTracks.mCount, 2);
        const std::span<const ReanimTrack> tracks(definition.mTracks.mItems, size_t(definition.mTracks.mCount));
        EXPECT_TRUE(std::any_of(tracks.begin(), tracks.end(), [](const ReanimTrack& track) {
            return track.mTransforms.mCount > 0 && track.mTransforms.mItems[0].mImage != nullptr;
        }));
        for (const char* clip : mower.clips)
        {
            SCOPED_TRACE(clip);
            const ReanimTrack* track = FindReanimTrack(definition, clip);
            ASSERT_NE(track, nullptr);
            const std::vector<int> frames = ShownFrames(*track);
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.back() - frames.front() + 1, int(frames.size()));
        }
    }
    const ReanimTrack& letter = g_reanimDefinitions[98].mTracks.mItems[2];
    const std::vector<int> entering = ShownFrames(*FindReanimTrack(g_reanimDefinitions[98], "anim_enter"));
    const std::vector<int> leaving = ShownFrames(*FindReanimTrack(g_reanimDefinitions[98], "anim_leave"));
    EXPECT_EQ(letter.mTransforms.mItems[entering.front()].mAlpha, 0.0f);
    EXPECT_EQ(letter.mTransforms.mItems[entering.back()].mAlpha, 1.0f);
    EXPECT_EQ(letter.mTransforms.mItems[leaving.back()].mAlpha, 0.0f);
    FreeReanimDefinitions();
}

// The slot machine pulls its handle down in one clip and lets it go in the next, the handle over
// the spot where the board takes the press, the machine's pictures loaded with it.
TEST_F(SampleDefinitions, TheSlotMachineHasItsHandlesClipsAndPictures)
{
    InitReanimDefinitions();
    constexpr int kSlotMachine = 100;
    EnsureReanimDefinitionLoaded(ReanimType(kSlotMachine), true);
    ASSERT_TRUE(IsReanimDefinitionLoaded(ReanimType(kSlotMachine)));
    const ReanimDefinition& definition = g_reanimDefinitions[kSlotMachine];
    const ReanimTrack* pull = FindReanimTrack(definition, "anim_pull");
    const ReanimTrack* release = FindReanimTrack(definition, "anim_return");
    const ReanimTrack* handle = FindReanimTrack(definition, "slotmachine_handle");
    ASSERT_NE(pull, nullptr);
    ASSERT_NE(release, nullptr);
    ASSERT_NE(handle, nullptr);
    const std::vector<int> pulled = ShownFrames(*pull);
    const std::vector<int> returned = ShownFrames(*release);
    ASSERT_FALSE(pulled.empty());
    ASSERT_FALSE(returned.empty());
    EXPECT_EQ(pulled.back() + 1, returned.front());
    const auto& frames = handle->mTransforms.mItems;
    // Down over the pull, back up over the return.
    EXPECT_LT(frames[pulled.front()].mY, frames[pulled.back()].mY);
    EXPECT_EQ(frames[returned.back()].mY, frames[pulled.front()].mY);
    // 96 right of the bank: the handle's middle lies in the press spot, 473 to 527 right of it.
    const float middle = 96.0f + frames[0].mX + 12.0f;
    EXPECT_GT(middle, 473.0f);
    EXPECT_LT(middle, 527.0f);
    EXPECT_NE(frames[0].mImage, nullptr);
    FreeReanimDefinitions();
}

} // namespace

namespace
{

// The portal mode's gates: each opens, throbs and closes in a clip of its own, one after the other,
// over a picture of its own that loads.
TEST_F(SampleDefinitions, ThePortalGatesOpenThrobAndClose)
{
    InitReanimDefinitions();
    for (const int type : {104, 105})
    {
        SCOPED_TRACE(type);
        EnsureReanimDefinitionLoaded(ReanimType(type), true);
        const ReanimDefinition& gate = g_reanimDefinitions[type];
        int previousLast = -1;
        for (const char* clip : {"anim_appear", "anim_pulse", "anim_dissapear"})
        {
            SCOPED_TRACE(clip);
            const ReanimTrack* track = FindReanimTrack(gate, clip);
            ASSERT_NE(track, nullptr);
            const std::vector<int> frames = ShownFrames(*track);
            ASSERT_FALSE(frames.empty());
            EXPECT_EQ(frames.front(), previousLast + 1);
            EXPECT_EQ(frames.back() - frames.front() + 1, int(frames.size()));
            previousLast = frames.back();
        }
        const ReanimTrack* picture = FindReanimTrack(gate, "gate");
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->mTransforms.mItems[0].mImage, nullptr);
    }
    FreeReanimDefinitions();
}

// The last level's belt brings the jalapeno, its row of fire and the ice-shroom among the boss's
// zombies: each shows one picture of its own, named after it, and no part of any zombie kind.
TEST_F(SampleDefinitions, TheBeltPlantsOfTheLastLevelShowPicturesOfTheirOwn)
{
    struct Case
    {
        ReanimType type;
        const char* track;
        const char* image;
        const char* file;
    };
    const Case cases[] = {
        {ReanimType(33), "jalapeno", "IMAGE_REANIM_JALAPENO", "reanim/JALAPENO.png"},
        {ReanimType(34), "fire", "IMAGE_REANIM_FIRE", "reanim/FIRE.png"},
        {ReanimType(28), "iceshroom", "IMAGE_REANIM_ICESHROOM", "reanim/ICESHROOM.png"},
    };
    InitReanimDefinitions();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(gReanimFileTable[c.type].mFileName);
        const SampleFile* xml = FindSampleFile(gReanimFileTable[c.type].mFileName);
        ASSERT_NE(xml, nullptr);
        std::vector<std::string> images;
        const std::string& text = xml->data;
        for (size_t at = text.find("<i>"); at != std::string::npos; at = text.find("<i>", at + 1))
            images.push_back(text.substr(at + 3, text.find("</i>", at) - at - 3));
        EXPECT_EQ(images, std::vector<std::string>{c.image});
        EXPECT_NE(FindSampleFile(c.file), nullptr);

        EnsureReanimDefinitionLoaded(c.type, true);
        const ReanimTrack* picture = FindReanimTrack(g_reanimDefinitions[c.type], c.track);
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->mTransforms.mItems[0].mImage, nullptr);
    }
    FreeReanimDefinitions();
}

} // namespace
