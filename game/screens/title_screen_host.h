#pragma once

#include <cstdint>

class MusicPlayer;
struct Reanimation;
namespace Tavo
{
class Graphics;
}

// What the title screen asks of the application: its music, the loading thread and its progress,
// the hand-over once loading is done, sounds and the load bar's pop-up animations.
class TitleScreenHost
{
public:
    virtual ~TitleScreenHost() = default;

    virtual bool IsShuttingDown() const = 0;
    virtual MusicPlayer* GetMusicPlayer() = 0;
    // Starts the loading thread unless it is already running.
    virtual void StartLoadingThread() = 0;
    // 0 to 1.
    virtual double GetLoadingThreadProgress() const = 0;
    // The loading thread has ended; while input is recorded or played back, only once the main
    // thread has handled the end of loading.
    virtual bool HasLoadingWorkFinished() const = 0;
    virtual void LoadingCompleted() = 0;
    virtual void PlaySample(int64_t soundId) = 0;
    // Milliseconds since the application's start tick.
    virtual uint32_t GetMillisecondsSinceStart() const = 0;
    // A new animation of the type at the position in the effect system's pool; null when the pool
    // is full.
    virtual Reanimation* AllocReanimation(float x, float y, int32_t renderOrder, int32_t reanimType) = 0;
    // One update of the effect system, and every live animation of its pool drawn in render group 0.
    virtual void UpdateEffects() = 0;
    virtual void DrawReanimations(Tavo::Graphics* g) = 0;
};
