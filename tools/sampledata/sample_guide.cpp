#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
// The guide's clips, each a range of his one frame list, played at 12 frames a second (the
// entrance and exit at 24).
constexpr double kGuideFps = 12;
constexpr FrameRange kEnter = {0, 11};
constexpr FrameRange kLeave = {12, 23};
constexpr FrameRange kIdle = {24, 35};
constexpr FrameRange kIdleHanding = {36, 47};
constexpr FrameRange kTalkHanding = {48, 59};
constexpr FrameRange kSmallTalk = {60, 67};
constexpr FrameRange kMediumTalk = {68, 79};
constexpr FrameRange kBlahBlah = {80, 95};
constexpr FrameRange kZizid = {96, 107};
// On the last level a bungee zombie grabs him at the end of his talk: he is pulled up and away.
constexpr FrameRange kGrab = {108, 119};
// The blink is a second copy of the guide playing only the eyelid.
constexpr FrameRange kBlink = {120, 123};
constexpr int kGuideFrames = 124;
constexpr FrameRange kStanding = {kEnter.first, kGrab.last};

struct Picture
{
    const char* id;
    int width;
    int height;
};

constexpr Picture kBody = {"IMAGE_REANIM_VUZARAZEZ_BODY", 150, 230};
constexpr Picture kHead = {"IMAGE_REANIM_VUZARAZEZ_HEAD", 130, 110};
constexpr Picture kPot = {"IMAGE_REANIM_VUZARAZEZ_POT", 120, 40};
constexpr Picture kEye = {"IMAGE_REANIM_VUZARAZEZ_EYE", 44, 18};
constexpr Picture kEyelid = {"IMAGE_REANIM_VUZARAZEZ_EYELID", 44, 18};
constexpr Picture kMouth = {"IMAGE_REANIM_VUZARAZEZ_MOUTH", 40, 16};
constexpr Picture kHand = {"IMAGE_REANIM_VUZARAZEZ_HAND", 50, 40};
constexpr Picture kHammer = {"IMAGE_REANIM_HAMMER_HEAD", 60, 90};
constexpr Picture kPictures[] = {kBody, kHead, kPot, kEye, kEyelid, kMouth, kHand, kHammer};
// Placeholder colours of their own, clear of the manifest's ids and the menu scene's.
constexpr int kFirstPictureColour = 2100;

bool In(int frame, FrameRange range)
{
    return frame >= range.first && frame <= range.last;
}

// Linear from a to b over a range.
double Along(int frame, FrameRange range, double a, double b)
{
    return a + (b - a) * (frame - range.first) / (range.last - range.first);
}

// How far the whole guide stands from his place: he walks in from the left and out again, and
// shakes while he rants.
double BodyShiftX(int frame)
{
    if (In(frame, kEnter))
        return Along(frame, kEnter, -260, 0);
    if (In(frame, kLeave))
        return Along(frame, kLeave, 0, -260);
    if (In(frame, kZizid))
        return frame % 2 == 0 ? -6 : 6;
    return 0;
}

double BodyShiftY(int frame)
{
    return In(frame, kGrab) ? Along(frame, kGrab, 0, -600) : 0;
}

// His head nods while he talks.
double HeadShiftY(int frame)
{
    const bool talking = In(frame, kTalkHanding) || In(frame, kSmallTalk) || In(frame, kMediumTalk) ||
                         In(frame, kBlahBlah) || In(frame, kZizid);
    return talking ? 3 * std::sin(frame * 1.7) : 0;
}

bool Handing(int frame)
{
    return In(frame, kIdleHanding) || In(frame, kTalkHanding);
}

// A part shown on the given ranges at a place that follows the body, with its picture.
template <typename Place>
SampleTrack Part(std::string_view name, const Picture& picture, std::vector<FrameRange> shown, Place place)
{
    SampleTrack track = ShownTrack(name, kGuideFrames, shown);
    for (int frame = 0; frame < kGuideFrames; ++frame)
    {
        SampleKeyframe& keyframe = track.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", picture.id);
        const auto [x, y] = place(frame);
        keyframe.Set("x", x + BodyShiftX(frame)).Set("y", y + BodyShiftY(frame));
    }
    return track;
}

struct Point
{
    double x;
    double y;
};

std::string Guide()
{
    std::vector<SampleTrack> tracks;
    const std::pair<const char*, FrameRange> clips[] = {
        {"anim_enter", kEnter},           {"anim_leave", kLeave},         {"anim_idle", kIdle},
        {"anim_idle_handing", kIdleHanding}, {"anim_talk_handing", kTalkHanding}, {"anim_smalltalk", kSmallTalk},
        {"anim_mediumtalk", kMediumTalk}, {"anim_blahblah", kBlahBlah},   {"anim_zizid", kZizid},
        {"anim_blink", kBlink},           {"anim_grab", kGrab},
    };
    for (const auto& [name, range] : clips)
        tracks.push_back(ShownTrack(name, kGuideFrames, {range}));

    tracks.push_back(Part("Vuri_body", kBody, {kStanding}, [](int) { return Point{40, 330}; }));
    tracks.push_back(Part("Vuri_head", kHead, {kStanding}, [](int f) { return Point{50, 220 + HeadShiftY(f)}; }));
    tracks.push_back(Part("Vuri_pot", kPot, {kStanding}, [](int f) { return Point{55, 190 + HeadShiftY(f)}; }));
    tracks.push_back(Part("Vuri_eye", kEye, {kStanding}, [](int f) { return Point{110, 250 + HeadShiftY(f)}; }));
    tracks.push_back(Part("Vuri_mouths", kMouth, {kStanding}, [](int f) {
        const bool open = (In(f, kSmallTalk) || In(f, kMediumTalk) || In(f, kBlahBlah) || In(f, kTalkHanding) ||
                           In(f, kZizid)) &&
                          f % 2 == 0;
        return Point{112, 290 + HeadShiftY(f) + (open ? 4 : 0)};
    }));
    // Items are attached to the hand track at offsets from the guide's origin; its picture stands
    // where they are held, out in front of him while he hands something over.
    tracks.push_back(ShownTrack("Vuri_handinghand", kGuideFrames, {kStanding}));
    tracks.push_back(Part("Vuri_hand", kHand, {kStanding}, [](int f) {
        return Handing(f) ? Point{120, 420} : Point{150, 470};
    }));
    // The blink's own track: the guide's copy that plays the blink shows only this, over the eye.
    tracks.push_back(Part("Vuri_eyelid", kEyelid, {kBlink}, [](int) { return Point{110, 250}; }));
    return ReanimXml(kGuideFps, tracks);
}

// The hammer swings down once; the guide holds it at the end of the swing.
std::string Hammer()
{
    constexpr FrameRange kWhack = {0, 5};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_whack_zombie", kWhack.last + 1, {kWhack}));
    // The same swing opens a vase.
    tracks.push_back(ShownTrack("anim_pot_open", kWhack.last + 1, {kWhack}));
    SampleTrack head = ShownTrack("Hammer_head", kWhack.last + 1, {kWhack});
    for (int frame = kWhack.first; frame <= kWhack.last; ++frame)
    {
        SampleKeyframe& keyframe = head.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", kHammer.id);
        keyframe.Set("kx", Along(frame, kWhack, -60, 0)).Set("ky", Along(frame, kWhack, -60, 0));
    }
    tracks.push_back(head);
    return ReanimXml(24, tracks);
}

// A bag shown still: its picture is the track's own, replaced by the money bag for that item.
std::string Bag(const char* image)
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", 2, {{0, 1}}));
    SampleTrack bag = ShownTrack("bag", 2, {{0, 1}});
    bag.frames[0].Text("i", image);
    tracks.push_back(bag);
    return ReanimXml(12, tracks);
}
} // namespace

std::string GuideSceneReanim(std::string_view name)
{
    if (name == "VuzarAzez")
        return Guide();
    if (name == "Hammer")
        return Hammer();
    if (name == "ZenGarden_fertilizer")
        return Bag("IMAGE_FERTILIZER");
    if (name == "TreeFood")
        return Bag("IMAGE_TREEFOOD");
    return {};
}

void AddGuidePictures(std::vector<SampleFile>& files)
{
    for (int i = 0; i < int(std::size(kPictures)); ++i)
        AddReanimPicture(kPictures[i].id, kPictures[i].width, kPictures[i].height, kFirstPictureColour + i, files);
}

std::string GuideStrings()
{
    static constexpr const char* kMessages[][2] = {
        {"ZIZID_VURI_101", "Hello, {PLAYER_NAME}! I am your neighbour.{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_102", "{SHOW_WALLNUT}Take this wall-nut. It stops anything that walks into it."},
        {"ZIZID_VURI_103", "{HANDING}Plant it in front of your other plants.{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_104", "{SHAKE}Zizid! They are coming!{NO_CLICK}"},
        // The bowling level's first talk, up to the shovel lesson that clears its lanes.
        {"ZIZID_VURI_2400", "{PLAYER_NAME}, I have a new game for you.{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_2401", "You roll wall-nuts at the zombies from the left of the lawn."},
        {"ZIZID_VURI_2402", "{SHOW_WALLNUT}The nuts come to you on this belt."},
        {"ZIZID_VURI_2403", "A nut bounces off every zombie it strikes.{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_2404", "{SHAKE}But your peashooters stand in the lanes!"},
        {"ZIZID_VURI_2405", "Dig them up before the zombies come."},
        {"ZIZID_VURI_2406", "{HANDING}Take the shovel and dig up every peashooter."},
        // The last level's talk, which ends as the guide is grabbed.
        {"ZIZID_VURI_2300", "{SHAKE}{PLAYER_NAME}! Something huge comes down the street!"},
        {"ZIZID_VURI_2301", "Plant on the roof, fast. The belt brings you pots and pults.{MOUTH_SMALL_OH}"},
        // The other levels' opening words, one line each: the night, the fog, the pool and the
        // roof, the bowling level played again, the second seed-slot offer's greeting (a line,
        // so that the talk ends before the offer, as the runs expect) and the first puzzles.
        {"ZIZID_VURI_201", "Night falls, {PLAYER_NAME}. Mushrooms like the dark."},
        {"ZIZID_VURI_501", "Your backyard has a pool. Some plants float."},
        {"ZIZID_VURI_701", "Fog rolls in. Watch the lanes closely!{MOUTH_SMALL_OH}"},
        {"ZIZID_VURI_801", "We are on the roof now. Plants need pots up here."},
        {"ZIZID_VURI_1201", "The roof slopes: lobbed shots fly over it."},
        {"ZIZID_VURI_1401", "Graves hide in the lawn tonight. Zombies may rise from them."},
        {"ZIZID_VURI_1551", "{PLAYER_NAME}, you saved up again!"},
        {"ZIZID_VURI_1560", "Enjoy the extra slot!"},
        {"ZIZID_VURI_1570", "It will wait for you."},
        {"ZIZID_VURI_2200", "Now you send the zombies. Eat the brains on the left!"},
        {"ZIZID_VURI_2411", "Bowl them over again!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_3000", "Break the vases to see what hides inside."},
    };
    std::string text;
    for (const auto& [key, value] : kMessages)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
