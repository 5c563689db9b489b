#pragma once
#include <memory>

#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Items {

// The asset that holds one item type's presentation configuration as its stored default; the
// container binds it under the asset's id when it is built.
class InventoryItemPresentationConfigReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<InventoryItemPresentationConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Items
