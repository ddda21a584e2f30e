#pragma once

#include <atomic>
#include <cstdint>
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

// Counts flushes and clears; its viewport is the whole logical screen, and its screen image is
// whatever the test plugs in.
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
    Tavo::Rect ViewportRect() const override { return {0, 0, width, height}; }
    Tavo::Image* ScreenImage() const override { return screenImage; }
    void FlushBatch() override { ++flushes; }
    void ClearScreen() override { ++clears; }

    int width = 800;
    int height = 600;
    int flushes = 0;
    int clears = 0;
    Tavo::Image* screenImage = nullptr;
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
