#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/sample_set.h"

// Writing effect definition files: elements one after another with no enclosing element, an array
// element holding the elements of one record.
namespace SampleData
{

// "<name>text</name>" and a line break.
std::string XmlElement(std::string_view name, std::string_view text);
// A number as a definition reads it: whole numbers without a point, others with up to three decimals.
std::string XmlNumber(double value);

// One frame of an animation track; only the values it states are written, the loader carries the
// rest from the frame before.
struct SampleKeyframe
{
    std::string values;

    SampleKeyframe& Set(std::string_view element, double value);
    SampleKeyframe& Text(std::string_view element, std::string_view text);
};

struct SampleTrack
{
    std::string name;
    std::vector<SampleKeyframe> frames;
};

// A whole animation definition file.
std::string ReanimXml(double fps, const std::vector<SampleTrack>& tracks);

// A track shown on the frames of the given ranges (first and last frame included) and hidden on the
// others; its frame switch is stated only where it changes.
struct FrameRange
{
    int first;
    int last;
};
SampleTrack ShownTrack(std::string_view name, int frames, const std::vector<FrameRange>& shown);

// The clips and parts the zombie set-up addresses by name in the animation (none for animations it
// does not address): each clip over the whole animation, each part shown, some with a picture.
std::vector<SampleTrack> ZombieSetUpTracks(std::string_view animation, int frames);
// The boss's animations: its body with every clip and part its set-up and attacks address, its
// driver, and the two balls that form and then roll; empty for any other animation name.
std::string BossReanim(std::string_view name);
// Whether those parts bring pictures, which then stand for the animation's own.
bool HasOwnZombiePictures(std::string_view animation);
// The pictures of those parts that the manifest does not hold, drawn for the set.
void AddZombiePartPictures(std::vector<SampleFile>& files);
// The clips and parts the plant set-up, sleep and blinks address in a plant body's animation (none
// for other animations): each clip over the whole animation, each part shown without a picture.
std::vector<SampleTrack> PlantSetUpTracks(int type, int frames);
// The clips and parts the plants' one-shot and close-range abilities address (and the row fire's
// flame), each clip over the whole animation; the potato mine's glow blinks on its first frame.
std::vector<SampleTrack> PlantAbilityTracks(int type, int frames);
// The parts that carry what shows over a plant's pictures (the potato mine's light), which follow
// those pictures in the animation (none for other animations).
std::vector<SampleTrack> PlantTopTracks(int type, int frames);

// The clips the ziro mowers play, each over its own frames (none for other animations).
std::vector<SampleTrack> MowerClipTracks(std::string_view animation, int frames);
// The banner's huge-wave letter: its entering and leaving clips and the third track that moves,
// scales and fades the letter; empty for any other animation name.
std::string BannerLetterReanim(std::string_view name);

// The animations of the main menu that the menu addresses by track and clip names: the selector
// screen and the zombie hand; empty for any other animation name.
std::string MenuSceneReanim(std::string_view name);
// The pictures those animations name by file ("reanim/..."), drawn as placeholders.
void AddMenuScenePictures(std::vector<SampleFile>& files);

// A placeholder picture that an animation names by id ("IMAGE_REANIM_" + stem) and that is found by
// file ("reanim/" + stem), in a colour of its own number.
void AddReanimPicture(std::string_view id, int width, int height, int colour, std::vector<SampleFile>& files,
                      bool noticeFace = false);

// The guide's animation and the items he hands over, which the guide addresses by track and clip
// names; empty for any other animation name.
std::string GuideSceneReanim(std::string_view name);
// The pictures of the guide's parts, found by file.
void AddGuidePictures(std::vector<SampleFile>& files);
// The guide's numbered conversation for the text table.
std::string GuideStrings();
// The tree of wisdom with its 51 growth clips and the six clouds; empty for any other animation.
std::string StoreSceneReanim(std::string_view name);
// The pictures of the tree and its clouds, found by file.
void AddStorePictures(std::vector<SampleFile>& files);
// The store's and the tree's texts: labels, dialogs, the guide's sales lines and the tree's sayings.
std::string StoreStrings();
// The texts of the levels played in stages and rounds: the guide between the vase stages, the
// vases' and the rounds' messages.
std::string StageStrings();
// The texts of the aquarium and the squirrels.
std::string AquariumStrings();

// The level intro's animations (the sod roll, ready-set-plant, the zombies-won screen), which the
// cut-scene addresses by track and clip names; empty for any other animation name.
std::string IntroSceneReanim(std::string_view name);
void AddIntroPictures(std::vector<SampleFile>& files);
// The house names, the loss texts, the upgrade offer and the intro talks for the text table.
std::string IntroStrings();
// The almanac's titles, buttons and card words, and every plant's and zombie's description.
std::string AlmanacStrings();
// The almanac's plant and zombie cards frame the live figure, and the portrait frames its picture: a
// clear window is cut into the named picture (ARGB pixels, width by height); any other is left alone.
void CutAlmanacCardWindow(const std::string& name, int width, int height, std::vector<uint32_t>& pixels);

// A key's words as a name: "SNOW_PEA" reads "Snow Pea".
std::string NameOfKey(std::string name);
// The challenge screen's titles, card names and tooltips and the options dialog's texts for the
// text table.
std::string ChallengeStrings();

// The pickups' animations (the sun, the silver and gold coins, the diamond); empty for any other
// animation name.
std::string CoinReanim(std::string_view name);
// The sun's pictures, found by file.
void AddCoinPictures(std::vector<SampleFile>& files);

// The credits' three parts and their dancer, which the credit screen addresses by track names;
// empty for any other animation name.
std::string CreditsSceneReanim(std::string_view name);
// The pictures those animations name by file.
void AddCreditsPictures(std::vector<SampleFile>& files);
// The credits' roll, buttons and pause texts for the text table.
std::string CreditsStrings();

// The garden's animations: the snail, its sleeping Zs, the watering can, the bug spray and the
// phonograph (the fertilizer is the bag the guide hands over); empty for any other animation name.
std::string GardenReanim(std::string_view name);
// The clips and parts the garden addresses in a plant's animation: the flower pot's garden clips,
// its clay body and its soil ("Pot_top"), the sprout without its flower, the water plants in the aquarium and the
// marigold's petals; none for other animations.
std::vector<SampleTrack> GardenTracks(std::string_view animation, int frames);
// The flower pot is drawn by the garden's tracks alone (its clay body and soil).
bool HasOwnGardenPictures(std::string_view animation);
// The three glows of a happy garden plant; none for other particle types.
std::optional<std::string> GardenParticleXml(int type);
// The three garden grounds, their plant spots marked, and the pot's watered soil; none for other
// pictures.
std::optional<Canvas> DrawGardenGround(const ResourceIdEntry& entry);
// A garden plant's need bubble, its water drop and the strip of its other need icons (fertilizer,
// bug spray, music), and the chocolate the snail's bubble asks for (also the tool's and the
// cursor's), drawn at the list's sizes on a clear ground; none for other pictures.
std::optional<Canvas> DrawGardenNeedPicture(const ResourceIdEntry& entry);
// Whether the picture is one of those: they keep their own transparency.
bool IsGardenNeedPicture(std::string_view name);
// The pictures of the garden's animations, found by file.
void AddGardenPictures(std::vector<SampleFile>& files);
// The guide's garden talk, the garden's advice, the sale dialog and plant names for the text table.
std::string GardenStrings();

} // namespace SampleData
