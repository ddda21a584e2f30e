/*
 * Packs input and the results of outside operations into a bit stream and reads them back in step
 * with the update counter. An entry is a 4-bit count of updates since the previous entry, a form
 * bit, a kind of 1 or 5 bits, and then its payload. Writer and reader each track the last pointer
 * position and the last entry's update, and must change them alike or all later entries shift.
 * During playback Next delivers input events, but rewinds before a deferred one, which the
 * matching Consume call has to take within the same update.
 */
#include "framework/app/demo_stream.h"

#include <algorithm>
#include <cstdlib>

#include "framework/util/log.h"

namespace Tavo
{

namespace
{
// These widths are the format itself: the writer and reader share them, and changing one makes
// existing recordings unreadable. kMaxDelta has to stay the largest value that kDeltaBits can
// hold.
constexpr int kDeltaBits = 4;
constexpr uint32_t kMaxDelta = 15;
constexpr int kLongKindBits = 5;
constexpr int kCoordinateBits = 12;
constexpr int kCoordinateMask = 0xFFF;
constexpr int kStepBits = 6;
// A step of this size or more on either axis is stored as the absolute position.
constexpr int kLongStep = 32;

// These kinds hold results that a Consume call takes. Next rewinds for them instead of delivering
// them; a kind that it neither delivers nor finds here is skipped.
bool IsDeferred(int kind)
{
    return (kind >= 10 && kind <= 16) || (kind >= 18 && kind <= 20);
}

int32_t Signed(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}
} // namespace

// Gaps over 15 updates are bridged with idle entries. A gap of 40 writes 15 with idle, 15 with
// idle, then 10 for the real entry. The update count must not go backwards: the subtraction is
// unsigned, so a smaller value would wrap to a huge gap and the loop would flood the stream with
// idle entries.
void DemoStreamWriter::TimingMarker(uint32_t updateCount)
{
    while (updateCount - mEventUpdateCount > kMaxDelta)
    {
        mStream.WriteNumBits(kMaxDelta, kDeltaBits);
        mStream.WriteNumBits(0, 1);
        mStream.WriteNumBits(static_cast<uint32_t>(DemoKind::kIdle), kLongKindBits);
        mEventUpdateCount += kMaxDelta;
    }
    mStream.WriteNumBits(updateCount - mEventUpdateCount, kDeltaBits);
    mEventUpdateCount = updateCount;
}

void DemoStreamWriter::Header(uint32_t updateCount, DemoKind kind)
{
    TimingMarker(updateCount);
    mStream.WriteNumBits(0, 1);
    mStream.WriteNumBits(static_cast<uint32_t>(kind), kLongKindBits);
}

// A short header takes 6 bits against 10 for the long one, which pays off for the frequent pointer
// steps and buttons.
void DemoStreamWriter::ShortHeader(uint32_t updateCount, DemoShortKind kind)
{
    TimingMarker(updateCount);
    mStream.WriteNumBits(1, 1);
    mStream.WriteNumBits(static_cast<uint32_t>(kind), 1);
}

// Picks the smallest form for a move: nothing when the position is unchanged, a step when both
// axes move by 31 or less, otherwise the absolute position. From x = 100, a move to 131 is a step
// and a move to 132 is absolute. The limit keeps steps within the signed six-bit range of -32..31.
void DemoStreamWriter::PointerMoved(uint32_t updateCount, int x, int y)
{
    x &= kCoordinateMask;
    y &= kCoordinateMask;
    if (std::abs(x - mLastX) >= kLongStep || std::abs(y - mLastY) >= kLongStep)
    {
        PointerPosition(updateCount, x, y);
        return;
    }
    if (x == mLastX && y == mLastY)
        return;
    ShortHeader(updateCount, DemoShortKind::kPointerStep);
    mStream.WriteNumBits(static_cast<uint32_t>(x - mLastX), kStepBits);
    mStream.WriteNumBits(static_cast<uint32_t>(y - mLastY), kStepBits);
    mLastX = x;
    mLastY = y;
}

// Writes even when the position is unchanged, unlike PointerMoved. The last position is updated
// here too, because the next step is measured from it.
void DemoStreamWriter::PointerPosition(uint32_t updateCount, int x, int y)
{
    mLastX = x & kCoordinateMask;
    mLastY = y & kCoordinateMask;
    Header(updateCount, DemoKind::kPointerPosition);
    mStream.WriteNumBits(static_cast<uint32_t>(mLastX), kCoordinateBits);
    mStream.WriteNumBits(static_cast<uint32_t>(mLastY), kCoordinateBits);
}

void DemoStreamWriter::Button(uint32_t updateCount, bool down, int clickCode)
{
    ShortHeader(updateCount, DemoShortKind::kButton);
    mStream.WriteNumBits(down ? 1 : 0, 1);
    // Three bits in two's complement hold -4..3: a code of -2 is stored as 110 and sign-extended
    // again by the reader.
    mStream.WriteNumBits(static_cast<uint32_t>(clickCode), 3);
}

void DemoStreamWriter::Focus(uint32_t updateCount, bool gained)
{
    Header(updateCount, DemoKind::kFocus);
    mStream.WriteNumBits(gained ? 1 : 0, 1);
}

void DemoStreamWriter::Minimised(uint32_t updateCount, bool minimised)
{
    Header(updateCount, DemoKind::kMinimised);
    mStream.WriteByte(minimised ? 1 : 0);
}

void DemoStreamWriter::KeyDown(uint32_t updateCount, int keyCode)
{
    Header(updateCount, DemoKind::kKeyDown);
    mStream.WriteNumBits(static_cast<uint32_t>(keyCode), 8);
}

void DemoStreamWriter::KeyUp(uint32_t updateCount, int keyCode)
{
    Header(updateCount, DemoKind::kKeyUp);
    mStream.WriteNumBits(static_cast<uint32_t>(keyCode), 8);
}

void DemoStreamWriter::KeyChar(uint32_t updateCount, int character)
{
    // Always the narrow form; the wide one is only ever read.
    Header(updateCount, DemoKind::kKeyChar);
    mStream.WriteNumBits(0, 1);
    mStream.WriteNumBits(static_cast<uint32_t>(character), 8);
}

void DemoStreamWriter::Event(uint32_t updateCount, DemoKind kind)
{
    Header(updateCount, kind);
}

void DemoStreamWriter::RegistryRead(uint32_t updateCount, bool result, int32_t type, const uint8_t* data,
                                    int32_t length)
{
    Header(updateCount, DemoKind::kRegistryRead);
    mStream.WriteNumBits(result ? 1 : 0, 1);
    // A failed read ends after its result bit. ConsumeRegistryRead stops at the same place, so the
    // two have to change together.
    if (!result)
        return;
    mStream.WriteLong(type);
    mStream.WriteLong(length);
    // A 4-byte number is stored as one long, which lays out the same four bytes.
    mStream.WriteBytes(data, length);
}

void DemoStreamWriter::Result(uint32_t updateCount, DemoKind kind, bool result)
{
    Header(updateCount, kind);
    mStream.WriteNumBits(result ? 1 : 0, 1);
}

void DemoStreamWriter::FileRead(uint32_t updateCount, bool result, const uint8_t* data, int32_t length)
{
    Header(updateCount, DemoKind::kReadFile);
    mStream.WriteNumBits(result ? 1 : 0, 1);
    if (!result)
        return;
    mStream.WriteLong(length);
    mStream.WriteBytes(data, length);
}

void DemoStreamWriter::Wheel(uint32_t updateCount, int amount)
{
    Header(updateCount, DemoKind::kWheel);
    // Without the clamp an amount of 200 would come back as -56 from the signed eight-bit field.
    mStream.WriteNumBits(static_cast<uint32_t>(std::clamp(amount, -128, 127)), 8);
}

void DemoStreamWriter::WindowMode(uint32_t updateCount, bool windowed, int refreshRate)
{
    Header(updateCount, DemoKind::kWindowMode);
    mStream.WriteByte(windowed ? 1 : 0);
    // The rate has one byte, so 300 is held at 255 rather than wrapping to 44.
    mStream.WriteByte(static_cast<uint8_t>(std::clamp(refreshRate, 0, 255)));
}

void DemoStreamWriter::TextInput(uint32_t updateCount, const std::string& text)
{
    Header(updateCount, DemoKind::kTextInput);
    // A longer text would be refused after its header and leave the stream unreadable.
    mStream.WriteString(text.substr(0, Buffer::kMaxStringBytes));
}

// Writes an event that is already in decoded form, such as one from Next. Kinds without a case
// here, such as shutdown, loading completed and window mode, are dropped.
void DemoStreamWriter::Input(uint32_t updateCount, const DemoEvent& event)
{
    if (event.shortForm)
    {
        // A step event carries the absolute position, so the step is worked out afresh from this
        // writer's own last position and may turn into an absolute entry or into nothing.
        if (event.kind == static_cast<int>(DemoShortKind::kPointerStep))
            PointerMoved(updateCount, event.x, event.y);
        else
            Button(updateCount, event.on, event.value);
        return;
    }
    switch (static_cast<DemoKind>(event.kind))
    {
    case DemoKind::kPointerPosition:
        PointerPosition(updateCount, event.x, event.y);
        break;
    case DemoKind::kFocus:
        Focus(updateCount, event.on);
        break;
    case DemoKind::kMinimised:
        Minimised(updateCount, event.on);
        break;
    case DemoKind::kKeyDown:
        KeyDown(updateCount, event.value);
        break;
    case DemoKind::kKeyUp:
        KeyUp(updateCount, event.value);
        break;
    case DemoKind::kKeyChar:
        KeyChar(updateCount, event.value);
        break;
    case DemoKind::kPointerEnter:
    case DemoKind::kPointerLeave:
        Event(updateCount, static_cast<DemoKind>(event.kind));
        break;
    case DemoKind::kWheel:
        Wheel(updateCount, event.value);
        break;
    case DemoKind::kTextInput:
        TextInput(updateCount, event.text);
        break;
    default:
        break;
    }
}

// Reads the next entry's header unless one is already pending, and tells whether that entry is due
// at updateCount. A header that is not yet due stays pending, so later calls only compare the
// counts and don't add its delta twice.
bool DemoStreamReader::ReadTimingMarker(uint32_t updateCount, bool reset)
{
    if (!mHeaderNeeded)
        return updateCount >= mEventUpdateCount;
    // Next returns to this point when it hands an entry back, so both values must be saved before
    // any header bit is read.
    mSavedReadPos = mStream.GetReadPos();
    mSavedEventUpdateCount = mEventUpdateCount;
    if (reset)
        mStuck = false;
    mEventUpdateCount += mStream.ReadNumBits(kDeltaBits, false);
    mShortForm = mStream.ReadNumBits(1, false) == 1;
    mPendingKind = static_cast<int>(mStream.ReadNumBits(mShortForm ? 1 : kLongKindBits, false));
    mHeaderNeeded = false;
    return updateCount >= mEventUpdateCount;
}

// Counts in 64 bits, so that a large byte length times 8 cannot overflow. A negative size never
// fits.
bool DemoStreamReader::Fits(int64_t bits) const
{
    return bits >= 0 && static_cast<int64_t>(mStream.GetBitLength()) - mStream.GetReadPos() >= bits;
}

// Loops until there is something to report: entries that are only skipped, such as idle ones, lead
// to another pass within the same call. An exhausted stream reports waiting, not an error.
DemoStep DemoStreamReader::Next(uint32_t updateCount, DemoEvent& event)
{
    for (;;)
    {
        if (updateCount < mEventUpdateCount || mStream.AtEnd() || !ReadTimingMarker(updateCount, false))
            return DemoStep::kWaiting;
        // The header is now used up. For a deferred entry this also makes Consume read it again
        // after the rewind.
        mHeaderNeeded = true;
        event = DemoEvent{};
        event.shortForm = mShortForm;
        event.kind = mPendingKind;

        if (mShortForm)
        {
            if (mPendingKind == static_cast<int>(DemoShortKind::kPointerStep))
            {
                const int dx = Signed(mStream.ReadNumBits(kStepBits, true));
                const int dy = Signed(mStream.ReadNumBits(kStepBits, true));
                // A recorded step never leaves 0..4095; the mask only keeps a damaged stream in range.
                mLastX = (mLastX + dx) & kCoordinateMask;
                mLastY = (mLastY + dy) & kCoordinateMask;
            }
            else
            {
                event.on = mStream.ReadNumBits(1, false) == 1;
                event.value = Signed(mStream.ReadNumBits(3, true));
            }
            // Buttons get the position as well, so a click tells where it happened although the
            // stream doesn't repeat it.
            event.x = mLastX;
            event.y = mLastY;
            return DemoStep::kEvent;
        }

        switch (static_cast<DemoKind>(mPendingKind))
        {
        case DemoKind::kPointerPosition:
            mLastX = static_cast<int>(mStream.ReadNumBits(kCoordinateBits, false));
            mLastY = static_cast<int>(mStream.ReadNumBits(kCoordinateBits, false));
            event.x = mLastX;
            event.y = mLastY;
            return DemoStep::kEvent;
        case DemoKind::kFocus:
            event.on = mStream.ReadNumBits(1, false) == 1;
            return DemoStep::kEvent;
        case DemoKind::kMinimised:
            event.on = mStream.ReadByte() != 0;
            return DemoStep::kEvent;
        case DemoKind::kKeyDown:
        case DemoKind::kKeyUp:
            event.value = static_cast<int>(mStream.ReadNumBits(8, false));
            return DemoStep::kEvent;
        case DemoKind::kKeyChar:
        {
            const bool wide = mStream.ReadNumBits(1, false) == 1;
            // The wide form takes 16 bits from the stream but only the low byte is kept: 0x0141
            // gives 0x41.
            event.value = static_cast<int>(mStream.ReadNumBits(wide ? 16 : 8, false) & 0xFF);
            return DemoStep::kEvent;
        }
        case DemoKind::kShutdown:
        case DemoKind::kPointerEnter:
        case DemoKind::kPointerLeave:
            return DemoStep::kEvent;
        case DemoKind::kLoadingCompleted:
            mLoadingCompleted = true;
            return DemoStep::kEvent;
        case DemoKind::kWheel:
            event.value = Signed(mStream.ReadNumBits(8, true));
            return DemoStep::kEvent;
        case DemoKind::kWindowMode:
            event.on = mStream.ReadByte() != 0;
            event.value = mStream.ReadByte();
            return DemoStep::kEvent;
        case DemoKind::kTextInput:
        {
            // The length is looked at before the text is read, so that a damaged one is caught
            // first. Bytes 0x10 and 0x01 make 272, which needs 2176 more bits. A negative length
            // counts as 0 in this check.
            const int lengthPos = mStream.GetReadPos();
            const uint8_t low = mStream.ReadByte();
            const uint8_t high = mStream.ReadByte();
            const int16_t length = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
            if (!Fits(std::max<int64_t>(length, 0) * 8))
            {
                EmitLogLine(0, "Demo stream is damaged: a text runs past its end");
                return DemoStep::kDiverged;
            }
            // ReadString reads the length itself, so the position goes back in front of it.
            mStream.SetReadPos(lengthPos);
            event.text = mStream.ReadString();
            return DemoStep::kEvent;
        }
        default:
            break;
        }

        // An idle entry has done its work by now, since its delta was added to the event's update
        // count.
        if (!IsDeferred(mPendingKind))
            continue;
        // The operation that recorded this event should consume it during this update.
        if (mStuck && mStuckUpdateCount != updateCount)
        {
            LogFormatted("Demo playback diverged: recorded event {} was not consumed at update {}", mPendingKind,
                         mStuckUpdateCount);
            return DemoStep::kDiverged;
        }
        mStuckUpdateCount = updateCount;
        mStuck = true;
        // Position and update count go back together; otherwise the second reading of the header
        // would add its delta twice.
        mStream.SetReadPos(mSavedReadPos);
        mEventUpdateCount = mSavedEventUpdateCount;
        return DemoStep::kHandedBack;
    }
}

// Takes the next entry's header for an operation that is running now, and leaves the payload to
// the caller. The due time is not checked: 0 is passed and the answer ignored. It gives false when
// the recording has ended or holds another kind; the header is used up even then.
bool DemoStreamReader::Consume(DemoKind kind)
{
    // Has to be tested before the header is read, which moves the position. A header already
    // pending still counts as an entry, even if nothing follows it.
    const bool ended = mHeaderNeeded && mStream.AtEnd();
    ReadTimingMarker(0, true);
    mStuck = false;
    mHeaderNeeded = true;
    if (ended)
    {
        LogFormatted("Demo playback diverged: the recording ended before event {}", static_cast<int>(kind));
        return false;
    }
    if (mShortForm || mPendingKind != static_cast<int>(kind))
    {
        LogFormatted("Demo playback diverged: expected event {} but the recording has {}{}", static_cast<int>(kind),
                     mShortForm ? "short " : "", mPendingKind);
        return false;
    }
    return true;
}

// Checking before the callers resize their vectors keeps a damaged length from causing a huge
// allocation or a read past the end.
bool DemoStreamReader::ReadLength(int32_t& length)
{
    length = mStream.ReadLong();
    if (length >= 0 && Fits(static_cast<int64_t>(length) * 8))
        return true;
    LogFormatted("Demo stream is damaged: {} bytes do not fit in what is left", length);
    return false;
}

// The return value tells whether playback still matches the recording, while result is the
// recorded outcome of the operation. A recorded failure therefore returns true with result false.
bool DemoStreamReader::ConsumeResult(DemoKind kind, bool& result)
{
    result = false;
    if (!Consume(kind))
        return false;
    result = mStream.ReadNumBits(1, false) == 1;
    return true;
}

// The type and data are left as they were when the recorded read failed. The result turns true
// only once the bytes are in place, so a damaged length leaves it false.
bool DemoStreamReader::ConsumeRegistryRead(bool& result, int32_t& type, std::vector<uint8_t>& data)
{
    result = false;
    if (!Consume(DemoKind::kRegistryRead))
        return false;
    if (mStream.ReadNumBits(1, false) == 0)
        return true;
    type = mStream.ReadLong();
    int32_t length = 0;
    if (!ReadLength(length))
        return false;
    data.resize(static_cast<size_t>(length));
    mStream.ReadBytes(data.data(), length);
    result = true;
    return true;
}

bool DemoStreamReader::ConsumeFileRead(bool& result, std::vector<uint8_t>& bytes)
{
    result = false;
    if (!Consume(DemoKind::kReadFile))
        return false;
    if (mStream.ReadNumBits(1, false) == 0)
        return true;
    int32_t length = 0;
    if (!ReadLength(length))
        return false;
    bytes.resize(static_cast<size_t>(length));
    mStream.ReadBytes(bytes.data(), length);
    result = true;
    return true;
}

// Both outputs keep their old values when the next entry is not a window mode.
bool DemoStreamReader::ConsumeWindowMode(bool& windowed, int& refreshRate)
{
    if (!Consume(DemoKind::kWindowMode))
        return false;
    windowed = mStream.ReadByte() != 0;
    refreshRate = mStream.ReadByte();
    return true;
}

} // namespace Tavo
