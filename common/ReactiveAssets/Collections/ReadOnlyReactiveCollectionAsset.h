#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"

namespace Qor::ReactiveAssets {

// The read-only view of a shared data asset that holds one observable list of T: its items by
// index, its count, its items in order and its change streams (those of
// Platform::Rx::IReadOnlyReactiveCollection). Unlike a reactive asset it has no Id and no value
// type, and no bootstrapping container registers it.
template <class T>
class ReadOnlyReactiveCollectionAsset : public virtual Object,
                                        public Platform::Rx::IReadOnlyReactiveCollection<T> {
protected:
    ReadOnlyReactiveCollectionAsset() = default;
};

}  // namespace Qor::ReactiveAssets
