#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Tracker modules in the four-channel ProTracker layout ("M.K.") or with more channels ("8CHN",
// "30CH"). Shared by the tests, the benchmarks and the sample data generator, so it uses nothing of
// the test framework.
namespace Writers
{

struct ModCell
{
    uint8_t sample = 0; // 1 to 31; 0 keeps the channel's sample
    uint16_t period = 0; // Amiga period; 0 is no note (428 is C-2)
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct ModSample
{
    std::vector<int8_t> data; // an even number of bytes
    bool loop = true;         // the whole sample loops
    uint8_t volume = 64;
};

struct ModSong
{
    static constexpr int kRows = 64;

    int channels = 4;
    std::vector<uint8_t> orders{0};
    std::vector<ModSample> samples; // at most 31
    // One per pattern, kRows × channels cells, row by row.
    std::vector<std::vector<ModCell>> patterns;

    ModCell& Cell(int pattern, int row, int channel) { return patterns[pattern][row * channels + channel]; }
    void AddPatterns(int count);
};

std::string BuildMod(const ModSong& song);

// A square wave of the given length, looping.
ModSample SquareSample(int length, int8_t amplitude = 64);

// Every order plays pattern 0, whose every row sets speed 31 and 32 beats a minute: one row lasts
// about 2.4 s, so a position read soon after a jump still shows the row jumped to.
ModSong SlowRowsSong(int orderCount);

// All channels busy: a note with a looping sample on every channel every four rows, over
// orderCount orders of distinct patterns.
ModSong BusySong(int channels, int orderCount);

} // namespace Writers
