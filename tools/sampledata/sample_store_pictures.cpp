#include "tools/sampledata/sample_store_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SampleData
{

namespace
{
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    auto channel = [&](int shift) {
        const double x = double((a >> shift) & 0xFF);
        const double y = double((b >> shift) & 0xFF);
        return uint32_t(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void FillEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, uint32_t colour)
{
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x)
        {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                canvas.Plot(x, y, colour);
        }
}

// The yard the car parks in: a sky fading to the horizon, a hedge, a lawn and a paved strip.
void DrawYard(Canvas& canvas, bool night)
{
    const int w = canvas.width;
    const int h = canvas.height;
    const int horizon = h * 45 / 100;
    const uint32_t skyTop = night ? 0xFF0B1030 : 0xFF4A90E0;
    const uint32_t skyLow = night ? 0xFF2A2F60 : 0xFFB8DDF8;
    for (int y = 0; y < horizon; ++y)
        canvas.FillRect(0, y, w, 1, Mix(skyTop, skyLow, double(y) / horizon));
    if (night)
    {
        // Stars from a fixed pattern, and the moon.
        for (int i = 0; i < 60; ++i)
            canvas.FillRect((i * 137) % w, (i * 71) % (horizon - 10), 2, 2, 0xFFF0F0D0);
        FillEllipse(canvas, w * 0.85, h * 0.12, 28, 28, 0xFFF4F0C8);
    }
    else
    {
        FillEllipse(canvas, w * 0.12, h * 0.10, 34, 34, 0xFFFFE060);
        for (int i = 0; i < 3; ++i)
        {
            const double cx = w * (0.35 + 0.22 * i);
            const double cy = h * (0.10 + 0.05 * (i % 2));
            FillEllipse(canvas, cx, cy, 46, 16, 0xFFFFFFFF);
            FillEllipse(canvas, cx + 24, cy - 8, 30, 14, 0xFFFFFFFF);
        }
    }
    // The hedge along the back of the yard, in bumps.
    const uint32_t hedge = night ? 0xFF12381C : 0xFF2E7D32;
    canvas.FillRect(0, horizon - 10, w, 40, hedge);
    for (int x = 0; x < w; x += 40)
        FillEllipse(canvas, x + 20, horizon - 10, 24, 16, hedge);
    // Lawn in stripes, then the paved strip in front.
    const uint32_t lawnA = night ? 0xFF1E4A26 : 0xFF5DB04A;
    const uint32_t lawnB = night ? 0xFF1A4222 : 0xFF53A242;
    const int paving = h * 80 / 100;
    for (int y = horizon + 30; y < paving; ++y)
        canvas.FillRect(0, y, w, 1, ((y - horizon) / 24) % 2 == 0 ? lawnA : lawnB);
    const uint32_t stone = night ? 0xFF3A3A48 : 0xFFB0A890;
    canvas.FillRect(0, paving, w, h - paving, stone);
    for (int x = 0; x < w; x += 64)
        canvas.FillRect(x, paving, 2, h - paving, Mix(stone, 0xFF000000, 0.3));
    canvas.FillRect(0, paving, w, 3, Mix(stone, 0xFF000000, 0.4));
    // The store writes its grey page caption centred at (470, 500) of the 800 by 600 screen, over
    // the paving: a pale slab there, plain and light by night too, keeps it readable.
    const int slabWidth = 200 * w / 800;
    const int slabTop = 486 * h / 600;
    const int slabHeight = 22 * h / 600;
    const int slabLeft = 470 * w / 800 - slabWidth / 2;
    canvas.FillRect(slabLeft, slabTop, slabWidth, slabHeight, night ? 0xFFBCB8A8 : 0xFFE4DCC4);
    canvas.Frame(slabLeft, slabTop, slabWidth, slabHeight, 1, Mix(stone, 0xFF000000, 0.4));
}

// The guide's car from behind: a body with rounded corners, a rear window or the open boot's dark
// load space holding two shelves, bumper, tail lights and wheels.
void DrawCar(Canvas& canvas, bool open, bool night)
{
    const int w = canvas.width;
    const int h = canvas.height;
    const uint32_t body = night ? 0xFF7A2A2A : 0xFFC8382E;
    const uint32_t dark = Mix(body, 0xFF000000, 0.45);
    const int wheelR = std::max(3, h / 7);
    const int bodyBottom = h - wheelR;
    // Wheels under the body.
    FillEllipse(canvas, w * 0.2, bodyBottom, wheelR * 1.1, wheelR, 0xFF1C1C1C);
    FillEllipse(canvas, w * 0.8, bodyBottom, wheelR * 1.1, wheelR, 0xFF1C1C1C);
    // Body, its corners rounded.
    const int r = std::max(2, std::min(w, h) / 10);
    canvas.FillRect(r, 0, w - 2 * r, bodyBottom, body);
    canvas.FillRect(0, r, w, bodyBottom - 2 * r, body);
    FillEllipse(canvas, r, r, r, r, body);
    FillEllipse(canvas, w - r, r, r, r, body);
    canvas.Frame(0, 0, w, bodyBottom, std::max(1, w / 150), dark);
    // The opening: the rear window when shut, the load space with shelves when open.
    const int ox = w / 8;
    const int oy = h / 10;
    const int ow = w - 2 * ox;
    const int oh = bodyBottom * 80 / 100;
    if (open)
    {
        canvas.FillRect(ox, oy, ow, oh, 0xFF3A2A22);
        const uint32_t shelf = 0xFFA87848;
        canvas.FillRect(ox, oy + oh * 48 / 100, ow, std::max(2, oh / 18), shelf);
        canvas.FillRect(ox, oy + oh - std::max(2, oh / 18), ow, std::max(2, oh / 18), shelf);
    }
    else
    {
        canvas.FillRect(ox, oy, ow, oh, night ? 0xFF304060 : 0xFF8FC8E8);
        // A glint across the glass.
        for (int i = 0; i < oh / 2; ++i)
            canvas.FillRect(ox + ow / 5 + i, oy + oh / 2 - i, std::max(2, ow / 30), 1, 0xFFE8F6FF);
        canvas.FillRect(ox + ow / 2 - ow / 12, oy + oh + oh / 12, ow / 6, std::max(2, oh / 14), 0xFFD8D8D8);
    }
    // The store's red notices over the items of the last slot of a shelf run onto the load space's
    // rim: it is near black like the load space, where red reads.
    canvas.Frame(ox, oy, ow, oh, std::max(1, w / 120), open ? 0xFF1E1612 : dark);
    // Tail lights and the bumper.
    const int lightY = oy + oh + (bodyBottom - oy - oh) / 6;
    const int lightH = std::max(2, (bodyBottom - oy - oh) / 3);
    canvas.FillRect(w / 30, lightY, w / 14, lightH, 0xFFFFB020);
    canvas.FillRect(w - w / 30 - w / 14, lightY, w / 14, lightH, 0xFFFFB020);
    canvas.FillRect(0, bodyBottom - std::max(2, h / 12), w, std::max(2, h / 12), 0xFF606060);
}

// The open boot lid, lifted above the car: a slanted panel with its window.
void DrawHatch(Canvas& canvas)
{
    const int w = canvas.width;
    const int h = canvas.height;
    const uint32_t body = 0xFFC8382E;
    for (int y = 0; y < h; ++y)
    {
        // Wider at the bottom, where the lid hinges on the car.
        const int inset = (h - y) * w / (8 * h);
        canvas.FillRect(inset, y, w - 2 * inset, 1, body);
    }
    canvas.FillRect(w / 6, h / 5, w * 2 / 3, h / 2, 0xFF8FC8E8);
    canvas.Frame(w / 6, h / 5, w * 2 / 3, h / 2, std::max(1, w / 100), Mix(body, 0xFF000000, 0.45));
    canvas.FillRect(0, h - std::max(2, h / 12), w, std::max(2, h / 12), Mix(body, 0xFF000000, 0.45));
}

// A card price tag pointing right, with a punched hole there. The store centres the price 26
// pixels right of the tag's left edge, so the widest ("$80,000") starts 5 pixels in: the card is
// whole from its left edge to beyond the price's end, and the point takes only the right end.
void DrawPriceTag(Canvas& canvas)
{
    const int w = canvas.width;
    const int h = canvas.height;
    const uint32_t card = 0xFFF4E8C0;
    const int point = h / 2;
    for (int y = 0; y < h; ++y)
    {
        const int cut = std::abs(y - h / 2) * point / std::max(1, h / 2);
        canvas.FillRect(0, y, w - cut, 1, card);
    }
    canvas.Frame(0, 0, w - point, h, 2, 0xFF9A8050);
    FillEllipse(canvas, w - point * 0.8, h / 2.0, h / 10.0, h / 10.0, 0xFF9A8050);
}
} // namespace

bool DrawStorePicture(const ResourceIdEntry& entry, Canvas& canvas)
{
    const std::string& id = entry.name;
    if (id == "IMAGE_STORE_BACKGROUND" || id == "IMAGE_STORE_BACKGROUNDNIGHT")
        DrawYard(canvas, id == "IMAGE_STORE_BACKGROUNDNIGHT");
    else if (id == "IMAGE_STORE_CAR" || id == "IMAGE_STORE_CAR_NIGHT")
        DrawCar(canvas, true, id == "IMAGE_STORE_CAR_NIGHT");
    else if (id == "IMAGE_STORE_CARCLOSED" || id == "IMAGE_STORE_CARCLOSED_NIGHT")
        DrawCar(canvas, false, id == "IMAGE_STORE_CARCLOSED_NIGHT");
    else if (id == "IMAGE_STORE_HATCHBACKOPEN")
        DrawHatch(canvas);
    else if (id == "IMAGE_STORE_PRICETAG")
        DrawPriceTag(canvas);
    else
        return false;
    return true;
}

} // namespace SampleData
