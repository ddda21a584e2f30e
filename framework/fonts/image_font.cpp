/*
 * Manages which layers of a shared FontData a font uses and the metrics that follow from them.
 * Changing the size, scale or tags only clears the prepared flag; EnsurePrepared then runs Prepare
 * once, before the next use. Prepare selects the layers, points each at its original image or at a
 * newly built scaled sheet, and combines their metrics. Active layers hold pointers into the
 * FontData, whose reference count keeps it alive across copies of the font.
 */
#include "framework/fonts/image_font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/graphics/image_registry.h"
#include "framework/fonts/font_data.h"
#include "framework/graphics/memory_image.h"
#include "framework/util/log.h"
#include "framework/util/strings.h"

namespace Tavo
{

namespace
{

// A scaled sheet larger than this is not made: a description asking for an enormous point size
// must not allocate gigabytes. Its glyphs then draw nothing.
constexpr int64_t kMaxScaledSheetSide = 16384;
// Limits the area as well as the sides: 16384 by 2048 is exactly this many pixels and still
// allowed, while 16384 by 16384 passes the side limit but not this one.
constexpr int64_t kMaxScaledSheetPixels = 32ll * 1024 * 1024;

// Converting a double outside int's range is undefined in C++, so large values saturate and NaN
// becomes 0 before the cast. Otherwise 2.9 gives 2 and -2.9 gives -2.
int TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

const Rect& ActiveFontLayer::CharRect(uint32_t codePoint) const
{
    // Static, so the reference returned for a missing character stays valid after the call.
    static const Rect kEmpty;
    auto found = charRects.find(codePoint);
    return found == charRects.end() ? kEmpty : found->second;
}

ImageFont::ImageFont(FontData* data) : fontData(data)
{
    fontData->refCount.fetch_add(1);
    pointSize = fontData->defaultPointSize;
}

// A copy of a prepared font needs no new Prepare: the base copy brings the metrics, the layer
// pointers stay valid because both fonts share the same data, and scaled sheets are shared through
// their shared_ptr.
ImageFont::ImageFont(const ImageFont& other)
    : _Font(other), fontData(other.fontData), pointSize(other.pointSize), tags(other.tags),
      prepared(other.prepared), activeLayers(other.activeLayers), scale(other.scale)
{
    fontData->refCount.fetch_add(1);
}

ImageFont::~ImageFont()
{
    // The active layers point into the data's layers, so they go before the data can be deleted.
    // fetch_sub returns the count before the subtraction, so 1 means this was the last font.
    activeLayers.clear();
    if (fontData->refCount.fetch_sub(1) == 1)
        delete fontData;
}

_Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

int ImageFont::GetDefaultPointSize() const
{
    return fontData->defaultPointSize;
}

void ImageFont::SetPointSize(int size)
{
    if (size <= 0)
        return;
    pointSize = size;
    prepared = false;
}

void ImageFont::SetScale(double value)
{
    // The negated comparison also rejects NaN, which a plain test for value <= 0 would let
    // through.
    if (!(value > 0.0) || std::isinf(value))
        return;
    scale = value;
    prepared = false;
}

bool ImageFont::AddTag(const std::string& tag)
{
    std::string upper = StringToUpper(tag);
    // The tag is raised to upper case before the lookup because HasTag compares exactly.
    if (HasTag(upper))
        return false;
    tags.push_back(std::move(upper));
    prepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    // Unlike HasTag, this takes the tag in whatever case the caller writes it.
    auto found = std::find(tags.begin(), tags.end(), StringToUpper(tag));
    if (found == tags.end())
        return false;
    tags.erase(found);
    prepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string ImageFont::GetDefine(const std::string& name) const
{
    const DataElement* define = fontData->FindDefine(name);
    if (define == nullptr)
        return {};
    return DescParser::DataElementToString(*define);
}

void ImageFont::EnsurePrepared()
{
    if (prepared)
        return;
    Prepare();
    prepared = true;
}

int ImageFont::ScaleForLayer(int64_t value, const FontLayer& layer) const
{
    // With point size 18, scale 1 and a layer made at 12, a width of 10 becomes 15, and 7 becomes
    // 10 (from 10.5). A layer point size of 0 would divide by zero here, so such a layer follows
    // the scale alone.
    if (layer.pointSize != 0)
        return TruncateToInt(double(value) * (scale * double(pointSize)) / double(layer.pointSize));
    return TruncateToInt(double(value) * scale);
}

bool ImageFont::NeedsScaling(const FontLayer& layer) const
{
    // Tests the settings and not their product: scale 2 at point size 6 on a layer made at 12 has
    // a factor of 1 but still gets its own sheet.
    return scale != 1.0 || (layer.pointSize != 0 && layer.pointSize != pointSize);
}

bool ImageFont::LayerSelected(const FontLayer& layer) const
{
    // Both limits are inclusive and a maximum of -1 means no upper limit: a layer from 10 to 12
    // serves sizes 10, 11 and 12.
    if (pointSize < layer.minPointSize || (layer.maxPointSize != -1 && pointSize > layer.maxPointSize))
        return false;
    // A layer needs all its required tags and is ruled out by a single excluded one.
    for (const std::string& required : layer.requiredTags)
        if (!HasTag(required))
            return false;
    for (const std::string& excluded : layer.excludedTags)
        if (HasTag(excluded))
            return false;
    return true;
}

void ImageFont::Prepare()
{
    // Until the data is loaded, the existing layers and metrics are left as they are.
    if (!fontData->loaded)
        return;
    activeLayers.clear();
    ascent = 0;
    ascentPadding = 0;
    height = 0;
    lineSpacingOffset = 0;

    // Seeds the two metrics that cannot start from 0. Paddings 3 and 5 must give a minimum of 3,
    // and line spacing offsets -2 and -4 a maximum of -2; starting from 0 would give 0 for both.
    bool first = true;
    for (const FontLayer& layer : fontData->layers)
    {
        if (!LayerSelected(layer))
            continue;
        ActiveFontLayer& active = activeLayers.emplace_back();
        active.baseLayer = &layer;
        if (NeedsScaling(layer))
            BuildScaledSheet(active);
        else
        {
            active.image = layer.image.GetImage();
            for (const auto& [code, record] : layer.chars)
                active.charRects[code] = record.imageRect;
        }

        const int layerAscentPadding = ScaleForLayer(layer.ascentPadding, layer);
        const int layerLineSpacingOffset = ScaleForLayer(layer.lineSpacingOffset, layer);
        ascent = std::max(ascent, ScaleForLayer(layer.ascent, layer));
        // A layer height of 0 means none was set, and defaultHeight stands in.
        height = std::max(height, ScaleForLayer(layer.height != 0 ? layer.height : layer.defaultHeight, layer));
        ascentPadding = first ? layerAscentPadding : std::min(ascentPadding, layerAscentPadding);
        lineSpacingOffset = first ? layerLineSpacingOffset : std::max(lineSpacingOffset, layerLineSpacingOffset);
        first = false;
    }
}

// Lays the scaled glyphs side by side in one row, as tall as the tallest: widths 5, 8 and 3 start
// at x 0, 5 and 13 on a sheet 16 wide. The rectangles are fixed first, because the sheet's size
// must be known before anything is drawn.
void ImageFont::BuildScaledSheet(ActiveFontLayer& active)
{
    const FontLayer& layer = *active.baseLayer;
    int64_t sheetWidth = 0;
    int64_t sheetHeight = 0;
    for (const auto& [code, record] : layer.chars)
    {
        const int w = std::max(0, ScaleForLayer(record.imageRect.width, layer));
        const int h = std::max(0, ScaleForLayer(record.imageRect.height, layer));
        // The sum is kept in 64 bits and x saturates; a sheet wide enough for that is refused
        // below.
        active.charRects[code] = Rect{int(std::min<int64_t>(sheetWidth, std::numeric_limits<int>::max())), 0, w, h};
        sheetWidth += w;
        sheetHeight = std::max<int64_t>(sheetHeight, h);
    }

    // Registered like every image the program makes, whether or not the font has an application (a
    // strip font has none).
    auto sheet = std::make_shared<MemoryImage>(gImageRegistry);
    active.scaledImage = sheet;
    active.image = sheet.get();
    // The sides are tested first, which keeps the product from overflowing. On refusal the
    // rectangles remain, and advances are unaffected since they come from the layer's data.
    if (sheetWidth > kMaxScaledSheetSide || sheetHeight > kMaxScaledSheetSide ||
        sheetWidth * sheetHeight > kMaxScaledSheetPixels)
    {
        LogFormatted("Font sheet of {} by {} pixels at point size {} is too large; its glyphs are not drawn",
                     sheetWidth, sheetHeight, pointSize);
        return;
    }
    sheet->Create(int(sheetWidth), int(sheetHeight));
    if (MemoryImage* source = layer.image.GetImage(); source != nullptr)
    {
        const Rect clip{0, 0, int(sheetWidth), int(sheetHeight)};
        for (const auto& [code, record] : layer.chars)
            sheet->DrawImageStretched(source, active.charRects[code], record.imageRect, clip, kColorWhite,
                                      DRAWMODE_NORMAL, false);
    }
    // Comes last, once the glyphs have been drawn into the sheet.
    sheet->Palettize();
}

} // namespace Tavo
