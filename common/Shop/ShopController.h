#pragma once
#include <memory>
#include <vector>

#include "common/Shop/IShopController.h"

namespace Qor::Shop {

// The shop over a fixed set of offers. Two offers with the same category and index are an
// ArgumentException "An item with the same key has already been added. Key: {index}". The
// purchase stream follows each offer's OnPurchased, in the order the offers were given; each
// subscription sees only later purchases.
class ShopController final : public IShopController {
public:
    explicit ShopController(std::vector<std::shared_ptr<ShopOfferController>> shopOffers);

    const Platform::OrderedMap<std::string, OffersByIndex>& ShopOffersByCategoryId()
        const override {
        return offersByCategoryId;
    }
    Platform::Rx::Observable<ShopOfferPurchase> OnShopOfferPurchased() override {
        return onShopOfferPurchased;
    }

private:
    Platform::OrderedMap<std::string, OffersByIndex> offersByCategoryId;
    Platform::Rx::Observable<ShopOfferPurchase> onShopOfferPurchased;
};

}  // namespace Qor::Shop
