#include <algorithm>
#include <string>
#include <utility>

#include "game/data/plant_definitions.h"
#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
constexpr int kThreepeaterReanim = 26;
constexpr int kWallnutReanim = 5;
constexpr int kTallnutReanim = 16;
constexpr int kSunShroomReanim = 15;
constexpr int kCactusReanim = 50;
constexpr int kSplitPeaReanim = 46;
constexpr int kStarfruitReanim = 53;
constexpr int kCobCannonReanim = 85;
// Where the stem and heads of a sample plant stand in its picture.
constexpr double kStemX = 37.0;
constexpr double kStemY = 48.0;
constexpr double kNutRollPerFrame = 15.0;

// A shooter's body: its timer starts shots, whose clips its heads or body play.
bool IsShooterBody(int type)
{
    return std::any_of(gPlantDefs.begin(), gPlantDefs.end(), [type](const PlantDefinition& plant) {
        return plant.mReanimType == type && plant.mSubClass == 1;
    });
}

bool IsPlantBody(int type)
{
    return std::any_of(gPlantDefs.begin(), gPlantDefs.end(),
                       [type](const PlantDefinition& plant) { return plant.mReanimType == type; });
}
} // namespace

std::vector<SampleTrack> PlantSetUpTracks(int type, int frames)
{
    std::vector<SampleTrack> tracks;
    if (!IsPlantBody(type))
        return tracks;
    std::vector<std::string> clips = {"anim_head_idle", "anim_blink", "anim_sleep", "_ground"};
    std::vector<std::string> parts = {"anim_stem", "anim_face"};
    if (type == kThreepeaterReanim)
    {
        for (const char* n : {"1", "2", "3"})
        {
            clips.push_back(std::string("anim_head_idle") + n);
            clips.push_back(std::string("anim_blink") + n);
            parts.push_back(std::string("anim_head") + n);
            parts.push_back(std::string("anim_face") + n);
        }
    }
    if (type == kWallnutReanim || type == kTallnutReanim)
    {
        clips.push_back("anim_blink_twice");
        clips.push_back("anim_blink_thrice");
    }
    if (IsShooterBody(type))
        clips.push_back("anim_shooting");
    if (type == kThreepeaterReanim)
    {
        for (const char* n : {"1", "2", "3"})
            clips.push_back(std::string("anim_shooting") + n);
    }
    if (type == kSplitPeaReanim)
    {
        clips.push_back("anim_splitpea_idle");
        clips.push_back("anim_splitpea_shooting");
    }
    if (type == kStarfruitReanim)
        clips.push_back("anim_shoot");
    if (type == kCactusReanim)
    {
        for (const char* clip : {"anim_rise", "anim_idlehigh", "anim_shootinghigh", "anim_lower"})
            clips.push_back(clip);
    }
    if (type == kSunShroomReanim)
    {
        clips.push_back("anim_grow");
        clips.push_back("anim_bigidle");
    }
    if (type == kCobCannonReanim)
        clips.push_back("anim_unarmed_idle");
    for (const std::string& clip : clips)
    {
        SampleTrack track = ShownTrack(clip, frames, {{0, frames - 1}});
        // The bowling nuts roll right by their ground track, a couple of pixels an update at their
        // rolling rates (x falls frame to frame; the nut moves by the negated distance).
        if (type == kWallnutReanim && clip == "_ground")
        {
            for (int frame = 0; frame < frames; ++frame)
                track.frames[size_t(frame)].Set("x", -kNutRollPerFrame * frame);
        }
        tracks.push_back(std::move(track));
    }
    for (const std::string& part : parts)
    {
        SampleTrack track{part, std::vector<SampleKeyframe>(size_t(frames))};
        // A shot leaves from the stem or a head: they stand at the middle of the plant's cell, so
        // that the shot flies at the height its shadow allows to hit.
        // The loader carries the first frame's place on to the others.
        if ((part == "anim_stem" || part.starts_with("anim_head")) && !track.frames.empty())
            track.frames[0].Set("x", kStemX).Set("y", kStemY);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace SampleData
