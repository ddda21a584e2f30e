#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/letterbox.h"

struct SDL_Window;

// The narrow services the application object drives. Each is what the life cycle, the main loop and
// the platform layer need of a neighbouring subsystem (widgets, renderer, archive, settings,
// properties, audio) or of the platform (clock, message boxes), so the application is tested with
// recording stand-ins and the real subsystems plug in through adapters. Every interface comes with a
// minimal implementation that TavoAppBase installs by default.

namespace Tavo
{

class Widget;

// Milliseconds and sleeping. Ticks are SDL's count truncated to 32 bits on purpose: every
// difference is taken in unsigned 32-bit arithmetic, so a wrap after 49 days is harmless.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual uint32_t GetTicks() = 0;
    virtual void DelayNS(uint64_t nanoseconds) = 0;
};

// The root of the widget tree as the application sees it: where input, updates and drawing go.
class WidgetLayer
{
public:
    virtual ~WidgetLayer() = default;

    // The whole logical screen, bars included, and the pointer mapping rectangles.
    virtual void SetScreenSize(int width, int height) = 0;
    virtual void SetMouseRects(const ViewRect& dest, const ViewRect& source) = 0;
    virtual void MarkAllDirty() = 0;

    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseDown(int x, int y, int clickCode) = 0;
    virtual void MouseUp(int x, int y, int clickCode) = 0;
    virtual void MouseExit() = 0;
    // Both go to the focus widget, when there is one.
    virtual void MouseWheel(int delta) = 0;
    virtual void TextInput(const char* text, int length) = 0;
    virtual void KeyDown(int keyCode) = 0;
    virtual void KeyUp(int keyCode) = 0;
    virtual void KeyChar(int character) = 0;
    virtual void GotFocus() = 0;
    virtual void LostFocus() = 0;
    // Clears held keys without KeyUp and releases the pressed widget's buttons.
    virtual void ResetInput() = 0;

    virtual void UpdateFrame() = 0;
    // Draws the dirty widgets into the screen image; true when anything was drawn.
    virtual bool DrawScreen() = 0;
    // Deletes a widget taken from the deferred-delete list.
    virtual void DeleteWidget(Widget* widget) = 0;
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
    virtual ViewRect ViewportRect() const = 0;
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

// No widgets: nothing is drawn, input goes nowhere.
class NullWidgetLayer final : public WidgetLayer
{
public:
    void SetScreenSize(int, int) override {}
    void SetMouseRects(const ViewRect&, const ViewRect&) override {}
    void MarkAllDirty() override {}
    void MouseMove(int, int) override {}
    void MouseDown(int, int, int) override {}
    void MouseUp(int, int, int) override {}
    void MouseExit() override {}
    void MouseWheel(int) override {}
    void TextInput(const char*, int) override {}
    void KeyDown(int) override {}
    void KeyUp(int) override {}
    void KeyChar(int) override {}
    void GotFocus() override {}
    void LostFocus() override {}
    void ResetInput() override {}
    void UpdateFrame() override {}
    bool DrawScreen() override { return false; }
    // This layer hands out no widgets, so none can be queued for it.
    void DeleteWidget(Widget*) override {}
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
