#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/draw_observer.h"
#include "framework/graphics/image.h"
#include "framework/graphics/memory_image.h"

namespace TestSupport
{

// Where a draw put a source picture: dest = linear * (source - sourceOrigin) + offset, with the
// source's pixels read from sourceOrigin within the source image.
struct PicturePlacement
{
    float a = 1, b = 0, c = 0, d = 1; // dest x = a * u + b * v + tx; dest y = c * u + d * v + ty
    float tx = 0;
    float ty = 0;
    Tavo::Rect source;  // the part of the source image drawn (u, v run over its width and height)
    bool mapped = true; // false for textured triangles: only the box is known
};

// One picture that reached the screen: its resource id ("" when the resource manager holds none,
// as for derived pictures), its box on the screen within the clip, and how it lies there.
struct PictureDraw
{
    int order = 0;
    const Tavo::Image* image = nullptr;
    std::string id;
    Tavo::Rect box;
    Tavo::Rect clip;
    PicturePlacement placement;
    // The colour the draw tinted the picture with: white unless its graphics colourised it (a
    // packet greyed because it cannot be picked now).
    Tavo::Color tint{255, 255, 255, 255};

    // The source pixel that lands on screen pixel (x, y), or false when none does.
    bool SourceAt(int x, int y, int& u, int& v) const;
    // Screen pixel (x, y) lies under an opaque pixel of the picture.
    bool OpaqueAt(int x, int y) const;
};

// One text written on the screen: its words, font, colour, the screen pixels its glyphs cover and
// what those pixels held before the text.
struct TextDraw
{
    int order = 0;
    std::string text;
    std::string fontId;
    int fontHeight = 0;
    Tavo::Color color;
    Tavo::Rect box; // the glyphs' boxes together, within the screen
    std::vector<int> glyphPixels;       // y * width + x
    std::vector<uint32_t> pixelsBefore; // one per glyph pixel

    // One character's ink: a font of several layers draws each character once per layer, and
    // a layer's glyphs come in the text's order, so the first layer names the characters.
    struct Glyph
    {
        std::string character; // "" past the characters the first layer drew
        Tavo::Rect box;
        std::vector<size_t> ink; // indices into glyphPixels
    };
    std::vector<Glyph> glyphs;
};

// A rectangle filled with an opaque colour (an edit box's ground, a panel).
struct FillDraw
{
    int order = 0;
    Tavo::Rect box;
    Tavo::Color color;
};

// A laid-out text went on to a new line between lineEnd and nextStart.
struct LineBreakRecord
{
    std::string text;
    size_t lineEnd = 0;
    size_t nextStart = 0;
};

// A text made by hand for the checks' own tests: its characters side by side in equal cells across
// box, every pixel of a cell ink, standing on a ground of one colour (screenWidth wide rows).
TextDraw EvenlyInkedText(int order, const std::string& text, const Tavo::Rect& box, const Tavo::Color& color,
                         uint32_t ground, int screenWidth);

// The screen image a widget manager draws into for a check: every operation goes on to the memory
// image it wraps, and the pictures and texts that reach it are recorded in drawing order. The same
// object observes the texts (hand it to the widget manager as its draw observer).
class ScreenRecord : public Tavo::Image, public Tavo::DrawObserver
{
public:
    explicit ScreenRecord(Tavo::MemoryImage& target);

    // Forgets what was recorded; the screen keeps its pixels.
    void Clear();

    bool FillPolygon(const Tavo::Point* points, int count, const Tavo::Rect* clipRect, const Tavo::Color& color,
                     int drawMode, int offsetX, int offsetY) override;
    void FillRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode) override;
    void DrawRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode) override;
    void ClearRect(const Tavo::Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode) override;
    void FillScanLines(const Tavo::ScanSpan* spans, int spanCount, const Tavo::Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(Tavo::ScanSpan* spans, int spanCount, const Tavo::Color& color, int drawMode,
                                   const uint8_t* coverage, int coverageX, int coverageY, int coverageWidth,
                                   int coverageHeight) override;
    void DrawImage(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect, const Tavo::Color& color,
                   int drawMode, bool filtering) override;
    void DrawImageF(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect, const Tavo::Rect& clipRect,
                    const Tavo::Color& color, int drawMode) override;
    void DrawImageRotated(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect,
                          const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode, double angle,
                          float centerX, float centerY) override;
    void DrawImageStretched(Tavo::Image* source, const Tavo::Rect& destRect, const Tavo::Rect& srcRect,
                            const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                            bool fastStretch) override;
    void DrawImageMatrix(Tavo::Image* source, float x, float y, const Tavo::Matrix3& matrix,
                         const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                         const Tavo::Rect& srcRect, bool filtering) override;
    void DrawTrianglesTex(Tavo::Image* source, const Tavo::TriVertex (*triangles)[3], int triangleCount,
                          const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode, float offsetX,
                          float offsetY, bool filtering) override;
    void DrawImageMirror(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect, const Tavo::Color& color,
                         int drawMode, bool filtering) override;
    void DrawImageStretchedMirror(Tavo::Image* source, const Tavo::Rect& destRect, const Tavo::Rect& srcRect,
                                  const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                  bool fastStretch) override;

    void TextBegins(const Tavo::Graphics& g, const Tavo::_Font& font, std::string_view text, int x, int y,
                    const Tavo::Color& color) override;
    void TextEnds(const Tavo::Graphics& g) override;
    void LineBroken(std::string_view text, size_t lineEnd, size_t nextStart) override;

    // The screen as drawn so far, row by row.
    const uint32_t* ScreenBits() const { return mTarget.GetBits(); }
    int ScreenWidth() const { return mTarget.GetWidth(); }
    int ScreenHeight() const { return mTarget.GetHeight(); }

    std::vector<PictureDraw> pictures;
    std::vector<TextDraw> texts;
    std::vector<LineBreakRecord> lineBreaks;
    std::vector<FillDraw> fills;

private:
    void Picture(Tavo::Image* source, const PicturePlacement& placement, const Tavo::Rect& clip,
                 const Tavo::Color& tint);

    Tavo::MemoryImage& mTarget;
    int mOrder = 0;
    bool mInText = false;
    TextDraw mText;
    std::vector<uint32_t> mBefore;
    std::vector<PictureDraw> mGlyphs;
};

} // namespace TestSupport
