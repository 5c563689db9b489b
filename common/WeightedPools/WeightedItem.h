#pragma once
#include <utility>

namespace Qor::WeightedPools {

// An item with its weight. Weights are not checked: zero and negative ones are kept. Two weighted
// items are equal when their items are equal (T's ==) and their weights are equal.
template <class T>
class WeightedItem final {
public:
    WeightedItem(T item, float weight) : item(std::move(item)), weight(weight) {}

    const T& Item() const noexcept { return item; }
    float Weight() const noexcept { return weight; }

    friend bool operator==(const WeightedItem& a, const WeightedItem& b) {
        return a.weight == b.weight && a.item == b.item;
    }

private:
    T item;
    float weight;
};

}  // namespace Qor::WeightedPools
