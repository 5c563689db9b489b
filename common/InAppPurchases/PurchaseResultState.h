#pragma once
#include <cstdint>

namespace Qor::InAppPurchases {

// The outcome of one store purchase.
enum class PurchaseResultState : std::int32_t { Success = 0, Failed = 1 };

struct PurchaseResult {
    PurchaseResultState State = PurchaseResultState::Failed;
};

}  // namespace Qor::InAppPurchases
