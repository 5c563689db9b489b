#pragma once
#include "platform/core/OrderedMap.h"
#include "platform/rx/DictionaryAddEvent.h"
#include "platform/rx/DictionaryRemoveEvent.h"
#include "platform/rx/DictionaryReplaceEvent.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::Platform::Rx {

// An observable dictionary that its holder reads and watches; entries keep the order in which
// their keys were first added. Each change is made first, then told on its stream (see
// ReactiveDictionary).
template <class K, class V>
class IReadOnlyReactiveDictionary {
public:
    virtual ~IReadOnlyReactiveDictionary() = default;

    virtual int Count() const = 0;
    virtual bool ContainsKey(const K& key) const = 0;
    // Copies the key's value into `value` and returns true; false (value untouched) when missing.
    virtual bool TryGetValue(const K& key, V& value) const = 0;
    // The key's value; KeyNotFoundException when missing.
    virtual const V& At(const K& key) const = 0;
    // The entries in insertion order; valid until the dictionary changes.
    virtual const OrderedMap<K, V>& Items() const = 0;

    virtual Observable<DictionaryAddEvent<K, V>> ObserveAdd() = 0;
    virtual Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() = 0;
    virtual Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() = 0;
    virtual Observable<Unit> ObserveReset() = 0;
    // The new count after each change of it; with `notifyCurrentCount`, each new subscriber is
    // first given the count at the time it subscribes.
    virtual Observable<int> ObserveCountChanged(bool notifyCurrentCount = false) = 0;

    const V& operator[](const K& key) const { return At(key); }
    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    auto Keys() const { return Items().Keys(); }
    auto Values() const { return Items().Values(); }

protected:
    IReadOnlyReactiveDictionary() = default;
    IReadOnlyReactiveDictionary(const IReadOnlyReactiveDictionary&) = default;
    IReadOnlyReactiveDictionary& operator=(const IReadOnlyReactiveDictionary&) = default;
};

}  // namespace Qor::Platform::Rx
