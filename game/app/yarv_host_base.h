#pragma once

#include <cstdint>

class MusicPlayer;
class YarvApp;

// The application's sound calls, which the screens' hosts pass on unchanged. Out of line, so that a
// host's header need not see the whole application.
MusicPlayer* YarvMusicPlayer(YarvApp& app);
void YarvPlaySample(YarvApp& app, int32_t soundId);
void YarvPlaySoundEffect(YarvApp& app, int32_t kind);

// What an application-side host starts from: the application it asks, and the sound calls that go
// straight through to it. The forwards are declared neither virtual nor override on purpose: each
// overrides the host interface's pure call of the same signature where the interface has one (a
// mismatch leaves the host abstract, so it does not build), and stays an unused plain member where
// the interface has none, as for the guide, which plays only effects.
template <typename Host>
class YarvHostBase : public Host
{
public:
    explicit YarvHostBase(YarvApp& app) : mApp(app) {}

    MusicPlayer* GetMusicPlayer() { return YarvMusicPlayer(mApp); }
    void PlaySample(int32_t soundId) { YarvPlaySample(mApp, soundId); }
    void PlaySoundEffect(int32_t kind) { YarvPlaySoundEffect(mApp, kind); }

protected:
    YarvApp& mApp;
};
