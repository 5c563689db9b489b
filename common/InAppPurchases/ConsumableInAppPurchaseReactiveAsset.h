#pragma once
#include <memory>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::InAppPurchases {

// The holder asset of one consumable store product, addressed by the product's id.
class ConsumableInAppPurchaseReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ConsumableInAppPurchase>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::InAppPurchases
