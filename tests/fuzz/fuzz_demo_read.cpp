// Reads arbitrary bytes as a demo file and replays its event stream, handing every deferred event
// to the operations in turn.
#include "framework/app/demo_files.h"
#include "framework/app/demo_stream.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tavo::DemoRecording recording;
    std::string error;
    if (!Tavo::DecodeDemoFile(std::span<const uint8_t>(data, size), "1", recording, error))
        return 0;

    // What was read writes back to bytes that read back to the same bytes again.
    const std::vector<uint8_t> saved = Tavo::EncodeDemoFile(recording);
    Tavo::DemoRecording again;
    if (!Tavo::DecodeDemoFile(saved, "1", again, error) || Tavo::EncodeDemoFile(again) != saved)
        __builtin_trap();

    Tavo::DemoStreamReader reader(recording.stream);
    Tavo::DemoEvent event;
    int operation = 0;
    // Every event moves the stream on and no delta exceeds 15, so the replay ends within these.
    const uint32_t lastUpdate = 16u * static_cast<uint32_t>(recording.stream.GetBitLength()) + 16;
    for (uint32_t update = 0; update < lastUpdate && !reader.AtEnd(); ++update)
    {
        Tavo::DemoStep step;
        while ((step = reader.Next(update, event)) == Tavo::DemoStep::kEvent)
        {
        }
        if (step == Tavo::DemoStep::kDiverged)
            break;
        if (step != Tavo::DemoStep::kHandedBack)
            continue;
        bool result = false;
        bool matched = false;
        std::vector<uint8_t> bytes;
        int32_t type = 0;
        int rate = 0;
        switch (operation++ % 5)
        {
        case 0:
            matched = reader.ConsumeFileRead(result, bytes);
            break;
        case 1:
            matched = reader.ConsumeRegistryRead(result, type, bytes);
            break;
        case 2:
            matched = reader.ConsumeResult(Tavo::DemoKind::kFileExists, result);
            break;
        case 3:
            matched = reader.ConsumeResult(Tavo::DemoKind::kWriteFile, result);
            break;
        default:
            matched = reader.ConsumeWindowMode(result, rate);
            break;
        }
        if (!matched)
            break;
    }
    return 0;
}
