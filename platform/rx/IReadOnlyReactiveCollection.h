#pragma once
#include <concepts>
#include <vector>

#include "platform/rx/CollectionAddEvent.h"
#include "platform/rx/CollectionMoveEvent.h"
#include "platform/rx/CollectionRemoveEvent.h"
#include "platform/rx/CollectionReplaceEvent.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::Rx {

// An observable list that its holder reads and watches. Each change is made first, then told on
// its stream (see ReactiveCollection for which operation tells what, in which order).
template <class T>
class IReadOnlyReactiveCollection {
public:
    virtual ~IReadOnlyReactiveCollection() = default;

    virtual int Count() const = 0;
    // The item at `index`; ArgumentOutOfRangeException "index" outside [0, Count()).
    virtual const T& At(int index) const = 0;
    // The items in order; valid until the collection changes.
    virtual const std::vector<T>& Items() const = 0;

    virtual Observable<CollectionAddEvent<T>> ObserveAdd() = 0;
    virtual Observable<CollectionRemoveEvent<T>> ObserveRemove() = 0;
    virtual Observable<CollectionMoveEvent<T>> ObserveMove() = 0;
    virtual Observable<CollectionReplaceEvent<T>> ObserveReplace() = 0;
    virtual Observable<Unit> ObserveReset() = 0;
    // The new count after each change of it; with `notifyCurrentCount`, each new subscriber is
    // first given the count at the time it subscribes.
    virtual Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) = 0;

    const T& operator[](int index) const { return At(index); }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }

    // The first index of an item equal to `item`, or -1.
    int IndexOf(const T& item) const requires std::equality_comparable<T> {
        const std::vector<T>& items = Items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        return -1;
    }
    bool Contains(const T& item) const requires std::equality_comparable<T> {
        return IndexOf(item) >= 0;
    }

protected:
    IReadOnlyReactiveCollection() = default;
    IReadOnlyReactiveCollection(const IReadOnlyReactiveCollection&) = default;
    IReadOnlyReactiveCollection& operator=(const IReadOnlyReactiveCollection&) = default;
};

}  // namespace Qor::Platform::Rx
