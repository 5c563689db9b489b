/*
 * Keeps the purchase counts of the save record under dot-free keys. The constructor converts the
 * stored keys once, before Initialize lets purchases in, so OnOfferPurchased can look up converted
 * keys alone. Both add through SaturatingSum, which keeps a count from wrapping round.
 */
#include "project/Domain/Shop/ShopSaveDataController.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"

namespace Qor::Falvenor::Shop {

namespace {

std::int32_t SaturatingSum(std::int32_t a, std::int32_t b) {
    // Two 32-bit values always fit in a 64-bit sum, whereas a 32-bit sum could overflow, which is
    // undefined. 2147483647 plus 1 stays 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

ShopSaveDataController::ShopSaveDataController(std::shared_ptr<IShopOfferPurchases> shopController,
                                               std::shared_ptr<ShopSaveData> saveData)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      shopController(std::move(shopController)) {
    if (!this->shopController) throw Platform::ArgumentNullException("shopController");
    Platform::OrderedMap<std::string, std::int32_t> converted;
    converted.Reserve(SaveData()->BoughtCountByOfferId.Count());
    for (const auto& [offerId, count] : SaveData()->BoughtCountByOfferId) {
        std::string key = ShopSaveData::StripDotsFromOfferId(offerId);
        // With a.b at 2 and aDOTb at 3, the second key finds the first one's entry and makes it 5.
        if (std::int32_t* existing = converted.Find(key))
            *existing = SaturatingSum(*existing, count);
        else
            converted.Add(std::move(key), count);
    }
    SaveData()->BoughtCountByOfferId = std::move(converted);
}

void ShopSaveDataController::Initialize() {
    // The callback captures this, so the subscription must not outlive the controller.
    purchases = shopController->OnShopOfferPurchased().Subscribe(
        [this](const std::string& offerId) { OnOfferPurchased(offerId); });
    SetIsInitialized(true);
}

void ShopSaveDataController::Dispose() {
    purchases.Dispose();
    SetIsInitialized(false);
}

void ShopSaveDataController::OnOfferPurchased(const std::string& offerId) {
    std::int32_t& count =
        SaveData()->BoughtCountByOfferId[ShopSaveData::StripDotsFromOfferId(offerId)];
    // The count is changed through the reference before Save, so the change signal finds the new
    // value in place.
    count = SaturatingSum(count, 1);
    Save();
}

}  // namespace Qor::Falvenor::Shop
