#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/WeightedPools/IWeightedItemPool.h"
#include "common/WeightedPools/WeightedDraw.h"
#include "platform/core/Exceptions.h"
#include "platform/services/IRandom.h"

namespace Qor::WeightedPools {

// Items with weights, drawn at random by weight from the random source it is given. It holds
// single items (its own list, in the order added) and whole sequences (the owners' lists, held by
// reference and never copied, in the order added): a draw walks the single items, then each
// sequence's items in its order, and sees each sequence as it is at that moment. A sequence must
// not change during a draw. Main thread only.
//
// Draw (see Detail::PickWeightedIndex): r = a random float in [0, total weight]; the first entry
// in walk order whose weight brings r to 0 or below is drawn. Single items A (1) and B (3): r in
// [0, 1] draws A, r in (1, 4] draws B. An empty pool fails with InvalidOperationException
// "WeightedItemPool.Draw() failed to draw an item." and changes nothing.
template <class T>
class WeightedItemPool : public IWeightedItemPool<T> {
public:
    explicit WeightedItemPool(std::shared_ptr<Platform::Services::IRandom> random)
        : random(Platform::NotNull(std::move(random), "random")) {}

    // Appends the item.
    void Add(const WeightedItem<T>& item) override { items.push_back(item); }
    // Removes the first single item equal to `item` (item and weight); nothing when none is.
    void Remove(const WeightedItem<T>& item) override {
        if (auto found = std::find(items.begin(), items.end(), item); found != items.end())
            items.erase(found);
    }
    // Appends the reference to the sequence (not read now); a null one is ignored.
    void Add(WeightedItemSequence<T> sequence) override {
        if (sequence) itemLists.push_back(std::move(sequence));
    }
    // Removes the first reference to that same sequence object (an equal copy is another one).
    void Remove(const WeightedItemSequence<T>& sequence) override {
        if (auto found = std::find(itemLists.begin(), itemLists.end(), sequence);
            found != itemLists.end())
            itemLists.erase(found);
    }
    // Forgets the single items and the sequences; the sequences themselves are untouched.
    void Clear() override {
        items.clear();
        itemLists.clear();
    }

    T Draw() override {
        std::vector<float> weights;
        for (const auto& item : items) weights.push_back(item.Weight());
        for (const auto& list : itemLists)
            for (const auto& item : *list) weights.push_back(item.Weight());
        std::size_t index = Detail::PickWeightedIndex(weights, *random);
        if (index < items.size()) return items[index].Item();
        index -= items.size();
        for (const auto& list : itemLists) {
            if (index < list->size()) return (*list)[index].Item();
            index -= list->size();
        }
        throw Platform::InvalidOperationException(
            "WeightedItemPool.Draw() failed to draw an item.");
    }

    // Every weighted item as the pool is now: the single items in order, then each sequence's
    // items in order, the sequences in the order added. A new list on each call.
    std::vector<WeightedItem<T>> GetItems() const {
        std::vector<WeightedItem<T>> all(items.begin(), items.end());
        for (const auto& list : itemLists) all.insert(all.end(), list->begin(), list->end());
        return all;
    }

private:
    std::shared_ptr<Platform::Services::IRandom> random;
    std::vector<WeightedItem<T>> items;
    std::vector<WeightedItemSequence<T>> itemLists;
};

// The common pool of texts is compiled once (WeightedItemPool.cpp).
extern template class WeightedItemPool<std::string>;

}  // namespace Qor::WeightedPools
