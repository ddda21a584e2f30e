#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/graphics/screen_size.h"
#include "tools/sampledata/pixel_font.h"
#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/sample_store_pictures.h"
#include "tools/sampledata/sample_text_backdrops.h"
#include "tools/sampledata/sample_weather.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
// Pictures as wide as the screen are backgrounds: stored as JPEG, as photographs would be.
constexpr int kJpegWidth = Tavo::kScreenWidth;
constexpr int kJpegQuality = 90;
constexpr int kBorder = 2;
constexpr int kMargin = 4;
// Cels narrower than this show only their number.
constexpr int kSmallestLabelledCel = 40;

uint32_t Rgb(double r, double g, double b)
{
    const auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A colour of its own for every id: hues a golden angle apart, so neighbours differ most.
uint32_t FlatColour(int id)
{
    const double hue = std::fmod(id * 0.6180339887498949, 1.0) * 6.0;
    const double saturation = 0.45 + 0.1 * (id % 3);
    const double value = 0.8 + 0.05 * (id % 4);
    const int sector = int(hue);
    const double f = hue - sector;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    switch (sector % 6)
    {
    case 0: return Rgb(value, t, p);
    case 1: return Rgb(q, value, p);
    case 2: return Rgb(p, value, t);
    case 3: return Rgb(p, q, value);
    case 4: return Rgb(t, p, value);
    default: return Rgb(value, p, q);
    }
}

uint32_t Darker(uint32_t colour)
{
    return 0xFF000000u | ((colour >> 1) & 0x7F7F7F);
}

// A quarter of the colour: dark enough for white and for bright coloured text.
uint32_t Dimmed(uint32_t colour)
{
    const auto quarter = [colour](int shift) { return ((colour >> shift) & 0xFF) / 4 << shift; };
    return 0xFF000000u | quarter(16) | quarter(8) | quarter(0);
}

// An eighth of the colour: dark enough for pure red text.
uint32_t Darkest(uint32_t colour)
{
    const auto eighth = [colour](int shift) { return ((colour >> shift) & 0xFF) / 8 << shift; };
    return 0xFF000000u | eighth(16) | eighth(8) | eighth(0);
}

// A quarter of the colour's way from white: light enough for slate text.
uint32_t Pale(uint32_t colour)
{
    const auto pale = [colour](int shift) { return (255 - (255 - ((colour >> shift) & 0xFF)) / 4) << shift; };
    return 0xFF000000u | pale(16) | pale(8) | pale(0);
}

// An eighth of the colour's way from white: black reads on it even where the game greys a packet
// to half, and the store's red notices read on it too.
uint32_t NearWhite(uint32_t colour)
{
    const auto pale = [colour](int shift) { return (255 - (255 - ((colour >> shift) & 0xFF)) / 8) << shift; };
    return 0xFF000000u | pale(16) | pale(8) | pale(0);
}

uint32_t FillColour(const ResourceIdEntry& entry)
{
    const uint32_t colour = FlatColour(entry.id);
    if (IsPacketSheet(entry.name) || IsLightNoticeBackdrop(entry.name) || entry.noticeFace)
        return NearWhite(colour);
    if (IsNoticeBackdrop(entry.name))
        return Darkest(colour);
    if (IsTextBackdrop(entry.name))
        return Dimmed(colour);
    if (IsLightTextBackdrop(entry.name))
        return Pale(colour);
    return colour;
}

uint32_t TextColour(uint32_t background)
{
    const int luma = int((background >> 16) & 0xFF) * 3 + int((background >> 8) & 0xFF) * 6 + int(background & 0xFF);
    return luma > 1300 ? 0xFF000000u : 0xFFFFFFFFu;
}

// The id name broken into lines that fit the width, preferring breaks after an underscore.
std::vector<std::string> WrapName(const std::string& name, int width)
{
    const size_t perLine = size_t(std::max(1, width / kGlyphAdvance));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < name.size())
    {
        size_t count = std::min(perLine, name.size() - at);
        if (at + count < name.size())
        {
            const size_t underscore = name.rfind('_', at + count - 1);
            if (underscore != std::string::npos && underscore >= at && underscore + 1 - at >= perLine / 2)
                count = underscore + 1 - at;
        }
        lines.push_back(name.substr(at, count));
        at += count;
    }
    return lines;
}

// The pool's light map: ridges of grey where two wavy patterns meet, so that the water's moving
// average of two samples draws bright lines as it drifts.
Canvas DrawCausticMap(const ResourceIdEntry& entry)
{
    Canvas canvas(entry.width, entry.height, 0xFF000000u);
    const double turn = 2.0 * 3.14159265358979323846;
    for (int y = 0; y < entry.height; ++y)
    {
        for (int x = 0; x < entry.width; ++x)
        {
            const double a = std::sin(turn * x / 64.0 + 2.0 * std::sin(turn * y / 128.0));
            const double b = std::sin(turn * y / 64.0 + 1.5 * std::sin(turn * x / 128.0));
            const uint32_t grey = uint32_t(std::lround(std::clamp(140.0 + 30.0 * a + 25.0 * b, 0.0, 255.0)));
            canvas.pixels[size_t(y) * size_t(entry.width) + size_t(x)] = 0xFF000000u | grey * 0x010101u;
        }
    }
    return canvas;
}

// The crater a doom-shroom or an eaten match-three plant leaves: a hole of dark earth in a rim of
// turned soil, in each cel, on clear ground. Its earth is a colour no placeholder shows, nor any
// blend of them, their frames, their letters and the lawn, so a screenshot finds a crater by it.
Canvas DrawCraters(const ResourceIdEntry& entry)
{
    constexpr uint32_t kRim = 0xFF6E4A2A;
    Canvas canvas(entry.width, entry.height, 0);
    const int celWidth = entry.width / entry.cols;
    const int celHeight = entry.height / entry.rows;
    for (int row = 0; row < entry.rows; ++row)
    {
        for (int col = 0; col < entry.cols; ++col)
        {
            const double cx = col * celWidth + celWidth / 2.0;
            const double cy = row * celHeight + celHeight * 0.55;
            const double rx = celWidth * 0.45;
            const double ry = celHeight * 0.3;
            for (int y = row * celHeight; y < (row + 1) * celHeight; ++y)
            {
                for (int x = col * celWidth; x < (col + 1) * celWidth; ++x)
                {
                    const double dx = (x + 0.5 - cx) / rx;
                    const double dy = (y + 0.5 - cy) / ry;
                    const double d = dx * dx + dy * dy;
                    if (d <= 1.0)
                        canvas.Plot(x, y, d <= 0.5 ? kCraterHoleColour : kRim);
                }
            }
        }
    }
    return canvas;
}

// The dancing zombie's spotlights, which the game tints with the light's colour and draws four
// times as large in its plain mode: white light whose alpha fades softly to nothing, so the lawn
// shows through. The pool lies on the ground round the dancer's feet; the beam comes down from
// above, narrow at its top and widening as it falls.
constexpr const char* kSpotlightPoolId = "IMAGE_SPOTLIGHT2";
constexpr const char* kSpotlightBeamId = "IMAGE_SPOTLIGHT";
constexpr double kSpotlightPeakAlpha = 110.0;

Canvas DrawSpotlight(const ResourceIdEntry& entry, bool beam)
{
    Canvas canvas(entry.width, entry.height, 0);
    const double half = entry.width / 2.0;
    for (int y = 0; y < entry.height; ++y)
    {
        const double down = (y + 0.5) / entry.height;
        // The beam's half width grows from a quarter of the picture's at its top to all of it.
        const double reach = beam ? half * (0.25 + 0.75 * down) : half;
        for (int x = 0; x < entry.width; ++x)
        {
            const double across = (x + 0.5 - half) / reach;
            const double along = beam ? 0.0 : (y + 0.5 - entry.height / 2.0) / (entry.height / 2.0);
            const double d = across * across + along * along;
            if (d >= 1.0)
                continue;
            const double fade = beam ? std::sqrt(down) * (1.0 - down * down) : 1.0;
            const double alpha = kSpotlightPeakAlpha * (1.0 - d) * (1.0 - d) * fade;
            const uint32_t a = uint32_t(std::lround(std::clamp(alpha, 0.0, 255.0)));
            if (a > 0)
                canvas.Plot(x, y, a << 24 | 0xFFFFFFu);
        }
    }
    return canvas;
}

// A dark band across a background where the game writes a light or gold title on it, in the
// background's own rows: the almanac's pages (their titles centred near the top) and the levels'
// lawns (the level's name and the meter's caption along the bottom edge).
struct TitleBand
{
    std::string_view prefix;
    int top;
    int height;
};

constexpr uint32_t kTitleBand = 0xFF1C2418;

constexpr TitleBand kTitleBands[] = {
    {"IMAGE_ALMANAC_INDEXBACK", 28, 46},
    {"IMAGE_ALMANAC_PLANTBACK", 28, 46},
    {"IMAGE_ALMANAC_ZOMBIEBACK", 28, 46},
    // The tree's name in gold along the bottom edge, under the grass; its animation's picture is
    // drawn by its file's stem.
    {"TREEOFWISDOM_BG", 576, 24},
    // The 1400-wide lawns only; the garden's grounds are drawn as pictures of their own.
    {"IMAGE_BACKGROUND1", 576, 24},
    {"IMAGE_BACKGROUND2", 576, 24},
    {"IMAGE_BACKGROUND3", 576, 24},
    {"IMAGE_BACKGROUND4", 576, 24},
    {"IMAGE_BACKGROUND5", 576, 24},
    {"IMAGE_BACKGROUND6BOSS", 576, 24},
};

void DrawTitleBand(const ResourceIdEntry& entry, Canvas& canvas)
{
    for (const TitleBand& band : kTitleBands)
    {
        const bool lawn = band.prefix.starts_with("IMAGE_BACKGROUND");
        const bool named = lawn ? entry.name.starts_with(band.prefix) : entry.name == band.prefix;
        if (named && entry.width >= kJpegWidth && entry.height >= band.top + band.height)
        {
            canvas.FillRect(0, band.top, canvas.width, band.height, kTitleBand);
            return;
        }
    }
}

Canvas DrawPlaceholder(const ResourceIdEntry& entry);

// The way back painted on the achievements page's background: the page shows its highlight there
// only under the pointer, so without this sign the way back would not show at all.
void DrawAchievementsBackSign(Canvas& canvas)
{
    canvas.FillRect(kAchievementsBackX, kAchievementsBackY, kAchievementsBackWidth, kAchievementsBackHeight,
                    kAchievementsBackColour);
    canvas.Frame(kAchievementsBackX, kAchievementsBackY, kAchievementsBackWidth, kAchievementsBackHeight, kBorder,
                 Darker(kAchievementsBackColour));
    const std::string_view word = "< BACK";
    constexpr int kScale = 2;
    DrawText(canvas, kAchievementsBackX + (kAchievementsBackWidth - TextWidth(word, kScale)) / 2,
             kAchievementsBackY + (kAchievementsBackHeight - kGlyphAscent * kScale) / 2, word,
             TextColour(kAchievementsBackColour), kScale);
}

Canvas DrawCheckBox(const ResourceIdEntry& entry)
{
    ResourceIdEntry box = entry;
    box.width = std::min(kCheckBoxSide, entry.width);
    box.height = std::min(kCheckBoxSide, entry.height);
    box.rows = 1;
    box.cols = 1;
    box.name = "box";
    const Canvas inner = DrawPlaceholder(box);
    Canvas canvas(entry.width, entry.height, 0);
    const int left = (entry.width - box.width) / 2;
    const int top = (entry.height - box.height) / 2;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            canvas.Plot(left + x, top + y, inner.pixels[size_t(y) * size_t(box.width) + size_t(x)]);
    return canvas;
}

// A shifted face's pixels that would stand outside its button are cleared.
void ClearOutsideButton(const std::string& name, Canvas& canvas)
{
    for (const ShiftedFace& face : kShiftedFaces)
    {
        if (name != face.name)
            continue;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (x + face.offsetX < 0 || x + face.offsetX >= face.buttonWidth || y + face.offsetY < 0 ||
                    y + face.offsetY >= face.buttonHeight)
                    canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)] = 0;
    }
}

Canvas DrawPlaceholder(const ResourceIdEntry& entry)
{
    if (IsOptionsCheckBox(entry.name))
        return DrawCheckBox(entry);
    // The game draws the blank picture where nothing is to show (a button's face that its label
    // covers, a hidden head): it stays clear.
    if (entry.name == kBlankImageId)
        return Canvas(entry.width, entry.height, 0);
    if (entry.name == "IMAGE_POOL_CAUSTIC_EFFECT")
        return DrawCausticMap(entry);
    if (entry.name == kRainImageId)
        return DrawRainStreaks(entry.width, entry.height);
    if (std::optional<Canvas> ground = DrawGardenGround(entry))
        return *ground;
    if (std::optional<Canvas> need = DrawGardenNeedPicture(entry))
        return *need;
    if (std::optional<Canvas> backdrop = DrawTextBackdrop(entry))
    {
        CutAlmanacCardWindow(entry.name, backdrop->width, backdrop->height, backdrop->pixels);
        return *backdrop;
    }
    const uint32_t fill = FillColour(entry);
    const uint32_t ink = TextColour(fill);
    Canvas canvas(entry.width, entry.height, fill);
    const int celWidth = entry.width / entry.cols;
    const int celHeight = entry.height / entry.rows;
    for (int row = 0; row < entry.rows; ++row)
    {
        for (int col = 0; col < entry.cols; ++col)
        {
            const int x = col * celWidth;
            const int y = row * celHeight;
            // A near white face for red notices has no darker rim, where red would not read.
            if (!IsLightNoticeBackdrop(entry.name) && !entry.noticeFace)
                canvas.Frame(x, y, celWidth, celHeight, kBorder, Darker(fill));
            canvas.clipLeft = x + kBorder;
            canvas.clipTop = y + kBorder;
            canvas.clipRight = x + celWidth - kBorder;
            canvas.clipBottom = y + celHeight - kBorder;
            const int index = row * entry.cols + col;
            // A cel too narrow for the name shows its number alone, as a sheet of digits would; a
            // single small picture is a piece that tiles, left plain, and so is a captioned one.
            if (celWidth >= kSmallestLabelledCel && !CarriesCaption(entry.name) && !entry.noticeFace)
            {
                int lineY = y + kMargin;
                for (const std::string& line : WrapName(entry.name, celWidth - 2 * kMargin))
                {
                    DrawText(canvas, x + kMargin, lineY, line, ink);
                    lineY += kGlyphLineHeight;
                }
                // A low picture (a button's strip) has no room for its cel number under its name:
                // written over the name's last line, both would be unreadable.
                const std::string cel = "cel " + std::to_string(index);
                const int celY = y + celHeight - kMargin - kGlyphLineHeight + 2;
                if (celY >= lineY)
                    DrawText(canvas, x + celWidth - kMargin - TextWidth(cel), celY, cel, ink);
            }
            else if (IsPacketSheet(entry.name))
            {
                // A packet's cost and the store's notices cover most of it: no number either.
            }
            else if (entry.rows * entry.cols > 1 && CarriesCaption(entry.name))
            {
                // A captioned sheet (the seed packets) numbers its cels in their top left corner:
                // the middle stays the face's colour, which the program runs look for there.
                DrawText(canvas, x + kMargin, y + kMargin, std::to_string(index), ink);
            }
            else if (entry.rows * entry.cols > 1)
            {
                const std::string number = std::to_string(index);
                DrawText(canvas, x + (celWidth - TextWidth(number)) / 2, y + (celHeight - kGlyphAscent) / 2, number,
                         ink);
            }
            canvas.clipLeft = 0;
            canvas.clipTop = 0;
            canvas.clipRight = canvas.width;
            canvas.clipBottom = canvas.height;
        }
    }
    CutAlmanacCardWindow(entry.name, canvas.width, canvas.height, canvas.pixels);
    ClearOutsideButton(entry.name, canvas);
    DrawTitleBand(entry, canvas);
    if (entry.name == kAchievementsBackgroundId)
        DrawAchievementsBackSign(canvas);
    return canvas;
}

std::string EncodeRgbJpeg(const Canvas& canvas)
{
    std::vector<uint8_t> samples;
    samples.reserve(canvas.pixels.size() * 3);
    for (uint32_t pixel : canvas.pixels)
    {
        samples.push_back(uint8_t(pixel >> 16));
        samples.push_back(uint8_t(pixel >> 8));
        samples.push_back(uint8_t(pixel));
    }
    return Writers::EncodeJpeg(canvas.width, canvas.height, 3, samples, kJpegQuality);
}

// A grey alpha picture: opaque, with each cel's corners cut away diagonally.
std::string EncodeAlphaCompanion(const ResourceIdEntry& entry)
{
    const int celWidth = entry.width / entry.cols;
    const int celHeight = entry.height / entry.rows;
    const int cut = std::min(celWidth, celHeight) / 4;
    Writers::PngDescription grey;
    grey.width = entry.width;
    grey.height = entry.height;
    grey.colourType = 0;
    grey.rows.resize(size_t(entry.width) * size_t(entry.height));
    for (int y = 0; y < entry.height; ++y)
    {
        for (int x = 0; x < entry.width; ++x)
        {
            const int cx = x % celWidth;
            const int cy = y % celHeight;
            const int dx = std::min(cx, celWidth - 1 - cx);
            const int dy = std::min(cy, celHeight - 1 - cy);
            grey.rows[size_t(y) * size_t(entry.width) + size_t(x)] = dx + dy < cut ? 0 : 255;
        }
    }
    return Writers::EncodePng(grey);
}

// Some pictures take their transparency from a companion file, as the loader allows; the pot's
// wet soil and the garden's need pictures are drawn with clear edges of their own and keep them in
// their PNG. The dialog's and the stone buttons' pieces tile into one face, which cut corners would
// hole under the texts. A shifted face keeps its cleared part in its PNG.
bool HasAlphaCompanion(const ResourceIdEntry& entry)
{
    return entry.width < kJpegWidth && entry.id % 7 == 3 && entry.name != "IMAGE_REANIM_POT_TOP_DARK" &&
           entry.name != kSpotlightPoolId && entry.name != kSpotlightBeamId &&
           !IsGardenNeedPicture(entry.name) && !IsOptionsCheckBox(entry.name) && !DrawTextBackdrop(entry) &&
           !IsShiftedFace(entry.name);
}
} // namespace

uint32_t PlaceholderColour(int id)
{
    return FlatColour(id);
}

std::string PlaceholderPng(const ResourceIdEntry& entry)
{
    const Canvas canvas = DrawPlaceholder(entry);
    return Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels);
}

void AddImageFiles(const std::vector<ResourceIdEntry>& ids, std::vector<SampleFile>& files)
{
    for (const ResourceIdEntry& entry : ids)
    {
        if (entry.kind != ResourceKind::kImage)
            continue;
        Canvas canvas = DrawPlaceholder(entry);
        // The store's scene, the crater and the spotlights are drawn as pictures, not placeholders.
        if (Canvas store(entry.width, entry.height, 0); DrawStorePicture(entry, store))
            canvas = std::move(store);
        if (entry.name == kCraterImageId)
            canvas = DrawCraters(entry);
        if (entry.name == kSpotlightPoolId || entry.name == kSpotlightBeamId)
            canvas = DrawSpotlight(entry, entry.name == kSpotlightBeamId);
        const std::string stem = "images/" + FileStem(entry);
        if (entry.width >= kJpegWidth)
        {
            files.push_back({stem + ".jpg", EncodeRgbJpeg(canvas)});
        }
        else if (HasAlphaCompanion(entry))
        {
            files.push_back({stem + ".jpg", EncodeRgbJpeg(canvas)});
            files.push_back({"images/_" + FileStem(entry) + ".png", EncodeAlphaCompanion(entry)});
        }
        else
        {
            files.push_back({stem + ".png", Writers::EncodeArgbPng(canvas.width, canvas.height, canvas.pixels)});
        }
    }
}

} // namespace SampleData
