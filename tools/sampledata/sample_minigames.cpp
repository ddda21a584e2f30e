#include "tools/sampledata/sample_minigames.h"

#include <cmath>
#include <string>

#include "tools/sampledata/definition_xml.h"
#include "tools/sampledata/pixel_font.h"
#include "tools/writers/png_writer.h"

namespace SampleData
{

namespace
{
constexpr uint32_t kCabinet = 0xFFB03030u;
constexpr uint32_t kCabinetEdge = 0xFF601818u;
constexpr uint32_t kWindow = 0xFF202020u;
constexpr uint32_t kStick = 0xFFC0C0C8u;
constexpr uint32_t kKnob = 0xFFE8D020u;
constexpr int kCabinetWidth = 60;
constexpr int kCabinetHeight = 90;
constexpr int kHandleWidth = 24;
constexpr int kHandleHeight = 70;
// The pull brings the handle down over these frames, the return back up over the next ones.
constexpr int kPullFrames = 8;
constexpr int kFrames = 2 * kPullFrames;
constexpr double kFps = 24;
// The animation stands 96 right of the bank and 20 above it. The machine's side shows right of the
// bank's picture, over the spot where the board takes a press for the handle (473 to 527 right of
// the bank, its top 79 pixels).
constexpr double kCabinetX = 372;
constexpr double kCabinetY = 20;
constexpr double kHandleX = 390;
constexpr double kHandleY = 22;
constexpr double kHandleTravel = 30;

// The machine's red side with the dark slot the handle moves in.
Canvas DrawCabinet()
{
    Canvas canvas(kCabinetWidth, kCabinetHeight, kCabinet);
    canvas.Frame(0, 0, kCabinetWidth, kCabinetHeight, 2, kCabinetEdge);
    canvas.FillRect(kCabinetWidth / 2 - 4, 10, 8, kCabinetHeight - 20, kWindow);
    return canvas;
}

// A grey stick with a yellow ball on top.
Canvas DrawHandle()
{
    Canvas canvas(kHandleWidth, kHandleHeight, 0);
    canvas.FillRect(kHandleWidth / 2 - 3, kHandleWidth / 2, 6, kHandleHeight - kHandleWidth / 2, kStick);
    const double centre = (kHandleWidth - 1) / 2.0;
    for (int y = 0; y < kHandleWidth; ++y)
    {
        for (int x = 0; x < kHandleWidth; ++x)
        {
            if (std::hypot(x - centre, y - centre) <= centre)
                canvas.Plot(x, y, kKnob);
        }
    }
    return canvas;
}

std::string SlotMachine()
{
    SampleTrack cabinet{"slotmachine_cabinet", std::vector<SampleKeyframe>(kFrames)};
    cabinet.frames[0].Set("x", kCabinetX).Set("y", kCabinetY).Text("i", "IMAGE_REANIM_SLOTMACHINE_CABINET");
    SampleTrack handle{"slotmachine_handle", std::vector<SampleKeyframe>(kFrames)};
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Down over the pull, up over the return; squashed as it tips toward the player.
        const int step = frame < kPullFrames ? frame : kFrames - 1 - frame;
        const double t = double(step) / (kPullFrames - 1);
        SampleKeyframe& keyframe = handle.frames[size_t(frame)];
        if (frame == 0)
            keyframe.Set("x", kHandleX).Text("i", "IMAGE_REANIM_SLOTMACHINE_HANDLE");
        keyframe.Set("y", std::round(kHandleY + kHandleTravel * t)).Set("sy", 1.0 - 0.5 * t);
    }
    return ReanimXml(kFps, {ShownTrack("anim_pull", kFrames, {{0, kPullFrames - 1}}),
                            ShownTrack("anim_return", kFrames, {{kPullFrames, kFrames - 1}}), cabinet, handle});
}
} // namespace

std::string MiniGameReanim(std::string_view name)
{
    if (name == "SlotMachine")
        return SlotMachine();
    return {};
}

void AddMiniGamePictures(std::vector<SampleFile>& files)
{
    const Canvas cabinet = DrawCabinet();
    const Canvas handle = DrawHandle();
    files.push_back({"reanim/SLOTMACHINE_CABINET.png",
                     Writers::EncodeArgbPng(cabinet.width, cabinet.height, cabinet.pixels)});
    files.push_back({"reanim/SLOTMACHINE_HANDLE.png", Writers::EncodeArgbPng(handle.width, handle.height, handle.pixels)});
}

std::string MiniGameStrings()
{
    static constexpr const char* kTexts[][2] = {
        {"ADVICE_GEMROT_DRAG_TO_MATCH_3", "Drag a plant to swap it with its neighbour and line up three!"},
        {"ADVICE_GEMROT_TWIST_TO_MATCH_3", "Click a block of four plants to turn it and line up three!"},
        {"ADVICE_GEMROT_MATCH_3", "Make {SCORE} matches to win!"},
        {"ADVICE_GEMROT_ALMOST_THERE", "Almost there!"},
        {"ADVICE_GEMROT_SAVE_SUN", "Save your sun for the upgrades in the bank!"},
        {"ADVICE_GEMROT_NO_MOVES", "No more moves! Shuffling..."},
        {"ADVICE_GEMROT_USE_CRATER_1", "A zombie left a crater. The bank can fill it."},
        {"ADVICE_GEMROT_USE_CRATER_2", "You have the sun to fill a crater!"},
        {"ADVICE_ALMOST_THERE", "Almost there!"},
        {"ADVICE_SLOT_MACHINE_PULL", "Click the handle to spin the reels!"},
        {"ADVICE_SLOT_MACHINE_COLLECT_SUN", "Collect {SCORE} sun to win!"},
        {"ADVICE_SLOT_MACHINE_SPIN_AGAIN", "Spin again!"},
        {"ADVICE_SLOT_MACHINE_DIAMOND_JACKPOT", "Diamond jackpot!"},
        {"ADVICE_SLOT_MACHINE_SUN_JACKPOT", "Sun jackpot!"},
        {"ADVICE_SLOT_MACHINE_3_OF_A_KIND", "Three of a kind!"},
        {"ADVICE_SLOT_MACHINE_2_DIAMONDS", "Two diamonds!"},
        {"ADVICE_SLOT_MACHINE_2_SUNS", "Two suns!"},
        {"ADVICE_SLOT_MACHINE_2_OF_A_KIND", "Two of a kind!"},
        {"MATCHES", "Matches"},
    };
    std::string text;
    for (const auto& [key, value] : kTexts)
        text += std::string("[") + key + "]\n" + value + "\n\n";
    return text;
}

} // namespace SampleData
