#include <string>
#include <vector>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
// The credits' parts play at seven frames per second, as the song's timing assumes.
constexpr double kCreditsFps = 7;
constexpr int kPart0Frames = 400;
constexpr int kPart1Frames = 384;
constexpr int kPart2Frames = 330;
constexpr int kDancerFrames = 12;
constexpr const char* kWindow = "IMAGE_REANIM_CREDITS_WINDOW";
constexpr const char* kSpot = "IMAGE_REANIM_CREDITS_SPOT";
constexpr const char* kTongue = "IMAGE_REANIM_CREDITS_TONGUE";
constexpr const char* kDancer = "IMAGE_REANIM_CREDITS_DANCER";
constexpr int kFirstPictureColour = 2600;
constexpr int kScreenMiddle = 400;
// The singing sunflower stands right of the dancers and of the lyrics' longest line, and above the
// lines: its heads (up to 116 by 172 with their bobbing) end well over the words' tops, so no lyric
// is written on a head.
constexpr int kSunflowerX = 660;
constexpr int kSunflowerY = 236;

// A picture shown over the frames of the ranges at a fixed place.
SampleTrack Picture(const char* name, int frames, const std::vector<FrameRange>& shown, const char* image, int x, int y)
{
    SampleTrack track = ShownTrack(name, frames, shown);
    track.frames[0].Text("i", image).Set("x", x).Set("y", y);
    return track;
}

// A background window that slides across the screen from x0 to x1 over the frames it is shown.
SampleTrack Sliding(const char* name, int frames, FrameRange shown, int x0, int x1, int y)
{
    SampleTrack track = ShownTrack(name, frames, {shown});
    track.frames[0].Text("i", kWindow).Set("y", y);
    for (int frame = 0; frame < frames; ++frame)
    {
        const int clamped = frame < shown.first ? shown.first : (frame > shown.last ? shown.last : frame);
        const double along = double(clamped - shown.first) / double(shown.last - shown.first);
        track.frames[size_t(frame)].Set("x", double(int(x0 + (x1 - x0) * along)));
    }
    return track;
}

// An animation carried on a track for the whole part, by its attacher text.
SampleTrack Attacher(const char* name, int frames, const char* text, int x, int y)
{
    SampleTrack track = ShownTrack(name, frames, {{0, frames - 1}});
    track.frames[0].Text("text", text).Set("x", x).Set("y", y);
    return track;
}

// The lyric's words along the bottom of the screen: a text track's line is centred on its place,
// so the middle of the screen keeps the longest line whole. The last frame, which the movie holds
// while the roll passes under it, shows no words.
SampleTrack Words(const char* name, int frames, const char* text, int y)
{
    SampleTrack track = ShownTrack(name, frames, {{0, frames - 2}});
    track.frames[0].Text("font", "FONT_FENWABEX32").Text("text", text).Set("x", kScreenMiddle).Set("y", y);
    return track;
}

std::string Part0()
{
    constexpr int n = kPart0Frames;
    std::vector<SampleTrack> tracks;
    // The whole part as one clip, as every animation of the set has.
    tracks.push_back(ShownTrack("anim_idle", n, {{0, n - 1}}));
    tracks.push_back(Picture("Background", n, {{0, n - 1}}, kWindow, 200, 100));
    tracks.push_back(Sliding("Background2", n, {200, 345}, 100, -100, 120));
    tracks.push_back(Picture("SpotFront", n, {{128, 143}, {330, 336}}, kSpot, 300, 180));
    tracks.push_back(
        Attacher("attacher__SunFlower", n, "attacher__SunFlower__anim_idle", kSunflowerX, kSunflowerY));
    return ReanimXml(kCreditsFps, tracks);
}

std::string Part1()
{
    constexpr int n = kPart1Frames;
    std::vector<SampleTrack> tracks;
    // The whole part as one clip, as every animation of the set has.
    tracks.push_back(ShownTrack("anim_idle", n, {{0, n - 1}}));
    tracks.push_back(Picture("Background", n, {{0, 188}}, kWindow, 200, 100));
    tracks.push_back(Sliding("Background2", n, {0, n - 1}, 300, -300, 150));
    tracks.push_back(Picture("Background3", n, {{0, 124}}, kWindow, 50, 50));
    tracks.push_back(Picture("Background4", n, {{0, 124}}, kWindow, 350, 250));
    tracks.push_back(Words("Words", n, "ZOMBIES ON YOUR ZIRO", 470));
    tracks.push_back(Words("Words2", n, "THERE IS A ZOMBIE", 520));
    tracks.push_back(Picture("SpotFront", n, {{111, 131}, {340, 344}}, kSpot, 300, 180));
    tracks.push_back(
        Attacher("attacher__SunFlower", n, "attacher__SunFlower__anim_idle", kSunflowerX, kSunflowerY));
    tracks.push_back(Attacher("attacher__Zombie1", n, "attacher__Zombie_credits_dance__anim_idle", 600, 300));
    tracks.push_back(Attacher("attacher__Zombie2", n, "attacher__Zombie_credits_dance__anim_idle", 100, 300));
    return ReanimXml(kCreditsFps, tracks);
}

std::string Part2()
{
    constexpr int n = kPart2Frames;
    std::vector<SampleTrack> tracks;
    // The whole part as one clip, as every animation of the set has.
    tracks.push_back(ShownTrack("anim_idle", n, {{0, n - 1}}));
    tracks.push_back(Picture("Background", n, {{0, n - 1}}, kWindow, 200, 100));
    tracks.push_back(Sliding("Background2", n, {0, n - 1}, 0, 0, 100));
    tracks.push_back(Picture("Background3", n, {{0, 124}}, kWindow, 50, 50));
    tracks.push_back(Words("Words", n, "WE ARE THE UNDEAD", 470));
    tracks.push_back(Words("Words2", n, "ON YOUR ZIRO", 520));
    tracks.push_back(Picture("SpotFront", n, {{219, 247}}, kSpot, 300, 180));
    tracks.push_back(
        Attacher("attacher__SunFlower", n, "attacher__SunFlower__anim_idle", kSunflowerX, kSunflowerY));
    tracks.push_back(Attacher("attacher__DiscoLights", n, "attacher__Credits_DiscoLights__anim_idle", 400, 40));
    return ReanimXml(kCreditsFps, tracks);
}

// The credits' dancer: a body and a tongue that the movie hides on most of its places.
std::string Dancer()
{
    constexpr int n = kDancerFrames;
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_idle", n, {{0, n - 1}}));
    tracks.push_back(Picture("body", n, {{0, n - 1}}, kDancer, -40, -80));
    tracks.push_back(Picture("anim_tongue", n, {{0, n - 1}}, kTongue, -10, -50));
    return ReanimXml(12, tracks);
}
} // namespace

std::string CreditsSceneReanim(std::string_view name)
{
    if (name == "Credits_Main")
        return Part0();
    if (name == "Credits_Main2")
        return Part1();
    if (name == "Credits_Main3")
        return Part2();
    if (name == "Zombie_credits_dance")
        return Dancer();
    return {};
}

void AddCreditsPictures(std::vector<SampleFile>& files)
{
    AddReanimPicture(kWindow, 400, 300, kFirstPictureColour, files);
    AddReanimPicture(kSpot, 200, 200, kFirstPictureColour + 1, files);
    AddReanimPicture(kTongue, 20, 30, kFirstPictureColour + 2, files);
    AddReanimPicture(kDancer, 80, 160, kFirstPictureColour + 3, files);
}

std::string CreditsStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"CREDITS_GAMENAME", "Yarv"},
        {"CREDITS_MAIN_MENU_BUTTON", "Main Menu"},
        {"CREDITS_REPLAY_BUTTON", "Replay"},
        {"CREDITS_PAUSE_HEADER", "Credits Paused"},
        {"CREDITS_PAUSE_BODY", "The credits are paused."},
        {"CREDITS_RESUME_BUTTON", "Resume"},
        {"CREDITS_ROLES3", "Design\nProgramming"},
        {"CREDITS_NAMES3", "The Yarv Team\nThe Yarv Team"},
        {"CREDITS_ROLES4", "Pictures\nAnimation\nSound"},
        {"CREDITS_NAMES4", "Drawn by the sample generator\nSimple shapes\nSine waves"},
        {"CREDITS_ROLES5", "^Thanks"},
        {"CREDITS_ROLES6", "Testing"},
        {"CREDITS_NAMES6", "Everyone who played\nEveryone who read the code"},
        {"CREDITS_ROLES7", "^And You"},
        {"CREDITS_ROLES8", "Music"},
        {"CREDITS_NAMES8", "The credits song"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
