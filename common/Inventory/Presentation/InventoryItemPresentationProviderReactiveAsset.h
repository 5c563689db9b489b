#pragma once
#include <memory>

#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Items {

// The holder asset of the bound IInventoryItemPresentationProvider, through which scene
// components reach it.
class InventoryItemPresentationProviderReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IInventoryItemPresentationProvider>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Items
