#pragma once
#include "platform/tasks/Task.h"

namespace Qor::Shop {

// The read-only view of a reward that presenters receive and test for its concrete kind.
class IReadOnlyPurchaseReward {
public:
    virtual ~IReadOnlyPurchaseReward() = default;
};

// What an offer gives once one of its options has been paid.
class IPurchaseReward : public IReadOnlyPurchaseReward {
public:
    virtual Platform::Tasks::Task<void> GrantReward() = 0;
};

}  // namespace Qor::Shop
