#include <string>
#include <vector>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
struct Picture
{
    const char* id;
    int width;
    int height;
};

// The turf roll shows the loading bar's own roll cap.
constexpr const char* kSodCap = "IMAGE_REANIM_SODROLLCAP";
constexpr Picture kReady = {"IMAGE_REANIM_STARTREADY", 220, 80};
constexpr Picture kSet = {"IMAGE_REANIM_STARTSET", 180, 80};
constexpr Picture kPlant = {"IMAGE_REANIM_STARTPLANT", 300, 100};
constexpr Picture kWords = {"IMAGE_REANIM_ZOMBIESWON", 400, 300};
// Drawn under the words and coloured black by the sequence: the screen goes dark behind them.
constexpr Picture kFullScreen = {"IMAGE_REANIM_ZOMBIESWON_SCREEN", 800, 600};
constexpr Picture kPictures[] = {kReady, kSet, kPlant, kWords, kFullScreen};
// Placeholder colours of their own, clear of the guide's and the menu scene's.
constexpr int kFirstPictureColour = 2200;

double Along(int frame, FrameRange range, double a, double b)
{
    return a + (b - a) * (frame - range.first) / (range.last - range.first);
}

// The roll of turf crosses the ziro in two seconds, at the height of the middle row; the
// cut-scene moves a copy up or down for the other rows.
std::string SodRoll()
{
    constexpr int kFrames = 24;
    constexpr FrameRange kRoll = {0, kFrames - 1};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_roll", kFrames, {kRoll}));
    SampleTrack cap = ShownTrack("SodRoll", kFrames, {kRoll});
    for (int frame = kRoll.first; frame <= kRoll.last; ++frame)
    {
        SampleKeyframe& keyframe = cap.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", kSodCap).Set("y", 300);
        keyframe.Set("x", Along(frame, kRoll, 10, 760)).Set("sy", Along(frame, kRoll, 1.0, 0.6));
    }
    tracks.push_back(cap);
    return ReanimXml(12, tracks);
}

// "Ready", "Set", "Plant!" one after the other, centred on the animation's place.
std::string StartReadySetPlant()
{
    constexpr int kFrames = 22;
    constexpr FrameRange kReadyFrames = {0, 6};
    constexpr FrameRange kSetFrames = {7, 13};
    constexpr FrameRange kPlantFrames = {14, kFrames - 1};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", kFrames, {{0, kFrames - 1}}));
    const auto word = [&](const char* name, const Picture& picture, FrameRange shown) {
        SampleTrack track = ShownTrack(name, kFrames, {shown});
        track.frames[0].Text("i", picture.id).Set("x", -picture.width / 2).Set("y", -picture.height / 2);
        tracks.push_back(track);
    };
    word("Ready", kReady, kReadyFrames);
    word("Set", kSet, kSetFrames);
    word("Plant", kPlant, kPlantFrames);
    return ReanimXml(12, tracks);
}

// The words grow in over the house, then the screen turns black behind them.
std::string ZombiesWon()
{
    constexpr int kFrames = 30;
    constexpr FrameRange kGrow = {0, 19};
    constexpr FrameRange kScreen = {20, kFrames - 1};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_screen", kFrames, {kScreen}));
    SampleTrack screen = ShownTrack("fullscreen", kFrames, {kScreen});
    screen.frames[0].Text("i", kFullScreen.id);
    tracks.push_back(screen);
    SampleTrack words = ShownTrack("ZombiesWon", kFrames, {{0, kFrames - 1}});
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const double scale = frame <= kGrow.last ? Along(frame, kGrow, 0.3, 1.0) : 1.0;
        SampleKeyframe& keyframe = words.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", kWords.id);
        keyframe.Set("sx", scale).Set("sy", scale);
        keyframe.Set("x", 220 + 400 - scale * kWords.width / 2).Set("y", 300 - scale * kWords.height / 2);
    }
    tracks.push_back(words);
    return ReanimXml(12, tracks);
}
} // namespace

std::string IntroSceneReanim(std::string_view name)
{
    if (name == "SodRoll")
        return SodRoll();
    if (name == "StartReadySetPlant")
        return StartReadySetPlant();
    if (name == "ZombiesWon")
        return ZombiesWon();
    return {};
}

void AddIntroPictures(std::vector<SampleFile>& files)
{
    for (int i = 0; i < int(std::size(kPictures)); ++i)
        AddReanimPicture(kPictures[i].id, kPictures[i].width, kPictures[i].height, kFirstPictureColour + i, files);
}

std::string IntroStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"PLAYERS_HOUSE", "{PLAYER}'s House"},
        {"PLAYERS_BACKYARD", "{PLAYER}'s Backyard"},
        {"PLAYERS_ROOF", "{PLAYER}'s Roof"},
        {"SURVIVAL_DEATH_MESSAGE", "You survived {FLAGS}."},
        {"ONE_FLAG", "1 flag"},
        {"COUNT_FLAGS", "{COUNT} flags"},
        {"UPGRADE_DIALOG_BODY", "Room for {SLOTS} seed packets?"},
        // The guide welcomes a player who finished the adventure back to the first level.
        {"ZIZID_VURI_1601", "Welcome back, {PLAYER_NAME}! The zombies are back too."},
        {"ZIZID_VURI_1602", "Let's show them again."},
        // The seed-slot offer, with its answers.
        {"ZIZID_VURI_1501", "Hey, {PLAYER_NAME}! You have money."},
        {"ZIZID_VURI_1502", "I have a spare seed slot."},
        {"ZIZID_VURI_1503", "Only {UPGRADE_COST}. Want it?"},
        {"ZIZID_VURI_1510", "Good choice!"},
        {"ZIZID_VURI_1520", "Maybe next time."},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
