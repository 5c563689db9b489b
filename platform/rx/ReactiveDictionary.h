#pragma once
#include <memory>
#include <utility>

#include "platform/core/OrderedMap.h"
#include "platform/rx/Detail/CollectionCore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReactiveDictionary.h"
#include "platform/rx/Subject.h"

namespace Qor::Platform::Rx {

// An observable dictionary whose entries keep the order in which their keys were first added
// (a replaced value keeps its place; a removed key added again goes to the end). Every change
// is made first, then told, synchronously, before the call returns; the entry stream comes
// before the count stream:
//
//   Add, Set of a new key      ObserveAdd {key, value}, then ObserveCountChanged
//   Set of a present key       ObserveReplace {key, old value, new value}, also when equal
//   Remove of a present key    ObserveRemove {key, value it had}, then ObserveCountChanged
//   Clear                      ObserveReset, then ObserveCountChanged (0) if there were entries
//
// Delivery, errors from handlers, Dispose and lifetimes are as for ReactiveCollection. Add of a
// present key is an ArgumentException "An item with the same key has already been added. Key:
// <key>" and At of a missing key a KeyNotFoundException "The given key '<key>' was not present
// in the dictionary." (without the key part for keys that cannot be written as text); neither
// changes anything nor tells anyone.
template <class K, class V>
class ReactiveDictionary final : public IReactiveDictionary<K, V>, public IDisposable {
public:
    ReactiveDictionary() = default;
    ReactiveDictionary(const ReactiveDictionary&) = delete;
    ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

    int Count() const override { return static_cast<int>(entries.Count()); }
    bool ContainsKey(const K& key) const override { return entries.ContainsKey(key); }
    bool TryGetValue(const K& key, V& value) const override {
        return entries.TryGetValue(key, value);
    }
    const V& At(const K& key) const override { return entries.At(key); }
    const OrderedMap<K, V>& Items() const override { return entries; }

    void Add(K key, V value) override {
        entries.Add(key, std::move(value));
        TellAdded(key);
    }

    void Set(K key, V value) override {
        if (V* present = entries.Find(key)) {
            V old = std::exchange(*present, std::move(value));
            onReplace.OnNext(
                DictionaryReplaceEvent<K, V>{std::move(key), std::move(old), *present});
            return;
        }
        entries.Add(key, std::move(value));
        TellAdded(key);
    }

    bool Remove(const K& key) override {
        V* present = entries.Find(key);
        if (present == nullptr) return false;
        DictionaryRemoveEvent<K, V> removed{key, std::move(*present)};
        entries.Remove(key);
        core.Tell(onRemove, removed);
        return true;
    }

    void Clear() override {
        const bool hadEntries = !entries.IsEmpty();
        entries.Clear();
        core.Tell(onReset, Unit{}, hadEntries);
    }

    Observable<DictionaryAddEvent<K, V>> ObserveAdd() override { return onAdd; }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() override { return onRemove; }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() override { return onReplace; }
    Observable<Unit> ObserveReset() override { return onReset; }
    Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) override {
        return core.CountChanged(notifyCurrentCount);
    }

    void Dispose() override { core.Dispose(onAdd, onRemove, onReplace, onReset); }

    bool IsDisposed() const noexcept { return core.IsDisposed(); }

private:
    void TellAdded(const K& key) {
        core.Tell(onAdd, DictionaryAddEvent<K, V>{key, entries.At(key)});
    }

    OrderedMap<K, V> entries;
    Subject<DictionaryAddEvent<K, V>> onAdd;
    Subject<DictionaryRemoveEvent<K, V>> onRemove;
    Subject<DictionaryReplaceEvent<K, V>> onReplace;
    Subject<Unit> onReset;
    Detail::CollectionCore core{*this};  // last: destroyed first
};

}  // namespace Qor::Platform::Rx
