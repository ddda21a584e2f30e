#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/font.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

class FontData;
class FontLayer;
class Image;
class MemoryImage;

// One layer of the font data selected for the current size, scale and tags.
class ActiveFontLayer
{
public:
    virtual ~ActiveFontLayer() = default;

    // The rectangle of a character in image; an empty one when there is none (never inserts).
    const Rect& CharRect(uint32_t codePoint) const;

    const FontLayer* baseLayer = nullptr;
    // The sheet glyphs are drawn from: the layer's image or scaledImage.
    Image* image = nullptr;
    // Built for a scaled size; copies of the font share it, so duplicating makes no image.
    std::shared_ptr<MemoryImage> scaledImage;
    std::map<uint32_t, Rect> charRects;
};

// Held by DrawStringEx for its whole run: the glyph table and draw-order buckets are process-wide.
// Not recursive: drawing from inside a draw on the same thread is not allowed.
extern std::mutex gFontDrawMutex;

// A font drawn from the glyph sheets of a shared FontData, at a point size and scale, with tags that
// select its layers. Text is drawn layer by layer in the order set by per-layer and per-character
// draw orders.
class ImageFont : public _Font
{
public:
    // Shares data (counted) and starts at its default point size.
    explicit ImageFont(FontData* data);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(std::string_view text) override;
    int CharWidth(int codePoint) override;
    int CharWidthKern(int codePoint, int previousCodePoint) override;
    void DrawString(Graphics* g, int x, int y, std::string_view text, const Color& color) override;
    _Font* Duplicate() const override;

    // Rebuilds the active layers and the metrics for the current size, scale and tags.
    virtual void Prepare();
    // drawnRects receives each glyph's destination rectangle; width the advance of the whole text.
    virtual void DrawStringEx(Graphics* g, int x, int y, std::string_view text, const Color& color,
                              std::vector<Rect>* drawnRects, int* width);
    // A size or scale that is not above 0 (or not a number) keeps the old one.
    virtual void SetPointSize(int size);
    virtual int GetPointSize() const { return pointSize; }
    virtual void SetScale(double value);
    virtual int GetDefaultPointSize() const;
    // Tags are stored upper-case. False when the tag is already set.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    // Exact comparison with the stored upper-case tags.
    virtual bool HasTag(const std::string& tag) const;
    // The define's text as written, a list in its "(a, b)" form, empty when there is none.
    virtual std::string GetDefine(const std::string& name) const;
    virtual void EnsurePrepared();

    // The one scaling of every size, offset and advance of a layer: v × (scale × pointSize) ÷ layer
    // point size (v × scale for a layer never scaled), in double precision, truncated toward zero.
    int ScaleForLayer(int64_t value, const FontLayer& layer) const;
    bool NeedsScaling(const FontLayer& layer) const;

    FontData* fontData;
    int pointSize = 0;
    std::vector<std::string> tags;
    bool prepared = false;
    std::vector<ActiveFontLayer> activeLayers;
    double scale = 1.0;

private:
    bool LayerSelected(const FontLayer& layer) const;
    void BuildScaledSheet(ActiveFontLayer& active);
};

} // namespace Tavo
