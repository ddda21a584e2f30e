#pragma once

#include <cstdint>

// Weighted random choice over tables of entries, drawn from gRandom: one NextRange(sum of the
// weights) draw, then the first entry whose weight takes the draw below zero. An entry of weight 0
// is never chosen. A table whose weights do not sum to 1 .. 2^31 - 1 cannot be drawn from: it still
// draws once (so recordings stay in step), logs one line and gives no entry.

// An item and its weight, for PickWeightedRandom.
template <typename T>
struct WeightedItem
{
    T* mItem;
    int32_t mWeight;
};

// An 8-byte value and its weight, for PickWeightedRandomRecord.
template <typename T>
struct WeightedRecord
{
    T mItem;
    int32_t mWeight;
};

// Two values (for example a column and a row) and a weight, for PickWeightedRandomEntry.
struct WeightedEntry
{
    int32_t mX;
    int32_t mY;
    int32_t mWeight;
};

// The index chosen among count weights read through weightOf, or -1 (count at most 0, draws
// nothing; a sum out of range, draws once and logs).
int32_t PickWeightedIndex(int32_t count, const void* entries, int32_t (*weightOf)(const void* entries, int32_t index));

// The chosen entry's item; the first item when the weights cannot be drawn from, null for no entry.
template <typename T>
T* PickWeightedRandom(const WeightedItem<T>* entries, int32_t count)
{
    const int32_t index = PickWeightedIndex(count, entries, [](const void* all, int32_t i) {
        return static_cast<const WeightedItem<T>*>(all)[i].mWeight;
    });
    if (index >= 0)
        return entries[index].mItem;
    return count > 0 ? entries[0].mItem : nullptr;
}

// The chosen entry itself, so that the caller can change its weight; null for no entry.
template <typename T>
WeightedRecord<T>* PickWeightedRandomRecord(WeightedRecord<T>* entries, int32_t count)
{
    const int32_t index = PickWeightedIndex(count, entries, [](const void* all, int32_t i) {
        return static_cast<const WeightedRecord<T>*>(all)[i].mWeight;
    });
    return index >= 0 ? &entries[index] : nullptr;
}

WeightedEntry* PickWeightedRandomEntry(WeightedEntry* entries, int32_t count);

// One entry of the smart pick's table of six: entries not chosen for a while grow more likely.
struct SmartRandomItem
{
    int32_t mItem;
    float mWeight;
    float mLastPicked;
    float mSecondLastPicked;
};

// The weight w (normalised over the table) adjusted by the picks since the entry was last chosen
// and the gap between its last two choices.
float SmoothedWeight(float weight, float picksSinceChosen, float lastGap);
// Chooses one of the six entries with its smoothed weight and updates every entry's counters. An
// entry whose smoothed weight is 0 is never chosen; when all are 0, entry 5 is (with a log line).
int32_t PickSmartRandom(SmartRandomItem* items);
