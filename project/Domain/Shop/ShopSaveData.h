#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::Shop {

// How often each shop offer was bought, by offer id with every "." written "DOT" (the offer a.b
// is counted under aDOTb), and the store transactions whose rewards this saved game already holds
// but that the store has not been told are finished (transaction id to product id). Two members;
// a new record holds two empty maps, and a record of an older version without the second member
// reads it as empty.
//
// After a stored record is read, the map is never absent and holds the ad-free offer's key (0
// until the offer is bought): a count kept under the dotted id by an older version moves to the
// converted key.
struct ShopSaveData {
    // The store product id of the ad-free offer, shared with the offer's configuration.
    static constexpr std::string_view AdFreeOfferProductId = "com.qor.falvenor.noads";

    Platform::OrderedMap<std::string, std::int32_t> BoughtCountByOfferId;
    Platform::OrderedMap<std::string, std::string> GrantedTransactions;

    // The offer id as a key of BoughtCountByOfferId: every "." replaced by "DOT".
    static std::string StripDotsFromOfferId(std::string_view offerId);

    // Makes sure every listed offer has its converted key (see above).
    void EnsureOfferExists(std::span<const std::string_view> offerIds);

    void OnDeserialized();

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(QOR_MEMBER(ShopSaveData, BoughtCountByOfferId),
                                                QOR_MEMBER(ShopSaveData, GrantedTransactions));
    }
};

}  // namespace Qor::Falvenor::Shop
