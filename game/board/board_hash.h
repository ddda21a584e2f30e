#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

class Board;

// FNV-1a over 64 bits.
class StateHash
{
public:
    void AddBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            mValue ^= bytes[i];
            mValue *= kPrime;
        }
    }
    // Integers, enums and bools by value in 64 bits, floats by their bits.
    template <typename T>
    void Add(T value)
    {
        if constexpr (std::is_same_v<T, float>)
        {
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            AddWord(bits);
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            AddWord(bits);
        }
        else
            AddWord(uint64_t(int64_t(value)));
    }
    template <typename T, size_t N>
    void AddArray(const T (&values)[N])
    {
        for (const T& value : values)
            Add(value);
    }
    uint64_t Value() const { return mValue; }

private:
    static constexpr uint64_t kOffset = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;

    void AddWord(uint64_t word) { AddBytes(&word, sizeof word); }

    uint64_t mValue = kOffset;
};

// The game state of a board, the same in every run and build that played the same: the board's
// fields (but pointers, and the frame-rate and clock fields that depend on the machine), every
// record of its pools, its owned objects, the effects by slots and types (an effect id by its slot
// and whether it still finds its record, since the effect pools' serials outlive a board), and the
// game's random generator.
uint64_t BoardStateHash(const Board& board);
// The same less what a saved game does not keep: the board's update count, the intro's state, the
// particles' shake cache and the game's random generator.
uint64_t SavedStateHash(const Board& board);
