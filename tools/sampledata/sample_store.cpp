/*
 * Builds the sample data for the store: two animation definitions, the pictures they show and a
 * block of keyed texts. StoreSceneReanim picks an animation by name, and its builder fills tracks
 * frame by frame and hands them to ReanimXml for the text. The Picture table ties the parts
 * together: a track refers to a picture by id and computes its position from the table's width and
 * height, while AddStorePictures produces pictures of those same sizes. StoreStrings stands apart
 * and shares nothing with the scenes. The public functions keep no state between calls, so they
 * can be called in any order.
 */
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tools/sampledata/definition_xml.h"

namespace SampleData
{

namespace
{
// The tree stands taller on each of its 51 growth clips: every clip has a few frames of its own in
// one frame list, and its parts are scaled by the clip's height.
constexpr int kGrowClips = 51;
// At least 2, because Tree divides by one less than this to spread the growth over a clip.
constexpr int kFramesPerClip = 4;
// 51 clips of 4 frames make 204 frames, numbered 0 to 203.
constexpr int kTreeFrames = kGrowClips * kFramesPerClip;
constexpr int kCloudClips = 6;
// Frames in one cloud's crossing. The clips run one after another, so the whole list is 6 * 40 =
// 240 frames long.
constexpr int kCloudFrames = 40;

struct Picture
{
    // Written into a track's "i" value and also handed to AddReanimPicture, so both sides use the
    // same spelling.
    const char* id;
    int width;
    int height;
};

constexpr Picture kBackdrop = {"IMAGE_REANIM_TREEOFWISDOM_BG", 800, 600};
constexpr Picture kTrunk = {"IMAGE_REANIM_TREEOFWISDOM_TRUNK", 60, 200};
constexpr Picture kGrass = {"IMAGE_REANIM_TREEOFWISDOM_GRASS", 800, 120};
constexpr Picture kLeaves = {"IMAGE_REANIM_TREEOFWISDOM_LEAVES", 220, 160};
constexpr Picture kBunch = {"IMAGE_REANIM_TREEOFWISDOM_BUNCH", 90, 60};
constexpr Picture kCloud = {"IMAGE_REANIM_TREEOFWISDOM_CLOUD", 180, 70};
// AddStorePictures walks this table, so a picture used by a track has to be listed here as well.
// The order matters too: an entry's index is added to the first colour number.
constexpr Picture kPictures[] = {kBackdrop, kTrunk, kGrass, kLeaves, kBunch, kCloud};
// Placeholder colours of their own, clear of the guide's and the menu scene's.
constexpr int kFirstPictureColour = 2200;

// A part that never moves: only frame 0 receives the picture and position, and the later frames
// get no values of their own here. Needs at least one frame.
SampleTrack Still(const char* name, const Picture& picture, int frames, double x, double y)
{
    SampleTrack track = ShownTrack(name, frames, {{0, frames - 1}});
    track.frames[0].Text("i", picture.id).Set("x", x).Set("y", y);
    return track;
}

std::string Tree()
{
    std::vector<SampleTrack> tracks;
    for (int clip = 1; clip <= kGrowClips; ++clip)
    {
        // Clips are counted from 1 but frames from 0: clip 1 covers frames 0 to 3, clip 2 frames 4
        // to 7 and clip 51 frames 200 to 203. The 3 below is kFramesPerClip - 1 written out, so
        // the two change together.
        const int first = (clip - 1) * kFramesPerClip;
        tracks.push_back(ShownTrack("anim_grow" + std::to_string(clip), kTreeFrames, {{first, first + 3}}));
    }
    tracks.push_back(Still("bg", kBackdrop, kTreeFrames, 0, 0));
    // Trunk and crown grow with the clip: the crown rises as the trunk stretches.
    SampleTrack trunk = ShownTrack("tree_trunk", kTreeFrames, {{0, kTreeFrames - 1}});
    SampleTrack leaves = ShownTrack("leaf_crown", kTreeFrames, {{0, kTreeFrames - 1}});
    SampleTrack bunch = ShownTrack("bunch_fruit", kTreeFrames, {{0, kTreeFrames - 1}});
    for (int frame = 0; frame < kTreeFrames; ++frame)
    {
        // The inverse of the numbering above: frame 7 gives 7 / 4 + 1 = clip 2.
        const int clip = frame / kFramesPerClip + 1;
        // Within a clip the tree grows from the last clip's size to its own.
        const double size = 0.4 + 0.012 * (clip - 1 + double(frame % kFramesPerClip) / (kFramesPerClip - 1));
        // The fraction runs 0, 1/3, 2/3, 1 within a clip, so clip 1 goes from 0.4 to 0.412 and
        // clip 2 starts at 0.412 again: the tree does not jump between clips. The last frame
        // reaches 0.4 + 0.012 * 51 = 1.012.
        const double height = kTrunk.height * size;
        // References into the tracks, so the values set below land in the tracks themselves. They
        // stay valid because the frame lists are not resized.
        SampleKeyframe& t = trunk.frames[size_t(frame)];
        SampleKeyframe& l = leaves.frames[size_t(frame)];
        SampleKeyframe& b = bunch.frames[size_t(frame)];
        if (frame == 0)
        {
            t.Text("i", kTrunk.id);
            l.Text("i", kLeaves.id);
            b.Text("i", kBunch.id);
        }
        // Centred on x = 400 with the foot held at y = 470: at size 0.4 the trunk is 80 high and
        // its top is at 390, at size 1.012 it is 202.4 high and its top is at 267.6.
        t.Set("x", 400 - kTrunk.width * size / 2).Set("y", 470 - height).Set("sx", size).Set("sy", size);
        // 70% of the crown's height lies above the trunk's top and 30% overlaps the trunk, so no
        // gap opens at any size. At size 0.4 the crown's top is 390 - 44.8 = 345.2.
        l.Set("x", 400 - kLeaves.width * size / 2).Set("y", 470 - height - kLeaves.height * size * 0.7);
        l.Set("sx", size).Set("sy", size);
        b.Set("x", 400 - kBunch.width * size / 2).Set("y", 470 - height - kLeaves.height * size * 0.3);
        b.Set("sx", size).Set("sy", size);
    }
    // The tracks are copied into the list, so this has to come after the loop that fills them.
    tracks.push_back(trunk);
    // Starts ten pixels above the trunk's foot, so the two overlap.
    tracks.push_back(Still("grass", kGrass, kTreeFrames, 0, 460));
    tracks.push_back(leaves);
    tracks.push_back(bunch);
    tracks.push_back(ShownTrack("overlay_glow", kTreeFrames, {{0, kTreeFrames - 1}}));
    return ReanimXml(12, tracks);
}

// Each cloud drifts from the right edge to past the left one over its own clip.
std::string Clouds()
{
    std::vector<SampleTrack> tracks;
    const int frames = kCloudClips * kCloudFrames;
    // Like every animation of the set it opens with a clip over all its frames.
    tracks.push_back(ShownTrack("anim_clouds", frames, {{0, frames - 1}}));
    for (int clip = 0; clip < kCloudClips; ++clip)
    {
        const int first = clip * kCloudFrames;
        tracks.push_back(ShownTrack("Cloud" + std::to_string(clip + 1), frames, {{first, first + kCloudFrames - 1}}));
    }
    // A second pass, so that the clip tracks all precede the tracks that carry the pictures.
    for (int clip = 0; clip < kCloudClips; ++clip)
    {
        const int first = clip * kCloudFrames;
        SampleTrack cloud = ShownTrack("cloud_" + std::to_string(clip + 1), frames,
                                       {{first, first + kCloudFrames - 1}});
        // Frames are indexed over the whole list of 240, while the drift below counts from the
        // clip's own start. The picture is therefore set at the clip's first frame, not at frame
        // 0.
        for (int frame = first; frame < first + kCloudFrames; ++frame)
        {
            SampleKeyframe& keyframe = cloud.frames[size_t(frame)];
            if (frame == first)
                keyframe.Text("i", kCloud.id);
            // From 820 down to 820 - 1040 = -220 on the clip's last frame, where a cloud 180 wide
            // ends at -40, fully past the left edge. Each cloud flies 22 pixels lower than the one
            // before, from y = 20 to y = 130.
            keyframe.Set("x", 820 - (frame - first) * 1040.0 / (kCloudFrames - 1)).Set("y", 20 + clip * 22);
        }
        tracks.push_back(cloud);
    }
    return ReanimXml(12, tracks);
}
} // namespace

std::string StoreSceneReanim(std::string_view name)
{
    if (name == "TreeOfWisdom")
        return Tree();
    if (name == "TreeOfWisdomClouds")
        return Clouds();
    // An unknown name gives an empty string, which tells the caller that the scene is not one of
    // these.
    return {};
}

void AddStorePictures(std::vector<SampleFile>& files)
{
    for (int i = 0; i < int(std::size(kPictures)); ++i)
        AddReanimPicture(kPictures[i].id, kPictures[i].width, kPictures[i].height, kFirstPictureColour + i, files);
}

std::string StoreStrings()
{
    // Kept as a list rather than a map: the texts come out in the order written here, and a key
    // entered twice would be written twice. Markers such as {PAGE} and %d are copied through
    // untouched.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"STORE", "Store"},
        {"STORE_MAIN_MENU_BUTTON", "Main Menu"},
        {"STORE_NEXT_LEVEL_BUTTON", "Next Level"},
        {"STORE_PAGE", "Page {PAGE} of {NUM_PAGES}"},
        // The store writes it in a box 55 pixels wide, breaking lines at spaces and cutting
        // a longer word: no word is wider than four of the font's letters.
        {"STORE_UPGRADE_SLOTS", "Bank of {SLOTS}"},
        {"COMING_SOON", "Coming soon"},
        {"SOLD_OUT", "Sold out"},
        {"VISIT_TREE_HEADER", "Tree of Wisdom"},
        {"VISIT_TREE_BODY", "Visit your tree now?"},
        {"DIALOG_BUTTON_NO", "No"},
        {"NOT_ENOUGH_MONEY", "Not enough money"},
        {"CANNOT_AFFORD_ITEM", "You can't afford this item yet. Earn more coins by killing zombies!"},
        {"BUY_ITEM_HEADER", "Buy this item?"},
        {"BUY_ITEM", "Are you sure you want to buy this item?"},
        {"MORE_SLOTS", "More slots!"},
        {"NOW_YOU_CAN_CHOOSE_X_SEEDS", "Now you can choose to take %d seeds with you per level!"},
        {"TREE_OF_WISDOM_HIEGHT", "{HEIGHT} feet"},
        {"DIALOG_ZEN_GARDEN_FULL", "Your garden is full."},
        {"ADVICE_FOUND_PLANT", "You found a plant for your garden!"},
        // The sales lines of the items, the idle remarks, the openings after levels 25, 35 and 42,
        // and the first aid, the full set of plants and the first tree visit.
        {"ZIZID_VURI_2000", "A pea that fires four at once!"},
        {"ZIZID_VURI_2001", "Twice the sun from one flower."},
        {"ZIZID_VURI_2002", "Fumes all around it."},
        {"ZIZID_VURI_2003", "It shoots anything, even balloons."},
        {"ZIZID_VURI_2004", "Frozen melons. Cold and heavy."},
        {"ZIZID_VURI_2005", "It pulls the coins to you."},
        {"ZIZID_VURI_2006", "Spikes that last."},
        {"ZIZID_VURI_2007", "The big cannon!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_2008", "It copies any plant."},
        {"ZIZID_VURI_2010", "A marigold for your garden."},
        {"ZIZID_VURI_2011", "One more seed slot!"},
        {"ZIZID_VURI_2012", "Another seed slot!"},
        {"ZIZID_VURI_2013", "Yet another seed slot!"},
        {"ZIZID_VURI_2014", "The last seed slot!"},
        {"ZIZID_VURI_2015", "Good stuff, cheap!"},
        {"ZIZID_VURI_2016", "Zizid!{SHAKE}"},
        {"ZIZID_VURI_2017", "Buy something, neighbour."},
        {"ZIZID_VURI_2018", "You beat them all. Buy a present."},
        {"ZIZID_VURI_2019", "A golden can waters many plants."},
        {"ZIZID_VURI_2020", "Food for your plants."},
        {"ZIZID_VURI_2021", "Music for your plants."},
        {"ZIZID_VURI_2022", "Keeps the bugs away."},
        {"ZIZID_VURI_2023", "Move plants around with it."},
        {"ZIZID_VURI_2024", "Carries a plant between gardens."},
        {"ZIZID_VURI_2025", "A snail that picks up coins."},
        {"ZIZID_VURI_2026", "Cleans the pool rows."},
        {"ZIZID_VURI_2027", "Cleans the roof rows."},
        {"ZIZID_VURI_2028", "A rake for the first zombie."},
        {"ZIZID_VURI_2029", "An aquarium for water plants."},
        {"ZIZID_VURI_2030", "A wise old tree."},
        {"ZIZID_VURI_2031", "Food for your tree."},
        {"ZIZID_VURI_2032", "A dark garden for mushrooms."},
        {"ZIZID_VURI_2033", "Wall-nuts that heal."},
        {"ZIZID_VURI_301", "Welcome to my store, {PLAYER_NAME}!"},
        {"ZIZID_VURI_302", "I sell things from my car."},
        {"ZIZID_VURI_303", "Have a look!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_601", "{PLAYER_NAME}, I have a present for you."},
        {"ZIZID_VURI_602", "You did well against the vases."},
        {"ZIZID_VURI_603", "Take this diamond!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_604", "Spend it well."},
        {"ZIZID_VURI_605", "I have new things."},
        {"ZIZID_VURI_606", "Have a look!"},
        {"ZIZID_VURI_3100", "More things for sale!"},
        {"ZIZID_VURI_3101", "Look what I have."},
        {"ZIZID_VURI_3400", "Your wall-nuts will heal now."},
        {"ZIZID_VURI_4000", "You have every plant!{MOUTH_BIG_SMILE}"},
        {"ZIZID_VURI_3200", "This is your tree of wisdom."},
        {"ZIZID_VURI_3201", "{HANDING}Here is some tree food. Feed it and it grows."},
    };
    // What the tree says: after growing (1-49, 800, 900, 1000, 1100) and between feedings.
    auto add = [&](int index, const std::string& text) {
        // The number is not padded, so the keys read TREE_OF_WISDOM_1 and TREE_OF_WISDOM_101.
        entries.emplace_back("TREE_OF_WISDOM_" + std::to_string(index), text);
    };
    for (int i = 1; i <= 49; ++i)
        add(i, "I grew one foot. Wisdom number " + std::to_string(i) + ".");
    for (int i = 101; i <= 110; ++i)
        add(i, "Saying " + std::to_string(i) + ": water is wet.");
    for (int i = 201; i <= 204; ++i)
        add(i, "Young tree saying " + std::to_string(i) + ".");
    for (int i = 301; i <= 304; ++i)
        add(i, "Tall tree saying " + std::to_string(i) + ".");
    for (int i = 401; i <= 404; ++i)
        add(i, "Great tree saying " + std::to_string(i) + ".");
    add(500, "Let me tell you a secret...");
    add(600, "Feed me and I will speak.");
    add(800, "One hundred feet!");
    add(900, "Five hundred feet!");
    add(1000, "A thousand feet!");
    add(1100, "Higher than the clouds.");
    std::string text;
    // Each entry becomes its key in brackets on one line, the text on the next and then a blank
    // line, as in "[STORE]", "Store".
    for (const auto& [key, value] : entries)
        text += "[" + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
