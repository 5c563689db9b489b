#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Inventory/StartingInventoryConfig.h"

namespace Qor::Grubbletin::Inventory {

// The configuration asset of the starting inventory: it stores the record as its default, so the
// container binds it under StartingInventoryConfig and the asset's id when it is built.
class StartingInventoryConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<StartingInventoryConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Grubbletin::Inventory
