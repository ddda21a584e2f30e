/*
 * Turns each drawing operation into a Call appended to one list, so a test can check what was
 * drawn, with which arguments and in what order. Nothing is rendered or clipped. A field that an
 * operation does not use keeps its default, so op tells which fields carry meaning.
 */
#include "tests/support/recording_image.h"

namespace TestSupport
{

void RecordingImage::FillRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode)
{
    Call call;
    call.op = "FillRect";
    call.rect = rect;
    call.color = color;
    call.drawMode = drawMode;
    calls.push_back(call);
}

// Fills the same fields as FillRect; only op tells an outline from a filled rectangle.
void RecordingImage::DrawRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode)
{
    Call call;
    call.op = "DrawRect";
    call.rect = rect;
    call.color = color;
    call.drawMode = drawMode;
    calls.push_back(call);
}

void RecordingImage::DrawLine(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode)
{
    Call call;
    call.op = "DrawLine";
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.color = color;
    call.drawMode = drawMode;
    calls.push_back(call);
}

void RecordingImage::DrawImage(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect,
                               const Tavo::Color& color, int drawMode, bool filtering)
{
    Call call;
    call.op = "DrawImage";
    // The destination takes its size from the source, as this draw does not scale: a 20x10 source
    // at (5, 7) gives the rectangle 5, 7, 20, 10.
    call.rect = Tavo::Rect{x, y, srcRect.width, srcRect.height};
    call.srcRect = srcRect;
    call.color = color;
    call.drawMode = drawMode;
    // Only the pointer is kept, so the source must still exist if a test looks into it later.
    call.source = source;
    call.flag = filtering;
    calls.push_back(call);
}

void RecordingImage::DrawImageF(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect,
                                const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode)
{
    Call call;
    call.op = "DrawImageF";
    // The position goes to x1 and y1, not to rect, which keeps its fraction. Floats widen to
    // double exactly, so a recorded 0.1f equals 0.1f but not 0.1.
    call.x1 = x;
    call.y1 = y;
    call.srcRect = srcRect;
    call.clipRect = clipRect;
    call.color = color;
    call.drawMode = drawMode;
    call.source = source;
    calls.push_back(call);
}

void RecordingImage::DrawImageStretched(Tavo::Image* source, const Tavo::Rect& destRect, const Tavo::Rect& srcRect,
                                        const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                        bool fastStretch)
{
    Call call;
    call.op = "DrawImageStretched";
    call.rect = destRect;
    call.srcRect = srcRect;
    call.clipRect = clipRect;
    call.color = color;
    call.drawMode = drawMode;
    call.source = source;
    // The flag means fast stretch here, but filtering in DrawImage and DrawImageMatrix.
    call.flag = fastStretch;
    calls.push_back(call);
}

void RecordingImage::DrawImageMatrix(Tavo::Image* source, float x, float y, const Tavo::Matrix3& matrix,
                                     const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                                     const Tavo::Rect& srcRect, bool filtering)
{
    Call call;
    call.op = "DrawImageMatrix";
    call.x1 = x;
    call.y1 = y;
    // The matrix is recorded as passed, without the x and y offsets worked into it.
    call.matrix = matrix;
    call.srcRect = srcRect;
    call.clipRect = clipRect;
    call.color = color;
    call.drawMode = drawMode;
    call.source = source;
    call.flag = filtering;
    calls.push_back(call);
}

} // namespace TestSupport
