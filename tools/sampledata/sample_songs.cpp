#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "tools/sampledata/sample_set.h"
#include "tools/writers/ogg_writer.h"
#include "tools/writers/xm_writer.h"

namespace SampleData
{

namespace
{
constexpr int kRowsPerOrder = 16;
constexpr int kSampleLength = 64;
constexpr uint8_t kPositionJump = 0x0B;
// Thirty channels at once: each plays quietly so that the sum stays clear of clipping.
constexpr uint8_t kChannelVolume = 0x10 + 20;

constexpr int kCreditsRate = 8000;
constexpr int kCreditsSerial = 0x7A5D0016;
constexpr float kCreditsQuality = -0.1f;

Writers::XmInstrument Wave(int shape)
{
    Writers::XmInstrument instrument;
    instrument.sample.resize(kSampleLength);
    for (int i = 0; i < kSampleLength; ++i)
    {
        const double phase = double(i) / kSampleLength;
        double value = 0;
        switch (shape)
        {
        case 0: value = std::sin(2.0 * std::numbers::pi * phase); break;
        case 1: value = phase < 0.5 ? 0.6 : -0.6; break;
        case 2: value = 2.0 * phase - 1.0; break;
        default: value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
        }
        instrument.sample[size_t(i)] = int8_t(std::lround(value * 100.0));
    }
    return instrument;
}

// The tune an order belongs to: the last start at or before it.
int TuneOf(int order)
{
    int tune = 0;
    for (int i = 0; i < int(std::size(kTuneStartOrders)); ++i)
        if (kTuneStartOrders[i] <= order)
            tune = i;
    return tune;
}

int TuneEnd(int tune)
{
    return tune + 1 < int(std::size(kTuneStartOrders)) ? kTuneStartOrders[tune + 1] - 1 : kSongOrderCount - 1;
}

// Order n plays pattern n. Every channel strikes a chord note of its tune's key once every eight
// rows; the last pattern of a tune jumps back to the tune's first order, so each tune loops on itself.
std::string MainSong()
{
    static constexpr int kChord[] = {0, 4, 7, 12};
    Writers::XmSong song;
    song.name = "sample main music";
    song.channels = kSongChannels;
    for (int shape = 0; shape < 4; ++shape)
        song.instruments.push_back(Wave(shape));
    for (int order = 0; order < kSongOrderCount; ++order)
    {
        const int tune = TuneOf(order);
        const int root = 37 + (tune * 5) % 12;
        Writers::XmPattern pattern(kRowsPerOrder, kSongChannels);
        for (int channel = 0; channel < kSongChannels; ++channel)
        {
            const int step = (order - kTuneStartOrders[tune]) % 4;
            const int note = root + kChord[(channel + step) % 4] + 12 * ((channel / 10) % 2);
            for (int row = channel % 8; row < kRowsPerOrder; row += 8)
                pattern.Cell(row, channel) =
                    Writers::XmCell{uint8_t(note), uint8_t(1 + channel % 4), kChannelVolume, 0, 0};
        }
        if (order == TuneEnd(tune))
        {
            Writers::XmCell& last = pattern.Cell(kRowsPerOrder - 1, 0);
            last.effect = kPositionJump;
            last.param = uint8_t(kTuneStartOrders[tune]);
        }
        song.orders.push_back(uint8_t(order));
        song.patterns.push_back(std::move(pattern));
    }
    return Writers::BuildXm(song);
}

// The credits song lasts as long as the credits' movie and its first roll; a short note of the
// tune sounds every half second and silence fills the rest, which the encoder keeps small.
std::vector<int16_t> CreditsTune()
{
    static constexpr double kNotes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 261.63};
    const int beatFrames = kCreditsRate / 2;
    const int noteFrames = kCreditsRate / 10;
    const int beats = kCreditsSeconds * 2;
    std::vector<int16_t> samples(size_t(beats) * size_t(beatFrames), 0);
    for (int beat = 0; beat < beats; ++beat)
    {
        const double frequency = kNotes[size_t(beat) % std::size(kNotes)];
        for (int i = 0; i < noteFrames; ++i)
        {
            const double envelope = std::min(1.0, std::min(i, noteFrames - 1 - i) / 100.0);
            const double value = 9000.0 * envelope * std::sin(2.0 * std::numbers::pi * frequency * i / kCreditsRate);
            samples[size_t(beat) * size_t(beatFrames) + size_t(i)] = int16_t(std::lround(value));
        }
    }
    return samples;
}
} // namespace

void AddSongFiles(std::vector<SampleFile>& files)
{
    files.push_back({kMainSongPath, MainSong()});
    files.push_back({kCreditsSongPath, Writers::EncodeOggVorbis(CreditsTune(), kCreditsRate, kCreditsSerial, kCreditsQuality)});
}

} // namespace SampleData
