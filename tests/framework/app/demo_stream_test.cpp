/*
 * Checks the demo stream bit by bit: inputs and operation results go into a Buffer through a
 * writer, and the tests either compare the raw bits with strings built from field helpers or play
 * the buffer back through a reader. An event's header holds its distance in updates from the event
 * before, so a writer is called in rising update order, and writing is finished before a reader is
 * made. Inputs come out of Next at their update, while results of operations such as file reads
 * are handed back there until the matching Consume call takes them. A mismatch ends playback and
 * logs one line.
 */
#include "framework/app/demo_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/app/platform_input.h"
#include "tests/support/log_capture.h"
#include "tests/support/sdl_events.h"

using namespace TestSupport;
using Tavo::Buffer;
using Tavo::DemoEvent;
using Tavo::DemoKind;
using Tavo::DemoStep;
using Tavo::DemoStreamReader;
using Tavo::DemoStreamWriter;

namespace
{
// The stream's bits in order, bit k of the stream as character k.
std::string Bits(const Buffer& stream, int from = 0)
{
    // Within a byte the lowest bit comes first, so stream bit 10 is bit 2 of byte 1. The from
    // argument lets a test compare just the bits added since an earlier GetBitLength.
    std::string bits;
    const uint8_t* data = stream.GetData();
    for (int k = from; k < stream.GetBitLength(); ++k)
        bits += ((data[k / 8] >> (k % 8)) & 1) ? '1' : '0';
    return bits;
}

// A field as the stream holds it: count bits of value, least significant first.
std::string F(int64_t value, int count)
{
    // The cast to unsigned keeps the two's complement bits, so negative values work at any width:
    // -31 in 6 bits is 33, which gives "100001".
    std::string bits;
    for (int i = 0; i < count; ++i)
        bits += ((static_cast<uint64_t>(value) >> i) & 1) ? '1' : '0';
    return bits;
}

// A long header takes 10 bits: four for the updates since the last event, a 0 for the long form,
// five for the kind. Key-down, kind 3, five updates on is "1010" "0" "11000".
std::string LongHeader(int delta, DemoKind kind)
{
    return F(delta, 4) + F(0, 1) + F(static_cast<int>(kind), 5);
}

// A short header takes 6 bits, as its kind has a single bit: 0 is a pointer step, 1 a mouse
// button. These numbers are separate from the long kinds, where 1 is a focus change.
std::string ShortHeader(int delta, int kind)
{
    return F(delta, 4) + F(1, 1) + F(kind, 1);
}

// 15 is the most that the four delta bits can hold. An idle event has no payload; it just moves
// the stream's update count on by 15.
const std::string kIdle = LongHeader(15, DemoKind::kIdle);

// A recording's context: positions kept within what the stream holds.
Tavo::PlatformInputContext Context(bool inside = true)
{
    // Source and destination are the same rectangle, so window coordinates pass through unscaled
    // unless a test changes one of them.
    Tavo::PlatformInputContext context;
    context.pointerDest = {0, 0, 800, 600};
    context.pointerSource = {0, 0, 800, 600};
    context.pointerInside = inside;
    context.fitStream = true;
    return context;
}

// Records a platform event as the application does: translated, then every input written.
void Record(DemoStreamWriter& writer, uint32_t updateCount, const SDL_Event& event,
            const Tavo::PlatformInputContext& context)
{
    // One platform event may give no input, one or several: Alt+Return gives none, and the A key
    // gives a key-down and its character. All are written at the same update, in the order the
    // translation gave them.
    std::vector<DemoEvent> input;
    Tavo::TranslatePlatformEvent(event, context, input);
    for (const DemoEvent& e : input)
        writer.Input(updateCount, e);
}
} // namespace

// A delta has room for 0 to 15, so a longer gap is filled with idle events until the rest fits.
// For 5 to 45 that is 15 + 15 + 10; for 5 to 21 it is 15 + 1.
TEST(DemoStream, Writer_BridgesGapsWithIdleEventsBitExact)
{
    struct Case
    {
        const char* what;
        uint32_t first;
        uint32_t second;
        std::string between; // the second event's header and what precedes it
    };
    const Case cases[] = {
        {"40 updates apart", 5, 45, kIdle + kIdle + LongHeader(10, DemoKind::kKeyUp)},
        {"exactly 16", 5, 21, kIdle + LongHeader(1, DemoKind::kKeyUp)},
        {"15 needs no idle event", 5, 20, LongHeader(15, DemoKind::kKeyUp)},
        {"the same update", 5, 5, LongHeader(0, DemoKind::kKeyUp)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Buffer stream;
        DemoStreamWriter writer(stream);
        writer.KeyDown(c.first, 65);
        EXPECT_EQ(Bits(stream), LongHeader(5, DemoKind::kKeyDown) + F(65, 8));
        // The first event's bits are checked already; from here on only what the second one adds
        // is compared.
        const int end = stream.GetBitLength();
        writer.KeyUp(c.second, 65);
        EXPECT_EQ(Bits(stream, end), c.between + F(65, 8));
    }
}

// A short step has 6 signed bits per axis, so it reaches from -32 to 31. If either axis goes
// beyond that, both are stored as absolute 12-bit positions.
TEST(DemoStream, Writer_StoresSmallPointerStepsShortAndLargeOnesAbsolute)
{
    Buffer stream;
    DemoStreamWriter writer(stream);
    // A step of 100 is too large for the short form. The size is 10 header bits plus 2 * 12, which
    // makes 34.
    writer.PointerMoved(0, 100, 100);
    EXPECT_EQ(Bits(stream), LongHeader(0, DemoKind::kPointerPosition) + F(100, 12) + F(100, 12));
    EXPECT_EQ(stream.GetBitLength(), 34);

    int end = stream.GetBitLength();
    // The steps are +31 and -31, which both still fit: 6 header bits plus 2 * 6 make 18.
    writer.PointerMoved(0, 131, 69);
    EXPECT_EQ(Bits(stream, end), ShortHeader(0, 0) + F(31, 6) + F(-31, 6));
    EXPECT_EQ(stream.GetBitLength() - end, 18);

    end = stream.GetBitLength();
    writer.PointerMoved(0, 131, 69); // no change, no event
    // The y step is 101 - 69 = 32, one more than 6 signed bits can hold, so x is written absolute
    // too although it did not change.
    writer.PointerMoved(0, 131, 101);
    EXPECT_EQ(Bits(stream, end), LongHeader(0, DemoKind::kPointerPosition) + F(131, 12) + F(101, 12));
    EXPECT_EQ(stream.GetBitLength() - end, 34);

    end = stream.GetBitLength();
    // 4227 modulo 4096 is 131 again, so the writer sees no movement and adds no bits.
    writer.PointerMoved(0, 4096 + 131, 101); // kept modulo 4096
    EXPECT_EQ(stream.GetBitLength(), end);
}

TEST(DemoStream, Record_WritesTheTableOfEachEventBitExact)
{
    // The last argument is the click count. In the stream the button and the count share one
    // signed 3-bit value: 2 is a left double click, and -2 a right one, whose low three bits read
    // 6.
    const SDL_Event rightDouble = MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_RIGHT, 0, 0, 2);
    const SDL_Event leftDouble = MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_BUTTON_LEFT, 0, 0, 2);
    const SDL_Event middleUp = MouseButtonEvent(SDL_EVENT_MOUSE_BUTTON_UP, SDL_BUTTON_MIDDLE, 0, 0, 2);
    struct Case
    {
        const char* what;
        SDL_Event event;
        bool inside;
        std::string bits;
    };
    // Wheel steps are clamped to a signed byte, so 200 becomes 127 and -300 becomes -128; cutting
    // off the high bits instead would turn 200 into -56. Empty expected bits mean that the event
    // must leave no trace in the recording, not even a header.
    const Case cases[] = {
        {"right double click", rightDouble, true, ShortHeader(0, 1) + F(1, 1) + F(6, 3)},
        {"left double click", leftDouble, true, ShortHeader(0, 1) + F(1, 1) + F(2, 3)},
        {"a release never doubles", middleUp, true, ShortHeader(0, 1) + F(0, 1) + F(3, 3)},
        {"a click from outside enters", leftDouble, false,
         ShortHeader(0, 1) + F(1, 1) + F(2, 3) + LongHeader(0, DemoKind::kPointerEnter)},
        {"wheel 200", MouseWheelEvent(200), true, LongHeader(0, DemoKind::kWheel) + F(127, 8)},
        {"wheel -300", MouseWheelEvent(-300), true, LongHeader(0, DemoKind::kWheel) + F(-128, 8)},
        {"Alt+Return", KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT), true, ""},
        {"Alt+keypad Enter", KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_KP_ENTER, SDL_KMOD_RALT), true, ""},
        {"Alt+Return repeated", KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_RETURN, SDL_KMOD_LALT, true), true,
         LongHeader(0, DemoKind::kKeyDown) + F(13, 8)}, // Alt types no character
        {"key A with its character", KeyEvent(SDL_EVENT_KEY_DOWN, SDLK_A), true,
         LongHeader(0, DemoKind::kKeyDown) + F(65, 8) + LongHeader(0, DemoKind::kKeyChar) + F(0, 1) + F('a', 8)},
        {"key up", KeyEvent(SDL_EVENT_KEY_UP, SDLK_A), true, LongHeader(0, DemoKind::kKeyUp) + F(65, 8)},
        {"text", TextInputEvent("hi"), true,
         LongHeader(0, DemoKind::kTextInput) + F(2, 16) + F('h', 8) + F('i', 8)},
        {"empty text", TextInputEvent(""), true, ""},
        {"minimised", WindowEvent(SDL_EVENT_WINDOW_MINIMIZED), true, LongHeader(0, DemoKind::kMinimised) + F(1, 8)},
        {"restored", WindowEvent(SDL_EVENT_WINDOW_RESTORED), true, LongHeader(0, DemoKind::kMinimised) + F(0, 8)},
        {"focus lost", WindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST), true, LongHeader(0, DemoKind::kFocus) + F(0, 1)},
        {"leave", WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE), true, LongHeader(0, DemoKind::kPointerLeave)},
        {"leave while outside", WindowEvent(SDL_EVENT_WINDOW_MOUSE_LEAVE), false, ""},
        {"enter while inside", WindowEvent(SDL_EVENT_WINDOW_MOUSE_ENTER), true, ""},
        {"enter", WindowEvent(SDL_EVENT_WINDOW_MOUSE_ENTER), false,
         LongHeader(0, DemoKind::kPointerEnter) + LongHeader(0, DemoKind::kPointerPosition) + F(7, 12) + F(9, 12)},
        {"quit", QuitEvent(), true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Buffer stream;
        DemoStreamWriter writer(stream);
        Tavo::PlatformInputContext context = Context(c.inside);
        // Only the "enter" case shows these values: coming in from outside writes the position,
        // here 7 and 9, right after the enter event.
        context.enterX = 7.0f;
        context.enterY = 9.0f;
        Record(writer, 0, c.event, context);
        EXPECT_EQ(Bits(stream), c.bits);
    }
}

// Positions are stored as unsigned 12-bit fields, so a negative one has to be clamped before
// writing: the low 12 bits of -5 would read back as 4091.
TEST(DemoStream, Record_ClampsADragIntoTheLetterbox)
{
    // A 100-pixel bar left of the drawn area: window x 95 is logical -5.
    Buffer stream;
    DemoStreamWriter writer(stream);
    Tavo::PlatformInputContext context = Context();
    // Only the source rectangle moves and its size stays, so the mapping is a plain shift: 95 -
    // 100 = -5, stored as 0, while y stays 50.
    context.pointerSource = {100, 0, 800, 600};
    Record(writer, 3, MouseMotionEvent(95.0f, 50.0f), context);
    EXPECT_EQ(Bits(stream), LongHeader(3, DemoKind::kPointerPosition) + F(0, 12) + F(50, 12));

    DemoStreamReader reader(stream);
    DemoEvent event;
    ASSERT_EQ(reader.Next(3, event), DemoStep::kEvent);
    EXPECT_EQ(event.x, 0);
    EXPECT_EQ(event.y, 50);
}

TEST(DemoStream, Reader_ReplaysEveryKindAtItsUpdate)
{
    Buffer stream;
    DemoStreamWriter writer(stream);
    writer.PointerMoved(2, 300, 200);
    writer.PointerMoved(2, 290, 231);
    // A button event stores no position of its own. The reader reports the last pointer position
    // with it, which is why its row below expects 290 and 231.
    writer.Button(2, true, -2);
    writer.Focus(3, true);
    writer.Minimised(3, true);
    writer.KeyDown(4, 0x25);
    writer.KeyUp(4, 0x25);
    writer.KeyChar(4, 'z');
    writer.Event(5, DemoKind::kPointerEnter);
    writer.Event(5, DemoKind::kPointerLeave);
    // From update 5 to 40 is a gap of 35, so this event comes after two idle events with a delta
    // of 5.
    writer.Wheel(40, -3);
    writer.WindowMode(40, false, 60);
    writer.TextInput(40, "ok");
    writer.Event(41, DemoKind::kLoadingCompleted);
    writer.Event(41, DemoKind::kShutdown);

    struct Expected
    {
        uint32_t update;
        bool shortForm;
        int kind;
        int x, y;
        bool on;
        int value;
        std::string text;
    };
    // Kinds are given as plain numbers, not enumerators, so renumbering DemoKind, which would
    // change what old recordings mean, fails here.
    const Expected expected[] = {
        {2, false, 0, 300, 200, false, 0, ""},
        {2, true, 0, 290, 231, false, 0, ""},
        {2, true, 1, 290, 231, true, -2, ""},
        {3, false, 1, 0, 0, true, 0, ""},
        {3, false, 2, 0, 0, true, 0, ""},
        {4, false, 3, 0, 0, false, 0x25, ""},
        {4, false, 4, 0, 0, false, 0x25, ""},
        {4, false, 5, 0, 0, false, 'z', ""},
        {5, false, 7, 0, 0, false, 0, ""},
        {5, false, 8, 0, 0, false, 0, ""},
        {40, false, 21, 0, 0, false, -3, ""},
        {40, false, 23, 0, 0, false, 60, ""},
        {40, false, 24, 0, 0, false, 0, "ok"},
        {41, false, 9, 0, 0, false, 0, ""},
        {41, false, 6, 0, 0, false, 0, ""},
    };

    DemoStreamReader reader(stream);
    size_t next = 0;
    // Every update is asked for in turn, and Next is called until it has nothing more for that
    // update. Idle events have no row in the table: the reader must pass over them without handing
    // them out.
    for (uint32_t update = 0; update <= 42 && next < std::size(expected); ++update)
    {
        DemoEvent event;
        while (reader.Next(update, event) == DemoStep::kEvent)
        {
            SCOPED_TRACE(next);
            // Stops the test before the table is read past its end, should the reader give more
            // events than were written.
            ASSERT_LT(next, std::size(expected));
            const Expected& e = expected[next++];
            EXPECT_EQ(update, e.update);
            EXPECT_EQ(event.shortForm, e.shortForm);
            EXPECT_EQ(event.kind, e.kind);
            // Only pointer and button events have a position to compare; for the other kinds x and
            // y are not checked.
            if (e.kind == 0 || e.shortForm)
            {
                EXPECT_EQ(event.x, e.x);
                EXPECT_EQ(event.y, e.y);
            }
            EXPECT_EQ(event.on, e.on);
            EXPECT_EQ(event.value, e.value);
            EXPECT_EQ(event.text, e.text);
        }
        // Before the stream's end the pending header belongs to a later update.
        if (!reader.AtEnd())
        {
            EXPECT_FALSE(reader.HoldsUpdate(update));
        }
    }
    EXPECT_EQ(next, std::size(expected));
    EXPECT_TRUE(reader.LoadingCompleted());
    EXPECT_TRUE(reader.AtEnd());
}

// A gap of 45 is stored as two idle events and a delta of 15. Next at 44 must get past the idle
// events and find the key still one update away.
TEST(DemoStream, Reader_HoldsTheUpdateAtWhichTheNextEventIsDue)
{
    Buffer stream;
    DemoStreamWriter writer(stream);
    writer.KeyDown(45, 65);
    DemoStreamReader reader(stream);
    DemoEvent event;
    EXPECT_EQ(reader.Next(44, event), DemoStep::kWaiting);
    EXPECT_FALSE(reader.HoldsUpdate(44));
    EXPECT_TRUE(reader.HoldsUpdate(45));
    EXPECT_EQ(reader.Next(45, event), DemoStep::kEvent);
    // Taking the event clears the pending header, so the same update is no longer held.
    EXPECT_FALSE(reader.HoldsUpdate(45));
}

// Results of operations are not given out as inputs. Next only reports that one is due, and the
// Consume call of the same kind must take it, in recorded order, before the reader can go on.
TEST(DemoStream, Reader_HandsDeferredEventsToTheirOperations)
{
    const std::vector<uint8_t> file = {'<', 'p', '/', '>'};
    const uint8_t number[4] = {7, 0, 0, 0};
    Buffer stream;
    DemoStreamWriter writer(stream);
    writer.FileRead(1, true, file.data(), 4);
    writer.RegistryRead(1, true, 4, number, 4);
    writer.RegistryRead(1, false, 0, nullptr, 0);
    writer.Result(2, DemoKind::kRegistryWrite, true);
    writer.Result(2, DemoKind::kFileExists, false);
    writer.Result(2, DemoKind::kWriteFile, true);
    writer.FileRead(2, false, nullptr, 0);
    writer.WindowMode(2, true, 60);
    writer.KeyDown(3, 65);

    DemoStreamReader reader(stream);
    DemoEvent event;
    // Due at update 1: handed back (twice within the update) until the operation takes it.
    EXPECT_EQ(reader.Next(1, event), DemoStep::kHandedBack);
    EXPECT_EQ(reader.Next(1, event), DemoStep::kHandedBack);
    bool result = false;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(reader.ConsumeFileRead(result, bytes));
    EXPECT_TRUE(result);
    EXPECT_EQ(bytes, file);
    int32_t type = 0;
    ASSERT_TRUE(reader.ConsumeRegistryRead(result, type, bytes));
    EXPECT_TRUE(result);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(bytes, std::vector<uint8_t>(number, number + 4));
    ASSERT_TRUE(reader.ConsumeRegistryRead(result, type, bytes));
    EXPECT_FALSE(result);
    // All three results of update 1 are taken, and what follows is not due until update 2.
    EXPECT_EQ(reader.Next(1, event), DemoStep::kWaiting);

    // Operations may consume their events ahead of their update.
    ASSERT_TRUE(reader.ConsumeResult(DemoKind::kRegistryWrite, result));
    EXPECT_TRUE(result);
    ASSERT_TRUE(reader.ConsumeResult(DemoKind::kFileExists, result));
    EXPECT_FALSE(result);
    ASSERT_TRUE(reader.ConsumeResult(DemoKind::kWriteFile, result));
    EXPECT_TRUE(result);
    ASSERT_TRUE(reader.ConsumeFileRead(result, bytes));
    EXPECT_FALSE(result);
    // Next can also give out a window mode as an ordinary event, as in
    // Reader_ReplaysEveryKindAtItsUpdate; here the operation asks for it first.
    bool windowed = false;
    int refreshRate = 0;
    ASSERT_TRUE(reader.ConsumeWindowMode(windowed, refreshRate));
    EXPECT_TRUE(windowed);
    EXPECT_EQ(refreshRate, 60);
    // Everything recorded for update 2 was consumed early, so nothing is left to hand back when
    // that update comes.
    EXPECT_EQ(reader.Next(2, event), DemoStep::kWaiting);
    ASSERT_EQ(reader.Next(3, event), DemoStep::kEvent);
    EXPECT_EQ(event.kind, 3);

    // After the end an operation gets nothing.
    LogCapture log;
    EXPECT_FALSE(reader.ConsumeResult(DemoKind::kFileExists, result));
    EXPECT_FALSE(result);
    // The capture starts after the successful calls, so this line comes from the one Consume call
    // made past the end.
    EXPECT_EQ(log.Texts().size(), 1u);
}

// Playback diverges when a result is still unread at the next update, or when an operation finds
// an event of another kind. The logged numbers are DemoKind values: 14 is kFileExists, 16 is
// kWriteFile and 23 is kWindowMode.
TEST(DemoStream, Reader_EndsPlaybackWhenTheReplayDiverges)
{
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own writing and playing steps.
        void (*write)(DemoStreamWriter&);
        void (*play)(DemoStreamReader&);
        std::string logged;
    };
    const Case cases[] = {
        {"a recorded read that no operation takes in its update",
         [](DemoStreamWriter& w) { w.Result(5, DemoKind::kFileExists, true); },
         [](DemoStreamReader& r) {
             DemoEvent event;
             EXPECT_EQ(r.Next(5, event), DemoStep::kHandedBack);
             EXPECT_EQ(r.Next(6, event), DemoStep::kDiverged);
         },
         "Demo playback diverged: recorded event 14 was not consumed at update 5"},
        {"an operation meets another kind",
         [](DemoStreamWriter& w) { w.Result(5, DemoKind::kFileExists, true); },
         [](DemoStreamReader& r) {
             // Starts as true, so the check below proves that a failed call sets it to false.
             bool result = true;
             EXPECT_FALSE(r.ConsumeResult(DemoKind::kWriteFile, result));
             EXPECT_FALSE(result);
         },
         "Demo playback diverged: expected event 16 but the recording has 14"},
        {"the first window finds another event",
         [](DemoStreamWriter& w) { w.Button(0, true, 1); },
         [](DemoStreamReader& r) {
             bool windowed = false;
             int rate = 0;
             EXPECT_FALSE(r.ConsumeWindowMode(windowed, rate));
         },
         "Demo playback diverged: expected event 23 but the recording has short 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Buffer stream;
        DemoStreamWriter writer(stream);
        c.write(writer);
        DemoStreamReader reader(stream);
        LogCapture log;
        c.play(reader);
        // Compares the whole list, so a second line about the same divergence would fail as well.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logged});
    }
}

// A length comes from the recording and has to be checked against the bits left before any bytes
// are read or memory is set aside for them.
TEST(DemoStream, Reader_RefusesLengthsPastTheBitsLeft)
{
    struct Case
    {
        const char* what;
        DemoKind kind;
        int32_t length;
    };
    // 3 is just one more than the two bytes present. -1 would pass a check for the upper limit
    // alone, and 0x7FFFFFFF times 8 does not fit in 32 bits, so counting its bits in an int would
    // overflow.
    const Case cases[] = {
        {"file read", DemoKind::kReadFile, 3},
        {"file read below 0", DemoKind::kReadFile, -1},
        {"settings read", DemoKind::kRegistryRead, 0x7FFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The header and payload written by hand: the length claims more than the two bytes left.
        Buffer stream;
        // These three fields form a long header with delta 0, followed by the result bit set to 1,
        // so the reader expects data. A settings read also has its type before the length.
        stream.WriteNumBits(0, 4);
        stream.WriteNumBits(0, 1);
        stream.WriteNumBits(static_cast<uint32_t>(c.kind), 5);
        stream.WriteNumBits(1, 1);
        if (c.kind == DemoKind::kRegistryRead)
            stream.WriteLong(3);
        stream.WriteLong(c.length);
        stream.WriteByte('a');
        stream.WriteByte('b');
        DemoStreamReader reader(stream);
        LogCapture log;
        bool result = true;
        std::vector<uint8_t> bytes;
        int32_t type = 0;
        const bool ok = c.kind == DemoKind::kReadFile ? reader.ConsumeFileRead(result, bytes)
                                                      : reader.ConsumeRegistryRead(result, type, bytes);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(result);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(log.Texts().size(), 1u);
    }

    // A text whose length runs past the end.
    Buffer stream;
    stream.WriteNumBits(0, 4);
    stream.WriteNumBits(0, 1);
    stream.WriteNumBits(static_cast<uint32_t>(DemoKind::kTextInput), 5);
    // The length has 16 bits, low byte first, so 200 and 0 announce 200 bytes while only one
    // follows.
    stream.WriteByte(200);
    stream.WriteByte(0);
    stream.WriteByte('a');
    DemoStreamReader reader(stream);
    LogCapture log;
    DemoEvent event;
    // A text is an input, so the bad length shows up in Next itself, which reports the divergence
    // and not an event.
    EXPECT_EQ(reader.Next(0, event), DemoStep::kDiverged);
    EXPECT_EQ(log.Texts().size(), 1u);
}
