#include <cmath>
#include <numbers>
#include <string>

#include "framework/graphics/screen_size.h"
#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
// The selector screen plays at 30 frames a second; each clip is a range of the one frame list.
constexpr double kSelectorFps = 30;
constexpr FrameRange kOpen = {0, 19};
constexpr FrameRange kSign = {20, 29};
constexpr int kCloudNumbers[] = {1, 2, 4, 5, 6, 7};
constexpr int kCloudFirstFrame = 30;
constexpr int kCloudFrames = 10;
constexpr int kFlowerFirstFrame = 90;
constexpr int kFlowerFrames = 5;
constexpr FrameRange kGrass = {105, 114};
// How far left and up the menu moves the grass instance from the background's right half.
constexpr double kGrassShiftX = 71;
constexpr double kGrassShiftY = 41;
constexpr int kSelectorFrames = 115;
// The scene's tracks are drawn on the opening and sign frames; clouds, flowers and grass only in
// their own clips, which their own instances play.
constexpr FrameRange kScene = {kOpen.first, kSign.last};

constexpr double kHandFps = 12;
constexpr int kHandFrames = 24;

struct ScenePicture
{
    const char* id;
    int width;
    int height;
};

// Pictures found by file: "IMAGE_REANIM_" + name is looked up as "reanim/" + name. The first wood
// sign carries the player's greeting, whose baseline the menu puts 62 pixels below the sign's top:
// the sign reaches well past the greeting's descenders, so that no letter hangs over what lies
// behind it.
constexpr ScenePicture kScenePictures[] = {
    {"IMAGE_REANIM_SELECTORSCREEN_WOODSIGN1", 256, 76}, {"IMAGE_REANIM_SELECTORSCREEN_WOODSIGN2", 256, 40},
    {"IMAGE_REANIM_SELECTORSCREEN_WOODSIGN3", 96, 64},  {"IMAGE_REANIM_SELECTORSCREEN_CLOUD", 128, 48},
    {"IMAGE_REANIM_SELECTORSCREEN_FLOWER", 40, 40},     {"IMAGE_REANIM_SELECTORSCREEN_GRASS", 96, 40},
    {"IMAGE_REANIM_SELECTORSCREEN_LEAF", 40, 24},       {"IMAGE_REANIM_ZOMBIE_HAND_ARM", 64, 128},
    {"IMAGE_REANIM_ZOMBIE_HAND_ROCK", 48, 32},
};
// Placeholder colours of their own, clear of the manifest's ids.
constexpr int kFirstPictureColour = 2000;

std::string Picture(int index)
{
    return kScenePictures[index].id;
}

int CloudRangeFirst(int cloud)
{
    return kCloudFirstFrame + cloud * kCloudFrames;
}

int FlowerRangeFirst(int flower)
{
    return kFlowerFirstFrame + flower * kFlowerFrames;
}

// Linear from a to b over the frames of a range, held before and after it.
double Ramp(int frame, FrameRange range, double a, double b)
{
    if (frame <= range.first)
        return a;
    if (frame >= range.last)
        return b;
    return a + (b - a) * (frame - range.first) / (range.last - range.first);
}

// A track shown on the scene frames with a picture at a place it moves to along a path given per frame.
template <typename Path>
SampleTrack SceneTrack(std::string_view name, const std::string& image, std::vector<FrameRange> shown, Path path)
{
    SampleTrack track = ShownTrack(name, kSelectorFrames, shown);
    for (int frame = 0; frame < kSelectorFrames; ++frame)
    {
        const auto [x, y] = path(frame);
        SampleKeyframe& keyframe = track.frames[size_t(frame)];
        if (frame == 0 && !image.empty())
            keyframe.Text("i", image);
        keyframe.Set("x", x).Set("y", y);
    }
    return track;
}

struct Point
{
    double x;
    double y;
};

// A tombstone rises out of the ground during the opening, each a few frames after the one above it.
SampleTrack Tombstone(std::string_view name, const std::string& image, Point at, int order)
{
    const FrameRange rise = {4 + 2 * order, 12 + 2 * order};
    return SceneTrack(name, image, {kScene}, [=](int frame) {
        return Point{at.x, Ramp(frame, rise, at.y + 180, at.y)};
    });
}

// A wooden sign drops in from above the screen during the sign clip and swings to rest.
SampleTrack WoodSign(std::string_view name, const std::string& image, Point at, int order)
{
    const FrameRange drop = {kSign.first + order, kSign.first + 5 + order};
    SampleTrack track = SceneTrack(name, image, {kSign}, [=](int frame) {
        return Point{at.x, Ramp(frame, drop, at.y - 250, at.y)};
    });
    for (int frame = kSign.first; frame <= kSign.last; ++frame)
    {
        const double swing = frame <= drop.last ? 0 : 6.0 * std::cos((frame - drop.last) * 1.2) / (frame - drop.last);
        track.frames[size_t(frame)].Set("kx", swing).Set("ky", swing);
    }
    return track;
}

std::string SelectorScreen()
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_open", kSelectorFrames, {kOpen}));
    tracks.push_back(ShownTrack("anim_sign", kSelectorFrames, {kSign}));
    for (int cloud = 0; cloud < int(std::size(kCloudNumbers)); ++cloud)
        tracks.push_back(ShownTrack("anim_cloud" + std::to_string(kCloudNumbers[cloud]), kSelectorFrames,
                                    {{CloudRangeFirst(cloud), CloudRangeFirst(cloud) + kCloudFrames - 1}}));
    for (int flower = 0; flower < 3; ++flower)
        tracks.push_back(ShownTrack("anim_flower" + std::to_string(flower + 1), kSelectorFrames,
                                    {{FlowerRangeFirst(flower), FlowerRangeFirst(flower) + kFlowerFrames - 1}}));
    tracks.push_back(ShownTrack("anim_grass", kSelectorFrames, {kGrass}));

    // The background, its two halves sliding in from the sides during the opening.
    const FrameRange slide = {0, 9};
    tracks.push_back(SceneTrack("SelectorScreen_BG", "IMAGE_REANIM_SELECTORSCREEN_BG", {kScene},
                                [](int) { return Point{0, 0}; }));
    tracks.push_back(SceneTrack("SelectorScreen_BG_Left", "", {kScene},
                                [=](int frame) { return Point{Ramp(frame, slide, -240, 0), 0}; }));
    tracks.push_back(SceneTrack("SelectorScreen_BG_Right", "", {kScene},
                                [=](int frame) { return Point{Ramp(frame, slide, 240, 0), 0}; }));
    for (int cloud = 0; cloud < int(std::size(kCloudNumbers)); ++cloud)
    {
        const FrameRange drift = {CloudRangeFirst(cloud), CloudRangeFirst(cloud) + kCloudFrames - 1};
        tracks.push_back(SceneTrack("cloud" + std::to_string(kCloudNumbers[cloud]), Picture(3), {drift}, [=](int frame) {
            return Point{Ramp(frame, drift, -130, Tavo::kScreenWidth), 12.0 + 14 * cloud};
        }));
    }

    tracks.push_back(Tombstone("SelectorScreen_Adventure_button", "IMAGE_REANIM_SELECTORSCREEN_ADVENTURE_BUTTON",
                               {405, 65}, 0));
    tracks.push_back(Tombstone("SelectorScreen_StartAdventure_button",
                               "IMAGE_REANIM_SELECTORSCREEN_STARTADVENTURE_BUTTON", {405, 65}, 0));
    tracks.push_back(Tombstone("SelectorScreen_Survival_button", "IMAGE_REANIM_SELECTORSCREEN_SURVIVAL_BUTTON",
                               {406, 173}, 1));
    tracks.push_back(Tombstone("SelectorScreen_Challenges_button", "IMAGE_REANIM_SELECTORSCREEN_CHALLENGES_BUTTON",
                               {410, 257}, 2));
    tracks.push_back(Tombstone("SelectorScreen_ZenGarden_button", "IMAGE_REANIM_SELECTORSCREEN_ZOZIRUVORIR_BUTTON",
                               {413, 328}, 3));
    tracks.push_back(SceneTrack("almanac_key_shadow", "IMAGE_REANIM_SELECTORSCREEN_ALMANAC_SHADOW", {kScene},
                                [](int) { return Point{318, 470}; }));

    tracks.push_back(WoodSign("woodsign1", Picture(0), {42, 40}, 0));
    tracks.push_back(WoodSign("woodsign2", Picture(1), {42, 130}, 1));
    tracks.push_back(WoodSign("woodsign3", Picture(2), {60, 190}, 2));

    // The flowers open in their clips; the menu hides these tracks in its own instance.
    static constexpr Point kFlowerAt[] = {{745, 463}, {643, 433}, {681, 419}};
    for (int flower = 0; flower < 3; ++flower)
    {
        const FrameRange open = {FlowerRangeFirst(flower), FlowerRangeFirst(flower) + kFlowerFrames - 1};
        SampleTrack track = SceneTrack("flower" + std::to_string(flower + 1), Picture(4), {open},
                                       [=](int) { return kFlowerAt[flower]; });
        for (int frame = open.first; frame <= open.last; ++frame)
            track.frames[size_t(frame)].Set("sx", Ramp(frame, open, 0.6, 1)).Set("sy", Ramp(frame, open, 0.6, 1));
        tracks.push_back(track);
    }
    // Grass and leaves sway in the grass clip. The menu draws their instance over its buttons,
    // shifted by (-kGrassShiftX, -kGrassShiftY) from the background's right half, so they stand in
    // the screen's bottom right corner, right of the Help sign and below the Quit sign.
    for (int leaf = 0; leaf < 2; ++leaf)
        tracks.push_back(SceneTrack("leaf" + std::to_string(leaf + 1), Picture(6), {kGrass}, [=](int frame) {
            const double sway = std::sin(2.0 * std::numbers::pi * (frame - kGrass.first) / 10.0);
            return Point{kGrassShiftX + 684.0 + 44 * leaf + 3 * sway, kGrassShiftY + 566.0 - 6 * leaf};
        }));
    tracks.push_back(SceneTrack("grass", Picture(5), {kGrass}, [](int frame) {
        return Point{kGrassShiftX + 680.0 + 2 * std::sin(2.0 * std::numbers::pi * (frame - kGrass.first) / 10.0),
                     kGrassShiftY + 558.0};
    }));
    return ReanimXml(kSelectorFps, tracks);
}

// The hand rises out of the ground beside the tombstones, throwing up rocks that are drawn outside
// the menu's clip.
std::string ZombieHand()
{
    const FrameRange rise = {0, kHandFrames / 2};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_rise", kHandFrames, {{0, kHandFrames - 1}}));
    SampleTrack arm = ShownTrack("Zombie_hand", kHandFrames, {{0, kHandFrames - 1}});
    for (int frame = 0; frame < kHandFrames; ++frame)
    {
        if (frame == 0)
            arm.frames[0].Text("i", Picture(7)).Set("x", 520);
        arm.frames[size_t(frame)].Set("y", Ramp(frame, rise, 560, 420));
    }
    tracks.push_back(arm);
    for (int rock = 0; rock < 3; ++rock)
    {
        SampleTrack track = ShownTrack("rock" + std::to_string(rock + 1), kHandFrames, {{2 + rock, kHandFrames - 1}});
        for (int frame = 0; frame < kHandFrames; ++frame)
        {
            const double t = frame / double(kHandFrames - 1);
            if (frame == 0)
                track.frames[0].Text("i", Picture(8));
            track.frames[size_t(frame)]
                .Set("x", 500.0 + 30 * rock + 60 * (rock - 1) * t)
                .Set("y", 540.0 - 160 * t + 200 * t * t);
        }
        tracks.push_back(track);
    }
    return ReanimXml(kHandFps, tracks);
}
} // namespace

std::string MenuSceneReanim(std::string_view name)
{
    if (name == "SelectorScreen")
        return SelectorScreen();
    if (name == "Zombie_hand")
        return ZombieHand();
    return {};
}

void AddReanimPicture(std::string_view id, int width, int height, int colour, std::vector<SampleFile>& files,
                      bool noticeFace)
{
    static constexpr std::string_view kPrefix = "IMAGE_REANIM_";
    const std::string stem(id.substr(kPrefix.size()));
    ResourceIdEntry entry;
    entry.id = colour;
    entry.name = stem;
    entry.width = width;
    entry.height = height;
    entry.noticeFace = noticeFace;
    files.push_back({"reanim/" + stem + ".png", PlaceholderPng(entry)});
}

void AddMenuScenePictures(std::vector<SampleFile>& files)
{
    for (int i = 0; i < int(std::size(kScenePictures)); ++i)
    {
        const ScenePicture& picture = kScenePictures[i];
        AddReanimPicture(picture.id, picture.width, picture.height, kFirstPictureColour + i, files);
    }
}

} // namespace SampleData
