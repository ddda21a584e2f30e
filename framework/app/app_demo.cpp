#include <ctime>

#include <SDL3/SDL_mouse.h>

#include "framework/app/demo_record.h"
#include "framework/app/pointer_mapping.h"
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
    if (!LoadDemoFile(DemoFilePath(demoFolder, demoFileName), versionString, recording, error))
        return false;
    randomSeed = recording.randomSeed;
    SeedRandom(randomSeed);
    demoBaseTime = recording.baseTime;
    demoTimeOffset = recording.localTimeOffset;
    demoMarkers = std::move(recording.markers);
    demoBuffer = recording.stream;
    demoBuffer.SetReadPos(0);
    return true;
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

void TavoAppBase::MapPointer(float windowX, float windowY, int& x, int& y) const
{
    const Rect& dest = widgetManager->mouseDestRect;
    const Rect& source = widgetManager->mouseSourceRect;
    // The stream keeps coordinates modulo 4096: unclamped, a drag into a letterbox bar at -5 would
    // replay at 4091. Clamped before both recording and dispatch, the replay sees what the run saw.
    if (demoRecording)
        MapPointerForDemo(dest, source, windowX, windowY, x, y);
    else
        MapWindowToLogical(dest, source, windowX, windowY, x, y);
}

void TavoAppBase::RecordDemoEvent(const SDL_Event& event)
{
    DemoRecordContext context;
    context.updateCount = updateCount;
    context.pointerDest = widgetManager->mouseDestRect;
    context.pointerSource = widgetManager->mouseSourceRect;
    context.pointerInside = mouseInWindow;
    if (event.type == SDL_EVENT_WINDOW_MOUSE_ENTER)
    {
        float fx = 0.0f;
        float fy = 0.0f;
        SDL_GetMouseState(&fx, &fy);
        MapPointerForDemo(context.pointerDest, context.pointerSource, fx, fy, context.enterX, context.enterY);
    }
    RecordPlatformEvent(mDemoWriter, event, context);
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
            ReplayDemoEvent(event);
            break;
        }
    }
}

void TavoAppBase::ReplayDemoEvent(const DemoEvent& event)
{
    WidgetManager& widgets = *widgetManager;
    if (event.shortForm)
    {
        widgets.MouseMove(event.x, event.y);
        if (event.kind == static_cast<int>(DemoShortKind::kButton))
        {
            // The live handler moves the pointer before every press and release; so does the replay.
            if (event.on)
                widgets.MouseDown(event.x, event.y, event.value);
            else
                widgets.MouseUp(event.x, event.y, event.value);
        }
        return;
    }

    switch (static_cast<DemoKind>(event.kind))
    {
    case DemoKind::kPointerPosition:
        widgets.MouseMove(event.x, event.y);
        break;
    case DemoKind::kFocus:
        windowHasFocus = event.on;
        RehupFocus();
        if (event.on && !windowed)
            widgets.MarkAllDirty();
        if (!event.on && urlPending)
            URLOpenSucceeded(pendingUrl);
        break;
    case DemoKind::kMinimised:
        if (!shutdownFlag && event.on != minimised)
        {
            minimised = event.on;
            if (minimised)
            {
                Mute(true);
            }
            else
            {
                Unmute(true);
                widgets.MarkAllDirty();
            }
        }
        RehupFocus();
        break;
    case DemoKind::kKeyDown:
        widgets.KeyDown(event.value);
        break;
    case DemoKind::kKeyUp:
        widgets.KeyUp(event.value);
        break;
    case DemoKind::kKeyChar:
        widgets.KeyChar(static_cast<char>(event.value));
        break;
    case DemoKind::kShutdown:
        Shutdown();
        break;
    case DemoKind::kPointerEnter:
        mouseInWindow = true;
        EnforceCursor();
        break;
    case DemoKind::kPointerLeave:
        widgets.MouseExit();
        mouseInWindow = false;
        EnforceCursor();
        break;
    case DemoKind::kWheel:
        widgets.MouseWheel(event.value);
        break;
    case DemoKind::kWindowMode:
        // The window itself stays as it is.
        windowed = event.on;
        refreshRate = event.value;
        break;
    case DemoKind::kTextInput:
        if (!event.text.empty())
            widgets.TextInput(event.text);
        break;
    default:
        // Loading completed is kept by the reader; idle and unknown kinds do nothing.
        break;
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
