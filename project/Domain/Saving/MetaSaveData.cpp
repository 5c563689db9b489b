/*
 * Fills the gaps a meta record can have after construction or reading, drawing a new user id from
 * strong random bytes.
 */
#include "project/Domain/Saving/MetaSaveData.h"

#include "platform/services/Crypto.h"

namespace Qor::Falvenor::Saving {

std::string MetaSaveData::NewGuidText() {
    auto bytes = Platform::Services::StrongRandomBytes(16);
    // Keeps the low four bits random and fixes the high four: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = Platform::Services::ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

void MetaSaveData::OnDeserialized() {
    // Absent entries are replaced in place, so the list keeps its length and order.
    for (auto& purchase : UnvalidatedPurchases)
        if (!purchase) purchase = std::make_shared<UnvalidatedPurchaseSaveData>();
    if (!SDKUserId || SDKUserId->empty()) SDKUserId = NewGuidText();
}

}  // namespace Qor::Falvenor::Saving
