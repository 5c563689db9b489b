// Look-up and insertion of 1,000 string keys in OrderedMap, beside std::unordered_map as the
// yardstick.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/OrderedMap.h"

using Qor::Platform::OrderedMap;

namespace {

constexpr int keyCount = 1000;

// The keys are built once, on the first call, and shared by the benchmarks. Later calls inside
// timed loops cost only the check that the static is ready.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        // The keys share a 25-character prefix and differ only in the number at the end, so
        // comparing two of equal length has to go past the prefix to tell them apart.
        for (int i = 0; i < keyCount; ++i)
            made.push_back("Qor.Items.IInventoryItem-" + std::to_string(i));
        return made;
    }();
    return keys;
}

// Each value equals its key's index, so a full pass over the map sums to 499,500.
OrderedMap<std::string, int> FilledMap() {
    OrderedMap<std::string, int> map;
    for (int i = 0; i < keyCount; ++i) map.Add(Keys()[static_cast<std::size_t>(i)], i);
    return map;
}

// The map starts empty in each pass without reserving room, so growth, key copies and the final
// destruction are all part of the time.
void OrderedMapInsert1000(benchmark::State& state) {
    for (auto _ : state) {
        OrderedMap<std::string, int> map;
        for (int i = 0; i < keyCount; ++i) map.Add(Keys()[static_cast<std::size_t>(i)], i);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void UnorderedMapInsert1000(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<std::string, int> map;
        for (int i = 0; i < keyCount; ++i) map.emplace(Keys()[static_cast<std::size_t>(i)], i);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void OrderedMapLookup1000(benchmark::State& state) {
    const auto map = FilledMap();
    for (auto _ : state) {
        long sum = 0;
        // The result of Find is dereferenced unchecked, which holds only because FilledMap added
        // every one of these keys.
        for (const std::string& key : Keys()) sum += *map.Find(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void OrderedMapLookupByView1000(benchmark::State& state) {
    const auto map = FilledMap();
    // The views point into the static key strings, which outlive the benchmark. They are made
    // before timing, so the loop measures look-up by view without building a std::string in this
    // code.
    std::vector<std::string_view> views(Keys().begin(), Keys().end());
    for (auto _ : state) {
        long sum = 0;
        for (std::string_view key : views) sum += *map.Find(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void OrderedMapLookupMissing1000(benchmark::State& state) {
    const auto map = FilledMap();
    std::vector<std::string> missing;
    // Every stored key ends in a digit, so the added question mark guarantees a miss while the
    // long shared prefix stays. The count of found keys should therefore remain 0.
    for (const std::string& key : Keys()) missing.push_back(key + "?");
    for (auto _ : state) {
        long found = 0;
        for (const std::string& key : missing) found += map.ContainsKey(key) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void UnorderedMapLookup1000(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < keyCount; ++i) map.emplace(Keys()[static_cast<std::size_t>(i)], i);
    for (auto _ : state) {
        long sum = 0;
        // As in the OrderedMap look-up, the iterator is used without an end check, so both loops
        // do the same work per key.
        for (const std::string& key : Keys()) sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

void OrderedMapIterate1000(benchmark::State& state) {
    const auto map = FilledMap();
    for (auto _ : state) {
        long sum = 0;
        // Walks the entries directly, with no hashing or key comparison by the loop itself.
        for (const auto& [key, value] : map) sum += value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
}

}  // namespace

// Benchmarks run in the order of registration, which puts the two insertion figures next to each
// other in the report.
BENCHMARK(OrderedMapInsert1000);
BENCHMARK(UnorderedMapInsert1000);
BENCHMARK(OrderedMapLookup1000);
BENCHMARK(OrderedMapLookupByView1000);
BENCHMARK(OrderedMapLookupMissing1000);
BENCHMARK(UnorderedMapLookup1000);
BENCHMARK(OrderedMapIterate1000);
