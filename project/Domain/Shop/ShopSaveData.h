#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::Shop {

// How often each shop offer was bought, by offer id with every "." written "DOT" (the offer a.b
// is counted under aDOTb). One member; a new record holds an empty map.
//
// After a stored record is read, the map is never absent and holds the ad-free offer's key (0
// until the offer is bought): a count kept under the dotted id by an older version moves to the
// converted key.
struct ShopSaveData {
    // The store product id of the ad-free offer, shared with the offer's configuration.
    static constexpr std::string_view AdFreeOfferProductId = "com.qor.falvenor.noads";

    Platform::OrderedMap<std::string, std::int32_t> BoughtCountByOfferId;

    // The offer id as a key of BoughtCountByOfferId: every "." replaced by "DOT".
    static std::string StripDotsFromOfferId(std::string_view offerId);

    // Makes sure every listed offer has its converted key (see above).
    void EnsureOfferExists(std::span<const std::string_view> offerIds);

    void OnDeserialized();

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(ShopSaveData, BoughtCountByOfferId));
    }
};

}  // namespace Qor::Falvenor::Shop
