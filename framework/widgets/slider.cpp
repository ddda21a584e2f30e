/*
 * Turns pointer positions along one axis into a value from 0 to 1 and draws the track and thumb
 * that show it. A press on the thumb records where it was held, each drag subtracts that offset to
 * get a new value, and the release ends the drag. SetValue and a press on the track change the
 * value silently; the listener hears of it from drags that change it and from the release.
 */
#include "framework/widgets/slider.h"

#include <cmath>

#include "framework/graphics/graphics.h"
#include "framework/graphics/image.h"
#include "framework/widgets/slider_listener.h"
#include "framework/widgets/widget_host.h"
#include "framework/widgets/widget_host_access.h"

namespace Tavo
{

namespace
{
// The track image is cut into start cap, middle and end cap.
constexpr int kTrackParts = 3;

double ClampValue(double value)
{
    // On a slider of length 0, a press at position 0 divides 0.0 by 0 and gives NaN, which would
    // pass both comparisons below unchanged.
    if (std::isnan(value))
        return 0.0;
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}
} // namespace

Slider::Slider(Image* track, Image* thumb, int sliderId, SliderListener* sliderListener)
    : listener(sliderListener), id(sliderId), trackImage(track), thumbImage(thumb)
{
}

void Slider::SetValue(double newValue)
{
    value = ClampValue(newValue);
    MarkDirtyFull();
}

int Slider::Length() const
{
    return horizontal ? width : height;
}

int Slider::ThumbLength() const
{
    if (thumbImage == nullptr)
        return 0;
    return horizontal ? thumbImage->GetWidth() : thumbImage->GetHeight();
}

int Slider::ThumbStart() const
{
    // The value spans only the room the thumb can move in: a length of 200, a thumb of 20 and a
    // value of 0.5 give 180 * 0.5 = 90. Any fraction is cut off.
    return static_cast<int>((Length() - ThumbLength()) * value);
}

bool Slider::IsOverThumb(int position) const
{
    const int start = ThumbStart();
    return position >= start && position < start + ThumbLength();
}

void Slider::MouseDownDispatch(int mouseX, int mouseY, int)
{
    if (thumbImage == nullptr)
        return;
    const int position = AxisPosition(mouseX, mouseY);
    if (IsOverThumb(position))
    {
        ShowHostCursor(*this, CURSOR_DRAG);
        // The offset stored next keeps the thumb's start from jumping to the pointer on the first
        // drag.
        dragging = true;
        if (horizontal)
            grabOffset.x = position - ThumbStart();
        else
            grabOffset.y = position - ThumbStart();
        return;
    }
    // The thumb's own length is not taken into account here.
    SetValue(double(position) / Length());
}

void Slider::MouseMove(int mouseX, int mouseY)
{
    if (thumbImage == nullptr)
        return;
    ShowHostCursor(*this, IsOverThumb(AxisPosition(mouseX, mouseY)) ? CURSOR_DRAG : CURSOR_ARROW);
}

void Slider::MouseDrag(int mouseX, int mouseY)
{
    if (thumbImage == nullptr || !dragging)
        return;
    const int travel = Length() - ThumbLength();
    // With a length of 200, a thumb of 20 and a grab of 5, a pointer at 95 gives (95 - 5) / 180 =
    // 0.5.
    const int grab = horizontal ? grabOffset.x : grabOffset.y;
    // A track no longer than the thumb leaves it nowhere to go.
    const double newValue = travel > 0 ? ClampValue(double(AxisPosition(mouseX, mouseY) - grab) / travel) : 0.0;
    // Pointer moves past either end leave the value alone, so they cause neither a report nor a
    // redraw.
    if (newValue == value)
        return;
    value = newValue;
    if (listener != nullptr)
        listener->SliderVal(id, value);
    MarkDirtyFull();
}

void Slider::MouseUpCode(int, int, int)
{
    if (thumbImage == nullptr)
        return;
    dragging = false;
    ShowHostCursor(*this, CURSOR_ARROW);
    // Also reports a value set by a press on the track, which SetValue did not pass on.
    if (listener != nullptr)
        listener->SliderVal(id, value);
}

void Slider::MouseLeave()
{
    if (thumbImage == nullptr || dragging)
        return;
    ShowHostCursor(*this, CURSOR_ARROW);
}

void Slider::DrawTrack(Graphics* g)
{
    const int trackWidth = trackImage->GetWidth();
    const int trackHeight = trackImage->GetHeight();
    if (horizontal)
    {
        const int part = trackWidth / kTrackParts;
        // Under three pixels there is no part to repeat.
        if (part <= 0)
            return;
        const int trackY = (height - trackHeight) / 2;
        g->DrawImageSrc(trackImage, 0, trackY, Rect{0, 0, part, trackHeight});
        Graphics middle(*g);
        // Whole parts are drawn, so the last may run past the middle and is clipped. Width 95 and
        // part 10 give eight tiles from 10 to 90, cut at 85, where the end cap starts.
        middle.ClipRect(part, trackY, width - 2 * part, trackHeight);
        for (int i = 1; i <= (width - part - 1) / part; ++i)
            middle.DrawImageSrc(trackImage, i * part, trackY, Rect{part, 0, part, trackHeight});
        g->DrawImageSrc(trackImage, width - part, trackY, Rect{2 * part, 0, part, trackHeight});
        return;
    }
    const int part = trackHeight / kTrackParts;
    if (part <= 0)
        return;
    // Vertical tracks start at x 0; they are not centred across the slider.
    g->DrawImageSrc(trackImage, 0, 0, Rect{0, 0, trackWidth, part});
    Graphics middle(*g);
    middle.ClipRect(0, part, trackWidth, height - 2 * part);
    for (int i = 1; i <= (height - part - 1) / part; ++i)
        middle.DrawImageSrc(trackImage, 0, i * part, Rect{0, part, trackWidth, part});
    g->DrawImageSrc(trackImage, 0, height - part, Rect{0, 2 * part, trackWidth, part});
}

void Slider::Draw(Graphics* g)
{
    if (trackImage != nullptr)
        DrawTrack(g);
    if (thumbImage == nullptr)
        return;
    if (horizontal)
        g->DrawImage(thumbImage, ThumbStart(), (height - thumbImage->GetHeight()) / 2);
    else
        g->DrawImage(thumbImage, (width - thumbImage->GetWidth()) / 2, ThumbStart());
}

} // namespace Tavo
