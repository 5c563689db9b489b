/*
 * Converts offer ids to dot-free keys and, once a record has been read, makes sure the ad-free
 * offer has an entry under its key.
 */
#include "project/Domain/Shop/ShopSaveData.h"

namespace Qor::Falvenor::Shop {

std::string ShopSaveData::StripDotsFromOfferId(std::string_view offerId) {
    std::string key;
    key.reserve(offerId.size());
    for (const char c : offerId) {
        if (c == '.')
            key += "DOT";
        else
            key += c;
    }
    return key;
}

void ShopSaveData::EnsureOfferExists(std::span<const std::string_view> offerIds) {
    for (const std::string_view offerId : offerIds) {
        std::string key = StripDotsFromOfferId(offerId);
        if (BoughtCountByOfferId.ContainsKey(key)) continue;
        std::int32_t count = 0;
        // A count of 4 under a.b is carried to aDOTb and the old entry removed; with neither key
        // present the count stays 0.
        if (BoughtCountByOfferId.TryGetValue(offerId, count)) BoughtCountByOfferId.Remove(offerId);
        BoughtCountByOfferId.Add(std::move(key), count);
    }
}

void ShopSaveData::OnDeserialized() {
    const std::string_view adFree[] = {AdFreeOfferProductId};
    EnsureOfferExists(adFree);
}

}  // namespace Qor::Falvenor::Shop
