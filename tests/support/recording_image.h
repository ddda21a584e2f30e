#pragma once

#include <string>
#include <vector>

#include "framework/graphics/image.h"

namespace TestSupport
{

// An image that records the drawing operations it receives, with their arguments, instead of drawing.
class RecordingImage : public Tavo::Image
{
public:
    struct Call
    {
        std::string op;
        Tavo::Rect rect;    // the destination or filled rectangle
        Tavo::Rect srcRect; // source rectangle of image draws
        Tavo::Rect clipRect;
        Tavo::Color color;
        int drawMode = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends or float positions
        Tavo::Image* source = nullptr;
        bool flag = false; // filtering or fast stretch
        Tavo::Matrix3 matrix;
    };

    RecordingImage(int w, int h)
    {
        width = w;
        height = h;
    }

    void FillRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode) override;
    void DrawRect(const Tavo::Rect& rect, const Tavo::Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Tavo::Color& color, int drawMode) override;
    void DrawImage(Tavo::Image* source, int x, int y, const Tavo::Rect& srcRect, const Tavo::Color& color,
                   int drawMode, bool filtering) override;
    void DrawImageF(Tavo::Image* source, float x, float y, const Tavo::Rect& srcRect, const Tavo::Rect& clipRect,
                    const Tavo::Color& color, int drawMode) override;
    void DrawImageStretched(Tavo::Image* source, const Tavo::Rect& destRect, const Tavo::Rect& srcRect,
                            const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                            bool fastStretch) override;
    // x1 and y1 hold the offsets.
    void DrawImageMatrix(Tavo::Image* source, float x, float y, const Tavo::Matrix3& matrix,
                         const Tavo::Rect& clipRect, const Tavo::Color& color, int drawMode,
                         const Tavo::Rect& srcRect, bool filtering) override;

    std::vector<Call> calls;
};

} // namespace TestSupport
