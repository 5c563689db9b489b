#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManager.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponentsManagerReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Benchmarks {
namespace {

using Platform::Engine::Node;

class ItemPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<int> {
public:
    int shown = 0;

protected:
    void OnModelChanged(const int& model) override { shown = model; }
};

using ItemList = ReactiveAssets::PooledReactiveAssetReferenceComponents<int, ItemPresenter>;

struct Page {
    Page() {
        auto manager =
            std::make_shared<ReactiveAssets::PooledReactiveAssetReferenceComponentsManager>();
        managerAsset = ReactiveAssets::LoadAsset<
            ReactiveAssets::PooledReactiveAssetReferenceComponentsManagerReactiveAsset>();
        managerAsset->SetValue(manager);
        ItemList::Template presenter(Platform::Engine::Template(
            "Item", [](Node& root) { root.AddComponent<ItemPresenter>(); }));
        presenter.SetActive(false);
        list = ItemList(managerAsset, std::move(presenter), scene.CreateRoot("Content"));
        for (int i = 0; i < 100; ++i) {
            first.push_back(i);
            second.push_back(1000 + i);
        }
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_Page");
    std::shared_ptr<ReactiveAssets::PooledReactiveAssetReferenceComponentsManagerReactiveAsset>
        managerAsset;
    ItemList list;
    std::vector<int> first;
    std::vector<int> second;
};

// Filling a list of 100 presenters again with 100 new models, the list's own instances reused:
// the figure to reach is at most 20 us per fill and no allocation after the warm-up fill.
void BM_PooledListRefill100(benchmark::State& state) {
    Page page;
    page.list.Fill(page.first);
    page.list.Fill(page.second);
    const std::size_t before = Testing::AllocationCount();
    bool flip = false;
    for (auto _ : state) {
        page.list.Fill(flip ? page.second : page.first);
        flip = !flip;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PooledListRefill100);

// Clearing the list into the warm pool and filling 100 presenters from it again: each instance
// is taken from the pool, moved under the parent, activated (its presenter subscribes to its
// model) and, at the clear, emptied, deactivated and moved back.
void BM_PooledListClearAndFill100FromWarmPool(benchmark::State& state) {
    Page page;
    page.list.Fill(page.first);
    page.list.Clear();
    page.list.Fill(page.first);
    const std::size_t before = Testing::AllocationCount();
    for (auto _ : state) {
        page.list.Clear();
        page.list.Fill(page.second);
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                           benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PooledListClearAndFill100FromWarmPool);

// Filling 100 presenters into an empty list from a pool that holds 100 idle instances (the clear
// that returns them runs outside the timing). The figure to reach is the same 20 us and no
// allocation; each instance taken is activated, and its presenter's subscription to its model
// is where the allocations come from.
void BM_PooledListFill100FromWarmPool(benchmark::State& state) {
    Page page;
    page.list.Fill(page.first);
    page.list.Clear();
    page.list.Fill(page.first);
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.list.Clear();
        const std::size_t before = Testing::AllocationCount();
        state.ResumeTiming();
        page.list.Fill(page.second);
        state.PauseTiming();
        allocations += Testing::AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PooledListFill100FromWarmPool);

}  // namespace
}  // namespace Qor::Benchmarks
