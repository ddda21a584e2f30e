#pragma once

#include "framework/graphics/rect.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

class Image;
class SliderListener;

// A value from 0 to 1 shown as a thumb on a track, horizontal or vertical. The thumb can be
// dragged; a press on the track away from the thumb moves the value there.
class Slider : public Widget
{
public:
    // Nothing is owned. The track image holds three equal parts: start cap, middle, end cap.
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Clamped to 0 .. 1; the listener is not told.
    virtual void SetValue(double newValue);

    void Draw(Graphics* g) override;
    void MouseDownDispatch(int mouseX, int mouseY, int clickCode) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDrag(int mouseX, int mouseY) override;
    void MouseUpCode(int mouseX, int mouseY, int clickCode) override;
    void MouseLeave() override;

    SliderListener* listener;
    double value = 0.0;
    int id;
    Image* trackImage;
    // Without one the slider takes no mouse input.
    Image* thumbImage;
    bool dragging = false;
    // Where the pointer held the thumb, along the slider's axis.
    Point grabOffset;
    bool horizontal = true;

private:
    int Length() const;
    int ThumbLength() const;
    int ThumbStart() const;
    bool IsOverThumb(int position) const;
    // The pointer coordinate along the slider's axis.
    int AxisPosition(int mouseX, int mouseY) const { return horizontal ? mouseX : mouseY; }
    void DrawTrack(Graphics* g);
};

} // namespace Tavo
