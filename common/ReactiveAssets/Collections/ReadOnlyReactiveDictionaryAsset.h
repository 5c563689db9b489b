#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::ReactiveAssets {

// The read-only view of a shared data asset that holds one observable dictionary from K to V:
// its values by key, its count, its entries in insertion order and its change streams (those of
// Platform::Rx::IReadOnlyReactiveDictionary). It has no Id and no value type, and no
// bootstrapping container registers it.
template <class K, class V>
class ReadOnlyReactiveDictionaryAsset : public virtual Object,
                                        public Platform::Rx::IReadOnlyReactiveDictionary<K, V> {
protected:
    ReadOnlyReactiveDictionaryAsset() = default;
};

}  // namespace Qor::ReactiveAssets
