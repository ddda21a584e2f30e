#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Tracker modules in the extended layout ("Extended Module: "), which holds up to 256 orders and
// 32 channels where the four-channel layout stops at 128 orders.
namespace Writers
{

struct XmCell
{
    uint8_t note = 0;       // 1 to 96 (49 is C-4); 0 is no note
    uint8_t instrument = 0; // from 1; 0 keeps the channel's instrument
    uint8_t volume = 0;     // the volume column as stored: 0x10 to 0x50 set 0 to 64; 0 is empty
    uint8_t effect = 0;     // 0x0B jumps to the order in param, 0x0F sets speed or tempo
    uint8_t param = 0;
};

struct XmPattern
{
    int rows = 64;
    int channels = 0;
    // rows × channels cells, row by row.
    std::vector<XmCell> cells;

    XmPattern(int rowCount, int channelCount);
    XmCell& Cell(int row, int channel) { return cells[size_t(row) * size_t(channels) + size_t(channel)]; }
};

// One instrument with one 8-bit sample played across the whole keyboard.
struct XmInstrument
{
    std::vector<int8_t> sample;
    bool loop = true; // the whole sample loops
    uint8_t volume = 64;
    int8_t relativeNote = 0;
};

struct XmSong
{
    std::string name;
    int channels = 2; // an even number up to 32
    int speed = 6;    // ticks per row
    int tempo = 125;  // beats a minute
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The file's bytes; empty when the song breaks the layout's limits (orders 1 to 256, patterns up to
// 256, rows 1 to 256, channels up to 32, instruments up to 128).
std::string BuildXm(const XmSong& song);

} // namespace Writers
