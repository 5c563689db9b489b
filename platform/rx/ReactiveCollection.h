#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Detail/CollectionCore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveCollection.h"
#include "platform/rx/Subject.h"

namespace Qor::Platform::Rx {

// An observable list. Every change is made first, then told, synchronously, before the call
// returns, on the streams below; the item stream comes before the count stream:
//
//   Add, Insert        ObserveAdd {index, item}, then ObserveCountChanged
//   RemoveAt, Remove   ObserveRemove {index, item}, then ObserveCountChanged
//   Move               ObserveMove {oldIndex, newIndex, item}, also when the indexes are equal
//   Set                ObserveReplace {index, old item, new item}, also when they are equal
//   Clear              ObserveReset, then ObserveCountChanged (0) if there were items
//
// Each stream delivers every change, by the rules of Subject: in subscription order, over the
// subscribers present when the change is told; a change made from inside a handler is told in
// full before the outer one goes on. An error thrown by a handler reaches the caller of the
// change (the change stays made) and the handlers after it, and the later streams of that
// change, are not told.
//
// Bad indexes (ArgumentOutOfRangeException with the parameter's name, the messages of a .NET
// list) change nothing. Move checks both indexes before it moves anything.
//
// Dispose completes every stream; afterwards changes are still made but told to nobody.
//
// Lifetime: a handle may outlive the collection; disposing it then does nothing. The streams
// refer to the collection: subscribing to one after the collection is gone does nothing. A
// handler may destroy the collection while a change is told: the telling ends there.
template <class T>
class ReactiveCollection final : public IReactiveCollection<T>, public IDisposable {
public:
    ReactiveCollection() = default;
    explicit ReactiveCollection(std::vector<T> items) : items(std::move(items)) {}
    ReactiveCollection(std::initializer_list<T> items) : items(items) {}
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    int Count() const override { return static_cast<int>(items.size()); }
    const T& At(int index) const override {
        CheckIndex(index, "index");
        return items[static_cast<std::size_t>(index)];
    }
    const std::vector<T>& Items() const override { return items; }

    void Add(T item) override {
        items.push_back(std::move(item));
        TellAdded(Count() - 1);
    }

    void Insert(int index, T item) override {
        if (index < 0 || index > Count())
            throw ArgumentOutOfRangeException("index",
                                              "Index must be within the bounds of the List.");
        items.insert(items.begin() + index, std::move(item));
        TellAdded(index);
    }

    void RemoveAt(int index) override {
        CheckIndex(index, "index");
        T removed = std::move(items[static_cast<std::size_t>(index)]);
        items.erase(items.begin() + index);
        core.Tell(onRemove, CollectionRemoveEvent<T>{index, std::move(removed)});
    }

    void Move(int oldIndex, int newIndex) override {
        CheckIndex(oldIndex, "oldIndex");
        CheckIndex(newIndex, "newIndex");
        T item = std::move(items[static_cast<std::size_t>(oldIndex)]);
        items.erase(items.begin() + oldIndex);
        items.insert(items.begin() + newIndex, std::move(item));
        onMove.OnNext(
            CollectionMoveEvent<T>{oldIndex, newIndex, items[static_cast<std::size_t>(newIndex)]});
    }

    void Set(int index, T item) override {
        CheckIndex(index, "index");
        T& slot = items[static_cast<std::size_t>(index)];
        T old = std::exchange(slot, std::move(item));
        onReplace.OnNext(CollectionReplaceEvent<T>{index, std::move(old), slot});
    }

    void Clear() override {
        const bool hadItems = !items.empty();
        items.clear();
        core.Tell(onReset, Unit{}, hadItems);
    }

    Observable<CollectionAddEvent<T>> ObserveAdd() override { return onAdd; }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() override { return onRemove; }
    Observable<CollectionMoveEvent<T>> ObserveMove() override { return onMove; }
    Observable<CollectionReplaceEvent<T>> ObserveReplace() override { return onReplace; }
    Observable<Unit> ObserveReset() override { return onReset; }
    Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) override {
        return core.CountChanged(notifyCurrentCount);
    }

    void Dispose() override { core.Dispose(onAdd, onRemove, onMove, onReplace, onReset); }

    bool IsDisposed() const noexcept { return core.IsDisposed(); }

private:
    static void ThrowOutOfRange(const char* parameter) {
        throw ArgumentOutOfRangeException(parameter,
                                          "Index was out of range. Must be non-negative and less "
                                          "than the size of the collection.");
    }
    void CheckIndex(int index, const char* parameter) const {
        if (index < 0 || index >= Count()) ThrowOutOfRange(parameter);
    }

    void TellAdded(int index) {
        core.Tell(onAdd, CollectionAddEvent<T>{index, items[static_cast<std::size_t>(index)]});
    }

    std::vector<T> items;
    Subject<CollectionAddEvent<T>> onAdd;
    Subject<CollectionRemoveEvent<T>> onRemove;
    Subject<CollectionMoveEvent<T>> onMove;
    Subject<CollectionReplaceEvent<T>> onReplace;
    Subject<Unit> onReset;
    Detail::CollectionCore core{*this};  // last: destroyed first
};

}  // namespace Qor::Platform::Rx
