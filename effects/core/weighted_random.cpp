/*
 * Makes weighted random choices in two ways. One walks integer weights with a single whole-number
 * draw and reads them through a callback, so the same loop serves tables of different layouts. The
 * other picks from a fixed table of six after bending each weight by how long its entry has
 * waited. That history lives in the caller's items, so the same table has to be passed again for
 * it to count.
 */
#include "effects/core/weighted_random.h"

#include <cstdint>

#include "framework/util/log.h"
#include "framework/util/random.h"

namespace
{
constexpr int kSmartItems = 6;
} // namespace

int32_t PickWeightedIndex(int32_t count, const void* entries, int32_t (*weightOf)(const void* entries, int32_t index))
{
    if (count <= 0)
        return -1;
    // 64 bits wide, so that large weights cannot wrap the sum before its range is checked.
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += weightOf(entries, i);
    if (sum < 1 || sum > INT32_MAX)
    {
        gRandom.NextRange(0);
        LogFormatted("Weighted pick over {} entries whose weights sum to {}", count, sum);
        return -1;
    }
    int64_t r = gRandom.NextRange(static_cast<uint32_t>(sum));
    for (int32_t i = 0; i < count; ++i)
    {
        // With weights 2, 3 and 5 and a draw of 4, r goes to 2 and then to -1, so index 1 is
        // chosen.
        r -= weightOf(entries, i);
        if (r < 0)
            return i;
    }
    // Negative weights can keep r from going below zero until the end.
    return count - 1;
}

WeightedEntry* PickWeightedRandomEntry(WeightedEntry* entries, int32_t count)
{
    const int32_t index = PickWeightedIndex(count, entries, [](const void* all, int32_t i) {
        return static_cast<const WeightedEntry*>(all)[i].mWeight;
    });
    return index >= 0 ? &entries[index] : nullptr;
}

float SmoothedWeight(float weight, float picksSinceChosen, float lastGap)
{
    if (weight < 0.000001f)
        return 0;
    // A weight of 0.25 expects a choice every 4 picks. With counters 3 and 7 both a and b are 1
    // and the weight stays as it is; with 7 and 7, a is 3, the factor 2.5 and the result 0.625.
    const float expected = 1 / weight;
    const float a = ((picksSinceChosen + 1 - expected) / expected) * 2 + 1;
    const float b = ((lastGap + 1 - 2 * expected) / (2 * expected)) * 2 + 1;
    float factor = 0.75f * a + 0.25f * b;
    // Just after a choice the factor can turn negative; the floor keeps the entry possible but
    // unlikely.
    if (factor < 0.01f)
        factor = 0.01f;
    else if (factor > 100)
        factor = 100;
    return weight * factor;
}

int32_t PickSmartRandom(SmartRandomItem* items)
{
    float weightSum = 0;
    for (int i = 0; i < kSmartItems; ++i)
        weightSum += items[i].mWeight;
    // No positive weight: every smoothed weight is 0 instead of 0 x infinity.
    const float norm = weightSum > 0 ? 1 / weightSum : 0;

    float smoothed[kSmartItems];
    float total = 0;
    for (int i = 0; i < kSmartItems; ++i)
    {
        smoothed[i] = SmoothedWeight(norm * items[i].mWeight, items[i].mLastPicked, items[i].mSecondLastPicked);
        total += smoothed[i];
    }
    const float r = RandomFloat(total);

    int chosen = -1;
    float running = 0;
    for (int i = 0; i < kSmartItems - 1 && chosen < 0; ++i)
    {
        running += smoothed[i];
        if (smoothed[i] > 0 && running >= r)
            chosen = i;
    }
    // Rounding can leave the running sum just short of a draw of the whole total.
    for (int i = kSmartItems - 1; i >= 0 && chosen < 0; --i)
        if (smoothed[i] > 0)
            chosen = i;
    if (chosen < 0)
    {
        LogFormatted("Smart pick over entries without weight; took entry {}", kSmartItems - 1);
        chosen = kSmartItems - 1;
    }

    for (int i = 0; i < kSmartItems; ++i)
    {
        if (items[i].mWeight > 0)
        {
            items[i].mLastPicked += 1;
            items[i].mSecondLastPicked += 1;
        }
    }
    // Runs after the counters have aged, so that this pick is counted: a counter of 3 becomes 4
    // above and is stored as the gap.
    items[chosen].mSecondLastPicked = items[chosen].mLastPicked;
    items[chosen].mLastPicked = 0;
    return items[chosen].mItem;
}
