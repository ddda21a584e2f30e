/*
 * Ties demo recording and playback to the application. A file is chosen first; for playback its
 * contents then set the random seed, the base time and the event stream, and ProcessDemo feeds the
 * events back as updates advance. While a demo is recorded or played, calendar time follows the
 * update count instead of the clock, so both runs see the same times. The end of the stream or a
 * divergence shuts the application down.
 */
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "framework/app/tavo_app_base.h"
#include "framework/util/log.h"
#include "framework/util/random.h"

namespace Tavo
{

namespace
{
constexpr const char* kNoRecordings = "No demo recordings found";
// Updates per second of game time.
constexpr uint32_t kUpdatesPerSecond = 100;
// Beyond this a playback is bound by the updates themselves, not by the clock.
constexpr int kMaxPlaybackSpeed = 100;

std::tm LocalTime(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}
} // namespace

void TavoAppBase::ChooseDemoFile()
{
    if (!demoPlaying || demoFileNameGiven)
    {
        // A recording without a given name is named from the current local time; a normal run
        // changes nothing here.
        if (demoRecording && !demoFileNameGiven)
            demoFileName = MakeDemoFileName(demoFolder, demoPrefix, LocalTime(std::time(nullptr)));
        return;
    }
    const std::string chosen = ChooseDemoToPlay(demoFolder, demoPrefix, demoPlayIndex);
    if (chosen.empty())
    {
        FatalErrorPopup(kNoRecordings);
        EndProcess(1);
        return;
    }
    demoFileName = chosen;
}

bool TavoAppBase::ReadDemoFile(std::string& error)
{
    DemoRecording recording;
    // Loaded into a local object, so a failed load leaves the application's own demo state as it
    // was.
    if (!LoadDemoFile(DemoFilePath(demoFolder, demoFileName), versionString, recording, error))
        return false;
    randomSeed = recording.randomSeed;
    // Replayed events meet the same random numbers only if the generator starts from the recorded
    // seed.
    SeedRandom(randomSeed);
    demoBaseTime = recording.baseTime;
    demoTimeOffset = recording.localTimeOffset;
    demoMarkers = std::move(recording.markers);
    demoBuffer = recording.stream;
    // Playback has to begin at the first byte of the stream, wherever the copied read position
    // was.
    demoBuffer.SetReadPos(0);
    return true;
}

void TavoAppBase::ApplyPlaybackSpeed()
{
    const char* text = std::getenv("TAVO_PLAYBACK_SPEED");
    if (text == nullptr || *text == '\0')
        return;
    const std::string_view value(text);
    int speed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), speed);
    // The whole value must be a number in range: "10x", "0" and "101" are refused, and the speed
    // factor keeps its value.
    if (error != std::errc() || end != value.data() + value.size() || speed < 1 || speed > kMaxPlaybackSpeed)
    {
        LogFormatted("TAVO_PLAYBACK_SPEED \"{}\" is not a whole number from 1 to {}: the recording plays at real time",
                     value, kMaxPlaybackSpeed);
        return;
    }
    speedFactor = speed;
    LogFormatted("Playback runs at {}x real time", speed);
}

void TavoAppBase::WriteDemoFile()
{
    if (!demoRecording)
        return;
    DemoRecording recording;
    recording.randomSeed = randomSeed;
    recording.baseTime = demoBaseTime;
    recording.localTimeOffset = demoTimeOffset;
    recording.versionTag = versionString;
    recording.markers = demoMarkers;
    // The count at the moment of the call becomes the length of the recording, so this belongs at
    // the end of the run.
    recording.updateCount = updateCount;
    recording.stream = demoBuffer;

    DemoFileNaming naming;
    naming.folder = demoFolder;
    naming.prefix = demoPrefix;
    naming.fileName = demoFileName;
    naming.fileNameGiven = demoFileNameGiven;
    naming.keepCount = demoKeepCount;
    WriteDemoRecording(naming, recording);
}

int64_t TavoAppBase::GetCalendarTime() const
{
    if (demoRecording || demoPlaying)
        return demoBaseTime + updateCount / kUpdatesPerSecond;
    return static_cast<int64_t>(std::time(nullptr));
}

void TavoAppBase::ProcessDemo()
{
    if (!demoPlaying || mDemoEnded)
        return;
    if (mDemoReader.AtEnd())
    {
        // Every recorded event has been replayed: the run ends as the recording did.
        mDemoEnded = true;
        Shutdown();
        return;
    }
    DemoEvent event;
    // Several events can fall on one update, so they are applied until the reader has to wait. The
    // flag is tested each time because an applied event may itself end the program.
    while (!shutdownFlag)
    {
        switch (mDemoReader.Next(updateCount, event))
        {
        case DemoStep::kWaiting:
        case DemoStep::kHandedBack:
            return;
        case DemoStep::kDiverged:
            mDemoEnded = true;
            Shutdown();
            return;
        case DemoStep::kEvent:
            ApplyInput(event);
            break;
        }
    }
}

bool TavoAppBase::DemoAnswerConsumed(bool consumed)
{
    if (consumed)
        return true;
    // The reader has logged why; a replay that took another path than the recording is over.
    mDemoEnded = true;
    Shutdown();
    return false;
}

} // namespace Tavo
