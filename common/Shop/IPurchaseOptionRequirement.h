#pragma once
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Shop {

// A condition on a purchase option: whether the option may be used now.
class IReadOnlyPurchaseOptionRequirement {
public:
    virtual ~IReadOnlyPurchaseOptionRequirement() = default;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() = 0;
};

// A requirement that is told each time its option was used successfully, so that it can record
// the use.
class IPurchaseOptionRequirement : public IReadOnlyPurchaseOptionRequirement {
public:
    virtual void OnPurchaseOptionUsed() = 0;
};

}  // namespace Qor::Shop
