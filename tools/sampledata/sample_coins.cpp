#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
constexpr int kFrames = 24;
// The sun's own pictures, found by file; colours of their own, clear of the intro's.
constexpr const char* kSunDisc = "IMAGE_REANIM_SUN1";
constexpr const char* kSunRays = "IMAGE_REANIM_SUN2";
constexpr int kSunDiscSize = 50;
constexpr int kSunRaysSize = 80;
constexpr int kFirstPictureColour = 2300;
// The coin pictures of the resource list are 96 by 64.
constexpr int kCoinWidth = 96;
constexpr int kCoinHeight = 64;
constexpr double kTurn = 2.0 * std::numbers::pi;

// The loop the coins play: the whole animation.
SampleTrack IdleClip()
{
    return ShownTrack("anim_idle", kFrames, {{0, kFrames - 1}});
}

// A picture centred on the animation's place, at the scale of each frame.
SampleTrack CentredTrack(const char* name, const char* image, int width, int height, auto scaleOfFrame)
{
    SampleTrack track = ShownTrack(name, kFrames, {{0, kFrames - 1}});
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const auto [sx, sy] = scaleOfFrame(frame);
        SampleKeyframe& keyframe = track.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Text("i", image);
        keyframe.Set("sx", sx).Set("sy", sy).Set("x", -sx * width / 2).Set("y", -sy * height / 2);
    }
    return track;
}

// The rays and the disc breathe out of step.
std::string Sun()
{
    std::vector<SampleTrack> tracks{IdleClip()};
    tracks.push_back(CentredTrack("Sun2", kSunRays, kSunRaysSize, kSunRaysSize, [](int frame) {
        const double s = 1.0 - 0.1 * std::sin(kTurn * frame / kFrames);
        return std::pair{s, s};
    }));
    tracks.push_back(CentredTrack("Sun1", kSunDisc, kSunDiscSize, kSunDiscSize, [](int frame) {
        const double s = 1.0 + 0.08 * std::sin(kTurn * frame / kFrames);
        return std::pair{s, s};
    }));
    return ReanimXml(12, tracks);
}

// The coin turns about its upright axis: its width shrinks to an edge and grows back.
std::string SpinningCoin(const char* image)
{
    const auto turn = [](int frame) {
        const double s = std::max(0.1, std::abs(std::cos(kTurn * frame / kFrames)));
        return std::pair{s * 0.5, 0.5};
    };
    return ReanimXml(12, {IdleClip(), CentredTrack("Coin", image, kCoinWidth, kCoinHeight, turn)});
}

// The diamond glints: it swells a little once a loop.
std::string Diamond()
{
    const auto glint = [](int frame) {
        const double s = 0.5 + 0.05 * std::sin(kTurn * frame / kFrames);
        return std::pair{s, s};
    };
    return ReanimXml(12, {IdleClip(), CentredTrack("Diamond", "IMAGE_REANIM_DIAMOND", kCoinWidth, kCoinHeight, glint)});
}
} // namespace

std::string CoinReanim(std::string_view name)
{
    if (name == "Sun")
        return Sun();
    if (name == "Coin_silver")
        return SpinningCoin("IMAGE_REANIM_COIN_SILVER_DOLLAR");
    if (name == "Coin_gold")
        return SpinningCoin("IMAGE_REANIM_COIN_GOLD_DOLLAR");
    if (name == "Diamond")
        return Diamond();
    return {};
}

void AddCoinPictures(std::vector<SampleFile>& files)
{
    AddReanimPicture(kSunDisc, kSunDiscSize, kSunDiscSize, kFirstPictureColour, files);
    AddReanimPicture(kSunRays, kSunRaysSize, kSunRaysSize, kFirstPictureColour + 1, files);
}

} // namespace SampleData
