#pragma once
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/ReactiveAssets/Collections/CopyToArray.h"
#include "common/ReactiveAssets/Collections/ReadOnlyReactiveDictionaryAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/IReactiveDictionary.h"
#include "platform/rx/ReactiveDictionary.h"

namespace Qor::ReactiveAssets {

// A shared data asset that holds one observable dictionary from K to V. Every operation goes to
// the live dictionary (a Platform::Rx::ReactiveDictionary), which makes the change and tells it
// on its streams; entries keep the order in which their keys were first added.
//
// Nothing is stored with the asset: each OnEnable (when the engine loads it; EnableAsset does the
// same) makes a new, empty live dictionary, and the previous one is dropped unchanged, its
// subscribers told nothing more. Before the first OnEnable every operation but IsReadOnly is a
// NullReferenceException.
//
// The pair forms (Add, Contains, Remove and CopyTo of a std::pair) compare values with ==.
template <class K, class V>
class ReactiveDictionaryAsset : public ReadOnlyReactiveDictionaryAsset<K, V> {
public:
    using Pair = std::pair<K, V>;

    ReactiveDictionaryAsset() = default;
    ReactiveDictionaryAsset(const ReactiveDictionaryAsset&) = delete;
    ReactiveDictionaryAsset& operator=(const ReactiveDictionaryAsset&) = delete;

    void OnEnable() {
        innerReactiveDictionary = std::make_unique<Platform::Rx::ReactiveDictionary<K, V>>();
    }
    bool IsEnabled() const noexcept { return innerReactiveDictionary != nullptr; }

    // --- reading ---
    int Count() const override { return Live().Count(); }
    bool ContainsKey(const K& key) const override { return Live().ContainsKey(key); }
    bool TryGetValue(const K& key, V& value) const override {
        return Live().TryGetValue(key, value);
    }
    const V& At(const K& key) const override { return Live().At(key); }
    const Platform::OrderedMap<K, V>& Items() const override { return Live().Items(); }
    // Whether the key is present with a value equal to the pair's.
    bool Contains(const Pair& pair) const {
        const V* value = Live().Items().Find(pair.first);
        return value != nullptr && *value == pair.second;
    }
    // The keys and the values in insertion order, copied.
    std::vector<K> KeyList() const { return {Items().Keys().begin(), Items().Keys().end()}; }
    std::vector<V> ValueList() const { return {Items().Values().begin(), Items().Values().end()}; }
    // Copies the entries, in order, into `array` from `arrayIndex` on (see Detail::CopyToArray).
    void CopyTo(std::span<Pair> array, int arrayIndex) const {
        const auto& items = Items();
        Detail::CopyToArray(items, items.Count(), array, arrayIndex);
    }
    bool IsReadOnly() const noexcept { return false; }

    // --- writing ---
    // The indexer's setter: replaces the value of a present key in its place, or adds the key.
    void Set(K key, V value) { Live().Set(std::move(key), std::move(value)); }
    // ArgumentException when the key is present; nothing changes then.
    void Add(K key, V value) { Live().Add(std::move(key), std::move(value)); }
    void Add(Pair pair) { Add(std::move(pair.first), std::move(pair.second)); }
    bool Remove(const K& key) { return Live().Remove(key); }
    // Removes the key only when its value equals the pair's.
    bool Remove(const Pair& pair) { return Contains(pair) && Live().Remove(pair.first); }
    void Clear() { Live().Clear(); }

    // --- change streams ---
    Platform::Rx::Observable<Platform::Rx::DictionaryAddEvent<K, V>> ObserveAdd() override {
        return Live().ObserveAdd();
    }
    Platform::Rx::Observable<Platform::Rx::DictionaryRemoveEvent<K, V>> ObserveRemove() override {
        return Live().ObserveRemove();
    }
    Platform::Rx::Observable<Platform::Rx::DictionaryReplaceEvent<K, V>> ObserveReplace() override {
        return Live().ObserveReplace();
    }
    Platform::Rx::Observable<Platform::Rx::Unit> ObserveReset() override {
        return Live().ObserveReset();
    }
    Platform::Rx::Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) override {
        return Live().ObserveCountChanged(notifyCurrentCount);
    }

    // The asset as the library's writable observable dictionary (the same live dictionary).
    Platform::Rx::IReactiveDictionary<K, V>& AsDictionary() { return Live(); }

private:
    Platform::Rx::ReactiveDictionary<K, V>& Live() const {
        if (innerReactiveDictionary == nullptr) throw Platform::NullReferenceException();
        return *innerReactiveDictionary;
    }

    std::unique_ptr<Platform::Rx::ReactiveDictionary<K, V>> innerReactiveDictionary;
};

}  // namespace Qor::ReactiveAssets
