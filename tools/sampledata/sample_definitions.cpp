#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <string>

#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "framework/util/ascii_case.h"
#include "game/data/plant_definitions.h"
#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/sample_morbex.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/sample_portals.h"
#include "tools/sampledata/sample_minigames.h"
#include "tools/sampledata/sample_weather.h"

namespace SampleData
{

namespace
{
constexpr int kReanimFrames = 12;
constexpr int kMostTrackImages = 3;
// Pictures larger than this are backgrounds; a generic animation never shows one.
constexpr int kLargestTrackImage = 128;
constexpr std::string_view kReanimImagePrefix = "IMAGE_REANIM_";

// Small pictures of the manifest that particles show, taken in turn.
constexpr const char* kParticleImages[] = {
    "IMAGE_WATERPARTICLE",   "IMAGE_MELONPULT_PARTICLES", "IMAGE_WINTERMELON_PARTICLES", "IMAGE_PROJECTILE_STAR",
    "IMAGE_ICE_SPARKLES",    "IMAGE_ICETRAP_PARTICLES",   "IMAGE_POOLSPARKLY",           "IMAGE_WALLNUTPARTICLESSMALL",
    "IMAGE_STAR_PARTICLES",  "IMAGE_PEA_PARTICLES",       "IMAGE_SNOWPEA_PARTICLES",     "IMAGE_POTATOMINE_PARTICLES",
    "IMAGE_ICECARTSMOKE",    "IMAGE_DIRTSMALL",
};
// The chips a bitten nut sheds: their pictures are a chip's size (see the id list), a few pixels
// against the nut's body, so that a spray of them leaves the lawn in sight.
constexpr const char* kWallnutChipsSmall = "IMAGE_WALLNUTPARTICLESSMALL";
constexpr const char* kWallnutChipsLarge = "IMAGE_WALLNUTPARTICLESLARGE";
constexpr const char* kTrailImage = "IMAGE_ICE";
constexpr const char* kPowImage = "IMAGE_STAR_SPLATS";
constexpr const char* kVaseChunksImage = "IMAGE_VASE_CHUNKS";

// The animation's name: its file name without folder and extension.
std::string ReanimName(const char* fileName)
{
    std::string name = fileName;
    name = name.substr(name.find('/') + 1);
    return name.substr(0, name.rfind('.'));
}

bool IsTrackImage(const ResourceIdEntry& entry)
{
    return entry.kind == ResourceKind::kImage && entry.name.starts_with(kReanimImagePrefix) &&
           entry.width <= kLargestTrackImage && entry.height <= kLargestTrackImage;
}

// Pictures the game puts on a track itself once a plant or zombie is hurt (a cracked nut, a
// dented pumpkin): as tracks of their own they would show from the start, over the whole body.
bool IsDamagePicture(std::string_view name)
{
    return name.find("CRACKED") != std::string_view::npos || name.find("DAMAGE") != std::string_view::npos;
}

// The animation pictures of the manifest named after the animation (IMAGE_REANIM_WALLNUT_BODY for
// "Wallnut"), damage pictures left out; an animation without any shows one picture of its own
// name, which AddOwnPicture writes.
std::vector<std::string> TrackImages(const std::vector<ResourceIdEntry>& ids, const std::string& name)
{
    const std::string stem = Tavo::AsciiUppered(name);
    std::vector<std::string> named;
    for (const ResourceIdEntry& entry : ids)
    {
        if (!IsTrackImage(entry))
            continue;
        const std::string_view rest = std::string_view(entry.name).substr(kReanimImagePrefix.size());
        if (int(named.size()) < kMostTrackImages && !IsDamagePicture(rest) &&
            (rest == stem || (rest.starts_with(stem) && rest.size() > stem.size() && rest[stem.size()] == '_')))
            named.push_back(entry.name);
    }
    if (named.empty())
        named.push_back(std::string(kReanimImagePrefix) + stem);
    return named;
}

constexpr int kOwnPictureColours = 5000;
// The next colour number an own picture may take when its first is too near another's.
constexpr int kOwnPictureColourStep = 1000;
// The animations of the plants the match-three grid mixes and of the upgrades that replace them, by
// type: the peashooter, the snow pea, the repeater, the tall-nut, the fume-shroom, the puff-shroom,
// the starfruit and the magnet-shroom. A run tells them apart by colour within a tolerance of 24 a
// channel, so their own pictures keep more than twice that from each other and from the wall-nut's
// body, which the manifest colours.
constexpr int kGridPlantReanims[] = {4, 13, 14, 16, 17, 18, 53, 73};
constexpr int kGridPlantColourGap = 48;
constexpr const char* kGridWallnutImage = "IMAGE_REANIM_WALLNUT_BODY";

bool FarApart(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > kGridPlantColourGap)
            return true;
    return false;
}

// The colour number of an animation's own picture: the type's own, except that the grid's plants
// take, in the order of the list, the first of theirs far from the ones taken before them.
int OwnPictureColour(const std::vector<ResourceIdEntry>& ids, int type)
{
    const int* end = std::end(kGridPlantReanims);
    if (std::find(std::begin(kGridPlantReanims), end, type) == end)
        return kOwnPictureColours + type;
    std::vector<uint32_t> taken;
    for (const ResourceIdEntry& entry : ids)
        if (entry.name == kGridWallnutImage)
            taken.push_back(PlaceholderColour(entry.id));
    int chosen = kOwnPictureColours + type;
    for (int grid : kGridPlantReanims)
    {
        // Past a hundred tries the last stands: the palette has room for far more than eight.
        int number = kOwnPictureColours + grid;
        for (int tries = 0; tries < 100; ++tries, number += kOwnPictureColourStep)
        {
            const uint32_t colour = PlaceholderColour(number);
            if (std::all_of(taken.begin(), taken.end(), [&](uint32_t other) { return FarApart(colour, other); }))
                break;
        }
        taken.push_back(PlaceholderColour(number));
        if (grid == type)
        {
            chosen = number;
            break;
        }
    }
    return chosen;
}

// The picture named for an animation that has none in the manifest: a placeholder with the
// animation's name, of a plant's size (walkers a zombie's), found by file. Its colour follows the
// animation type, apart from the manifest's.
void AddOwnPicture(const std::vector<ResourceIdEntry>& ids, const std::string& image, const std::string& name,
                   int type, std::vector<SampleFile>& files)
{
    if (std::any_of(ids.begin(), ids.end(), [&](const ResourceIdEntry& entry) { return entry.name == image; }))
        return;
    // The title screen's load bar pops small sprouts and a zombie's head up on its top edge, above
    // the caption it writes across the bar: a plant's size would stand over the caption.
    if (name == "LoadBar_sprout" || name == "LoadBar_Zombiehead")
    {
        const bool head = name == "LoadBar_Zombiehead";
        AddReanimPicture(image, head ? kLoadBarHeadSize : kLoadBarSproutWidth,
                         head ? kLoadBarHeadSize : kLoadBarSproutHeight, OwnPictureColour(ids, type), files);
        return;
    }
    const bool walker = name.starts_with("Zombie");
    // The store sells the upgrade plants in packets it draws from their animations and writes its
    // red "Sold out" over: their own pictures are near white faces for it, as the packets drawn
    // whole are.
    const bool soldInStore = std::any_of(gPlantDefs.begin(), gPlantDefs.end(), [type](const PlantDefinition& plant) {
        return plant.mReanimType == type && plant.mSeedType >= GATLING_PEA && plant.mSeedType <= COB_CANNON;
    });
    AddReanimPicture(image, walker ? 72 : 64, walker ? 112 : 64, OwnPictureColour(ids, type), files, soldInStore);
}

// A picture that bobs up and down once per loop, each track a little out of step with the one before.
SampleTrack ImageTrack(const std::string& image, int index, int frames)
{
    const std::string name = Tavo::AsciiLowered(std::string_view(image).substr(kReanimImagePrefix.size()));
    SampleTrack track{name, std::vector<SampleKeyframe>(size_t(frames))};
    for (int frame = 0; frame < frames; ++frame)
    {
        const double phase = 2.0 * std::numbers::pi * (frame + 2 * index) / frames;
        SampleKeyframe& keyframe = track.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Set("x", 10 * index).Text("i", image);
        keyframe.Set("y", std::round(40.0 * index + 4.0 * std::sin(phase)));
    }
    return track;
}

// Every animation loops one clip over its frames and shows its pictures; walkers also have an
// eating clip and a ground track that moves a pixel and a half a frame, as their walking speed.
std::string GenericReanim(const std::vector<ResourceIdEntry>& ids, int type, const std::string& name,
                          std::vector<SampleFile>& files)
{
    std::vector<SampleTrack> tracks;
    if (name == "ZiroMoweredZombie")
    {
        // The mowed body is carried along its first track: pushed right, squashed flat.
        SampleTrack carry{"anim_mowered", std::vector<SampleKeyframe>(kReanimFrames)};
        for (int frame = 0; frame < kReanimFrames; ++frame)
        {
            const double t = double(frame) / (kReanimFrames - 1);
            carry.frames[size_t(frame)].Set("x", std::round(120.0 * t)).Set("y", std::round(60.0 * t)).Set("sy", 1.0 - 0.6 * t);
        }
        tracks.push_back(std::move(carry));
    }
    tracks.push_back(ShownTrack("anim_idle", kReanimFrames, {{0, kReanimFrames - 1}}));
    if (name.starts_with("Zombie"))
    {
        tracks.push_back(ShownTrack("anim_walk", kReanimFrames, {{0, kReanimFrames - 1}}));
        tracks.push_back(ShownTrack("anim_eat", kReanimFrames, {{0, kReanimFrames - 1}}));
        tracks.push_back(ShownTrack("anim_death", kReanimFrames, {{0, kReanimFrames - 1}}));
        SampleTrack ground{"_ground", std::vector<SampleKeyframe>(kReanimFrames)};
        for (int frame = 0; frame < kReanimFrames; ++frame)
            ground.frames[size_t(frame)].Set("x", 1.5 * frame);
        tracks.push_back(ground);
    }
    std::vector<SampleTrack> named = ZombieSetUpTracks(name, kReanimFrames);
    std::move(named.begin(), named.end(), std::back_inserter(tracks));
    // A plant head of a zombie may have named a clip already; the first track of a name is the one read.
    std::vector<SampleTrack> plantTracks = PlantSetUpTracks(type, kReanimFrames);
    std::vector<SampleTrack> abilityTracks = PlantAbilityTracks(type, kReanimFrames);
    std::move(abilityTracks.begin(), abilityTracks.end(), std::back_inserter(plantTracks));
    for (SampleTrack& track : plantTracks)
    {
        if (std::none_of(tracks.begin(), tracks.end(), [&](const SampleTrack& t) { return t.name == track.name; }))
            tracks.push_back(std::move(track));
    }
    std::vector<SampleTrack> potClips = GardenTracks(name, kReanimFrames);
    std::move(potClips.begin(), potClips.end(), std::back_inserter(tracks));
    std::vector<SampleTrack> mowerClips = MowerClipTracks(name, kReanimFrames);
    std::move(mowerClips.begin(), mowerClips.end(), std::back_inserter(tracks));
    if (!HasOwnZombiePictures(name) && !HasOwnGardenPictures(name))
    {
        const std::vector<std::string> images = TrackImages(ids, name);
        for (size_t i = 0; i < images.size(); ++i)
        {
            AddOwnPicture(ids, images[i], name, type, files);
            tracks.push_back(ImageTrack(images[i], int(i), kReanimFrames));
        }
    }
    std::vector<SampleTrack> topTracks = PlantTopTracks(type, kReanimFrames);
    std::move(topTracks.begin(), topTracks.end(), std::back_inserter(tracks));
    return ReanimXml(12, tracks);
}

// One emitter spraying small pictures from a point; the kind of spray, its colour and its image
// follow the type, so neighbouring types look different.
std::string ParticleXml(int type)
{
    if (std::optional<std::string> glow = GardenParticleXml(type))
        return *glow;
    // The flash over the whole screen: one white fill that fades out in half a second.
    if (type == PARTICLE_SCREEN_FLASH || type == PARTICLE_CREDITS_STROBE)
    {
        std::string flash = XmlElement("Name", "Flash");
        flash += XmlElement("Image", kParticleImages[0]);
        flash += XmlElement("FullScreen", "1");
        flash += XmlElement("SystemDuration", "50");
        flash += XmlElement("SpawnRate", "100");
        flash += XmlElement("SpawnMaxLaunched", "1");
        flash += XmlElement("ParticleDuration", "50");
        flash += XmlElement("ParticleAlpha", "1 0");
        return "<Emitter>\n" + flash + "</Emitter>\n";
    }
    // The hammer's hit and a vase breaking: one picture that stands still where it happens for
    // three seconds, unturned and unscaled, so that a scripted run can tell it on the screen.
    if (type == PARTICLE_POW || type == PARTICLE_VASE_SHATTER || type == PARTICLE_VASE_SHATTER_LEAF)
    {
        std::string burst = XmlElement("Name", "Burst");
        burst += XmlElement("Image", type == PARTICLE_POW ? kPowImage : kVaseChunksImage);
        burst += XmlElement("SystemDuration", "300");
        burst += XmlElement("SpawnRate", "100");
        burst += XmlElement("SpawnMaxLaunched", "1");
        burst += XmlElement("ParticleDuration", "300");
        burst += XmlElement("ParticleAlpha", "1,80 0");
        return "<Emitter>\n" + burst + "</Emitter>\n";
    }
    static constexpr const char* kEmitterTypes[] = {"Circle", "Box", "CircleEvenSpacing"};
    const int kind = type % 3;
    std::string emitter = XmlElement("Name", "Main");
    // A nut chipped by bites sheds chips of its own, the larger kind once it cracks.
    const char* image = type == PARTICLE_WALLNUT_EAT_SMALL   ? kWallnutChipsSmall
                        : type == PARTICLE_WALLNUT_EAT_LARGE ? kWallnutChipsLarge
                                                             : kParticleImages[size_t(type) % std::size(kParticleImages)];
    emitter += XmlElement("Image", image);
    emitter += XmlElement("EmitterType", kEmitterTypes[kind]);
    if (kind == 1)
        emitter += XmlElement("EmitterBoxX", "[-20 20]") + XmlElement("EmitterBoxY", "[-10 10]");
    else
        emitter += XmlElement("EmitterRadius", "[0 10]");
    emitter += XmlElement("SystemDuration", XmlNumber(60 + 10 * (type % 5)));
    emitter += XmlElement("SpawnRate", XmlNumber(20 + 5 * (type % 4)));
    emitter += XmlElement("SpawnMaxLaunched", XmlNumber(8 + type % 7));
    emitter += XmlElement("ParticleDuration", "[40 70]");
    emitter += XmlElement("LaunchSpeed", "[30 90]");
    emitter += XmlElement("LaunchAngle", kind == 2 ? "0" : "[0 360]");
    emitter += XmlElement("ParticleAlpha", "1,70 0");
    // A dropped arm shows the zombie's own arm picture in place of the emitter's, up to 96 by 64 in
    // the list: at 0.6 it turns within a lawn cell.
    const bool arm = type == PARTICLE_ZOMBIE_ARM || type == PARTICLE_MOWERED_ZOMBIE_ARM;
    emitter += XmlElement("ParticleScale", arm ? "[0.4 0.6]" : "[0.5 1]");
    emitter += XmlElement("ParticleSpinSpeed", "[-90 90]");
    emitter += XmlElement("ParticleRed", XmlNumber(0.6 + 0.1 * (type % 5)));
    emitter += XmlElement("RandomLaunchSpin", "1");
    emitter += "<Field>\n" + XmlElement("FieldType", "Acceleration") + XmlElement("x", "0") +
               XmlElement("y", XmlNumber(10 + type % 20)) + "</Field>\n";
    std::string xml = "<Emitter>\n" + emitter + "</Emitter>\n";
    // A snow pea's or puff's trail fades out through this emitter when its shot dies.
    if (type == PARTICLE_SNOW_PEA_TRAIL || type == PARTICLE_PUFF_SHROOM_TRAIL)
    {
        std::string fade = XmlElement("Name", "FadeOut");
        fade += XmlElement("Image", kParticleImages[size_t(type) % std::size(kParticleImages)]);
        fade += XmlElement("CrossFadeDuration", "15");
        fade += XmlElement("SpawnRate", "0");
        fade += XmlElement("ParticleDuration", "15");
        fade += XmlElement("ParticleAlpha", "1 0");
        xml += "<Emitter>\n" + fade + "</Emitter>\n";
    }
    return xml;
}

// The ice a sled leaves: a strip that narrows towards its old end and fades with time.
std::string TrailXml()
{
    return XmlElement("Image", kTrailImage) + XmlElement("MaxPoints", "20") +
           XmlElement("MinPointDistance", "3") + XmlElement("Loops", "1") +
           XmlElement("WidthOverLength", "0 8") + XmlElement("AlphaOverLength", "0.2 1") +
           XmlElement("AlphaOverTime", "1,80 0") + XmlElement("TrailDuration", "300");
}
} // namespace

std::string ParticleFileName(int type)
{
    return gParticleFileTable[type].mFileName;
}

void AddDefinitionFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    for (int type = 0; type < NUM_REANIM_TYPES; ++type)
    {
        const char* fileName = gReanimFileTable[type].mFileName;
        const std::string name = ReanimName(fileName);
        std::string scene = MenuSceneReanim(name);
        if (scene.empty())
            scene = GuideSceneReanim(name);
        if (scene.empty())
            scene = StoreSceneReanim(name);
        if (scene.empty())
            scene = IntroSceneReanim(name);
        if (scene.empty())
            scene = BannerLetterReanim(name);
        if (scene.empty())
            scene = CoinReanim(name);
        if (scene.empty())
            scene = BossReanim(name);
        if (scene.empty())
            scene = WeatherReanim(name);
        if (scene.empty())
            scene = MorbexHeadReanim(name);
        if (scene.empty())
            scene = PortalReanim(name);
        if (scene.empty())
            scene = CreditsSceneReanim(name);
        if (scene.empty())
            scene = MiniGameReanim(name);
        if (scene.empty())
            scene = GardenReanim(name);
        if (scene.empty())
            scene = GenericReanim(ids, type, name, files);
        files.push_back({fileName, std::move(scene)});
    }
    for (int type = 0; type < kParticleTypeCount; ++type)
        files.push_back({ParticleFileName(type), ParticleXml(type)});
    for (const TrailFileEntry& trail : gTrailFileTable)
        files.push_back({trail.mFileName, TrailXml()});
    AddMenuScenePictures(files);
    AddZombiePartPictures(files);
    AddGuidePictures(files);
    AddStorePictures(files);
    AddIntroPictures(files);
    AddCoinPictures(files);
    AddWeatherPictures(files);
    AddPortalPictures(files);
    AddCreditsPictures(files);
    AddMiniGamePictures(files);
    AddGardenPictures(files);
}

} // namespace SampleData
