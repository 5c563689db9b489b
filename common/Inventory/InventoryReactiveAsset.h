#pragma once
#include <memory>

#include "common/Inventory/IInventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Items {

// The holder asset of the bound IInventory, through which scene components reach it.
class InventoryReactiveAsset : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IInventory>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Items
