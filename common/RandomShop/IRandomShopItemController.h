#pragma once
#include <cstdint>

#include "common/Initalizables/Object.h"
#include "common/RandomShop/RandomShopConfig.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::RandomShop {

// One offer shown by a random shop, or an idle controller waiting in the shop's pool.
class IRandomShopItemController : public virtual Object {
public:
    // The offer shown; null while idle.
    virtual const RandomShopConfig::Item* Config() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& PurchasesLeft() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanClaim() = 0;
    // Claims the offer once: free, by watching an advertisement, or for its cost.
    virtual Platform::Tasks::Task<bool> TryClaim() = 0;
    // Returns the controller to its shop's pool; it shows no offer then.
    virtual void Dispose() = 0;

protected:
    IRandomShopItemController() = default;
};

}  // namespace Qor::RandomShop
