#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/letterbox.h"

struct SDL_Window;

// The narrow services the application object drives. Each is what the life cycle, the main loop and
// the platform layer need of a neighbouring subsystem (renderer, archive, settings, properties,
// audio) or of the platform (clock, message boxes), so the application is tested with recording
// stand-ins and the real subsystems plug in through adapters. Every interface comes with a minimal
// implementation that TavoAppBase installs by default. The widget tree is not among them: the
// application owns the real widget manager.

namespace Tavo
{

class Image;

// Milliseconds and sleeping. Ticks are SDL's count truncated to 32 bits on purpose: every
// difference is taken in unsigned 32-bit arithmetic, so a wrap after 49 days is harmless.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual uint32_t GetTicks() = 0;
    virtual void DelayNS(uint64_t nanoseconds) = 0;
};

// The OpenGL side: set up once a context is current, fit the viewport, flush and clear.
class Renderer
{
public:
    virtual ~Renderer() = default;
    // Called with the new context current; false leaves the application without a renderer.
    virtual bool Init(int width, int height, bool desktopContext) = 0;
    // Called while the context is still current, before it is destroyed.
    virtual void Release() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int RefreshRate() const = 0;
    virtual void UpdateViewport(SDL_Window* window) = 0;
    // The drawn area in window units (the source of pointer mapping).
    virtual Rect ViewportRect() const = 0;
    // The image the widget manager draws each frame into; null draws nothing. The renderer owns it.
    virtual Image* ScreenImage() const = 0;
    virtual void FlushBatch() = 0;
    // After a swap, so the next frame and the letterbox bars start black.
    virtual void ClearScreen() = 0;
};

class ArchiveMount
{
public:
    virtual ~ArchiveMount() = default;
    virtual bool MountPakFile(const std::string& path) = 0;
};

class TavoAppBase;

// The persisted settings: reads them into the application and writes them back.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // True when settings were read (only then are they written back at shut-down).
    virtual bool Read(TavoAppBase& app) = 0;
    virtual bool Write(TavoAppBase& app) = 0;
};

// The typed property maps, as far as the application reads and fills them.
class PropertyStore
{
public:
    enum class LoadResult
    {
        Loaded,
        Missing,
        Failed,
    };

    virtual ~PropertyStore() = default;
    // On Failed, error holds the parser's message.
    virtual LoadResult LoadProperties(const std::string& path, std::string& error) = 0;
    virtual void SetString(const std::string& id, const std::string& value) = 0;
    virtual bool GetString(const std::string& id, std::string& value) const = 0;
    virtual bool GetBoolean(const std::string& id, bool& value) const = 0;
};

// Sound effects and music as far as start-up, the update and shut-down touch them.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Starts the mixer; failures are logged and sound stays off.
    virtual void Open() = 0;
    virtual void SetSfxVolume(double volume) = 0;
    virtual void SetMusicVolume(double volume) = 0;
    virtual void StopAllMusic() = 0;
    // Fades and stream upkeep, once per update.
    virtual void Update() = 0;
};

// Blocking message boxes; tests record them instead.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void ShowError(SDL_Window* parent, const std::string& title, const std::string& text) = 0;
};

// Seeds the program's global random generator.
class RandomSeeder
{
public:
    virtual ~RandomSeeder() = default;
    virtual void Seed(uint32_t seed) = 0;
};

// Minimal implementations.

class SdlClock final : public Clock
{
public:
    uint32_t GetTicks() override;
    void DelayNS(uint64_t nanoseconds) override;
};

class SdlMessagePresenter final : public MessagePresenter
{
public:
    void ShowError(SDL_Window* parent, const std::string& title, const std::string& text) override;
};

class NullArchiveMount final : public ArchiveMount
{
public:
    bool MountPakFile(const std::string&) override { return false; }
};

// Reads nothing and writes nothing.
class NullSettingsStore final : public SettingsStore
{
public:
    bool Read(TavoAppBase&) override { return false; }
    bool Write(TavoAppBase&) override { return false; }
};

// Keeps the values set in memory; no files are read.
class MemoryPropertyStore final : public PropertyStore
{
public:
    LoadResult LoadProperties(const std::string&, std::string&) override { return LoadResult::Missing; }
    void SetString(const std::string& id, const std::string& value) override;
    bool GetString(const std::string& id, std::string& value) const override;
    bool GetBoolean(const std::string& id, bool& value) const override;

    std::map<std::string, std::string> strings;
    std::map<std::string, bool> booleans;
};

class SilentAudioOutput final : public AudioOutput
{
public:
    void Open() override {}
    void SetSfxVolume(double) override {}
    void SetMusicVolume(double) override {}
    void StopAllMusic() override {}
    void Update() override {}
};

// Seeds gRandom.
class GlobalRandomSeeder final : public RandomSeeder
{
public:
    void Seed(uint32_t seed) override;
};

} // namespace Tavo
