// The cost of Inventory::Add on the hot path of the battle (loot paid into a held stack), with
// three subscribers on the add stream.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/rx/Disposable.h"

namespace {

using Qor::BigDouble;
using Qor::Items::InventoryItem;
using Qor::Items::InventoryItemEvent;
using Qor::Platform::Rx::Disposable;

struct Subscribers {
    explicit Subscribers(Qor::Items::Inventory& inventory)
        : first(inventory.ObserveAdd().Subscribe(
              [this](const InventoryItemEvent& e) { total += e.item->Amount(); })),
          second(inventory.ObserveAdd().Subscribe([this](const InventoryItemEvent& e) {
              if (e.faucetOrSink.size() == 4) ++count;
          })),
          third(inventory.ObserveAdd().Subscribe(
              [this](const InventoryItemEvent& e) { last = e.item.get(); })) {}

    BigDouble total;
    long count = 0;
    const Qor::Items::IInventoryItem* last = nullptr;
    Disposable first;
    Disposable second;
    Disposable third;
};

// Add(uniqueId, amount, faucet): the form loot and rewards use; it makes the added item.
void BM_InventoryAdd_IdAndAmount_ThreeSubscribers(benchmark::State& state) {
    Qor::Items::Inventory inventory;
    inventory.Add("soft-currency", 100, "");
    Subscribers subscribers(inventory);
    const BigDouble amount(12.5);
    for (auto _ : state) inventory.Add("soft-currency", amount, "loot");
    benchmark::DoNotOptimize(subscribers.total);
    benchmark::DoNotOptimize(subscribers.count);
}
BENCHMARK(BM_InventoryAdd_IdAndAmount_ThreeSubscribers);

// Add(item, faucet) of one shared item, added again and again.
void BM_InventoryAdd_Item_ThreeSubscribers(benchmark::State& state) {
    Qor::Items::Inventory inventory;
    inventory.Add("soft-currency", 100, "");
    Subscribers subscribers(inventory);
    const auto item = std::make_shared<const InventoryItem>("soft-currency", 12.5);
    for (auto _ : state) inventory.Add(item, "loot");
    benchmark::DoNotOptimize(subscribers.total);
}
BENCHMARK(BM_InventoryAdd_Item_ThreeSubscribers);

// As in the game: three subscribers, the amount properties of the three saved ids (the save-data
// controller watches them) and one holding flag of the added id.
void BM_InventoryAdd_ThreeSubscribersAmountsAndFlag(benchmark::State& state) {
    Qor::Items::Inventory inventory;
    inventory.Add("soft-currency", 100, "");
    inventory.Add("hard-currency", 5, "");
    inventory.Add("gear-chest-keys", 1, "");
    Subscribers subscribers(inventory);
    BigDouble saved;
    Disposable s1 =
        inventory.GetItemAmount("soft-currency").Subscribe([&](const BigDouble& v) { saved = v; });
    Disposable s2 =
        inventory.GetItemAmount("hard-currency").Subscribe([&](const BigDouble& v) { saved = v; });
    Disposable s3 = inventory.GetItemAmount("gear-chest-keys").Subscribe([&](const BigDouble& v) {
        saved = v;
    });
    bool held = false;
    Disposable flag =
        inventory.ContainsAsReactiveProperty("soft-currency").Subscribe([&](bool v) { held = v; });
    const BigDouble amount(12.5);
    for (auto _ : state) inventory.Add("soft-currency", amount, "loot");
    benchmark::DoNotOptimize(saved);
    benchmark::DoNotOptimize(held);
}
BENCHMARK(BM_InventoryAdd_ThreeSubscribersAmountsAndFlag);

}  // namespace
