#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/Initalizables/Object.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/Observable.h"

namespace Qor::Shop {

// One completed purchase: the offer and the option that paid for it.
struct ShopOfferPurchase {
    std::shared_ptr<ShopOfferController> Offer;
    std::shared_ptr<IReadOnlyPurchaseOption> Option;
};

// Every offer of the shop by category and position, and one stream of all purchases.
class IShopController : public virtual Object {
public:
    using OffersByIndex = Platform::OrderedMap<std::int32_t, std::shared_ptr<ShopOfferController>>;

    virtual const Platform::OrderedMap<std::string, OffersByIndex>& ShopOffersByCategoryId()
        const = 0;
    virtual Platform::Rx::Observable<ShopOfferPurchase> OnShopOfferPurchased() = 0;
};

}  // namespace Qor::Shop
