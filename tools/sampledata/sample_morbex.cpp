#include "tools/sampledata/sample_morbex.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/pixel_font.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kLightGrey = 0xFFD8D8D8;
constexpr uint32_t kFrameGrey = 0xFF707070;
constexpr int kHeadFrames = 12;

struct HeadLayer
{
    const char* mPrefix;
    const char* mImage;
    int mTracks;
};

// The head's tracks by category, and the editor picture each track shows.
constexpr HeadLayer kHeadLayers[] = {
    {"hats_", "IMAGE_MORBEX_HATS_", 14},
    {"hair_", "IMAGE_MORBEX_HAIR_", 16},
    {"tidBits_", "IMAGE_MORBEX_TIDBITS_", 14},
    {"eyeWear_", "IMAGE_MORBEX_EYEWEAR_", 16},
    {"accessories_", "IMAGE_MORBEX_ACCESSORY_", 15},
    {"facialHair_", "IMAGE_MORBEX_FACIALHAIR_", 24},
};
// The picture number of each accessory track (the editor's rows skip picture 7, and the head
// numbers its tracks in another order).
constexpr int kAccessoryTrackPictures[15] = {1, 2, 3, 4, 5, 8, 9, 10, 16, 11, 12, 13, 14, 15, 6};
// Where each category's items sit on the head, and their scale.
constexpr double kLayerX[] = {-10, -5, 10, 5, 30, 10};
constexpr double kLayerY[] = {-30, -20, 20, 5, 40, 35};

// The prefix and the number in two digits, as the head names its tracks.
std::string TrackName(const char* prefix, int number)
{
    return prefix + std::string(number < 10 ? "0" : "") + std::to_string(number);
}

bool InEllipse(int x, int y, int width, int height, int inset)
{
    const double rx = width / 2.0 - inset;
    const double ry = height / 2.0 - inset;
    if (rx <= 0 || ry <= 0)
        return false;
    const double dx = (x + 0.5 - width / 2.0) / rx;
    const double dy = (y + 0.5 - height / 2.0) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// An ellipse filling the picture: a dark rim, a filled or clear inside, the label in the middle.
Canvas ItemShape(int width, int height, bool clearInside, uint32_t fill, const std::string& label)
{
    Canvas canvas(width, height, kClear);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (!InEllipse(x, y, width, height, 0))
                continue;
            const bool inside = InEllipse(x, y, width, height, 2);
            canvas.Plot(x, y, inside ? (clearInside ? kClear : fill) : kInk);
        }
    }
    if (!label.empty() && width >= TextWidth(label) + 4)
        DrawText(canvas, (width - TextWidth(label)) / 2, (height - kGlyphAscent) / 2, label, kInk);
    return canvas;
}

// The white part of an item that takes its colour.
Canvas MaskShape(int width, int height)
{
    Canvas canvas(width, height, kClear);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (InEllipse(x, y, width, height, 2))
                canvas.Plot(x, y, kWhite);
    return canvas;
}

// The head without a face: white, so the skin colour tints it.
Canvas HeadSkin(int width, int height)
{
    return MaskShape(width, height);
}

// The face over the skin: rim, eyes and a mouth on clear ground.
Canvas HeadFace(int width, int height)
{
    Canvas canvas = ItemShape(width, height, true, kClear, "");
    const int eye = std::max(3, width / 10);
    canvas.FillRect(width / 3 - eye / 2, height / 3, eye, eye, kInk);
    canvas.FillRect(2 * width / 3 - eye / 2, height / 3, eye, eye, kInk);
    canvas.FillRect(width / 3, 2 * height / 3, width / 3, 3, kInk);
    return canvas;
}

// A white card with a grey frame: the backdrop the player may colour.
Canvas BlankBackdrop(int width, int height)
{
    Canvas canvas(width, height, kWhite);
    canvas.Frame(0, 0, width, height, 4, kFrameGrey);
    return canvas;
}

// The frame drawn over the whole editor; clear inside.
Canvas DisplayWindow(int width, int height)
{
    Canvas canvas(width, height, kClear);
    canvas.Frame(0, 0, width, height, 5, kFrameGrey);
    return canvas;
}

void Replace(const ResourceIdEntry& entry, const Canvas& canvas, std::vector<SampleFile>& files)
{
    const std::string stem = FileStem(entry);
    std::erase_if(files, [&](const SampleFile& file) {
        return file.name == "images/" + stem + ".png" || file.name == "images/" + stem + ".jpg" ||
               file.name == "images/_" + stem + ".png";
    });
    files.push_back({"images/" + stem + ".png", Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels)});
}

bool IsItemPicture(const std::string& name)
{
    for (const char* prefix : {"IMAGE_MORBEX_HAIR_", "IMAGE_MORBEX_FACIALHAIR_", "IMAGE_MORBEX_TIDBITS_",
                               "IMAGE_MORBEX_EYEWEAR_", "IMAGE_MORBEX_CLOTHES_", "IMAGE_MORBEX_ACCESSORY_",
                               "IMAGE_MORBEX_HATS_"})
    {
        const std::string_view view(name);
        if (view.starts_with(prefix) && view.size() > std::string_view(prefix).size() &&
            std::isdigit(static_cast<unsigned char>(view[std::string_view(prefix).size()])))
            return true;
    }
    return false;
}

bool HasMask(const std::vector<ResourceIdEntry>& ids, const std::string& name)
{
    return std::any_of(ids.begin(), ids.end(), [&](const ResourceIdEntry& e) { return e.name == name + "_MASK"; });
}

// The number after the last underscore of an item picture's id.
std::string ItemNumber(const std::string& name)
{
    return name.substr(name.rfind('_') + 1);
}
} // namespace

std::string MorbexHeadReanim(std::string_view name)
{
    if (name != "morbex_zombie_head")
        return {};
    std::vector<SampleTrack> tracks;
    tracks.push_back(ShownTrack("anim_head_idle", kHeadFrames, {{0, kHeadFrames - 1}}));
    tracks.push_back(ShownTrack("anim_hair", kHeadFrames, {{0, kHeadFrames - 1}}));
    for (size_t layer = 0; layer < std::size(kHeadLayers); ++layer)
    {
        const HeadLayer& head = kHeadLayers[layer];
        for (int track = 0; track < head.mTracks; ++track)
        {
            const int picture = layer == 4 ? kAccessoryTrackPictures[track] : track + 1;
            const std::string trackName = TrackName(head.mPrefix, track);
            SampleTrack item = ShownTrack(trackName, kHeadFrames, {{0, kHeadFrames - 1}});
            item.frames[0]
                .Set("x", kLayerX[layer])
                .Set("y", kLayerY[layer])
                .Set("sx", 0.5)
                .Set("sy", 0.5)
                .Text("i", head.mImage + std::to_string(picture));
            tracks.push_back(std::move(item));
            SampleTrack line = ShownTrack(trackName + "_line", kHeadFrames, {{0, kHeadFrames - 1}});
            line.frames[0].Set("x", kLayerX[layer]).Set("y", kLayerY[layer]);
            tracks.push_back(std::move(line));
        }
    }
    return ReanimXml(12, tracks);
}

void AddMorbexPictures(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    for (const ResourceIdEntry& entry : ids)
    {
        if (entry.kind != ResourceKind::kImage || !entry.name.starts_with("IMAGE_MORBEX_"))
            continue;
        if (entry.name.ends_with("_MASK"))
            Replace(entry, MaskShape(entry.width, entry.height), files);
        else if (IsItemPicture(entry.name))
            Replace(entry,
                    ItemShape(entry.width, entry.height, HasMask(ids, entry.name), kLightGrey, ItemNumber(entry.name)),
                    files);
        else if (entry.name == "IMAGE_MORBEX_ZOMBIE_BLANK_SKIN")
            Replace(entry, HeadSkin(entry.width, entry.height), files);
        else if (entry.name == "IMAGE_MORBEX_ZOMBIE_BLANK")
            Replace(entry, HeadFace(entry.width, entry.height), files);
        else if (entry.name == "IMAGE_MORBEX_BACKGROUND_BLANK")
            Replace(entry, BlankBackdrop(entry.width, entry.height), files);
        else if (entry.name == "IMAGE_MORBEX_DISPLAY_WINDOW")
            Replace(entry, DisplayWindow(entry.width, entry.height), files);
        else if (entry.name == "IMAGE_MORBEX_COLORPICKER" || entry.name == "IMAGE_MORBEX_COLORPICKER_NONE")
            Replace(entry, BlankBackdrop(entry.width, entry.height), files);
    }
}

std::string MorbexStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"MORBEX_TOS_HEADER", "Zombie Avatar Terms"},
        // The editor centres it on its inner panel, in a rectangle wider than the panel: the line
        // feeds keep each line on the panel.
        {"MORBEX_START_TEXT", "Make your own zombie! Pick a\nskin colour, then dress it up\nwith the buttons on the left."},
        {"MORBEX_COLOR_ITEM_NOT_CHOSEN", "Choose an item to pick its colour."},
        {"MORBEX_COLOR_NOT_APPLICABLE", "This item comes in one colour only."},
        {"MORBEX_FINISHED_WARNING_HEADER", "All done?"},
        {"MORBEX_FINISHED_WARNING_TEXT", "A saved zombie cannot be changed any more. It may lead a wave in your levels."},
        {"MORBEX_FINISHED_BUTTON_TEXT", "Save"},
        {"MORBEX_BACK_BUTTON_TEXT", "Back"},
        {"MORBEX_DELETE_HEADER", "Delete Zombie"},
        {"MORBEX_DELETE_BODY", "Delete this zombie for good?"},
        {"MORBEX_DELETE_BUTTON", "Delete"},
        {"MORBEX_PAGE", "Page %d / %d"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
