#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "effects/definitions/particle_definitions.h"
#include "tools/sampledata/resource_id_list.h"
#include "tools/writers/pak_writer.h"

// The sample data set: an original placeholder resource folder built from the resource id list, so
// the program runs without any game data.
namespace SampleData
{

using SampleFile = Writers::PakFile;

// The orders at which the main song's tunes begin, ascending; each tune runs to the order before
// the next start (the last to the song's end) and loops back to its own start.
inline constexpr int kTuneStartOrders[] = {0, 48, 76, 77, 92, 94, 122, 125, 152, 158, 166, 177, 184, 212, 221};
inline constexpr int kSongOrderCount = 222;
inline constexpr int kSongChannels = 30;

inline constexpr const char* kManifestPath = "properties/resources.xml";
inline constexpr const char* kPartnerPath = "properties/partner.xml";
inline constexpr const char* kDefaultPropertiesPath = "properties/default.xml";
inline constexpr const char* kLayoutPropertiesPath = "properties/Layout.xml";
inline constexpr const char* kGorvanePropertiesPath = "properties/gorvane.xml";
// The text tables: the program asks for "Properties/..."; the one folder "properties" answers
// through the case-free lookups.
inline constexpr const char* kStringsPath = "properties/YarvStrings.txt";
inline constexpr const char* kEditorTermsPath = "properties/MorbexTOS.txt";
inline constexpr const char* kMainSongPath = "sounds/mainmusic.mo3";
inline constexpr const char* kCreditsSongPath = "sounds/ZombiesOnYourZiro.ogg";
// The credits song's length: the credits' movie and the start of their roll.
inline constexpr int kCreditsSeconds = 165;
inline constexpr int kParticleTypeCount = NUM_PARTICLES;

// The path the manifest gives a resource: images without an extension (the loader tries each and
// finds the "_" alpha companion beside it), sounds without one, fonts as their description file.
std::string ManifestPath(const ResourceIdEntry& entry);
// The file name stem of a resource: its id in lower case.
std::string FileStem(const ResourceIdEntry& entry);

// The particle definition file of a type, 0 .. kParticleTypeCount - 1.
std::string ParticleFileName(int type);

// The crater (a doom-shroom's, an eaten match-three plant's) is drawn as a hole of earth, each cel's
// middle of this colour, which no placeholder shows: theirs keep their least channel above a third
// of their greatest.
inline constexpr const char* kCraterImageId = "IMAGE_CRATER";
// The picture the game draws where nothing shall show: every pixel clear.
inline constexpr const char* kBlankImageId = "IMAGE_BLANK";
inline constexpr uint32_t kCraterHoleColour = 0xFF783C00;

// The load bar's pop-up pictures on the title screen: they stand from the bar's top edge (y 511)
// and stay above the caption the bar carries (its glyphs start near y 546).
inline constexpr int kLoadBarSproutWidth = 24;
inline constexpr int kLoadBarSproutHeight = 28;
inline constexpr int kLoadBarHeadSize = 30;

// The achievements page draws its back highlight at this place only while the pointer is over
// the way back (its rectangle 120,35 130x80); the rest of the time the page's background shows
// there, which paints the way back as a sign of the highlight's size (the list's 112 x 56).
inline constexpr const char* kAchievementsBackgroundId = "IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG";
inline constexpr int kAchievementsBackX = 128;
inline constexpr int kAchievementsBackY = 55;
inline constexpr int kAchievementsBackWidth = 112;
inline constexpr int kAchievementsBackHeight = 56;
// A light board against the page's dimmed fill, with dark letters.
inline constexpr uint32_t kAchievementsBackColour = 0xFFD2A560;

// The options box's check boxes stand one below the other closer than their rectangles are high,
// and the sound slider's knob passes over the upper one: each shows a small box in the middle of
// its rectangle, clear around it.
inline constexpr int kCheckBoxSide = 28;

inline bool IsOptionsCheckBox(std::string_view name)
{
    return name == "IMAGE_OPTIONS_CHECKBOX0" || name == "IMAGE_OPTIONS_CHECKBOX1";
}

// A button's face pictures show only where the button answers clicks: each is the size of its
// button. A face the game draws shifted from its button's corner (the award screen's credits
// button, 190 x 73, draws its face 2 left of and 8 below its corner) reaches from where it is drawn
// to the button's far edges, and is clear wherever it would stand outside the button. So are the
// faces drawn larger than their spot (the achievements' more spot, 75 x 100, under faces of the
// rock's size drawn 10 left of and 20 above it) and a store item drawn out of its slot (a click
// buys in 50 x 87; the snail, drawn 24 left of its slot, stays off the slot before it, where that
// slot's notice goes) and the shovel, drawn 7 left of where the bank's shovel slot answers.
struct ShiftedFace
{
    const char* name;
    int buttonWidth;
    int buttonHeight;
    int offsetX;
    int offsetY;
};
inline constexpr ShiftedFace kShiftedFaces[] = {
    {"IMAGE_CREDITS_PLAYBUTTON", 190, 73, -2, 8},
    {"IMAGE_ACHEESEMENTS_MORE_BUTTON", 75, 100, -10, -20},
    {"IMAGE_ACHEESEMENTS_MORE_BUTTON_HIGHLIGHT", 75, 100, -10, -20},
    {"IMAGE_ACHEESEMENTS_TOP_BUTTON", 75, 100, -10, -20},
    {"IMAGE_ACHEESEMENTS_TOP_BUTTON_HIGHLIGHT", 75, 100, -10, -20},
    {"IMAGE_REANIM_SNORVEL_TURN3", 50, 87, -24, 14},
    {"IMAGE_SHOVEL", 70, 72, -7, 0},
};

inline bool IsShiftedFace(std::string_view name)
{
    for (const ShiftedFace& face : kShiftedFaces)
        if (name == face.name)
            return true;
    return false;
}

// The pictures the game writes light text on (the achievements page's white descriptions and green
// names; the gold and yellow captions of the award screen's, the chooser's and the almanac's big
// button; the title screen's gold "Loading..." across its load bar; the coin bank's light green
// money; the white slot count on the store's seed bank upgrade; the store's blue "Main Menu"; the
// white and gold "Roll credits"; the options box's white "Back To Game"; the light name typed
// into the dialogs' edit box; the tree food's white count on the bank it stands on; the menu's
// pale greeting on its wood sign, named as the menu's scene names its pictures): their fill is
// dimmed so that the text reads.
inline bool IsTextBackdrop(std::string_view name)
{
    return name == "SELECTORSCREEN_WOODSIGN1" || name == "IMAGE_SELECTORSCREEN_ACHIEVEMENTS_BG" ||
           name == "IMAGE_ACHEESEMENTS_HOLE_TILE" || name == "IMAGE_SEEDCHOOSER_BUTTON" ||
           name == "IMAGE_LOADBAR_DIRT" || name == "IMAGE_LOADBAR_GRASS" ||
           name == "IMAGE_COINBANK" || name == "IMAGE_STORE_PACKETUPGRADE" ||
           name.starts_with("IMAGE_STORE_MAINMENUBUTTON") || name == "IMAGE_CREDITS_PLAYBUTTON" ||
           name.starts_with("IMAGE_OPTIONS_BACKTOGAMEBUTTON") || name == "IMAGE_EDITBOX" ||
           name == "IMAGE_SHOVELBANK";
}

// The pictures of the store's items that carry no white count (the ones that do stay dark): red
// reads on a near white too, and the garden's runs tell its tools from its dark grounds by them.
inline bool IsLightNoticeBackdrop(std::string_view name)
{
    static constexpr std::string_view kItems[] = {
        "IMAGE_IMITATERSEED",
        "IMAGE_WATERINGCANGOLD",
        "IMAGE_PHONOGRAPH",
        "IMAGE_ZEN_GARDENGLOVE",
        "IMAGE_STORE_MUSHROOMGARDENICON",
        "IMAGE_REANIM_SNORVEL_TURN3",
        "IMAGE_ICON_POOLCLEANER",
        "IMAGE_ICON_ROOFCLEANER",
        "IMAGE_ICON_RAKE",
        "IMAGE_STORE_AQUARIUMGARDENICON",
        "IMAGE_STORE_TREEOFWISDOMICON",
        "IMAGE_STORE_FIRSTAIDWALLNUTICON",
    };
    for (std::string_view item : kItems)
        if (name == item)
            return true;
    return false;
}

// The pictures the store shows its items by, and writes its red "Coming soon" or "Sold out" over
// (the potted sprout, drawn by its animation's own picture, and every item's own picture): red
// reads only on a near black or a near white. Those with a white count beside them (the tree food,
// the fertilizer, the bug spray) and the sprout and the wheelbarrow are darker still than a text
// backdrop; the others near white.
inline bool IsNoticeBackdrop(std::string_view name)
{
    return name == "ZENGARDEN_SPROUT" || name == "IMAGE_TREEFOOD" || name == "IMAGE_ZEN_WHEELBARROW" ||
           name == "IMAGE_FERTILIZER" || name == "IMAGE_BUG_SPRAY" || IsLightNoticeBackdrop(name);
}

// The sheets of whole packets the game writes a plant's black cost on, and the store its red
// notices over: the seed packets' backs, and the packets drawn with their plant on them.
inline bool IsPacketSheet(std::string_view name)
{
    return name == "IMAGE_SEEDS" || name == "IMAGE_PACKET_PLANTS";
}

// The pictures the game writes dark text on (the options box's slate labels): their fill is pale.
inline bool IsLightTextBackdrop(std::string_view name)
{
    return name == "IMAGE_OPTIONS_MENUBACK";
}

// Pictures the game writes a caption or a text on (the stone buttons' pieces, the dialogs' frame
// and edit box, the chooser's, the almanac's, the store's, the credits' and the options box's
// buttons, the store's seed bank upgrade and price tag, the coin bank's money, the seed packets'
// cost, the award's large packet's too, the challenge window's highlight under a challenge's name,
// the counts beside the garden's and the tree's tools, the store's notices over its items, the
// chooser's title, the menu's greeting on its wood sign) or that a line of text crosses (the
// plants' shadows under the advice line, the tree's clouds drifting under the counts of its
// tools): they carry no id label, which the text would stand over.
inline bool CarriesCaption(std::string_view name)
{
    return name.starts_with("IMAGE_BUTTON_") || name.starts_with("IMAGE_SEEDCHOOSER_BUTTON") ||
           name.starts_with("IMAGE_LOADBAR_") || name.starts_with("IMAGE_STORE_MAINMENUBUTTON") ||
           name.starts_with("IMAGE_ALMANAC_CLOSEBUTTON") || name.starts_with("IMAGE_ALMANAC_INDEXBUTTON") ||
           name.starts_with("IMAGE_OPTIONS_BACKTOGAMEBUTTON") || name.starts_with("IMAGE_DIALOG_") ||
           name == "IMAGE_CREDITS_PLAYBUTTON" || name == "IMAGE_EDITBOX" || name == "IMAGE_COINBANK" ||
           name == "IMAGE_STORE_PACKETUPGRADE" || name == "IMAGE_STORE_PRICETAG" || IsPacketSheet(name) ||
           name == "IMAGE_SEEDCHOOSER_BACKGROUND" || name == "TREEOFWISDOM_CLOUD" ||
           name == "IMAGE_CHALLENGE_WINDOW_HIGHLIGHT" || name.starts_with("IMAGE_PLANTSHADOW") ||
           name == "IMAGE_SHOVELBANK" || name == "IMAGE_FERTILIZER" || name == "IMAGE_BUG_SPRAY" ||
           IsNoticeBackdrop(name) || name == "IMAGE_SEEDPACKET_LARGER" ||
           name == "SELECTORSCREEN_WOODSIGN1";
}

// The fill colour of the placeholder drawn for a colour number (an image id, or the number an own
// picture is drawn with), 0xAARRGGBB.
uint32_t PlaceholderColour(int id);

// A placeholder picture as the set draws one for an image id: its colour follows entry.id, the
// name and cel numbers are written on it.
std::string PlaceholderPng(const ResourceIdEntry& entry);

// Every file of the set, sorted by name; the same list always gives the same bytes.
std::vector<SampleFile> BuildSampleSet(const std::vector<ResourceIdEntry>& ids);

void AddImageFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
// The award screen's pictures drawn in place of their placeholders: its background, the notes and
// their paper, the trophies.
void AddAwardPictures(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
// The award screen's texts for the text table.
std::string AwardStrings();
void AddFontFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
void AddSoundFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
void AddSongFiles(std::vector<SampleFile>& files);
// The animation definitions (one per row of the animation file table), the particle definitions
// and the trail definition.
void AddDefinitionFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);
void AddPropertiesFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files);

// Makes folder hold exactly the files: they are written into a fresh folder beside it, which then
// takes its place. A folder that holds anything but an earlier set (loose or packed) is never
// replaced. False with a reason in error; the folder is then left as it was.
bool WriteSampleFolder(const std::string& folder, const std::vector<SampleFile>& files, std::string& error);
// The files packed into one archive, scrambled as the program reads it, every file time 0.
std::string BuildSamplePak(const std::vector<SampleFile>& files);

} // namespace SampleData
