/*
 * Builds the two portal gates of the sample data and a block of advice texts. The gate pictures
 * are painted pixel by pixel and added to the caller's file list as PNGs, while the animations are
 * returned as XML that refers to those pictures by image name, so names and file paths must change
 * together. Both gates share one timeline and differ only in their picture.
 */
#include "tools/sampledata/sample_portals.h"

#include <cmath>
#include <cstdint>

#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/pixel_font.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
constexpr int kGateWidth = 80;
constexpr int kGateHeight = 120;
constexpr int kAppearFrames = 8;
constexpr int kPulseFrames = 12;
constexpr int kCloseFrames = 8;
// 28 frames in all: 0 to 7 grow, 8 to 19 throb, 20 to 27 shrink. The growing and shrinking phases
// divide by their length less one, so each needs at least two frames.
constexpr int kGateFrames = kAppearFrames + kPulseFrames + kCloseFrames;
constexpr double kGateFps = 12;
constexpr uint32_t kCircleRim = 0xFF3070F0u;
constexpr uint32_t kCircleGlow = 0xA0A0D0FFu;
constexpr uint32_t kSquareRim = 0xFFF08020u;
constexpr uint32_t kSquareGlow = 0xA0FFD090u;

// An upright oval: a thick rim round a see-through glow.
Canvas DrawCircleGate()
{
    Canvas canvas(kGateWidth, kGateHeight, 0);
    const double rx = (kGateWidth - 1) / 2.0;
    const double ry = (kGateHeight - 1) / 2.0;
    for (int y = 0; y < kGateHeight; ++y)
    {
        for (int x = 0; x < kGateWidth; ++x)
        {
            // Distance from the centre as a share of the oval's radius: 0 in the middle, 1 on the
            // outline. Pixels beyond 1 stay transparent, and the rim takes the outer fifth, about
            // 8 pixels at the sides.
            const double d = std::hypot((x - rx) / rx, (y - ry) / ry);
            if (d <= 1.0)
                canvas.Plot(x, y, d >= 0.8 ? kCircleRim : kCircleGlow);
        }
    }
    return canvas;
}

// An upright square frame round a see-through glow.
Canvas DrawSquareGate()
{
    Canvas canvas(kGateWidth, kGateHeight, kSquareGlow);
    canvas.Frame(0, 0, kGateWidth, kGateHeight, 8, kSquareRim);
    return canvas;
}

// The gate's picture, scaled about its centre: growing in, throbbing, shrinking away.
std::string Gate(const char* image)
{
    SampleTrack gate{"gate", std::vector<SampleKeyframe>(kGateFrames)};
    for (int frame = 0; frame < kGateFrames; ++frame)
    {
        double scale = 1.0;
        double alpha = 1.0;
        // Frame 0 gives 0.2 and frame 7 exactly 1.0, where the throb starts.
        if (frame < kAppearFrames)
            scale = 0.2 + 0.8 * frame / (kAppearFrames - 1);
        else if (frame < kAppearFrames + kPulseFrames)
            scale = 1.0 + 0.06 * std::sin(2.0 * 3.14159265358979323846 * (frame - kAppearFrames) / kPulseFrames);
        else
        {
            const double t = double(frame - kAppearFrames - kPulseFrames) / (kCloseFrames - 1);
            scale = 1.0 - 0.8 * t;
            alpha = 1.0 - 0.7 * t;
        }
        SampleKeyframe& keyframe = gate.frames[size_t(frame)];
        // Set once; later frames name no picture of their own.
        if (frame == 0)
            keyframe.Set("f", 0).Text("i", image);
        // Scaling works from the top left corner, so half the lost size is added back: at scale
        // 0.2 the gate moves by 32 and 48.
        keyframe.Set("x", std::round(kGateWidth * (1.0 - scale) / 2.0)).Set("y", std::round(kGateHeight * (1.0 - scale) / 2.0));
        keyframe.Set("sx", scale).Set("sy", scale).Set("a", alpha);
    }
    const int pulseStart = kAppearFrames;
    const int closeStart = kAppearFrames + kPulseFrames;
    return ReanimXml(kGateFps, {ShownTrack("anim_appear", kGateFrames, {{0, pulseStart - 1}}),
                                ShownTrack("anim_pulse", kGateFrames, {{pulseStart, closeStart - 1}}),
                                ShownTrack("anim_dissapear", kGateFrames, {{closeStart, kGateFrames - 1}}), gate});
}
} // namespace

std::string PortalReanim(std::string_view name)
{
    if (name == "Portal_Circle")
        return Gate("IMAGE_REANIM_PORTAL_CIRCLE_GATE");
    if (name == "Portal_Square")
        return Gate("IMAGE_REANIM_PORTAL_SQUARE_GATE");
    return {};
}

void AddPortalPictures(std::vector<SampleFile>& files)
{
    const Canvas circle = DrawCircleGate();
    const Canvas square = DrawSquareGate();
    files.push_back({"reanim/PORTAL_CIRCLE_GATE.png", Writers::EncodeArgbPng(circle.width, circle.height, circle.pixels)});
    files.push_back({"reanim/PORTAL_SQUARE_GATE.png", Writers::EncodeArgbPng(square.width, square.height, square.pixels)});
}

std::string PuzzleStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"ADVICE_I_ZOMBIE_EAT_ALL_BRAINS", "Eat all five brains! Buy zombies and place them right of the line."},
        {"ADVICE_I_ZOMBIE_NOT_PASSED_LINE", "Zombies go right of the line."},
        {"ADVICE_I_ZOMBIE_LEFT_OF_LINE", "Bungee zombies go left of the line."},
        {"I_ZOMBIE_DEATH_MESSAGE", "You ran out of zombies and sun."},
        {"BRAINS", "brains"},
        {"ADVICE_PORTAL_RELOCATING", "A portal is about to move!"},
    };
    std::string text;
    // The blank line after each entry also parts this block from the next one joined to it.
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
