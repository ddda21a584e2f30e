#include "tests/tools/sampledata/screen_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "framework/widgets/dialog.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "tests/tools/sampledata/sample_fixture.h"

namespace TestSupport
{

namespace
{

std::string Format(const char* format, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string NameOf(const PictureDraw& picture)
{
    return picture.id.empty() ? std::string("an unnamed picture") : picture.id;
}

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

const uint32_t* PixelsOf(const Tavo::Image* image)
{
    auto* memory = dynamic_cast<const Tavo::MemoryImage*>(image);
    return memory != nullptr ? const_cast<Tavo::MemoryImage*>(memory)->GetBits() : nullptr;
}

// A placeholder as the generator draws one: a flat fill over most of it, its id written in black
// or white, whichever reads on the fill. Its fill and ink; false for a picture drawn otherwise.
struct Placeholder
{
    bool flat = false;
    uint32_t ink = 0;
};

Placeholder PlaceholderOf(const Tavo::Image* image)
{
    static std::map<const Tavo::Image*, Placeholder> known;
    const auto found = known.find(image);
    if (found != known.end())
        return found->second;
    Placeholder result;
    const uint32_t* bits = PixelsOf(image);
    const int64_t count = int64_t(image->width) * image->height;
    if (bits != nullptr && count > 0)
    {
        std::map<uint32_t, int64_t> counts;
        for (int64_t i = 0; i < count; ++i)
            if ((bits[i] >> 24) >= 128)
                ++counts[bits[i] | 0xFF000000u];
        uint32_t fill = 0;
        int64_t most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most)
                fill = colour, most = n;
        const int luma = Channel(fill, 16) * 3 + Channel(fill, 8) * 6 + Channel(fill, 0);
        result.flat = most * 5 >= count * 2;
        result.ink = luma > 1300 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    known[image] = result;
    return result;
}

// A pixel of the id label's strokes: the label's ink at (u, v), in a run of ink a few pixels long
// across or down. The generator writes labels in thin strokes; a band or panel painted in a colour
// near the ink (a dark title band under a gold title) is no stroke, however close its edge.
bool LabelStrokeAt(const Tavo::Image& image, const uint32_t* bits, int u, int v, uint32_t ink)
{
    // Wide pictures are stored as JPEG: their ink comes back near its colour.
    constexpr int kTolerance = 48;
    constexpr int kThickest = 5;
    const auto inked = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return false;
        const uint32_t pixel = bits[size_t(y) * size_t(image.width) + size_t(x)];
        return (pixel >> 24) >= 128 && ColoursNear(pixel, ink, kTolerance);
    };
    if (!inked(u, v))
        return false;
    const auto run = [&](int dx, int dy) {
        int length = 1;
        for (int step = 1; step <= kThickest && inked(u + dx * step, v + dy * step); ++step)
            ++length;
        for (int step = 1; step <= kThickest && inked(u - dx * step, v - dy * step); ++step)
            ++length;
        return length;
    };
    return std::min(run(1, 0), run(0, 1)) <= kThickest;
}

// The picture drawn last, before order, with an opaque pixel at screen pixel (x, y).
const PictureDraw* PictureUnder(const std::vector<const PictureDraw*>& candidates, int x, int y)
{
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if ((*it)->OpaqueAt(x, y))
            return *it;
    return nullptr;
}

std::vector<const PictureDraw*> PicturesBefore(const ScreenRecord& record, int order, const Tavo::Rect& area)
{
    std::vector<const PictureDraw*> found;
    for (const PictureDraw& picture : record.pictures)
    {
        const Tavo::Rect overlap = picture.box.Intersection(area);
        if (picture.order < order && overlap.width > 0 && overlap.height > 0)
            found.push_back(&picture);
    }
    return found;
}

int Area(const Tavo::Rect& rect)
{
    return std::max(rect.width, 0) * std::max(rect.height, 0);
}

bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '\'';
}

// The pictures that make up a button: those lying mostly on its rectangle, none far larger.
std::vector<const PictureDraw*> ButtonPictures(const ScreenRecord& record, const Tavo::Rect& rect)
{
    std::vector<const PictureDraw*> found;
    for (const PictureDraw& picture : record.pictures)
    {
        const int area = Area(picture.box);
        if (area > 0 && Area(picture.box.Intersection(rect)) * 2 >= area && area <= 4 * Area(rect))
            found.push_back(&picture);
    }
    return found;
}

// The side pieces of a dialog's frame: pictures within its rectangle against its left or right
// edge, each a small part of its height (a whole background is no piece). A picture of the screen
// behind that a whole-dialog picture drawn later covers (a drifting cloud of the menu that happens
// to end at the options box's edge) is no piece of the dialog's frame.
std::vector<const PictureDraw*> SidePieces(const ScreenRecord& record, const Tavo::Rect& dialog)
{
    const auto coversDialog = [&dialog](const Tavo::Rect& box) {
        return box.x <= dialog.x + 2 && box.y <= dialog.y + 2 && box.Right() >= dialog.Right() - 2 &&
               box.Bottom() >= dialog.Bottom() - 2;
    };
    std::vector<const PictureDraw*> pieces;
    for (const PictureDraw& picture : record.pictures)
    {
        const Tavo::Rect& box = picture.box;
        const bool inside = box.x >= dialog.x - 2 && box.Right() <= dialog.Right() + 2 && box.y >= dialog.y - 2 &&
                            box.Bottom() <= dialog.Bottom() + 2;
        const bool atSide = std::abs(box.x - dialog.x) <= 2 || std::abs(box.Right() - dialog.Right()) <= 2;
        if (picture.id.empty() || !inside || !atSide || box.height * 2 > dialog.height || box.width * 3 > dialog.width)
            continue;
        const bool behind = std::any_of(record.pictures.begin(), record.pictures.end(), [&](const PictureDraw& later) {
            return later.order > picture.order && coversDialog(later.box);
        });
        if (!behind)
            pieces.push_back(&picture);
    }
    return pieces;
}

std::string Letter(const TextDraw& text, const TextDraw::Glyph& glyph)
{
    return (glyph.character.empty() ? std::string("a letter") : "the letter " + Quoted(glyph.character)) +
           " of " + Quoted(text.text) + " at " + Describe(glyph.box);
}

// The pictures a button draws for itself: those of its own states where it names them, else
// those lying mostly on its rectangle, none far larger.
std::vector<const PictureDraw*> OwnPictures(const ScreenRecord& record, const ClickableButton& button)
{
    if (button.images.empty())
        return ButtonPictures(record, button.rect);
    std::vector<const PictureDraw*> found;
    for (const PictureDraw& picture : record.pictures)
        if (std::find(button.images.begin(), button.images.end(), picture.image) != button.images.end() &&
            Area(picture.box.Intersection(button.rect)) > 0)
            found.push_back(&picture);
    return found;
}

} // namespace

std::string Describe(const Tavo::Rect& rect)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "[%d,%d %dx%d]", rect.x, rect.y, rect.width, rect.height);
    return buffer;
}


std::vector<Tavo::Rect> FindDialogs(const Tavo::WidgetManager& manager)
{
    std::vector<Tavo::Rect> dialogs;
    bool aboveModal = manager.baseModalWidget == nullptr;
    for (const Tavo::Widget* child : manager.children)
    {
        if (child == manager.baseModalWidget)
            aboveModal = true;
        if (aboveModal && child->visible && dynamic_cast<const Tavo::Dialog*>(child) != nullptr)
            dialogs.push_back(Tavo::Rect{child->x, child->y, child->width, child->height});
    }
    return dialogs;
}

std::vector<ClickableButton> FindClickableButtons(const Tavo::WidgetManager& manager)
{
    std::vector<Tavo::ClickArea> areas;
    const auto walk = [&](const auto& self, const Tavo::Widget& widget) -> void {
        if (!widget.visible)
            return;
        widget.GetClickAreas(areas);
        for (const Tavo::Widget* child : widget.children)
            self(self, *child);
    };
    bool aboveModal = manager.baseModalWidget == nullptr;
    for (const Tavo::Widget* child : manager.children)
    {
        if (child == manager.baseModalWidget)
            aboveModal = true;
        if (aboveModal)
            walk(walk, *child);
    }
    std::vector<ClickableButton> buttons;
    const Tavo::Rect screen{0, 0, manager.width, manager.height};
    for (Tavo::ClickArea& area : areas)
    {
        // A spot parked off the screen (a page not slid in yet) answers no player.
        if (Area(area.rect.Intersection(screen)) == 0)
            continue;
        buttons.push_back(ClickableButton{area.rect, std::move(area.label), area.id, std::move(area.faces),
                                          area.paintedByBackground});
    }
    return buttons;
}

std::vector<std::string> CheckNoLabelUnderText(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    const ScreenRecord& record = *screen.record;
    for (const TextDraw& text : record.texts)
    {
        // A label beside the glyphs reads as part of the text as much as one under them: the
        // text's surroundings, a line's height around it, stay clear.
        const int margin = text.box.height;
        const Tavo::Rect around = Tavo::Rect{text.box.x - margin, text.box.y - margin, text.box.width + 2 * margin,
                                             text.box.height + 2 * margin}
                                      .Intersection(Tavo::Rect{0, 0, screen.width, 600});
        const std::vector<const PictureDraw*> candidates = PicturesBefore(record, text.order, around);
        std::map<const PictureDraw*, int> labelPixels;
        for (int y = around.y; y < around.Bottom(); ++y)
        {
            for (int x = around.x; x < around.Right(); ++x)
            {
                const PictureDraw* under = PictureUnder(candidates, x, y);
                if (under == nullptr)
                    continue;
                const Placeholder placeholder = PlaceholderOf(under->image);
                int u = 0, v = 0;
                if (!placeholder.flat || !under->SourceAt(x, y, u, v))
                    continue;
                if (LabelStrokeAt(*under->image, PixelsOf(under->image), u, v, placeholder.ink))
                    ++labelPixels[under];
            }
        }
        // Only a picture the text stands on, one that shows under its glyphs: a neighbour's label
        // is that neighbour's affair, and so is one of a picture hidden under the text's ground
        // (a cloud drifting behind the menu's sign).
        std::set<const PictureDraw*> standsOn;
        for (int at : text.glyphPixels)
            if (const PictureDraw* under = PictureUnder(candidates, at % screen.width, at / screen.width))
                standsOn.insert(under);
        for (const auto& [picture, count] : labelPixels)
        {
            if (count >= 4 && standsOn.contains(picture))
                faults.push_back(screen.name + ": check 1: the id label of " + NameOf(*picture) + " at " +
                                 Describe(picture->box) + " stands under or beside the text " + Quoted(text.text) + " at " +
                                 Describe(text.box) + " (" + std::to_string(count) + " label pixels)");
        }
    }
    return faults;
}

// The game greys a control that cannot be used now (a packet already chosen, or short of sun) by
// tinting all its pictures a grey: every picture drawn under the text since the one that holds
// the whole text was tinted so. An active control's face is drawn untinted, so its text is never
// taken for an inactive one.
bool OnGreyedControl(const ScreenRecord& record, const TextDraw& text)
{
    const auto greyed = [](const Tavo::Color& tint) {
        return tint.red == tint.green && tint.green == tint.blue && tint.red < 255 && tint.alpha == 255;
    };
    for (auto picture = record.pictures.rbegin(); picture != record.pictures.rend(); ++picture)
    {
        if (picture->order > text.order || picture->box.Intersection(text.box).IsEmpty())
            continue;
        if (!greyed(picture->tint))
            return false;
        if (picture->box.Intersection(text.box) == text.box)
            return true;
    }
    return false;
}

std::vector<std::string> CheckTextContrast(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    for (const TextDraw& text : screen.record->texts)
    {
        if (text.pixelsBefore.empty() || text.color.alpha < 32)
            continue;
        // An inactive control's text need not stand out, as the accessibility rules exempt inactive
        // parts of an interface: its grey tells that it cannot be used.
        if (OnGreyedControl(*screen.record, text))
            continue;
        // The ground is the middle luminance under the glyphs: a few pixels of another colour (a
        // picture's edge) do not decide it.
        std::vector<uint32_t> under = text.pixelsBefore;
        std::sort(under.begin(), under.end(),
                  [](uint32_t a, uint32_t b) { return Luminance(a) < Luminance(b); });
        const uint32_t ground = under[under.size() / 2];
        const double alpha = text.color.alpha / 255.0;
        const auto blend = [&](int ink, int back) { return uint32_t(std::lround(ink * alpha + back * (1 - alpha))); };
        const uint32_t ink = 0xFF000000u | blend(text.color.red, Channel(ground, 16)) << 16 |
                             blend(text.color.green, Channel(ground, 8)) << 8 | blend(text.color.blue, Channel(ground, 0));
        const double ratio = ContrastRatio(ink, ground);
        if (ratio < 3.0)
        {
            char colours[64];
            std::snprintf(colours, sizeof(colours), "ink %06X on %06X", ink & 0xFFFFFF, ground & 0xFFFFFF);
            faults.push_back(screen.name + ": check 2: the text " + Quoted(text.text) + " at " + Describe(text.box) +
                             " stands at " + Format("%.2f", ratio) + ":1 (" + colours + ")");
            continue;
        }
        // A text that reads as a whole may still lose a character to a dark spot of its ground
        // (a price tag's hole under its "$"): each character reads on what lies under its own ink.
        for (const TextDraw::Glyph& glyph : text.glyphs)
        {
            if (glyph.ink.size() < 4)
                continue;
            std::vector<uint32_t> own;
            for (size_t i : glyph.ink)
                own.push_back(text.pixelsBefore[i]);
            std::sort(own.begin(), own.end(), [](uint32_t a, uint32_t b) { return Luminance(a) < Luminance(b); });
            const uint32_t back = own[own.size() / 2];
            const uint32_t letterInk = 0xFF000000u | blend(text.color.red, Channel(back, 16)) << 16 |
                                       blend(text.color.green, Channel(back, 8)) << 8 |
                                       blend(text.color.blue, Channel(back, 0));
            const double letterRatio = ContrastRatio(letterInk, back);
            if (letterRatio < 3.0)
            {
                char colours[64];
                std::snprintf(colours, sizeof(colours), "ink %06X on %06X", letterInk & 0xFFFFFF, back & 0xFFFFFF);
                faults.push_back(screen.name + ": check 2: " + Letter(text, glyph) + " stands at " +
                                 Format("%.2f", letterRatio) + ":1 (" + colours + ")");
                continue;
            }
            // A character half on a dark spot reads as a fragment: its middle ground may pass while a
            // third of its strokes vanish (a "$" on a price tag's hole). Each ink pixel reads on its own
            // pixel; where a third of them do not, the character is lost.
            std::map<uint32_t, size_t> lostOn;
            size_t lost = 0;
            for (size_t i : glyph.ink)
            {
                const uint32_t pixel = text.pixelsBefore[i];
                const uint32_t pixelInk = 0xFF000000u | blend(text.color.red, Channel(pixel, 16)) << 16 |
                                          blend(text.color.green, Channel(pixel, 8)) << 8 |
                                          blend(text.color.blue, Channel(pixel, 0));
                if (ContrastRatio(pixelInk, pixel) < 3.0)
                    ++lost, ++lostOn[pixel & 0xFFFFFFu];
            }
            if (lost * 3 >= glyph.ink.size())
            {
                uint32_t commonest = 0;
                size_t most = 0;
                for (const auto& [pixel, n] : lostOn)
                    if (n > most)
                        commonest = pixel, most = n;
                char colours[64];
                std::snprintf(colours, sizeof(colours), "ink %06X on %06X", text.color.ToInt() & 0xFFFFFF, commonest);
                faults.push_back(screen.name + ": check 2: " + Letter(text, glyph) + " loses " +
                                 Format("%.0f", 100.0 * double(lost) / double(glyph.ink.size())) +
                                 "% of its ink below 3:1 on what lies under it (" + colours + ")");
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckBreaksAndCaptions(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    const ScreenRecord& record = *screen.record;
    for (const LineBreakRecord& lineBreak : record.lineBreaks)
    {
        const std::string& text = lineBreak.text;
        if (lineBreak.lineEnd == 0 || lineBreak.lineEnd != lineBreak.nextStart || lineBreak.nextStart >= text.size())
            continue;
        if (IsWordByte(text[lineBreak.lineEnd - 1]) && IsWordByte(text[lineBreak.lineEnd]))
            faults.push_back(screen.name + ": check 3: the text " + Quoted(text) + " breaks inside a word: " +
                             Quoted(text.substr(0, lineBreak.lineEnd) + "|" + text.substr(lineBreak.lineEnd)));
    }
    for (const Tavo::Rect& dialog : screen.dialogs)
    {
        const std::vector<const PictureDraw*> pieces = SidePieces(record, dialog);
        for (const TextDraw& text : record.texts)
        {
            if (!dialog.Contains(text.box.x + text.box.width / 2, text.box.y + text.box.height / 2))
                continue;
            for (const TextDraw::Glyph& glyph : text.glyphs)
            {
                std::map<const PictureDraw*, int> onPiece;
                for (size_t i : glyph.ink)
                {
                    const int at = text.glyphPixels[i];
                    const int x = at % screen.width, y = at / screen.width;
                    for (const PictureDraw* piece : pieces)
                        if (piece->order < text.order && piece->OpaqueAt(x, y))
                            ++onPiece[piece];
                }
                for (const auto& [piece, count] : onPiece)
                    if (count >= 2)
                        faults.push_back(screen.name + ": check 3: " + Letter(text, glyph) +
                                         " stands on the frame's side piece " + NameOf(*piece) + " at " +
                                         Describe(piece->box) + " (" + std::to_string(count) + " ink pixels)");
            }
        }
    }
    for (const ClickableButton& button : screen.buttons)
    {
        // Captions belong to what the game draws as a button (faces or a label of its own); the
        // spots a screen hit-tests on its own pictures (a store slot, a packet) carry notices and
        // prices laid out by the screen, which the other checks read.
        if (button.images.empty() && button.label.empty() && !button.paintedSpot)
            continue;
        for (const TextDraw& text : record.texts)
        {
            const int centreX = text.box.x + text.box.width / 2, centreY = text.box.y + text.box.height / 2;
            if (!button.rect.Contains(centreX, centreY))
                continue;
            std::vector<const PictureDraw*> pieces;
            for (const PictureDraw* picture : ButtonPictures(record, button.rect))
                if (picture->order < text.order)
                    pieces.push_back(picture);
            if (pieces.empty())
                continue;
            std::sort(pieces.begin(), pieces.end(),
                      [](const PictureDraw* a, const PictureDraw* b) { return a->box.x < b->box.x; });
            Tavo::Rect all = pieces.front()->box;
            for (const PictureDraw* piece : pieces)
            {
                const int left = std::min(all.x, piece->box.x), top = std::min(all.y, piece->box.y);
                const int right = std::max(all.Right(), piece->box.Right());
                const int bottom = std::max(all.Bottom(), piece->box.Bottom());
                all = Tavo::Rect{left, top, right - left, bottom - top};
            }
            const std::string caption = screen.name + ": check 3: the caption " + Quoted(text.text) + " at " +
                                        Describe(text.box);
            if (text.box.x < all.x || text.box.Right() > all.Right() || text.box.y < all.y ||
                text.box.Bottom() > all.Bottom())
            {
                faults.push_back(caption + " runs off its button's pictures at " + Describe(all));
                continue;
            }
            // A button of three pieces or more, its ends other pictures than its middle: the ends
            // are caps, and the caption stays between them.
            const PictureDraw& first = *pieces.front();
            const PictureDraw& last = *pieces.back();
            if (pieces.size() >= 3 && first.image != pieces[1]->image && last.image != pieces[1]->image &&
                first.box.Right() <= last.box.x)
            {
                if (text.box.x < first.box.Right())
                    faults.push_back(caption + " runs over the end cap " + NameOf(first) + " at " +
                                     Describe(first.box) + " by " + std::to_string(first.box.Right() - text.box.x) +
                                     " px");
                if (text.box.Right() > last.box.x)
                    faults.push_back(caption + " runs over the end cap " + NameOf(last) + " at " +
                                     Describe(last.box) + " by " + std::to_string(text.box.Right() - last.box.x) +
                                     " px");
            }
        }
    }
    return faults;
}

std::vector<std::string> CheckWithinCell(const std::string& screen, const std::string& what,
                                         const std::vector<PictureDraw>& pictures, int cellWidth, int cellHeight)
{
    std::vector<std::string> faults;
    for (const PictureDraw& picture : pictures)
    {
        // The drawn size, before the clip: where the thing stands near an edge the clip cuts it.
        const PicturePlacement& p = picture.placement;
        const double drawnWidth = std::fabs(p.a) * p.source.width + std::fabs(p.b) * p.source.height;
        const double drawnHeight = std::fabs(p.c) * p.source.width + std::fabs(p.d) * p.source.height;
        if (drawnWidth > cellWidth + 0.5 || drawnHeight > cellHeight + 0.5)
            faults.push_back(screen + ": check 4: " + what + " draws " + NameOf(picture) + " at " +
                             Describe(picture.box) + " as " + Format("%.0f", drawnWidth) + " x " +
                             Format("%.0f", drawnHeight) + ", more than a cell of " + std::to_string(cellWidth) +
                             " x " + std::to_string(cellHeight));
    }
    return faults;
}

// Whether a spot of the finished screen shows anything a player can see: at least one pixel in a
// hundred stands at 3:1 or more against the spot's commonest colour. A flat spot reads as nothing.
bool StandsOutOnScreen(const ScreenRecord& record, const Tavo::Rect& spot)
{
    const Tavo::Rect area = spot.Intersection(Tavo::Rect{0, 0, record.ScreenWidth(), record.ScreenHeight()});
    if (Area(area) <= 0)
        return false;
    const uint32_t* bits = record.ScreenBits();
    const auto at = [&](int x, int y) { return bits[size_t(y) * size_t(record.ScreenWidth()) + size_t(x)]; };
    std::map<uint32_t, int> counts;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            ++counts[at(x, y) & 0xFFFFFF];
    const uint32_t commonest =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    int standing = 0;
    for (const auto& [colour, count] : counts)
        if (ContrastRatio(colour, commonest) >= 3.0)
            standing += count;
    return standing * 100 >= Area(area);
}

std::vector<std::string> CheckButtonsShowAndUncovered(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    const ScreenRecord& record = *screen.record;
    for (const ClickableButton& button : screen.buttons)
    {
        char number[32];
        std::snprintf(number, sizeof(number), "#%d", button.id);
        const std::string name = std::string("the button ") + (button.label.empty() ? std::string(number) : Quoted(button.label)) +
                                 " at " + Describe(button.rect);
        // A painted spot has no pictures of its own to keep in sight: what shows is the page.
        if (button.paintedSpot)
        {
            if (!StandsOutOnScreen(record, button.rect))
                faults.push_back(screen.name + ": check 5: " + name + " shows nothing that stands out on the screen");
            continue;
        }
        const std::vector<const PictureDraw*> own = OwnPictures(record, button);
        bool captioned = false;
        for (const TextDraw& text : record.texts)
            captioned = captioned || button.rect.Contains(text.box.x + text.box.width / 2, text.box.y + text.box.height / 2);
        if (own.empty())
        {
            if (!captioned)
                faults.push_back(screen.name + ": check 5: " + name + " shows no picture or caption of its own");
            continue;
        }
        int lastOwn = 0;
        for (const PictureDraw* picture : own)
            lastOwn = std::max(lastOwn, picture->order);
        // Each later picture on its own: the share of the button's opaque pixels it hides.
        std::map<const PictureDraw*, int> hidden;
        int shown = 0;
        const Tavo::Rect area = button.rect.Intersection(Tavo::Rect{0, 0, screen.width, 600});
        std::vector<const PictureDraw*> later;
        for (const PictureDraw& picture : record.pictures)
            if (picture.order > lastOwn && std::find(own.begin(), own.end(), &picture) == own.end() &&
                Area(picture.box.Intersection(area)) > 0)
                later.push_back(&picture);
        for (int y = area.y; y < area.Bottom(); ++y)
        {
            for (int x = area.x; x < area.Right(); ++x)
            {
                bool mine = false;
                for (const PictureDraw* picture : own)
                    mine = mine || picture->OpaqueAt(x, y);
                if (!mine)
                    continue;
                ++shown;
                for (const PictureDraw* picture : later)
                    if (picture->box.Contains(x, y) && picture->OpaqueAt(x, y))
                        ++hidden[picture];
            }
        }
        for (const auto& [picture, count] : hidden)
        {
            if (shown > 0 && count * 2 > shown)
                faults.push_back(screen.name + ": check 5: " + NameOf(*picture) + " at " + Describe(picture->box) +
                                 " covers " + Format("%.0f", 100.0 * count / shown) + "% of " + name);
        }
    }
    // A frame's side piece stays in sight: what the dialog draws inside (an edit box) keeps within
    // the frame. A button's end cap may overlap a piece's inner edge a little; a quarter is hidden.
    for (const Tavo::Rect& dialog : screen.dialogs)
    {
        const std::vector<const PictureDraw*> pieces = SidePieces(record, dialog);
        for (const PictureDraw* piece : pieces)
        {
            int opaque = 0;
            // A picture drawn as a box of tiles (an edit box) covers with all its tiles together:
            // the draws of one picture count as one, each screen pixel once.
            std::map<const Tavo::Image*, int> byPicture;
            std::map<const Tavo::Image*, const PictureDraw*> firstDraw;
            std::map<const FillDraw*, int> byFill;
            for (int y = piece->box.y; y < piece->box.Bottom(); ++y)
            {
                for (int x = piece->box.x; x < piece->box.Right(); ++x)
                {
                    if (!piece->OpaqueAt(x, y))
                        continue;
                    ++opaque;
                    std::vector<const Tavo::Image*> coveredBy;
                    for (const PictureDraw& picture : record.pictures)
                    {
                        if (picture.order > piece->order &&
                            std::find(pieces.begin(), pieces.end(), &picture) == pieces.end() &&
                            std::find(coveredBy.begin(), coveredBy.end(), picture.image) == coveredBy.end() &&
                            picture.box.Contains(x, y) && picture.OpaqueAt(x, y))
                        {
                            coveredBy.push_back(picture.image);
                            ++byPicture[picture.image];
                            firstDraw.emplace(picture.image, &picture);
                        }
                    }
                    for (const FillDraw& fill : record.fills)
                        if (fill.order > piece->order && fill.box.Contains(x, y))
                            ++byFill[&fill];
                }
            }
            const std::string target = "the frame's side piece " + NameOf(*piece) + " at " + Describe(piece->box);
            for (const auto& [image, count] : byPicture)
            {
                if (opaque == 0 || count * 4 < opaque)
                    continue;
                // The box of all its draws over the piece names where it lies.
                const PictureDraw& first = *firstDraw[image];
                Tavo::Rect all = first.box;
                for (const PictureDraw& picture : record.pictures)
                {
                    if (picture.image != image || picture.order <= piece->order ||
                        Area(picture.box.Intersection(dialog)) == 0)
                        continue;
                    const int left = std::min(all.x, picture.box.x), top = std::min(all.y, picture.box.y);
                    const int right = std::max(all.Right(), picture.box.Right());
                    const int bottom = std::max(all.Bottom(), picture.box.Bottom());
                    all = Tavo::Rect{left, top, right - left, bottom - top};
                }
                faults.push_back(screen.name + ": check 5: " + NameOf(first) + " at " + Describe(all) + " covers " +
                                 Format("%.0f", 100.0 * count / opaque) + "% of " + target);
            }
            for (const auto& [fill, count] : byFill)
            {
                char colour[16];
                std::snprintf(colour, sizeof(colour), "%02X%02X%02X", fill->color.red, fill->color.green,
                              fill->color.blue);
                if (opaque > 0 && count * 4 >= opaque)
                    faults.push_back(screen.name + ": check 5: a fill of " + colour + " at " + Describe(fill->box) +
                                     " covers " + Format("%.0f", 100.0 * count / opaque) + "% of " + target);
            }
        }
    }
    return faults;
}

namespace
{

// How far a box reaches past a rectangle on each side, as "left 2, right 20 px"; "" when it lies
// within.
std::string Overhang(const Tavo::Rect& box, const Tavo::Rect& rect)
{
    std::string sides;
    const auto side = [&](const char* name, int by) {
        if (by <= 0)
            return;
        sides += (sides.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(by);
    };
    side("left", rect.x - box.x);
    side("right", box.Right() - rect.Right());
    side("top", rect.y - box.y);
    side("bottom", box.Bottom() - rect.Bottom());
    return sides.empty() ? sides : sides + " px";
}

std::string ButtonName(const ClickableButton& button)
{
    char number[32];
    std::snprintf(number, sizeof(number), "#%d", button.id);
    return std::string("the button ") + (button.label.empty() ? std::string(number) : Quoted(button.label)) + " at " +
           Describe(button.rect);
}

} // namespace

std::vector<std::string> CheckButtonsAnswerWhereTheyShow(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    const ScreenRecord& record = *screen.record;
    const Tavo::Rect whole{0, 0, record.ScreenWidth(), record.ScreenHeight()};
    for (const ClickableButton& button : screen.buttons)
    {
        const std::string name = ButtonName(button);
        // A face counts by its opaque pixels on the screen: a clear margin answers nothing and
        // shows nothing.
        for (const PictureDraw& picture : record.pictures)
        {
            if (std::find(button.images.begin(), button.images.end(), picture.image) == button.images.end() ||
                Area(picture.box.Intersection(button.rect)) == 0)
                continue;
            int left = whole.width, top = whole.height, right = 0, bottom = 0;
            const Tavo::Rect area = picture.box.Intersection(whole);
            for (int y = area.y; y < area.Bottom(); ++y)
            {
                for (int x = area.x; x < area.Right(); ++x)
                {
                    if (!picture.OpaqueAt(x, y))
                        continue;
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
            }
            if (right <= left)
                continue;
            // Where the screen ends the player cannot click either.
            const Tavo::Rect answers = button.rect.Intersection(whole);
            const std::string past = Overhang(Tavo::Rect{left, top, right - left, bottom - top}, answers);
            if (!past.empty())
                faults.push_back(screen.name + ": check 6: the face " + NameOf(picture) + " at " +
                                 Describe(picture.box) + " of " + name + " shows past where it answers clicks (" +
                                 past + ")");
        }
        if (button.label.empty())
            continue;
        for (const TextDraw& text : record.texts)
        {
            if (text.text != button.label || Area(text.box.Intersection(button.rect)) == 0)
                continue;
            const std::string past = Overhang(text.box, button.rect);
            if (!past.empty())
                faults.push_back(screen.name + ": check 6: the caption " + Quoted(text.text) + " at " +
                                 Describe(text.box) + " of " + name + " runs past where it answers clicks (" + past +
                                 ")");
        }
    }
    return faults;
}

std::vector<std::string> CheckTextsUncovered(const DrawnScreen& screen)
{
    std::vector<std::string> faults;
    const ScreenRecord& record = *screen.record;
    // A button a player knows as one (by its faces or its caption) stands over what scrolls
    // beneath it: the credits' roll passes under its replay and menu buttons.
    std::vector<const PictureDraw*> buttonLooks;
    for (const ClickableButton& button : screen.buttons)
        if (!button.images.empty() || !button.label.empty())
            for (const PictureDraw* picture : OwnPictures(record, button))
                buttonLooks.push_back(picture);
    for (const TextDraw& text : record.texts)
    {
        // A text reaching under a dialog's edge lies on the screen behind it.
        const bool behindDialog = std::any_of(screen.dialogs.begin(), screen.dialogs.end(), [&](const Tavo::Rect& dialog) {
            return Area(dialog.Intersection(text.box)) > 0 && Area(dialog.Intersection(text.box)) < Area(text.box);
        });
        if (behindDialog)
            continue;
        std::vector<const PictureDraw*> later;
        for (const PictureDraw& picture : record.pictures)
            if (picture.order > text.order && Area(picture.box.Intersection(text.box)) > 0 &&
                std::find(buttonLooks.begin(), buttonLooks.end(), &picture) == buttonLooks.end())
                later.push_back(&picture);
        if (later.empty())
            continue;
        // Per letter: its ink pixels under each later picture, and under any.
        struct Loss
        {
            const TextDraw::Glyph* glyph;
            std::map<const PictureDraw*, size_t> by;
            size_t any = 0;
        };
        std::vector<Loss> losses;
        size_t covered = 0, ink = 0;
        for (const TextDraw::Glyph& glyph : text.glyphs)
        {
            Loss loss{&glyph, {}, 0};
            for (size_t i : glyph.ink)
            {
                const int at = text.glyphPixels[i];
                const int x = at % record.ScreenWidth(), y = at / record.ScreenWidth();
                bool hidden = false;
                for (const PictureDraw* picture : later)
                {
                    if (picture->box.Contains(x, y) && picture->OpaqueAt(x, y))
                    {
                        ++loss.by[picture];
                        hidden = true;
                    }
                }
                loss.any += hidden ? 1 : 0;
            }
            covered += loss.any;
            ink += glyph.ink.size();
            losses.push_back(std::move(loss));
        }
        // Wholly covered, the text belongs to a screen behind: nothing of it is to be read.
        if (covered == 0 || covered * 10 >= ink * 9)
            continue;
        for (const Loss& loss : losses)
        {
            for (const auto& [picture, count] : loss.by)
            {
                if (count < 2)
                    continue;
                faults.push_back(screen.name + ": check 7: " + Letter(text, *loss.glyph) + " loses " +
                                 std::to_string(count) + " of its " + std::to_string(loss.glyph->ink.size()) +
                                 " ink pixels under " + NameOf(*picture) + " at " + Describe(picture->box) +
                                 ", drawn after it");
            }
        }
    }
    return faults;
}

} // namespace TestSupport
