#pragma once
#include <concepts>

#include "platform/rx/IReadOnlyReactiveCollection.h"

namespace Qor::Platform::Rx {

// An observable list that its holder also changes.
template <class T>
class IReactiveCollection : public IReadOnlyReactiveCollection<T> {
public:
    virtual void Add(T item) = 0;
    // ArgumentOutOfRangeException "index" outside [0, Count()].
    virtual void Insert(int index, T item) = 0;
    // ArgumentOutOfRangeException "index" outside [0, Count()).
    virtual void RemoveAt(int index) = 0;
    // ArgumentOutOfRangeException "oldIndex" or "newIndex" outside [0, Count()); nothing changes.
    virtual void Move(int oldIndex, int newIndex) = 0;
    // Replaces the item at `index`; ArgumentOutOfRangeException "index" outside [0, Count()).
    virtual void Set(int index, T item) = 0;
    virtual void Clear() = 0;

    // Removes the first item equal to `item`; false when there is none.
    bool Remove(const T& item) requires std::equality_comparable<T> {
        const int index = this->IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }

protected:
    IReactiveCollection() = default;
};

}  // namespace Qor::Platform::Rx
