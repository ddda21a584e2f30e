#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/app_services.h"

// Recording stand-ins for the application's services.
namespace TestSupport
{

// Time moves only when told to, or by the amount a caller sleeps. Safe to read from any thread.
class FakeClock final : public Tavo::Clock
{
public:
    explicit FakeClock(uint32_t start = 1000) : now(start) {}
    uint32_t GetTicks() override { return now.load(); }
    void DelayNS(uint64_t nanoseconds) override;
    void Advance(uint32_t milliseconds) { now += milliseconds; }

    std::atomic<uint32_t> now;
    std::vector<uint64_t> sleepsMs;
};

// Records every call as one short line ("down 0 300 1", "update", "draw", "delete 0x...").
class RecordingWidgetLayer final : public Tavo::WidgetLayer
{
public:
    void SetScreenSize(int width, int height) override;
    void SetMouseRects(const Tavo::ViewRect& dest, const Tavo::ViewRect& source) override;
    void MarkAllDirty() override { Record("dirty"); }
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUp(int x, int y, int clickCode) override;
    void MouseExit() override { Record("exit"); }
    void MouseWheel(int delta) override;
    void TextInput(const char* text, int length) override;
    void KeyDown(int keyCode) override;
    void KeyUp(int keyCode) override;
    void KeyChar(int character) override;
    void GotFocus() override { Record("gotfocus"); }
    void LostFocus() override { Record("lostfocus"); }
    void ResetInput() override { Record("reset"); }
    void UpdateFrame() override;
    bool DrawScreen() override;
    void DeleteWidget(Tavo::Widget* widget) override;

    void Record(std::string line) { calls.push_back(std::move(line)); }
    // The recorded lines that start with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    std::vector<std::string> calls;
    bool recordMotion = true;
    bool drawsSomething = false;
    int screenWidth = 0;
    int screenHeight = 0;
    Tavo::ViewRect dest;
    Tavo::ViewRect source;
    std::function<void()> onUpdate;
    std::vector<Tavo::Widget*> deleted;
};

// Counts flushes and clears; its viewport is the whole logical screen.
class RecordingRenderer final : public Tavo::Renderer
{
public:
    bool Init(int w, int h, bool) override
    {
        width = w;
        height = h;
        return true;
    }
    void Release() override {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    int RefreshRate() const override { return 60; }
    void UpdateViewport(SDL_Window*) override {}
    Tavo::ViewRect ViewportRect() const override { return {0, 0, width, height}; }
    void FlushBatch() override { ++flushes; }
    void ClearScreen() override { ++clears; }

    int width = 800;
    int height = 600;
    int flushes = 0;
    int clears = 0;
};

// Counts reads and writes; Read reports settings found when readSucceeds.
class RecordingSettingsStore final : public Tavo::SettingsStore
{
public:
    explicit RecordingSettingsStore(bool readSucceeds) : readSucceeds_(readSucceeds) {}
    bool Read(Tavo::TavoAppBase&) override
    {
        ++reads;
        return readSucceeds_;
    }
    bool Write(Tavo::TavoAppBase&) override
    {
        ++writes;
        return true;
    }
    int reads = 0;
    int writes = 0;

private:
    bool readSucceeds_;
};

class RecordingPresenter final : public Tavo::MessagePresenter
{
public:
    void ShowError(SDL_Window*, const std::string& title, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        boxes.push_back(title + "|" + text);
    }
    std::vector<std::string> Boxes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return boxes;
    }

    std::mutex mutex;
    std::vector<std::string> boxes;
};

class RecordingSeeder final : public Tavo::RandomSeeder
{
public:
    void Seed(uint32_t seed) override { seeds.push_back(seed); }
    std::vector<uint32_t> seeds;
};

} // namespace TestSupport
