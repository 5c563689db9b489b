#pragma once
#include <string>
#include <vector>

#include "common/Initalizables/Object.h"

namespace Qor::InAppPurchases {

// The store product ids of the game's consumable products, in configuration order: what the
// in-app purchases bootstrapper makes products of.
class ConsumableProductCatalogue final : public virtual Object {
public:
    explicit ConsumableProductCatalogue(std::vector<std::string> productIds)
        : productIds(std::move(productIds)) {}
    const std::vector<std::string>& ProductIds() const noexcept { return productIds; }

private:
    std::vector<std::string> productIds;
};

}  // namespace Qor::InAppPurchases
