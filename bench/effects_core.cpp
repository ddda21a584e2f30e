// The effects core against its references: the block pool against std::pmr pool resources and
// new/delete, id-pool lookups and passes against a hash map and a vector, and float-track
// evaluation against plain piecewise-linear interpolation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "effects/core/block_pool.h"
#include "effects/core/float_track.h"
#include "effects/core/id_list.h"
#include "framework/util/id_pool.h"

namespace
{
constexpr int kBatch = 1024;
constexpr size_t kItemSize = sizeof(IdListNode);

// Allocates a batch, then frees it in reverse: the pattern of emitters filling and emptying.
void BM_BlockPool(benchmark::State& state)
{
    // Made outside the timed loop, so memory the pool keeps from one iteration can serve the next.
    BlockPool pool(kItemSize, 1024);
    std::vector<void*> items(kBatch);
    for (auto _ : state)
    {
        for (void*& item : items)
            item = pool.Alloc(kItemSize);
        // The whole batch goes back within the iteration, so each one starts with none of these
        // blocks live.
        for (void* item : items)
            pool.Free(item);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BlockPool);

// The shared pool of the registry, which takes its lock around every call.
void BM_BlockPoolShared(benchmark::State& state)
{
    // The pool belongs to the registry and outlives this benchmark: nothing here destroys it, and
    // the blocks taken must be given back to it.
    BlockPool* pool = BlockPoolForSize(kItemSize);
    std::vector<void*> items(kBatch);
    for (auto _ : state)
    {
        for (void*& item : items)
            item = pool->Alloc(kItemSize);
        for (void* item : items)
            pool->Free(item);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BlockPoolShared);

// One body for both resources: the unsynchronized one is the counterpart of the private block
// pool, the synchronized one that of the shared pool with its lock.
template <typename Resource>
void BM_PmrPool(benchmark::State& state)
{
    Resource resource;
    std::vector<void*> items(kBatch);
    for (auto _ : state)
    {
        for (void*& item : items)
            item = resource.allocate(kItemSize, 8);
        for (void* item : items)
            resource.deallocate(item, kItemSize, 8);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PmrPool<std::pmr::unsynchronized_pool_resource>)->Name("BM_PmrUnsynchronizedPool");
BENCHMARK(BM_PmrPool<std::pmr::synchronized_pool_resource>)->Name("BM_PmrSynchronizedPool");

void BM_NewDelete(benchmark::State& state)
{
    std::vector<IdListNode*> items(kBatch);
    for (auto _ : state)
    {
        for (IdListNode*& item : items)
            item = new IdListNode{};
        for (IdListNode* item : items)
            delete item;
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_NewDelete);

struct Record
{
    int32_t mValue;
    bool mDead;
    // Never read by the benchmarks; it brings the record to 128 bytes with 4-byte ints and floats,
    // so that passes and lookups stride over memory rather than over packed ints.
    float mData[30];
};

constexpr uint32_t kRecords = 1024;

// Ids in a shuffled order, as game objects look each other up.
std::vector<uint32_t> FillPool(Tavo::IdPool<Record>& pool)
{
    pool.Init(kRecords, "records");
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < kRecords; ++i)
    {
        Record* record = pool.Alloc();
        // Values 0 to 1023 add up to 523776, which gives the lookups a result that depends on
        // every record.
        record->mValue = static_cast<int32_t>(i);
        ids.push_back(pool.IdOf(record));
    }
    // The fixed seed gives the pool and the hash map the same lookup order, run after run.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    return ids;
}

void BM_IdPoolFind(benchmark::State& state)
{
    Tavo::IdPool<Record> pool;
    const std::vector<uint32_t> ids = FillPool(pool);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (uint32_t id : ids)
            sum += pool.Find(id)->mValue;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IdPoolFind);

void BM_UnorderedMapFind(benchmark::State& state)
{
    Tavo::IdPool<Record> pool;
    const std::vector<uint32_t> ids = FillPool(pool);
    // The map leads to the pool's own records, so both lookups end at the same memory and differ
    // only in getting from id to pointer. The pool must stay unchanged while the map is used.
    std::unordered_map<uint32_t, Record*> map;
    for (uint32_t id : ids)
        map.emplace(id, pool.Find(id));
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (uint32_t id : ids)
            sum += map.find(id)->second->mValue;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_UnorderedMapFind);

// A pass over every live record, a quarter of the slots freed, as the board's loops run.
void BM_IdPoolPass(benchmark::State& state)
{
    Tavo::IdPool<Record> pool;
    const std::vector<uint32_t> ids = FillPool(pool);
    // The ids are shuffled, so the 256 freed slots lie scattered among the 768 that stay live.
    for (size_t i = 0; i < ids.size(); i += 4)
        pool.Free(pool.Find(ids[i]));
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (Record& record : pool)
            if (!record.mDead)
                sum += record.mValue;
        benchmark::DoNotOptimize(sum);
    }
    // Counts all 1024 slots, not the 768 live records; the vector reference uses the same number,
    // so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IdPoolPass);

void BM_VectorPass(benchmark::State& state)
{
    // As many records as stay live in the pool pass, but side by side without gaps. They start
    // zeroed, so the mDead test below lets every one through.
    std::vector<Record> records(kRecords * 3 / 4);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].mValue = static_cast<int32_t>(i);
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (Record& record : records)
            if (!record.mDead)
                sum += record.mValue;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_VectorPass);

// Node values in steps of ten, parted by spaces: 3 nodes give "0 10 20", and 1 node gives "0".
std::string TrackText(int nodes)
{
    std::string text;
    for (int i = 0; i < nodes; ++i)
    {
        if (i > 0)
            text += ' ';
        text += std::to_string(i * 10);
    }
    return text;
}

constexpr int kSamples = 256;

void BM_FloatTrackEvaluate(benchmark::State& state)
{
    // Parsed once outside the timing; the track holds what the parse allocated until it is freed
    // after the loop.
    FloatTrack track{};
    ParseFloatTrack(TrackText(static_cast<int>(state.range(0))), track);
    for (auto _ : state)
    {
        float sum = 0;
        // Sample times run from 0 to 255/256, so 1 itself is never evaluated; the reference
        // samples the same times.
        for (int i = 0; i < kSamples; ++i)
            sum += track.Evaluate(static_cast<float>(i) / kSamples, 0.5f);
        benchmark::DoNotOptimize(sum);
    }
    FreeFloatTrack(track);
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_FloatTrackEvaluate)->Arg(1)->Arg(3)->Arg(10);

// The reference: linear interpolation between sorted points found by binary search.
void BM_PiecewiseLinear(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    std::vector<float> times;
    std::vector<float> values;
    for (int i = 0; i < nodes; ++i)
    {
        // Spreads the nodes evenly over 0 to 1: three nodes lie at 0, 0.5 and 1. A single node is
        // put at 0, since the division would otherwise be by zero.
        times.push_back(nodes == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(nodes - 1));
        values.push_back(static_cast<float>(i * 10));
    }
    for (auto _ : state)
    {
        float sum = 0;
        for (int i = 0; i < kSamples; ++i)
        {
            const float t = static_cast<float>(i) / kSamples;
            // The first node later than t. With one node at 0 there is none, so the last value is
            // taken.
            const auto after = std::upper_bound(times.begin(), times.end(), t);
            if (after == times.begin() || after == times.end())
                sum += after == times.end() ? values.back() : values.front();
            else
            {
                // Here a node lies on either side of t, so k - 1 is valid and the two times
                // differ. With three nodes and t = 0.25, k is 1 and the result is 0 + 10 * 0.25 /
                // 0.5 = 5.
                const size_t k = static_cast<size_t>(after - times.begin());
                sum += values[k - 1] + (values[k] - values[k - 1]) * (t - times[k - 1]) / (times[k] - times[k - 1]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
// The same node counts as the track benchmark, so that the results pair up.
BENCHMARK(BM_PiecewiseLinear)->Arg(1)->Arg(3)->Arg(10);
} // namespace
