#include <string>
#include <utility>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
struct AbilityClips
{
    int mType;
    std::vector<const char*> mClips;
    // Parts shown on every frame, without a picture.
    std::vector<const char*> mParts;
};

// Animation types by the plant, or the effect, that plays them.
const std::vector<AbilityClips>& AbilityClipTable()
{
    static const std::vector<AbilityClips> table = {
        {10, {"anim_explode"}, {}},                                                        // cherry bomb
        {11, {"anim_lookleft", "anim_lookright", "anim_jumpup", "anim_jumpdown"}, {}},     // squash
        {12, {"anim_explode"}, {"DoomShroom_head1", "DoomShroom_head2", "DoomShroom_head3"}}, // doom-shroom
        {20, {"anim_bite", "anim_chew", "anim_swallow"}, {}},                              // chomper
        {23, {"anim_rise", "anim_armed"}, {}},                                             // potato mine
        {24, {"anim_attack"}, {}},                                                         // spikeweed
        {25, {"anim_attack"}, {"bigspike2", "bigspike3"}},                                 // spikerock
        {33, {"anim_explode"}, {}},                                                        // jalapeno
        {34, {"anim_flame", "anim_done"}, {}},                                             // row fire
        {42, {"anim_scared", "anim_scaredidle", "anim_grow"}, {}},                         // scaredy-shroom
        {48, {"anim_blow", "anim_loop"}, {}},                                              // blover
        {52, {"anim_grab"}, {}},                                                           // tangle kelp
        {71, {"anim_land"}, {}},                                                           // grave buster
        {73, {"anim_shooting", "anim_nonactive_idle2"}, {}},                              // magnet-shroom
        {78, {"anim_crumble"}, {}},                                                        // coffee bean
        {79, {"anim_block"}, {}},                                                          // umbrella leaf
        {85, {"anim_charge", "anim_shooting"}, {"CobCannon_cob"}},                         // cob cannon
        {87, {"anim_attract"}, {}},                                                        // gold magnet
        {93, {"anim_explode"}, {}},                                                        // imitater
    };
    return table;
}

constexpr int kPotatoMineReanim = 23;
} // namespace

std::vector<SampleTrack> PlantAbilityTracks(int type, int frames)
{
    std::vector<SampleTrack> tracks;
    for (const AbilityClips& row : AbilityClipTable())
    {
        if (row.mType != type)
            continue;
        for (const char* clip : row.mClips)
            tracks.push_back(ShownTrack(clip, frames, {{0, frames - 1}}));
        for (const char* part : row.mParts)
            tracks.push_back(ShownTrack(part, frames, {{0, frames - 1}}));
    }
    if (type == kPotatoMineReanim && frames > 2)
    {
        // The light is on over the first frame of its clip, at full strength until the second
        // (drawing blends a frame into the next), and off for the rest: the fewer frames the clip
        // is cut to, the faster it blinks and the larger the share of the time it shows. It sits
        // at its own size (a chip's, as the mine's explosion sprays it) on the mine's top: the
        // light's part moves it with the body, but where it stands is its own.
        SampleTrack glow = ShownTrack("anim_glow", frames, {{0, frames - 1}});
        glow.frames[0].Text("i", "IMAGE_POTATOMINE_PARTICLES").Set("a", 1).Set("x", 24).Set("y", -24);
        glow.frames[2].Set("a", 0);
        tracks.push_back(std::move(glow));
    }
    return tracks;
}

std::vector<SampleTrack> PlantTopTracks(int type, int frames)
{
    // What rides on a track is drawn right after it: the mine's light goes over its pictures.
    if (type == kPotatoMineReanim)
        return {ShownTrack("anim_light", frames, {{0, frames - 1}})};
    return {};
}

} // namespace SampleData
