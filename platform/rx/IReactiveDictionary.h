#pragma once
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::Platform::Rx {

// An observable dictionary that its holder also changes.
template <class K, class V>
class IReactiveDictionary : public IReadOnlyReactiveDictionary<K, V> {
public:
    // Adds a new key at the end; ArgumentException when the key is present (nothing changes).
    virtual void Add(K key, V value) = 0;
    // Replaces the value of a present key in its place, or adds the key at the end.
    virtual void Set(K key, V value) = 0;
    // Removes the key's entry; false when the key is missing.
    virtual bool Remove(const K& key) = 0;
    virtual void Clear() = 0;

protected:
    IReactiveDictionary() = default;
};

}  // namespace Qor::Platform::Rx
