#pragma once
#include <string>

#include "common/InAppPurchases/PurchaseResultState.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::InAppPurchases {

// The game's view of one store product.
class IInAppPurchase {
public:
    virtual ~IInAppPurchase() = default;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() = 0;
    virtual std::string GetLocalizedPrice() const = 0;
    // Starts PurchaseAsync and lets it run unobserved.
    virtual void Purchase() = 0;
    virtual Platform::Tasks::Task<PurchaseResultState> PurchaseAsync() = 0;
    virtual const std::string& Id() const = 0;
};

}  // namespace Qor::InAppPurchases
