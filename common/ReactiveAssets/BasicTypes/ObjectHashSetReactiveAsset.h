#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/OrderedSet.h"

namespace Qor::ReactiveAssets {

// A set of object references, compared by identity, in insertion order.
using ObjectHashSet = Platform::OrderedSet<std::shared_ptr<Object>>;

// A holder asset of a shared set of object references.
class ObjectHashSetReactiveAsset : public ReactiveAsset<std::shared_ptr<ObjectHashSet>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
