/*
 * Times three ways of looking up a binding: by a key made from text on each call, by a key made
 * once, and by type alone through a parent container. MakeContainer fills the container before
 * each timed loop, so only the lookups count.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/Bootstrap/BootstrappingContainer.h"

namespace Qor::Benchmarks {
namespace {

class IInventory : public virtual Object {
public:
    virtual int Coins() const = 0;
};
class Inventory final : public IInventory {
public:
    int Coins() const override { return 1; }
};
// Each N makes a distinct interface type, which fills the container with many types without
// writing them out.
template <int N>
class IFeature : public virtual Object {};
template <int N>
class Feature final : public IFeature<N> {};

// The fold over the comma operator binds one feature per number in the sequence, in order: 0 to 59
// for the call below.
template <int... N>
void BindFeatures(Bootstrapping::BootstrappingContainer& container,
                  std::integer_sequence<int, N...>) {
    (container.Bind<IFeature<N>>(std::make_shared<Feature<N>>()), ...);
}

// A container the size of the game's: dozens of types, a few keyed bindings each.
std::shared_ptr<Bootstrapping::BootstrappingContainer> MakeContainer() {
    auto container = std::make_shared<Bootstrapping::BootstrappingContainer>();
    BindFeatures(*container, std::make_integer_sequence<int, 60>());
    for (int i = 0; i < 20; ++i)
        container->Bind<IInventory>(std::make_shared<Inventory>(),
                                    "inventory-" + std::to_string(i));
    // With the twenty numbered keys this makes 21 bindings of one type, so the key has to pick the
    // right one.
    container->Bind<IInventory>(std::make_shared<Inventory>(), "match-inventory");
    return container;
}

void BM_ContainerGetByTextKey(benchmark::State& state) {
    const auto container = MakeContainer();
    for (auto _ : state) {
        auto inventory = container->Get<IInventory>("match-inventory");
        benchmark::DoNotOptimize(inventory.get());
    }
}
BENCHMARK(BM_ContainerGetByTextKey);

void BM_ContainerGetByKeptKey(benchmark::State& state) {
    const auto container = MakeContainer();
    // Made outside the loop, so building a key from text is left out of this figure.
    const Key key("match-inventory");
    for (auto _ : state) {
        auto inventory = container->Get<IInventory>(key);
        benchmark::DoNotOptimize(inventory.get());
    }
}
BENCHMARK(BM_ContainerGetByKeptKey);

void BM_ContainerGetDefaultKeyFromParent(benchmark::State& state) {
    const auto parent = MakeContainer();
    auto child = std::make_shared<Bootstrapping::BootstrappingContainer>();
    child->SetParentContainer(parent);
    for (auto _ : state) {
        // The child has no bindings of its own, so the parent must supply the answer. The number
        // must stay below the 60 features bound there.
        auto feature = child->Get<IFeature<30>>();
        benchmark::DoNotOptimize(feature.get());
    }
}
BENCHMARK(BM_ContainerGetDefaultKeyFromParent);

}  // namespace
}  // namespace Qor::Benchmarks
