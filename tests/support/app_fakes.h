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

class RecordingPresenter final : public Tavo::MessagePresenter
{
public:
    void ShowError(SDL_Window*, const std::string& title, const std::string& text) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            boxes.push_back(title + "|" + text);
        }
        // What the test looks at while the box would be up: the program waits there for a person.
        if (onShow)
            onShow();
    }
    std::vector<std::string> Boxes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return boxes;
    }

    std::mutex mutex;
    std::vector<std::string> boxes;
    std::function<void()> onShow;
};

} // namespace TestSupport
