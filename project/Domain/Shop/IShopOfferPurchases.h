#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Shop {

// The shop as its save record sees it: one event per completed offer purchase, whatever the
// purchase option, carrying the offer's id. The shop controller provides it (or an adapter over
// its offer-purchase stream).
class IShopOfferPurchases : public virtual Object {
public:
    virtual Platform::Rx::Observable<std::string> OnShopOfferPurchased() = 0;
};

}  // namespace Qor::Falvenor::Shop
