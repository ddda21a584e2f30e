#include "tools/sampledata/sample_weather.h"

#include <cmath>
#include <cstdint>

#include "tools/sampledata/definition_xml.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
constexpr uint32_t kStreak = 0x90C8D8FFu;
constexpr uint32_t kDrop = 0xE0E8F4FFu;
constexpr uint32_t kRing = 0xC0D8E8F8u;
constexpr int kDropPicture = 8;
constexpr int kRingWidth = 48;
constexpr int kRingHeight = 16;
constexpr int kSplashFrames = 10;
constexpr double kSplashFps = 20;

// A short streak, one pixel wide, falling two pixels for each one it moves left.
void Streak(Canvas& canvas, int x, int y, int length)
{
    for (int i = 0; i < length; ++i)
        canvas.Plot(x - i / 2, y + i, kStreak);
}

// A round drop, lighter at the middle.
Canvas DrawDrop()
{
    Canvas canvas(kDropPicture, kDropPicture, 0);
    const double centre = (kDropPicture - 1) / 2.0;
    for (int y = 0; y < kDropPicture; ++y)
    {
        for (int x = 0; x < kDropPicture; ++x)
        {
            if (std::hypot(x - centre, y - centre) <= centre)
                canvas.Plot(x, y, kDrop);
        }
    }
    return canvas;
}

// A flat ellipse outline: a ripple seen from the side.
Canvas DrawRing()
{
    Canvas canvas(kRingWidth, kRingHeight, 0);
    const double rx = (kRingWidth - 1) / 2.0;
    const double ry = (kRingHeight - 1) / 2.0;
    for (int y = 0; y < kRingHeight; ++y)
    {
        for (int x = 0; x < kRingWidth; ++x)
        {
            const double d = std::hypot((x - rx) / rx, (y - ry) / ry);
            if (d <= 1.0 && d >= 0.75)
                canvas.Plot(x, y, kRing);
        }
    }
    return canvas;
}

// One drop thrown from the splash's centre: out along its side and up, then back down.
SampleTrack Drop(int index, double side, double rise)
{
    SampleTrack track{"drop" + std::to_string(index), std::vector<SampleKeyframe>(kSplashFrames)};
    for (int frame = 0; frame < kSplashFrames; ++frame)
    {
        const double t = double(frame) / (kSplashFrames - 1);
        SampleKeyframe& keyframe = track.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Set("f", 0).Text("i", "IMAGE_REANIM_RAIN_DROP");
        keyframe.Set("x", side * t).Set("y", -rise * 4.0 * t * (1.0 - t)).Set("a", 1.0 - 0.8 * t);
    }
    return track;
}

std::string Splash()
{
    // Its one clip spans the whole splash, as every animation of the set starts with a clip.
    std::vector<SampleTrack> tracks{ShownTrack("anim_splash", kSplashFrames, {{0, kSplashFrames - 1}})};
    const double sides[] = {-14, -5, 6, 15};
    const double rises[] = {12, 22, 20, 10};
    for (int i = 0; i < 4; ++i)
        tracks.push_back(Drop(i, sides[i], rises[i]));
    return ReanimXml(kSplashFps, tracks);
}

std::string Circle()
{
    SampleTrack ring{"ring", std::vector<SampleKeyframe>(kSplashFrames)};
    for (int frame = 0; frame < kSplashFrames; ++frame)
    {
        const double t = double(frame) / (kSplashFrames - 1);
        const double scale = 0.3 + 0.9 * t;
        SampleKeyframe& keyframe = ring.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Set("f", 0).Text("i", "IMAGE_REANIM_RAIN_CIRCLE");
        // Widening about its own centre.
        keyframe.Set("x", -kRingWidth / 2.0 * scale).Set("y", -kRingHeight / 2.0 * scale);
        keyframe.Set("sx", scale).Set("sy", scale).Set("a", 1.0 - t);
    }
    return ReanimXml(kSplashFps, {ShownTrack("anim_circle", kSplashFrames, {{0, kSplashFrames - 1}}), ring});
}
} // namespace

Canvas DrawRainStreaks(int width, int height)
{
    Canvas canvas(width, height, 0);
    // Spread over the tile so that neighbouring tiles do not line up into stripes.
    for (int i = 0; i < 7; ++i)
    {
        const int x = (i * 37 + 11) % width + 8;
        const int y = (i * 23 + 5) % height;
        Streak(canvas, x, y, 10 + (i % 3) * 4);
    }
    return canvas;
}

std::string WeatherReanim(std::string_view name)
{
    if (name == "Rain_splash")
        return Splash();
    if (name == "Rain_circle")
        return Circle();
    return {};
}

void AddWeatherPictures(std::vector<SampleFile>& files)
{
    const Canvas drop = DrawDrop();
    const Canvas ring = DrawRing();
    files.push_back({"reanim/RAIN_DROP.png", Writers::EncodeArgbPng(drop.width, drop.height, drop.pixels)});
    files.push_back({"reanim/RAIN_CIRCLE.png", Writers::EncodeArgbPng(ring.width, ring.height, ring.pixels)});
}

} // namespace SampleData
