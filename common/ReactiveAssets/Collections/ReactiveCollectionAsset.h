#pragma once
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/Collections/CopyToArray.h"
#include "common/ReactiveAssets/Collections/ReadOnlyReactiveCollectionAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/IReactiveCollection.h"
#include "platform/rx/ReactiveCollection.h"

namespace Qor::ReactiveAssets {

// A shared data asset that holds one observable list of T, so that several scene components and
// features can share the list and watch its changes. Every operation goes to the live collection
// (a Platform::Rx::ReactiveCollection), which makes the change and tells it on its streams as it
// documents.
//
// The stored data is InitialItems: the items the list starts with, in order. Each OnEnable (the
// engine enables an asset when it loads it; EnableAsset does the same) makes a new live
// collection holding a copy of them; later changes leave InitialItems untouched. The previous
// collection is dropped unchanged: its subscribers keep their handles and receive nothing more.
//
// Before the first OnEnable there is no live collection: every operation but IsReadOnly and the
// stored data is a NullReferenceException.
template <class T>
class ReactiveCollectionAsset : public ReadOnlyReactiveCollectionAsset<T> {
public:
    ReactiveCollectionAsset() = default;
    explicit ReactiveCollectionAsset(std::vector<T> initialItems)
        : initialItems(std::move(initialItems)) {}
    ReactiveCollectionAsset(const ReactiveCollectionAsset&) = delete;
    ReactiveCollectionAsset& operator=(const ReactiveCollectionAsset&) = delete;

    // --- stored data ---
    const std::vector<T>& InitialItems() const noexcept { return initialItems; }

    void OnEnable() {
        collection = std::make_unique<Platform::Rx::ReactiveCollection<T>>(initialItems);
    }
    bool IsEnabled() const noexcept { return collection != nullptr; }

    // --- reading ---
    int Count() const override { return Live().Count(); }
    const T& At(int index) const override { return Live().At(index); }
    const std::vector<T>& Items() const override { return Live().Items(); }
    // Copies the items, in order, into `array` from `arrayIndex` on (see Detail::CopyToArray).
    void CopyTo(std::span<T> array, int arrayIndex) const {
        const std::vector<T>& items = Items();
        Detail::CopyToArray(items, items.size(), array, arrayIndex);
    }
    bool IsReadOnly() const noexcept { return false; }

    // --- writing ---
    // The indexer's setter: replaces the item at `index`.
    void SetAt(int index, T item) { Live().Set(index, std::move(item)); }
    void Add(T item) { Live().Add(std::move(item)); }
    void Insert(int index, T item) { Live().Insert(index, std::move(item)); }
    void Move(int oldIndex, int newIndex) { Live().Move(oldIndex, newIndex); }
    bool Remove(const T& item) { return Live().Remove(item); }
    void RemoveAt(int index) { Live().RemoveAt(index); }
    void Clear() { Live().Clear(); }

    // --- change streams ---
    Platform::Rx::Observable<Platform::Rx::CollectionAddEvent<T>> ObserveAdd() override {
        return Live().ObserveAdd();
    }
    Platform::Rx::Observable<Platform::Rx::CollectionRemoveEvent<T>> ObserveRemove() override {
        return Live().ObserveRemove();
    }
    Platform::Rx::Observable<Platform::Rx::CollectionMoveEvent<T>> ObserveMove() override {
        return Live().ObserveMove();
    }
    Platform::Rx::Observable<Platform::Rx::CollectionReplaceEvent<T>> ObserveReplace() override {
        return Live().ObserveReplace();
    }
    Platform::Rx::Observable<Platform::Rx::Unit> ObserveReset() override {
        return Live().ObserveReset();
    }
    Platform::Rx::Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) override {
        return Live().ObserveCountChanged(notifyCurrentCount);
    }

    // The asset as the library's writable observable collection (the same live collection).
    Platform::Rx::IReactiveCollection<T>& AsCollection() { return Live(); }

private:
    Platform::Rx::ReactiveCollection<T>& Live() const {
        if (collection == nullptr) throw Platform::NullReferenceException();
        return *collection;
    }

    std::vector<T> initialItems;
    std::unique_ptr<Platform::Rx::ReactiveCollection<T>> collection;
};

// Makes a collection or dictionary asset of class A and enables it once, as the engine does when
// it loads an asset.
template <class A, class... Args>
std::shared_ptr<A> EnableAsset(Args&&... args) {
    auto asset = std::make_shared<A>(std::forward<Args>(args)...);
    asset->OnEnable();
    return asset;
}

}  // namespace Qor::ReactiveAssets
