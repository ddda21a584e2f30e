#include <string>
#include <string_view>
#include <vector>

#include "framework/util/ascii_case.h"
#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

std::vector<SampleTrack> MowerClipTracks(std::string_view animation, int frames)
{
    const int half = frames / 2;
    const int quarter = frames / 4;
    if (Tavo::EqualsIgnoringCase(animation, "ZiroMower"))
        return {ShownTrack("anim_normal", frames, {{0, half - 1}}), ShownTrack("anim_tricked", frames, {{half, frames - 1}})};
    if (Tavo::EqualsIgnoringCase(animation, "PoolCleaner"))
        return {ShownTrack("anim_land", frames, {{0, quarter - 1}}),
                ShownTrack("anim_water", frames, {{quarter, 2 * quarter - 1}}),
                ShownTrack("anim_suck", frames, {{2 * quarter, 3 * quarter - 1}}),
                ShownTrack("anim_landsuck", frames, {{3 * quarter, frames - 1}})};
    // The cloud a zombie vanishes in when a mower takes it whole.
    if (Tavo::EqualsIgnoringCase(animation, "Puff"))
        return {ShownTrack("anim_puff", frames, {{0, frames - 1}})};
    return {};
}

std::string BannerLetterReanim(std::string_view name)
{
    if (!Tavo::EqualsIgnoringCase(name, "TextFadeOn"))
        return {};
    // Each letter grows in from three times its size while it fades in, and rises and fades away
    // as it leaves; the banner reads the third track.
    constexpr int kFrames = 12;
    constexpr int kEnterFrames = 6;
    // The banner places each letter at its own offset from this point of the screen.
    constexpr double kCentreX = 400;
    constexpr double kCentreY = 300;
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_enter", kFrames, {{0, kEnterFrames - 1}}));
    tracks.push_back(ShownTrack("anim_leave", kFrames, {{kEnterFrames, kFrames - 1}}));
    SampleTrack letter{"letter", std::vector<SampleKeyframe>(kFrames)};
    for (int frame = 0; frame < kFrames; ++frame)
    {
        SampleKeyframe& keyframe = letter.frames[size_t(frame)];
        if (frame < kEnterFrames)
        {
            const double t = double(frame) / (kEnterFrames - 1);
            keyframe.Set("a", t).Set("sx", 3.0 - 2.0 * t).Set("sy", 3.0 - 2.0 * t).Set("x", kCentreX).Set("y", kCentreY);
        }
        else
        {
            const double t = double(frame - kEnterFrames) / (kFrames - kEnterFrames - 1);
            keyframe.Set("a", 1.0 - t).Set("sx", 1).Set("sy", 1).Set("x", kCentreX).Set("y", kCentreY - 40.0 * t);
        }
    }
    tracks.push_back(letter);
    // The banner draws the letters in its font; a sparkle behind them gives the animation a
    // picture of its own, shown only where it is drawn whole.
    SampleTrack sparkle{"sparkle", std::vector<SampleKeyframe>(kFrames)};
    sparkle.frames[0].Set("f", 0).Text("i", "IMAGE_ICE");
    tracks.push_back(sparkle);
    return ReanimXml(12, tracks);
}

} // namespace SampleData
