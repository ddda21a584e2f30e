#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/graphics/color.h"
#include "framework/graphics/rect.h"

namespace Tavo
{

class DrawObserver;
class Image;
class _Font;

// Every field of the drawing state; a Graphics saves and restores these on its stack.
class GraphicsState
{
public:
    Image* destination = nullptr;
    float translateX = 0;
    float translateY = 0;
    // Only DrawImage and DrawImageSrc apply the scale.
    float scaleX = 1;
    float scaleY = 1;
    float scaleOriginX = 0;
    float scaleOriginY = 0;
    // In destination coordinates.
    Rect clipRect;
    Color color{0, 0, 0, 255};
    _Font* font = nullptr; // not owned
    int drawMode = DRAWMODE_NORMAL;
    // Images are tinted with the colour only while this is on; otherwise drawn untinted.
    bool colorizeImages = false;
    bool fastStretch = false;
    bool writeColoredString = true;
    bool linearFilter = true;
    bool destinationIsGL = false;
    // Told of every text drawn; null unless a check records the drawing. Not owned.
    DrawObserver* observer = nullptr;
};

// The drawing context: translates and clips each request and hands it to one operation of the
// destination image. Main thread only; never outlives its destination.
class Graphics : public GraphicsState
{
public:
    // A null destination draws into a shared empty image, so nothing is ever drawn.
    explicit Graphics(Image* destination = nullptr);
    // Copies the state, not the stack.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics& other);
    virtual ~Graphics();

    void PushState();
    // Does nothing on an empty stack.
    void PopState();

    // Replaces the clip with the translated rectangle, kept inside the destination.
    void SetClipRect(int x, int y, int width, int height);
    void SetClipRect(const Rect& rect) { SetClipRect(rect.x, rect.y, rect.width, rect.height); }
    // Narrows the clip; it can only shrink.
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect) { ClipRect(rect.x, rect.y, rect.width, rect.height); }

    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.x, rect.y, rect.width, rect.height); }
    // The outline covers width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect) { DrawRect(rect.x, rect.y, rect.width, rect.height); }
    void DrawLine(int x1, int y1, int x2, int y2);

    void DrawImage(Image* image, int x, int y);
    void DrawImageSrc(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageSized(Image* image, int x, int y, int width, int height);
    void DrawImageStretched(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageF(Image* image, float x, float y);
    void DrawImageCel(Image* image, int x, int y, int column, int row);
    // Nine-part box: corners unscaled, edges and centre tiled (never stretched).
    void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);

    // Writes text with colour tags ("^RRGGBB^", "^oldclr^", "^^" for a caret); y is the baseline.
    // justification: -1 left, 0 centred, 1 right within width. Returns the width of the text.
    // oldColor -1 means the colour at entry (0xAARRGGBB otherwise). A negative length means "to the end".
    int WriteString(std::string_view text, int x, int y, int width = -1, int justification = -1, bool draw = true,
                    int offset = 0, int length = -1, int oldColor = -1);
    // Word-wraps text into rect and returns the height it took. lineSpacing -1 uses the font's.
    int WriteWordWrapped(const Rect& rect, std::string_view text, int lineSpacing = -1, int justification = -1);

    // Colour that images are drawn with: the colour while colourising, else opaque white.
    const Color& ImageTint() const { return colorizeImages ? color : kColorWhite; }

private:
    int TranslatedX(int x) const { return int(float(x) + translateX); }
    int TranslatedY(int y) const { return int(float(y) + translateY); }

    std::vector<GraphicsState> mStateStack;
};

// Pops the state on scope exit; the creator has pushed it.
class GraphicsStateGuard
{
public:
    explicit GraphicsStateGuard(Graphics* graphics) : mGraphics(graphics) {}
    ~GraphicsStateGuard() { mGraphics->PopState(); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

private:
    Graphics* mGraphics;
};

} // namespace Tavo
