#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

// The narrow services the application object drives where a test must stand in for the platform
// (clock, message boxes).
// Every interface comes with the implementation that TavoAppBase installs by default. The widget
// tree, the OpenGL interface, the file system, the properties and the settings store are the real
// ones; tests give them fixtures instead.

namespace Tavo
{

// The reverse-domain application identifier the window manager sees ("SDL_APP_ID").
inline constexpr const char* kAppId = "org.tavo.yarv";

// Milliseconds and sleeping. Ticks are SDL's count truncated to 32 bits on purpose: every
// difference is taken in unsigned 32-bit arithmetic, so a wrap after 49 days is harmless.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual uint32_t GetTicks() = 0;
    virtual void DelayNS(uint64_t nanoseconds) = 0;
};

// Blocking message boxes; tests record them instead.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void ShowError(SDL_Window* parent, const std::string& title, const std::string& text) = 0;
    // A box shown before the main loop, where nothing else answers a quit request: it also closes on
    // one (SIGTERM, the close of its window), as if OK was pressed.
    virtual void ShowErrorUntilQuit(const std::string& title, const std::string& text)
    {
        ShowError(nullptr, title, text);
    }
};

// The implementations installed by default.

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
    void ShowErrorUntilQuit(const std::string& title, const std::string& text) override;
};

} // namespace Tavo
