#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Saving {

// One successful store purchase: the store product and whether the store restored it (a
// purchase made earlier, on this or another device) rather than the player buying it now.
struct StorePurchase {
    // The store's product id.
    std::string ProductId;
    // The product's localized price, converted from the store's decimal.
    double LocalizedPrice = 0;
    // The ISO 4217 code of that price's currency.
    std::string CurrencyCode;
    bool IsRestored = false;
};

// The in-app purchases as the saved game sees them: one event per successful store purchase,
// restored ones included, delivered on the main thread. The in-app purchase manager provides it
// (or an adapter over its purchase-success event).
class IStorePurchaseSource : public virtual Object {
public:
    virtual Platform::Rx::Observable<StorePurchase> OnPurchaseSuccessful() = 0;
};

}  // namespace Qor::Falvenor::Saving
