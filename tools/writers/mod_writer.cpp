/*
 * Builds tracker modules in memory and serialises them to the MOD layout: title, 31 sample
 * headers, order table, format tag, pattern cells, then sample data. The two song makers fill a
 * song with generated square waves and notes, which the serialiser then turns into bytes. A song's
 * channel count must be settled before its patterns are added, since it fixes their size and the
 * indexing of cells.
 */
#include "tools/writers/mod_writer.h"

#include <algorithm>

#include "tools/writers/byte_builder.h"

namespace Writers
{

namespace
{
constexpr int kSampleSlots = 31;

std::string Magic(int channels)
{
    // The tag is four characters for 1 to 99 channels: 8 gives "8CHN" and 30 gives "30CH".
    if (channels == 4)
        return "M.K.";
    if (channels < 10)
        return std::to_string(channels) + "CHN";
    return std::to_string(channels) + "CH";
}

void FixedText(ByteBuilder& out, const std::string& text, size_t size)
{
    std::string padded = text.substr(0, size);
    padded.resize(size, '\0');
    out.Str(padded);
}
} // namespace

void ModSong::AddPatterns(int count)
{
    for (int i = 0; i < count; ++i)
        patterns.emplace_back(static_cast<size_t>(kRows * channels));
}

std::string BuildMod(const ModSong& song)
{
    ByteBuilder out;
    FixedText(out, "tavo test", 20);
    for (int slot = 0; slot < kSampleSlots; ++slot)
    {
        const ModSample* sample = slot < static_cast<int>(song.samples.size()) ? &song.samples[slot] : nullptr;
        // Lengths are stored in 16-bit words, so 64 bytes of data are written as 32.
        const uint16_t words = sample ? static_cast<uint16_t>(sample->data.size() / 2) : 0;
        FixedText(out, sample ? "sample" + std::to_string(slot + 1) : "", 22);
        out.U16Be(words).U8(0).U8(sample ? sample->volume : 0);
        const bool loop = sample && sample->loop;
        // The loop starts at 0; a length of 1 word is the format's way of saying that the sample
        // does not loop.
        out.U16Be(0).U16Be(loop ? words : 1);
    }
    out.U8(static_cast<uint8_t>(song.orders.size())).U8(127);
    for (size_t i = 0; i < 128; ++i)
        out.U8(i < song.orders.size() ? song.orders[i] : 0);
    out.Str(Magic(song.channels));

    for (const std::vector<ModCell>& pattern : song.patterns)
    {
        for (const ModCell& cell : pattern)
        {
            // A cell packs into four bytes, the sample number split between the first and third:
            // sample 1 at period 428 (0x1AC) without an effect becomes 01 AC 10 00.
            out.U8(static_cast<uint8_t>((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)));
            out.U8(static_cast<uint8_t>(cell.period & 0xFF));
            out.U8(static_cast<uint8_t>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
            out.U8(cell.param);
        }
    }
    // Nothing marks where a sample begins; a reader finds it by adding up the header lengths, so
    // the data must follow in slot order.
    for (const ModSample& sample : song.samples)
        out.Raw(sample.data.data(), sample.data.size());
    return out.AsString();
}

ModSample SquareSample(int length, int8_t amplitude)
{
    ModSample sample;
    sample.data.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        sample.data[i] = i < length / 2 ? amplitude : static_cast<int8_t>(-amplitude);
    return sample;
}

ModSong SlowRowsSong(int orderCount)
{
    ModSong song;
    song.orders.assign(static_cast<size_t>(orderCount), 0);
    song.samples.push_back(SquareSample(64));
    song.AddPatterns(1);
    for (int row = 0; row < ModSong::kRows; ++row)
    {
        // A cell holds one effect, so two channels are needed: F below 32 sets the speed, from 32
        // up the tempo. A row then lasts 31 × 2.5 / 32, about 2.42 seconds.
        song.Cell(0, row, 0) = ModCell{0, 0, 0xF, 31};
        song.Cell(0, row, 1) = ModCell{0, 0, 0xF, 32};
    }
    song.Cell(0, 0, 2) = ModCell{1, 428, 0, 0};
    return song;
}

ModSong BusySong(int channels, int orderCount)
{
    static constexpr uint16_t kPeriods[] = {856, 762, 678, 640, 570, 508, 453, 428, 381, 339, 320, 285, 254, 226};
    ModSong song;
    song.channels = channels;
    // A new song already holds one order, which would otherwise play pattern 0 twice.
    song.orders.clear();
    for (int i = 0; i < orderCount; ++i)
        song.orders.push_back(static_cast<uint8_t>(i));
    for (int s = 0; s < 8; ++s)
        song.samples.push_back(SquareSample(32 + 16 * s, static_cast<int8_t>(20 + 10 * s)));
    song.AddPatterns(orderCount);
    for (int pattern = 0; pattern < orderCount; ++pattern)
    {
        for (int row = 0; row < ModSong::kRows; row += 4)
        {
            for (int channel = 0; channel < channels; ++channel)
            {
                // Shifts the choice with pattern, row and channel: pattern 1, row 8, channel 2
                // gives 5, hence sample 6 at period 508.
                const int pick = pattern + row / 4 + channel;
                song.Cell(pattern, row, channel) =
                    ModCell{static_cast<uint8_t>(1 + pick % 8), kPeriods[pick % std::size(kPeriods)], 0, 0};
            }
        }
    }
    return song;
}

} // namespace Writers
