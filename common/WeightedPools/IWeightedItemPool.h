#pragma once
#include <memory>
#include <vector>

#include "common/WeightedPools/WeightedItem.h"

namespace Qor::WeightedPools {

// A list of weighted items that stays its owner's: a pool that holds it sees its later changes.
template <class T>
using WeightedItemSequence = std::shared_ptr<const std::vector<WeightedItem<T>>>;

template <class T>
class IReadOnlyWeightedItemPool {
public:
    virtual ~IReadOnlyWeightedItemPool() = default;
    // One item, chosen at random with a chance proportional to its weight.
    virtual T Draw() = 0;
};

template <class T>
class IWeightedItemPool : public virtual IReadOnlyWeightedItemPool<T> {
public:
    virtual void Add(const WeightedItem<T>& item) = 0;
    virtual void Remove(const WeightedItem<T>& item) = 0;
    virtual void Add(WeightedItemSequence<T> items) = 0;
    virtual void Remove(const WeightedItemSequence<T>& items) = 0;
    virtual void Clear() = 0;
};

}  // namespace Qor::WeightedPools
