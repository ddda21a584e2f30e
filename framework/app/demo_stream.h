#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/buffer.h"

namespace Tavo
{

// The event kinds of the long form. Kinds 10, 13, 17 to 20 and 22 are never written; on playback
// 10 to 16 and 18 to 20 are deferred (consumed by the operation that recorded them) and the rest
// are skipped.
enum class DemoKind : int
{
    kPointerPosition = 0,
    kFocus = 1,
    kMinimised = 2,
    kKeyDown = 3,
    kKeyUp = 4,
    kKeyChar = 5,
    kShutdown = 6,
    kPointerEnter = 7,
    kPointerLeave = 8,
    kLoadingCompleted = 9,
    kRegistryRead = 11,
    kRegistryWrite = 12,
    kFileExists = 14,
    kReadFile = 15,
    kWriteFile = 16,
    kWheel = 21,
    kWindowMode = 23,
    kTextInput = 24,
    kIdle = 31,
};

// The event kinds of the short form.
enum class DemoShortKind : int
{
    kPointerStep = 0,
    kButton = 1,
};

// One event of the stream: platform input as it is applied live and replayed, and the other
// kinds as they are replayed. Which fields mean something depends on the kind.
struct DemoEvent
{
    bool shortForm = false;
    int kind = 0;
    // Pointer events: the position after the event.
    int x = 0;
    int y = 0;
    // Button pressed, focus gained, minimised, windowed.
    bool on = false;
    // Click code, key code, character (low 8 bits), wheel amount, refresh rate.
    int value = 0;
    std::string text;
};

// Appends events to a recording stream. Every event starts with the updates passed since the
// previous one; a gap of 16 or more is bridged by idle events.
class DemoStreamWriter
{
public:
    explicit DemoStreamWriter(Buffer& stream) : mStream(stream) {}

    // A logical pointer position, kept modulo 4096. A step under 32 on both axes is written as a
    // relative short event, a larger one as the absolute position; no change writes nothing.
    void PointerMoved(uint32_t updateCount, int x, int y);
    // Always the absolute position, even when it did not change, so a replay can move to it.
    void PointerPosition(uint32_t updateCount, int x, int y);
    void Button(uint32_t updateCount, bool down, int clickCode);
    void Focus(uint32_t updateCount, bool gained);
    void Minimised(uint32_t updateCount, bool minimised);
    void KeyDown(uint32_t updateCount, int keyCode);
    void KeyUp(uint32_t updateCount, int keyCode);
    void KeyChar(uint32_t updateCount, int character);
    // The kinds without payload: shut-down, pointer enter and leave, loading completed.
    void Event(uint32_t updateCount, DemoKind kind);
    void RegistryRead(uint32_t updateCount, bool result, int32_t type, const uint8_t* data, int32_t length);
    // The kinds whose payload is one result bit: settings write, file exists, file write.
    void Result(uint32_t updateCount, DemoKind kind, bool result);
    void FileRead(uint32_t updateCount, bool result, const uint8_t* data, int32_t length);
    // Clamped to -128..127.
    void Wheel(uint32_t updateCount, int amount);
    void WindowMode(uint32_t updateCount, bool windowed, int refreshRate);
    void TextInput(uint32_t updateCount, const std::string& text);
    // One input event as the platform translation gives it: a pointer move takes the form its
    // distance needs, or none when the position did not change. Kinds that are not platform input
    // write nothing.
    void Input(uint32_t updateCount, const DemoEvent& event);

    int LastX() const { return mLastX; }
    int LastY() const { return mLastY; }

private:
    void TimingMarker(uint32_t updateCount);
    void Header(uint32_t updateCount, DemoKind kind);
    void ShortHeader(uint32_t updateCount, DemoShortKind kind);

    Buffer& mStream;
    uint32_t mEventUpdateCount = 0;
    int mLastX = 0;
    int mLastY = 0;
};

enum class DemoStep
{
    // Nothing more is due at this update.
    kWaiting,
    // An event to replay; call again for the next one.
    kEvent,
    // A deferred event is due and handed back to the operation that must consume it.
    kHandedBack,
    // The replay no longer follows the recording (or the stream is damaged): end it.
    kDiverged,
};

// Reads a recording stream back at the update counts at which its events happened. The stream is
// shared with the caller, who loads it and may test its end.
class DemoStreamReader
{
public:
    explicit DemoStreamReader(Buffer& stream) : mStream(stream) {}

    bool AtEnd() const { return mStream.AtEnd(); }
    // Reads the pending event's header when needed; true when it is due at updateCount. reset clears
    // the memory of a handed-back event.
    bool ReadTimingMarker(uint32_t updateCount, bool reset);
    // The next event due at updateCount.
    DemoStep Next(uint32_t updateCount, DemoEvent& event);

    // The operations that consume deferred events. Each takes the pending event whatever its due
    // update; false (one line logged) when it is not the operation's kind or its payload does not
    // fit the stream: the replay has diverged, the operation fails and playback must end.
    bool ConsumeResult(DemoKind kind, bool& result);
    bool ConsumeRegistryRead(bool& result, int32_t& type, std::vector<uint8_t>& data);
    bool ConsumeFileRead(bool& result, std::vector<uint8_t>& bytes);
    // The window mode written when the first window was made.
    bool ConsumeWindowMode(bool& windowed, int& refreshRate);

    // The pending event's header has been read and it is due exactly at updateCount: the update
    // must wait until it has been replayed. A handed-back event does not hold the update.
    bool HoldsUpdate(uint32_t updateCount) const { return !mHeaderNeeded && updateCount == mEventUpdateCount; }
    bool LoadingCompleted() const { return mLoadingCompleted; }
    int LastX() const { return mLastX; }
    int LastY() const { return mLastY; }

private:
    bool Consume(DemoKind kind);
    // True when count more bits are in the stream.
    bool Fits(int64_t bits) const;
    bool ReadLength(int32_t& length);

    Buffer& mStream;
    uint32_t mEventUpdateCount = 0;
    bool mHeaderNeeded = true;
    bool mShortForm = false;
    int mPendingKind = 0;
    int mSavedReadPos = 0;
    uint32_t mSavedEventUpdateCount = 0;
    uint32_t mStuckUpdateCount = 0;
    bool mStuck = false;
    bool mLoadingCompleted = false;
    int mLastX = 0;
    int mLastY = 0;
};

} // namespace Tavo
