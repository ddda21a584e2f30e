/*
 * Serialises a song into the bytes of an extended tracker module. BuildXm first has WithinLimits
 * check the counts and references that the later narrowing casts and table sizes rely on, then
 * writes the song header with its order table, the packed patterns, and the instruments, each
 * followed by its sample header and data. Since the headers state their own sizes, the size
 * constants must change together with the fields written.
 */
#include "tools/writers/xm_writer.h"

#include "tools/writers/byte_builder.h"

namespace Writers
{

namespace
{
// Counts its own 4 bytes, eight 16-bit fields and the 256-byte order table: 4 + 16 + 256.
constexpr uint32_t kSongHeaderSize = 276;
// Also counts its own 4 bytes, and runs up to the 22 zero bytes before the sample header.
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;

// Cuts or zero-pads to exactly size bytes, so the fields after it keep their offsets.
void FixedText(ByteBuilder& out, const std::string& text, size_t size)
{
    std::string padded = text.substr(0, size);
    padded.resize(size, '\0');
    out.Str(padded);
}

// Packed cells: a lead byte with the top bit set says which fields follow, so an empty cell is one byte.
std::string PackPattern(const XmPattern& pattern)
{
    ByteBuilder out;
    for (const XmCell& cell : pattern.cells)
    {
        // A cell with only note 49 and instrument 1 gives mask 3 and is stored as 0x83, 49, 1.
        // Readers rely on the fields following in bit order.
        const uint8_t mask = uint8_t((cell.note ? 1 : 0) | (cell.instrument ? 2 : 0) | (cell.volume ? 4 : 0) |
                                     (cell.effect ? 8 : 0) | (cell.param ? 16 : 0));
        out.U8(uint8_t(0x80 | mask));
        if (cell.note)
            out.U8(cell.note);
        if (cell.instrument)
            out.U8(cell.instrument);
        if (cell.volume)
            out.U8(cell.volume);
        if (cell.effect)
            out.U8(cell.effect);
        if (cell.param)
            out.U8(cell.param);
    }
    return out.AsString();
}

bool WithinLimits(const XmSong& song)
{
    if (song.orders.empty() || song.orders.size() > 256 || song.patterns.size() > 256 || song.channels < 1 ||
        song.channels > 32 || song.instruments.size() > 128)
        return false;
    for (uint8_t order : song.orders)
    {
        // Also rejects a song without patterns, since orders is not empty and even order 0 is then
        // out of range.
        if (order >= song.patterns.size())
            return false;
    }
    for (const XmPattern& pattern : song.patterns)
    {
        // The fields are public and can drift apart after construction, so the cell count is
        // checked again. At most 256 × 32 cells of 6 bytes make 49152, which fits the 16-bit
        // packed size.
        if (pattern.rows < 1 || pattern.rows > 256 || pattern.channels != song.channels ||
            pattern.cells.size() != size_t(pattern.rows) * size_t(pattern.channels))
            return false;
    }
    return true;
}
} // namespace

XmPattern::XmPattern(int rowCount, int channelCount)
    : rows(rowCount), channels(channelCount), cells(size_t(rowCount) * size_t(channelCount))
{
}

std::string BuildXm(const XmSong& song)
{
    if (!WithinLimits(song))
        return {};
    ByteBuilder out;
    out.Str("Extended Module: ");
    FixedText(out, song.name, 20);
    out.U8(0x1A);
    FixedText(out, "tavo writers", 20);
    out.U16Le(0x0104).U32Le(kSongHeaderSize);
    out.U16Le(uint16_t(song.orders.size())).U16Le(0).U16Le(uint16_t(song.channels));
    out.U16Le(uint16_t(song.patterns.size())).U16Le(uint16_t(song.instruments.size()));
    // Linear frequency table.
    out.U16Le(1).U16Le(uint16_t(song.speed)).U16Le(uint16_t(song.tempo));
    // The table has a fixed length of 256; slots past the song's orders are zero.
    for (size_t i = 0; i < 256; ++i)
        out.U8(i < song.orders.size() ? song.orders[i] : 0);

    for (const XmPattern& pattern : song.patterns)
    {
        const std::string packed = PackPattern(pattern);
        // The pattern header is 9 bytes: its 4-byte length, the packing type, the row count and
        // the packed size.
        out.U32Le(9).U8(0).U16Le(uint16_t(pattern.rows)).U16Le(uint16_t(packed.size())).Str(packed);
    }

    for (size_t i = 0; i < song.instruments.size(); ++i)
    {
        const XmInstrument& instrument = song.instruments[i];
        out.U32Le(kInstrumentHeaderSize);
        FixedText(out, "instrument" + std::to_string(i + 1), 22);
        out.U8(0).U16Le(1).U32Le(kSampleHeaderSize);
        // Keymap (every note plays sample 0), then the two envelopes of 12 points, all unused.
        out.Str(std::string(96 + 48 + 48, '\0'));
        // Envelope point counts, sustain and loop points, envelope types, vibrato.
        out.Str(std::string(2 + 6 + 2 + 4, '\0'));
        out.U16Le(0).Str(std::string(22, '\0'));

        const uint32_t length = uint32_t(instrument.sample.size());
        // Length, loop start and loop length, in bytes; a looping sample repeats from 0 over its
        // full length.
        out.U32Le(length).U32Le(0).U32Le(instrument.loop ? length : 0);
        out.U8(instrument.volume).U8(0).U8(instrument.loop ? 1 : 0).U8(128);
        out.U8(uint8_t(instrument.relativeNote)).U8(0);
        FixedText(out, "sample" + std::to_string(i + 1), 22);
        // Samples are stored as differences from the previous sample.
        int8_t previous = 0;
        for (int8_t value : instrument.sample)
        {
            // The difference wraps at 8 bits: from 100 to -100 is -200, stored as 56, and adding
            // 56 to 100 wraps back to -100. Each sample starts again from 0.
            out.U8(uint8_t(value - previous));
            previous = value;
        }
    }
    return out.AsString();
}

} // namespace Writers
