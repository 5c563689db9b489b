#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/serialization/Record.h"

namespace Qor::RandomShop {

// One offer shown by a random shop and the claims it has left. Two members.
struct RandomShopItemSaveData {
    std::optional<std::string> Id;
    std::int32_t PurchasesLeft = 0;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(RandomShopItemSaveData, Id),
                                                QOR_MEMBER(RandomShopItemSaveData, PurchasesLeft));
    }
};

}  // namespace Qor::RandomShop
