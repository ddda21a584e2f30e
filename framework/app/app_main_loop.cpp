#include <algorithm>
#include <cmath>

#include "framework/app/loading_thread_stop.h"
#include "framework/app/tavo_app_base.h"
#include "framework/util/log.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/widget.h"

namespace Tavo
{

namespace
{
constexpr double kMaxTimeOwed = 200.0;
constexpr int64_t kMaxThrottleSleep = 250;
constexpr uint32_t kIdleDrawInterval = 1000;
constexpr uint32_t kLoadingDrawSpacing = 35;
constexpr uint32_t kMinLoadingDrawTime = 15;
constexpr uint64_t kNanosPerMilli = 1000000;
constexpr int64_t kHeldUpdateSleep = 1;

// A dialog whose WaitForResult is still on the stack below the step that queued it would be freed
// under its own feet; it stays queued until the wait has returned.
bool IsWaitingDialog(const Widget* widget)
{
    const auto* dialog = dynamic_cast<const Dialog*>(widget);
    return dialog != nullptr && dialog->IsWaitingForResult();
}
} // namespace

void TavoAppBase::MainLoop()
{
    while (!shutdownFlag)
    {
        if (breakUpdateLoop)
            breakUpdateLoop = false;
        UpdateApp();
    }
}

bool TavoAppBase::UpdateApp()
{
    bool updated = false;
    while (UpdateAppStep(&updated))
    {
        if (updated)
            return true;
    }
    return false;
}

bool TavoAppBase::UpdateAppStep(bool* updated)
{
    if (updated)
        *updated = false;
    // Unwinds every nested loop of steps back to MainLoop, which clears the flag.
    if (breakUpdateLoop)
        return false;

    ++stepDepth;
    if (updateState == UPDATESTATE_DRAW_OR_SLEEP)
        updateState = UPDATESTATE_POLL_EVENTS;

    if (updateState == UPDATESTATE_POLL_EVENTS)
    {
        // The recorded input due at this update comes first, as the platform's did when it was
        // recorded.
        ProcessDemo();
        // One event per step: the state stays until the queue is drained, so pending input is
        // always handled before the next update.
        if (!ProcessEvents())
            updateState = UPDATESTATE_UPDATE;
        --stepDepth;
        return true;
    }

    const uint32_t before = updateCount;
    Process(true);
    if (updated)
        *updated = updateCount != before;
    --stepDepth;
    return true;
}

void TavoAppBase::AccountOwedTime()
{
    const uint32_t now = clock->GetTicks();
    if (lastTick != 0)
    {
        const int elapsed = static_cast<int32_t>(now - lastTick);
        // Capped so that a stall loses time instead of running a burst of catch-up updates.
        timeOwed = std::min(kMaxTimeOwed, timeOwed + elapsed);
    }
    lastTick = now;
}

bool TavoAppBase::Process(bool allowSleep)
{
    if (shutdownRequest)
        Shutdown();
    TakePendingFatalError();

    if (speedFactor > 0.0)
    {
        const double step = frameTime / speedFactor;
        const uint32_t start = clock->GetTicks();
        int64_t slept = 0;
        AccountOwedTime();

        bool drawOrSleep = updateState == UPDATESTATE_POLL_EVENTS || updateState == UPDATESTATE_DRAW_OR_SLEEP;
        if (updateState == UPDATESTATE_UPDATE)
        {
            ++updatesSinceDraw;
            const int maxInRow = static_cast<int>(std::ceil(10.0 * speedFactor));
            // Before loading has completed the catch-up is not capped, so the loader is not slowed
            // by extra draws.
            if ((updatesSinceDraw >= maxInRow && loadingCompleted) || timeOwed < step)
            {
                drawOrSleep = true;
            }
            else
            {
                const bool done = DoUpdateFrames();
                hadUpdate = true;
                if (done)
                {
                    updateState = UPDATESTATE_AFTER_UPDATE;
                }
                else
                {
                    // Playback holds the update back until the loading thread or the recording
                    // catches up. Back to polling, so events keep being read and the recording
                    // replayed, and a short sleep instead of spinning on the update.
                    updateState = UPDATESTATE_POLL_EVENTS;
                    clock->DelayNS(kHeldUpdateSleep * kNanosPerMilli);
                    slept = kHeldUpdateSleep;
                }
            }
        }
        else if (updateState == UPDATESTATE_AFTER_UPDATE)
        {
            updateState = UPDATESTATE_DRAW_OR_SLEEP;
            ProcessSafeDeleteList();
            UpdateFramesF(1.0f);
            ProcessSafeDeleteList();
            timeOwed -= step;
        }

        if (drawOrSleep)
        {
            updateState = UPDATESTATE_DRAW_OR_SLEEP;
            updatesSinceDraw = 0;
            if (hadUpdate)
            {
                Redraw();
            }
            else
            {
                // Owed time is never negative with a steady clock; the clamp only keeps the
                // conversion defined if a clock ever steps back.
                const int sleep = static_cast<int>(std::clamp(step - timeOwed, -1.0, 1000.0));
                if (sleep > 0)
                {
                    if (!allowSleep)
                        return false;
                    ++sleepCount;
                    clock->DelayNS(static_cast<uint64_t>(sleep) * kNanosPerMilli);
                    slept = sleep;
                }
            }
        }

        if (loadingThrottle)
        {
            // Leave the processor to the loading thread: sleep about twice the time worked.
            const int64_t worked = static_cast<int64_t>(static_cast<uint32_t>(clock->GetTicks() - start)) - slept;
            const int64_t extra = std::min(kMaxThrottleSleep, 2 * worked - slept);
            if (extra >= 0)
            {
                if (!allowSleep)
                    return false;
                clock->DelayNS(static_cast<uint64_t>(extra) * kNanosPerMilli);
            }
        }
    }

    ProcessSafeDeleteList();
    return true;
}

void TavoAppBase::CompleteLoading()
{
    loadingCompleted = true;
    loadingThrottle = false;
    // Written before the step runs: a replay gives the step only once it has replayed this event,
    // so whatever the step records (a file read, a setting) must follow it in the stream.
    if (demoRecording)
        mDemoWriter.Event(updateCount, DemoKind::kLoadingCompleted);
    LoadingThreadCompleted();
}

bool TavoAppBase::DoUpdateFrames()
{
    if (demoPlaying)
    {
        // The notice waits for the moment the recording saw it, and no update runs while the
        // replay is ahead of the loading thread or owes the events due at this very update.
        if (loadingThreadDone && !loadingCompleted && mDemoReader.LoadingCompleted())
            CompleteLoading();
        if (mDemoReader.LoadingCompleted() != loadingCompleted || mDemoReader.HoldsUpdate(updateCount))
            return false;
    }
    else if (loadingThreadDone && !loadingCompleted)
        CompleteLoading();
    UpdateFrames();
    return true;
}

void TavoAppBase::UpdateFrames()
{
    ++updateCount;
    if (!minimised)
        widgetManager->UpdateFrame();
    if (musicInterface)
        musicInterface->Update();
    if (glInterface)
        PurgeSharedImages();
}

bool TavoAppBase::Redraw()
{
    // Texture work that the loading thread asked for runs here, every frame, drawn or not.
    if (glInterface)
        glInterface->ProcessPendingWork();

    const uint32_t t = clock->GetTicks();
    // Before the draw, not after it: a frame drawn and then refused would have to be thrown away
    // (left in the batch it reaches the screen under the next frame and blends translucent parts
    // twice), and drawn again at every batch until one is accepted. Refused, nothing is drawn and
    // the dirty widgets wait for the next accepted draw.
    if (static_cast<int32_t>(t - nextDrawAllowed) < 0)
    {
        hadUpdate = false;
        return false;
    }
    drawing = true;
    const bool drew = widgetManager->DrawScreen();
    drawing = false;

    bool accepted = false;
    if (drew || t - lastDrawTick >= kIdleDrawInterval)
    {
        ++drawCount;
        drawTime += clock->GetTicks() - t;
        const uint32_t b = clock->GetTicks();
        lastDrawTick = b;
        if (drew)
            PresentScreen();
        // The time spent drawing becomes owed time.
        AccountOwedTime();
        const uint32_t e = clock->GetTicks();
        lastSwapTime = static_cast<int>(e - b);
        if (loadingThreadStarted && !loadingThreadDone)
        {
            const uint32_t d = std::max(kMinLoadingDrawTime, e - t);
            if (static_cast<int32_t>(e - d - nextDrawAllowed) >= static_cast<int32_t>(kLoadingDrawSpacing))
                nextDrawAllowed = e;
            else
                nextDrawAllowed += kLoadingDrawSpacing + d;
        }
        else
        {
            nextDrawAllowed = e;
        }
        accepted = true;
    }
    hadUpdate = false;
    return accepted;
}

void TavoAppBase::PresentScreen()
{
    if (drawing || shutdownFlag || !glInterface)
        return;
    glInterface->FlushFrame();
    if (window)
        SDL_GL_SwapWindow(window);
    // The next frame and the letterbox bars start black.
    glInterface->ClearScreen();
}

void TavoAppBase::SafeDeleteWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    // Queued twice, a widget would be deleted twice.
    for (const DeferredDelete& entry : mDeferredDeletes)
    {
        if (entry.widget == widget)
            return;
    }
    mDeferredDeletes.push_back(DeferredDelete{stepDepth, widget});
}

void TavoAppBase::ProcessSafeDeleteList()
{
    // Entries queued by an outer level stay until control is back at that level. Take the due ones
    // out first: a deleted widget may queue others, which wait for the next pass.
    std::list<DeferredDelete> due;
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();)
    {
        auto next = std::next(it);
        if (it->depth >= stepDepth && !IsWaitingDialog(it->widget))
            due.splice(due.end(), mDeferredDeletes, it);
        it = next;
    }
    for (const DeferredDelete& entry : due)
        delete entry.widget;
}

double TavoAppBase::GetLoadingThreadProgress() const
{
    if (loadingCompleted)
        return 1.0;
    const int32_t total = loadingTasksTotal.load();
    if (!loadingThreadStarted || total == 0)
        return 0.0;
    return std::min(1.0, static_cast<double>(loadingTasksDone.load()) / total);
}

void TavoAppBase::StartLoadingThread()
{
    if (loadingThreadStarted.exchange(true))
        return;
    loadingThrottle = true;
    loadingThread = std::thread([this] {
        mLoadingThreadId = std::this_thread::get_id();
        try
        {
            LoadingThreadProc();
        }
        catch (const LoadingThreadStop&)
        {
            // A fatal error ended the loading work; the main thread shows it and ends the program.
        }
        LogFormatted("Resource Loading Time: {}", clock->GetTicks() - startTicks);
        loadingThreadDone = true;
    });
}

} // namespace Tavo
