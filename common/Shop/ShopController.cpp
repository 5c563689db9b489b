/*
 * Sorts the offers by category and index, and merges their purchase events into one stream that
 * names the offer along with the option.
 */
#include "common/Shop/ShopController.h"

#include <utility>

#include "platform/rx/Operators.h"

namespace Qor::Shop {

ShopController::ShopController(std::vector<std::shared_ptr<ShopOfferController>> shopOffers) {
    std::vector<Platform::Rx::Observable<ShopOfferPurchase>> perOffer;
    perOffer.reserve(shopOffers.size());
    for (const auto& offer : shopOffers) {
        if (!offer) throw Platform::ArgumentNullException("shopOffers");
        OffersByIndex* category = offersByCategoryId.Find(offer->CategoryId());
        if (!category) {
            offersByCategoryId.Add(offer->CategoryId(), OffersByIndex{});
            // Looked up again because the map holds its own entry, and the offer must go into that
            // one.
            category = offersByCategoryId.Find(offer->CategoryId());
        }
        category->Add(offer->IndexInCategory(), offer);
        // A weak pointer keeps the stream from owning the offer; once the offer is gone, lock
        // gives null.
        std::weak_ptr<ShopOfferController> weak = offer;
        perOffer.push_back(Platform::Rx::Select(
            offer->OnPurchased(), [weak](const std::shared_ptr<IReadOnlyPurchaseOption>& option) {
                return ShopOfferPurchase{weak.lock(), option};
            }));
    }
    onShopOfferPurchased = Platform::Rx::Merge(std::move(perOffer));
}

}  // namespace Qor::Shop
