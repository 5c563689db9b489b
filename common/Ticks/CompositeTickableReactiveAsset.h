#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"

namespace Qor::Ticks {

// The holder asset of a CompositeTickable. A container binds its composite under the key "", so a
// registered asset of this class with the Id "" receives the project's composite.
class CompositeTickableReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<CompositeTickable>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Ticks
