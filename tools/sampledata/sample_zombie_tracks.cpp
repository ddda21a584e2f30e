#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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
     {"anim_idle2", "anim_walk2", "anim_dance", "anim_swim", "anim_aquarium_swim", "anim_aquarium_bite"},
     {{"Zombie_body", "IMAGE_REANIM_ZOMBIE_OUTERARM_UPPER2"}, {"anim_cone", "IMAGE_REANIM_ZOMBIE_CONE1"},
      {"anim_bucket", "IMAGE_REANIM_ZOMBIE_BUCKET1"}, {"anim_screendoor", "IMAGE_REANIM_ZOMBIE_SCREENDOOR1"},
      {"Zombie_outerarm_hand", "IMAGE_REANIM_ZOMBIE_OUTERARM_HAND"}, {"anim_hair", nullptr}, {"anim_head1", nullptr},
      {"anim_head2", nullptr}, {"anim_head_jaw", nullptr}, {"anim_tongue", nullptr}, {"Zombie_flaghand", nullptr},
      {"Zombie_innerarm_screendoor", nullptr}, {"Zombie_innerarm_screendoor_hand", nullptr},
      {"Zombie_outerarm_screendoor", nullptr}, {"Zombie_outerarm_lower", nullptr}, {"Zombie_outerarm_upper", nullptr},
      {"anim_innerarm1", nullptr}, {"Zombie_innerarm3", nullptr}, {"Zombie_duckytube", nullptr},
      {"Zombie_whitewater", nullptr}, {"Zombie_whitewater2", nullptr}, {"Zombie_mustache", nullptr},
      {"Zombie_tie", nullptr}}},
    {"Zombie_polevaulter", {"anim_run", "anim_jump"},
     {{"anim_hair", nullptr}, {"anim_head1", nullptr}, {"anim_tongue", nullptr},
      {"Zombie_polevaulter_outerarm_upper", nullptr}, {"Zombie_polevaulter_outerarm_lower", nullptr},
      {"Zombie_outerarm_hand", nullptr}, {"Zombie_polevaulter_pole", nullptr}}},
    {"Zombie_paper", {"anim_walk_nopaper", "anim_eat_nopaper", "anim_gasp"},
     {{"Zombie_body", "IMAGE_REANIM_ZOMBIE_PAPER_BODY"}, {"Zombie_paper_paper", "IMAGE_REANIM_ZOMBIE_PAPER_PAPER1"},
      {"Zombie_paper_hands", nullptr}, {"anim_head1", nullptr}, {"anim_tongue", nullptr},
      {"Zombie_paper_leftarm_upper", nullptr}, {"Zombie_paper_leftarm_lower", nullptr}}},
    {"Zombie_football", {}, {{"zombie_football_helmet", "IMAGE_REANIM_ZOMBIE_FOOTBALL_HELMET"}, {"anim_hair", nullptr},
                             {"anim_head1", nullptr}, {"Zombie_football_leftarm_upper", nullptr},
                             {"Zombie_football_leftarm_lower", nullptr}, {"Zombie_football_leftarm_hand", nullptr}}},
    {"Zombie_disco", {"anim_moonwalk", "anim_armraise", "anim_point"},
     {{"anim_head1", nullptr}, {"Zombie_disco_outerarm_upper", nullptr}, {"Zombie_disco_outerarm_lower", nullptr},
      {"Zombie_disco_outerhand", nullptr}}},
    {"Zombie_backup", {"anim_armraise"},
     {{"anim_head1", nullptr}, {"Zombie_disco_outerarm_upper", nullptr}, {"Zombie_disco_outerarm_lower", nullptr},
      {"Zombie_disco_outerhand", nullptr}}},
    {"Zombie_snorkle",
     {"anim_jumpinpool", "anim_swim", "anim_uptoeat", "anim_aquarium_swim", "anim_aquarium_bite", "anim_aquarium_death"},
     {{"Zombie_snorkle_whitewater", nullptr}, {"Zombie_snorkle_whitewater2", nullptr}}},
    {"Zombie_icecart", {"anim_drive", "anim_wheelie1", "anim_wheelie2"},
     {{"Zombie_icecart_1", "IMAGE_REANIM_ZOMBIE_ICECART_1"}, {"Zombie_icecart_2", "IMAGE_REANIM_ZOMBIE_ICECART_2"}}},
    {"Zombie_bobsled", {"anim_jump", "anim_push"}, {}},
    {"Zombie_dolphinrider", {"anim_walkdolphin", "anim_jumpinpool", "anim_ride", "anim_dolphinjump"},
     {{"zombie_dolphinrider_whitewater", nullptr}, {"zombie_dolphinrider_dolphininwater", nullptr}}},
    {"Zombie_balloon", {"Propeller", "anim_pop"}, {{"hat", nullptr}}},
    {"Zombie_digger", {"anim_dig", "anim_drill", "anim_landing", "anim_dizzy"},
     {{"Zombie_digger_hardhat", "IMAGE_REANIM_ZOMBIE_DIGGER_HARDHAT"}, {"Zombie_digger_pickaxe", nullptr},
      {"Zombie_digger_dirt", nullptr}}},
    {"Zombie_pogo", {"anim_pogo"}, {{"Zombie_pogo_stick", nullptr}}},
    {"Zombie_bungi", {"anim_drop", "anim_raise", "anim_grab"},
     {{"Zombie_bungi_body", nullptr}, {"Zombie_bungi_rightarm_lower2", nullptr}, {"Zombie_bungi_rightarm_hand2", nullptr},
      {"Zombie_bungi_leftarm_lower2", nullptr}, {"Zombie_bungi_leftarm_hand2", nullptr}}},
    {"Zombie_ladder", {"anim_ladderwalk", "anim_laddereat", "anim_placeladder"},
     {{"Zombie_ladder_1", "IMAGE_REANIM_ZOMBIE_LADDER_1"}, {"Zombie_outerarm_hand", nullptr}}},
    {"Zombie_catapult", {"anim_shoot", "anim_bounce"},
     {{"Zombie_catapult_pole", "IMAGE_REANIM_ZOMBIE_CATAPULT_POLE"},
      {"Zombie_catapult_basketball", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball2", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball3", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_basketball4", "IMAGE_REANIM_ZOMBIE_CATAPULT_BASKETBALL"},
      {"Zombie_catapult_siding", "IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING"}}},
    {"Zombie_gargantuar", {"anim_smash", "anim_throw"},
     {{"Zombie_gargantuar_telephonepole", nullptr}, {"anim_head1", nullptr}, {"Zombie_imp_body", nullptr},
      {"Zombie_imp_head", nullptr}, {"Zombie_gargantuar_whiterope", nullptr},
      {"Zombie_gargantua_body1", "IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1"},
      {"Zombie_gargantuar_outerarm_lower", "IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER"},
      {"Zombie_gargantuar_outerleg_foot", "IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT"}}},
    {"Zombie_imp", {"anim_thrown", "anim_land"}, {}},
    {"Zombie_jackbox", {"anim_pop"}, {}},
    {"Zombie_FlagPole", {}, {{"Zombie_flag", "IMAGE_REANIM_ZOMBIE_FLAG1"}}},
    // The heads of the plant-headed zombies and the huge-wave warning's letters.
    {"PeaShooterSingle", {"anim_head_idle"}, {}},
    {"GatlingPea", {"anim_head_idle"}, {}},
    {"TextFadeOn", {"anim_enter", "anim_leave"}, {}},
};
// clang-format on

// Where a part without a picture stands: inside the first picture of every zombie body (at the
// origin, at least 64 pixels each way, bobbing 4 up and down), so that what the game attaches
// there, draws there as a held object or drops from there shows on the body and not at its corner.
constexpr int kPartX = 20;
constexpr int kPartY = 24;

// The parts the game hangs something on, placed where a hand would hold it: the flag's pole in the
// front hand at the body's lower left, the newspaper held open before the body's middle (its torn
// pictures take its place there), and the flag itself rising from the hand above the body's front
// edge.
struct PlacedPart
{
    const char* mAnimation;
    const char* mName;
    int mX;
    int mY;
};

// The newspaper zombie's own pictures: the game names none for its body or for the whole paper
// (the set's pictures named for it are the torn papers, the lost arm and the head without a paper,
// each put on by the game at its stage).
struct OwnPart
{
    const char* mImage;
    int mWidth;
    int mHeight;
};
// The parts of the ice cart, the catapult and the gargantuar on which the game puts their damage
// pictures, in play and when a saved game resumes: whole looks of their own, of the size of those
// damage pictures in the list, so that a part keeps its place and size as it breaks.
constexpr OwnPart kOwnParts[] = {
    {"IMAGE_REANIM_ZOMBIE_PAPER_BODY", 72, 112},
    {"IMAGE_REANIM_ZOMBIE_PAPER_PAPER1", 56, 44},
    {"IMAGE_REANIM_ZOMBIE_ICECART_1", 96, 64},
    {"IMAGE_REANIM_ZOMBIE_ICECART_2", 96, 64},
    {"IMAGE_REANIM_ZOMBIE_CATAPULT_SIDING", 96, 64},
    {"IMAGE_REANIM_ZOMBIE_GARGANTUAR_BODY1", 96, 64},
    {"IMAGE_REANIM_ZOMBIE_GARGANTUAR_OUTERARM_LOWER", 96, 64},
    {"IMAGE_REANIM_ZOMBIE_GARGANTUAR_FOOT", 96, 64},
};
constexpr int kOwnPartColours = 2700;
constexpr int kPaperX = 8;
constexpr int kPaperY = 40;

constexpr PlacedPart kPlacedParts[] = {
    {"Zombie", "Zombie_flaghand", 12, 44},
    // The broken-up parts of the vehicles and the giant, each one's label left in sight.
    {"Zombie_catapult", "Zombie_catapult_siding", 0, 64},
    {"Zombie_icecart", "Zombie_icecart_2", 0, 40},
    {"Zombie_gargantuar", "Zombie_gargantuar_outerarm_lower", 48, 32},
    {"Zombie_gargantuar", "Zombie_gargantuar_outerleg_foot", 0, 64},
    {"Zombie_paper", "Zombie_paper_paper", kPaperX, kPaperY},
    {"Zombie_FlagPole", "Zombie_flag", -20, -40},
};

// The boss's parts: the names its set-up groups and dresses, each drawn with a picture where the
// machine stands, right of the ziro.
struct BossPart
{
    const char* mName;
    const char* mImage;
    int mX;
    int mY;
};

// clang-format off
constexpr BossPart kBossParts[] = {
    {"Boss_RV", "IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE2", 560, 380},
    {"Boss_innerarm", "IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE2", 610, 260},
    {"Boss_innerleg_foot", "IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE1", 640, 480},
    {"Boss_body2", "IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE2", 690, 300},
    {"Boss_outerleg_foot", "IMAGE_REANIM_ZOMBIE_BOSS_FOOT_DAMAGE2", 720, 490},
    {"Boss_head", "IMAGE_REANIM_ZOMBIE_BOSS_HEAD_DAMAGE1", 690, 110},
    {"Boss_head2", nullptr, 700, 100},
    {"Boss_jaw", "IMAGE_REANIM_ZOMBIE_BOSS_JAW_DAMAGE1", 690, 180},
    {"Boss_eyeglow_red", nullptr, 700, 130},
    {"Boss_mouthglow_red", nullptr, 700, 190},
    {"Boss_outerarm_hand", "IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_HAND_DAMAGE1", 740, 250},
    {"Boss_outerarm_thumb2", "IMAGE_REANIM_ZOMBIE_BOSS_OUTERARM_THUMB_DAMAGE1", 760, 270},
};
// clang-format on

constexpr const char* kBossClips[] = {
    "anim_enter", "anim_idle", "anim_spawn_1", "anim_spawn_2", "anim_spawn_3", "anim_spawn_4", "anim_spawn_5",
    "anim_stomp_1", "anim_stomp_2", "anim_stomp_3", "anim_stomp_4", "anim_bungee_1_enter", "anim_bungee_1_leave",
    "anim_RV_1", "anim_head_enter", "anim_head_idle", "anim_head_attack_1", "anim_head_attack_2",
    "anim_head_attack_3", "anim_head_attack_4", "anim_head_attack_5", "anim_head_leave", "anim_death"};
constexpr const char* kBossDriverClips[] = {"anim_idle",  "anim_drive", "anim_laugh",
                                            "anim_death", "anim_flag",  "anim_flag_loop"};
constexpr int kBossFrames = 12;
// A ball forms on its first half and rolls on its second, its ground track moving only then.
constexpr int kBallFormFrames = 6;
constexpr int kBallRollStep = 60;

// A picture track at a place of the frame, shown on every frame.
SampleTrack PictureTrack(std::string_view name, const char* image, int x, int y, int frames)
{
    SampleTrack track = ShownTrack(name, frames, {{0, frames - 1}});
    track.frames[0].Set("x", x).Set("y", y);
    if (image != nullptr)
        track.frames[0].Text("i", image);
    return track;
}

std::string BallReanim(bool fire)
{
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_form", kBossFrames, {{0, kBallFormFrames - 1}}));
    tracks.push_back(ShownTrack("anim_role", kBossFrames, {{kBallFormFrames, kBossFrames - 1}}));
    SampleTrack ground{"_ground", std::vector<SampleKeyframe>(kBossFrames)};
    for (int frame = 0; frame < kBossFrames; ++frame)
        ground.frames[size_t(frame)].Set("x", std::max(frame - kBallFormFrames + 1, 0) * kBallRollStep);
    tracks.push_back(std::move(ground));
    tracks.push_back(PictureTrack("ball", fire ? "IMAGE_ZOMBIE_BOSS_FIREBALL_PARTICLES" : "IMAGE_REANIM_ZOMBIE_BOSS_ICEBALL",
                                  40, 40, kBossFrames));
    // Named lists: a conditional between two braced lists would leave the loop reading freed arrays.
    static const std::vector<const char*> kFireGlows{"additive", "superglow"};
    static const std::vector<const char*> kIceGlows{"ice_highlight"};
    for (const char* glow : fire ? kFireGlows : kIceGlows)
        tracks.push_back(PictureTrack(glow,
                                      fire ? "IMAGE_ZOMBIE_BOSS_FIREBALL_GROUNDPARTICLES"
                                           : "IMAGE_ZOMBIE_BOSS_ICEBALL_GROUNDPARTICLES",
                                      40, 60, kBossFrames));
    return ReanimXml(16, tracks);
}

const ZombieAnimationTracks* FindZombieTracks(std::string_view animation)
{
    auto found = std::find_if(std::begin(kZombieTracks), std::end(kZombieTracks),
                              [animation](const ZombieAnimationTracks& entry) { return animation == entry.mAnimation; });
    return found != std::end(kZombieTracks) ? &*found : nullptr;
}
} // namespace

std::string BossReanim(std::string_view name)
{
    std::vector<SampleTrack> tracks;
    if (name == "Zombie_boss")
    {
        // Every zombie body is set up walking before its kind's own clip takes over.
        for (const char* clip : {"anim_walk", "anim_eat"})
            tracks.push_back(ShownTrack(clip, kBossFrames, {{0, kBossFrames - 1}}));
        SampleTrack ground{"_ground", std::vector<SampleKeyframe>(kBossFrames)};
        for (int frame = 0; frame < kBossFrames; ++frame)
            ground.frames[size_t(frame)].Set("x", 1.5 * frame);
        tracks.push_back(std::move(ground));
        for (const char* clip : kBossClips)
            tracks.push_back(ShownTrack(clip, kBossFrames, {{0, kBossFrames - 1}}));
        for (const BossPart& part : kBossParts)
            tracks.push_back(PictureTrack(part.mName, part.mImage, part.mX, part.mY, kBossFrames));
        return ReanimXml(12, tracks);
    }
    if (name == "Zombie_Boss_driver")
    {
        for (const char* clip : kBossDriverClips)
            tracks.push_back(ShownTrack(clip, kBossFrames, {{0, kBossFrames - 1}}));
        tracks.push_back(PictureTrack("driver", "IMAGE_REANIM_ZOMBIE_BOSS_EYEGLOW_BLUE", 0, 0, kBossFrames));
        return ReanimXml(12, tracks);
    }
    if (name == "Zombie_boss_fireball" || name == "Zombie_boss_iceball")
        return BallReanim(name == "Zombie_boss_fireball");
    return {};
}

void AddZombiePartPictures(std::vector<SampleFile>& files)
{
    for (int i = 0; i < int(std::size(kOwnParts)); ++i)
        AddReanimPicture(kOwnParts[i].mImage, kOwnParts[i].mWidth, kOwnParts[i].mHeight, kOwnPartColours + i, files);
}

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
        int x = kPartX;
        int y = kPartY;
        if (part.mImage != nullptr)
        {
            x = 12 * picture;
            y = 30 * picture;
            ++picture;
        }
        for (const PlacedPart& placed : kPlacedParts)
        {
            if (animation == placed.mAnimation && std::string_view(part.mName) == placed.mName)
            {
                x = placed.mX;
                y = placed.mY;
            }
        }
        track.frames[0].Set("x", x).Set("y", y);
        if (part.mImage != nullptr)
            track.frames[0].Text("i", part.mImage);
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace SampleData
