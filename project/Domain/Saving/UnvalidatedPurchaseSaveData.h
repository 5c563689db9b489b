#pragma once
#include <optional>
#include <string>

#include "platform/core/DateTimeOffset.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::Saving {

// One store purchase as the meta record keeps it: the product, its localized price and currency,
// and the local time of the purchase. Four members.
struct UnvalidatedPurchaseSaveData {
    std::optional<std::string> ProductId;
    double SpentLocalizedCurrency = 0;
    std::optional<std::string> CurrencyCode;
    Platform::DateTimeOffset PurchaseTimestamp;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(UnvalidatedPurchaseSaveData, ProductId),
            QOR_MEMBER(UnvalidatedPurchaseSaveData, SpentLocalizedCurrency),
            QOR_MEMBER(UnvalidatedPurchaseSaveData, CurrencyCode),
            QOR_MEMBER(UnvalidatedPurchaseSaveData, PurchaseTimestamp));
    }
};

}  // namespace Qor::Falvenor::Saving
