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

// Blocking message boxes; tests record them instead. A box blocks until it is answered, its window
// is closed or a quit request comes (SIGTERM, as a session's logout or a launcher sends): nothing
// holds the program past a request to end.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Modal over parent, when given.
    virtual void ShowError(SDL_Window* parent, const std::string& title, const std::string& text) = 0;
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
    // The program's own box (ShowErrorWindow); the system's box, which only a person closes, only
    // where that window cannot be made.
    void ShowError(SDL_Window* parent, const std::string& title, const std::string& text) override;
};

} // namespace Tavo
