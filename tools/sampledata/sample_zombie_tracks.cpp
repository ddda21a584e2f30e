#include <algorithm>
#include <iterator>
#include <string>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
// A track the zombie set-up shows, hides or dresses by name; with a picture it is drawn.
struct NamedPart
{
    const char* mName;
    const char* mImage;
};

// The clips and parts the zombie set-up addresses in one animation. An animation whose parts bring
// pictures of their own shows those instead of the pictures chosen by its name.
struct ZombieAnimationTracks
{
    const char* mAnimation;
    std::initializer_list<const char*> mClips;
    std::initializer_list<NamedPart> mParts;
};

// clang-format off
const ZombieAnimationTracks kZombieTracks[] = {
    {"Zombie",
     {"anim_idle2", "anim_walk2", "anim_dance", "anim_swim", "anim_aquarium_swim"},
     {{"Zombie_body", "IMAGE_REANIM_ZOMBIE_OUTERARM_UPPER2"}, {"anim_cone", "IMAGE_REANIM_ZOMBIE_CONE1"},
      {"anim_bucket", "IMAGE_REANIM_ZOMBIE_BUCKET1"}, {"anim_screendoor", "IMAGE_REANIM_ZOMBIE_SCREENDOOR1"},
      {"Zombie_outerarm_hand", "IMAGE_REANIM_ZOMBIE_OUTERARM_HAND"}, {"anim_hair", nullptr}, {"anim_head1", nullptr},
      {"anim_head2", nullptr}, {"anim_head_jaw", nullptr}, {"anim_tongue", nullptr}, {"Zombie_flaghand", nullptr},
      {"Zombie_innerarm_screendoor", nullptr}, {"Zombie_innerarm_screendoor_hand", nullptr},
      {"Zombie_outerarm_screendoor", nullptr}, {"Zombie_outerarm_lower", nullptr}, {"Zombie_outerarm_upper", nullptr},
      {"anim_innerarm1", nullptr}, {"Zombie_innerarm3", nullptr}, {"Zombie_duckytube", nullptr},
      {"Zombie_whitewater", nullptr}, {"Zombie_whitewater2", nullptr}, {"Zombie_mustache", nullptr},
      {"Zombie_tie", nullptr}}},
    {"Zombie_polevaulter", {"anim_run"},
     {{"anim_hair", nullptr}, {"anim_head1", nullptr}, {"anim_tongue", nullptr},
      {"Zombie_polevaulter_outerarm_upper", nullptr}, {"Zombie_polevaulter_outerarm_lower", nullptr},
      {"Zombie_outerhand", nullptr}, {"Zombie_polevaulter_pole", nullptr}}},
    {"Zombie_paper", {"anim_walk_nopaper", "anim_eat_nopaper"},
     {{"Zombie_paper_paper", nullptr}, {"Zombie_paper_hands", nullptr}, {"anim_head1", nullptr}, {"anim_tongue", nullptr},
      {"Zombie_paper_leftarm_upper", nullptr}, {"Zombie_paper_leftarm_lower", nullptr}}},
    {"Zombie_football", {}, {{"zombie_football_helmet", "IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET"}, {"anim_hair", nullptr},
                             {"anim_head1", nullptr}, {"Zombie_football_leftarm_upper", nullptr},
                             {"Zombie_football_leftarm_lower", nullptr}, {"Zombie_football_leftarm_hand", nullptr}}},
    {"Zombie_disco", {"anim_moonwalk", "anim_armraise"},
     {{"anim_head1", nullptr}, {"Zombie_disco_outerarm_upper", nullptr}, {"Zombie_disco_outerarm_lower", nullptr},
      {"Zombie_disco_outerhand", nullptr}}},
    {"Zombie_backup", {"anim_armraise"},
     {{"anim_head1", nullptr}, {"Zombie_disco_outerarm_upper", nullptr}, {"Zombie_disco_outerarm_lower", nullptr},
      {"Zombie_disco_outerhand", nullptr}}},
    {"Zombie_snorkle", {}, {{"Zombie_snorkle_whitewater", nullptr}, {"Zombie_snorkle_whitewater2", nullptr}}},
    {"Zombie_icecart", {"anim_drive"}, {}},
    {"Zombie_bobsled", {"anim_jump", "anim_push"}, {}},
    {"Zombie_dolphinrider", {"anim_walkdolphin"},
     {{"zombie_dolphinrider_whitewater", nullptr}, {"zombie_dolphinrider_dolphininwater", nullptr}}},
    {"Zombie_balloon", {"Propeller"}, {{"hat", nullptr}}},
    {"Zombie_digger", {"anim_dig"}, {{"Zombie_digger_hardhat", "IMAGE_REANIM_ZOMBIE_DIGGER_HARDHAT"}}},
    {"Zombie_pogo", {"anim_pogo"}, {}},
    {"Zombie_bungi", {"anim_drop", "anim_raise", "anim_grab"},
     {{"Zombie_bungi_body", nullptr}, {"Zombie_bungi_rightarm_lower2", nullptr}, {"Zombie_bungi_rightarm_hand2", nullptr},
      {"Zombie_bungi_leftarm_lower2", nullptr}, {"Zombie_bungi_leftarm_hand2", nullptr}}},
    {"Zombie_ladder", {"anim_ladderwalk", "anim_laddereat"},
     {{"Zombie_ladder_1", "IMAGE_REANIM_ZOMBIE_LADDER_1"}, {"Zombie_outerarm_hand", nullptr}}},
    {"Zombie_catapult", {"anim_shoot"},
     {{"Zombie_catapult_pole", "IMAGE_REANIM_ZOMBIE_CATAPULT_POLE"},
      {"Zombie_catapult_basketball", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball2", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball3", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball4", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"}}},
    {"Zombie_gargantuar", {"anim_smash", "anim_throw"},
     {{"Zombie_gargantuar_telephonepole", nullptr}, {"anim_head1", nullptr}, {"Zombie_imp_body", nullptr},
      {"Zombie_imp_head", nullptr}, {"Zombie_gargantuar_whiterope", nullptr}}},
    {"Zombie_imp", {"anim_thrown", "anim_land"}, {}},
    {"Zombie_jackbox", {"anim_pop"}, {}},
    {"Zombie_boss", {"anim_head_idle", "anim_enter"}, {}},
    {"Zombie_FlagPole", {}, {{"Zombie_flag", "IMAGE_REANIM_ZOMBIE_FLAG1"}}},
    // The heads of the plant-headed zombies and the huge-wave warning's letters.
    {"PeaShooterSingle", {"anim_head_idle"}, {}},
    {"GatlingPea", {"anim_head_idle"}, {}},
    {"TextFadeOn", {"anim_enter", "anim_leave"}, {}},
};
// clang-format on

const ZombieAnimationTracks* FindZombieTracks(std::string_view animation)
{
    auto found = std::find_if(std::begin(kZombieTracks), std::end(kZombieTracks),
                              [animation](const ZombieAnimationTracks& entry) { return animation == entry.mAnimation; });
    return found != std::end(kZombieTracks) ? &*found : nullptr;
}
} // namespace

bool HasOwnZombiePictures(std::string_view animation)
{
    const ZombieAnimationTracks* entry = FindZombieTracks(animation);
    return entry != nullptr && std::any_of(entry->mParts.begin(), entry->mParts.end(),
                                           [](const NamedPart& part) { return part.mImage != nullptr; });
}

std::vector<SampleTrack> ZombieSetUpTracks(std::string_view animation, int frames)
{
    std::vector<SampleTrack> tracks;
    const ZombieAnimationTracks* entry = FindZombieTracks(animation);
    if (entry == nullptr)
        return tracks;
    for (const char* clip : entry->mClips)
        tracks.push_back(ShownTrack(clip, frames, {{0, frames - 1}}));
    int picture = 0;
    for (const NamedPart& part : entry->mParts)
    {
        SampleTrack track{part.mName, std::vector<SampleKeyframe>(size_t(frames))};
        if (part.mImage != nullptr)
        {
            track.frames[0].Set("x", 12 * picture).Set("y", 30 * picture).Text("i", part.mImage);
            ++picture;
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace SampleData
