/*
 * Turns store, advertisement and session events into changes of one shared meta record. Initialize
 * connects the event sources to handlers that write straight into the record SaveData() returns
 * and then report the change through the base class. The advertisement handler also relies on a
 * running mark, taken when Initialize runs, to tell new views from those already counted.
 */
#include "project/Domain/Saving/MetaSaveDataController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Saving {

using Platform::DateTimeOffset;

MetaSaveDataController::MetaSaveDataController(
    std::shared_ptr<MetaSaveData> saveData,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>> adsWatchedCount,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isAdFree,
    std::shared_ptr<IStorePurchaseSource> storePurchases,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<SessionManagement::ISessionProvider> sessionProvider)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      adsWatchedCount(std::move(adsWatchedCount)),
      isAdFree(std::move(isAdFree)),
      storePurchases(std::move(storePurchases)),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      sessionProvider(Platform::NotNull(std::move(sessionProvider), "sessionProvider")) {}

void MetaSaveDataController::Initialize() {
    // Ends earlier subscriptions first; a second Initialize would otherwise leave two purchase
    // handlers, each adding the same price.
    disposables.Clear();
    if (storePurchases) {
        disposables.Add(storePurchases->OnPurchaseSuccessful().Subscribe(
            [this](const StorePurchase& purchase) { OnPurchase(purchase); }));
    }
    if (adsWatchedCount) {
        // Taken before subscribing, so that only later rises count: with 7 here, a later 9 adds 2.
        lastAddedAdsWatchedCount = adsWatchedCount->Value();
        disposables.Add(adsWatchedCount->Subscribe(
            [this](const std::int32_t& count) { OnAdsWatchedCount(count); }));
    }
    disposables.Add(sessionProvider->SessionCount().Subscribe([this](const std::int32_t& count) {
        OnSaveDataChanged(count, [this](std::int32_t value) { SaveData()->SessionCount = value; });
    }));
    disposables.Add(
        sessionProvider->SessionStartTimestamp().Subscribe([this](const DateTimeOffset& start) {
            OnSaveDataChanged(
                start, [this](DateTimeOffset value) { SaveData()->LastSessionTimestamp = value; });
        }));
    // Must come after the mark is set, since OnAdsWatchedCount ignores counts until this flag is
    // on.
    SetIsInitialized(true);
}

void MetaSaveDataController::Dispose() {
    SetIsInitialized(false);
    // Clear empties the container but leaves it usable, so Initialize can subscribe again after
    // Dispose.
    disposables.Clear();
}

void MetaSaveDataController::OnPurchase(const StorePurchase& purchase) {
    if (purchase.IsRestored) return;
    MetaSaveData& meta = *SaveData();
    meta.UnvalidatedIAPSpend += purchase.LocalizedPrice;
    auto entry = std::make_shared<UnvalidatedPurchaseSaveData>();
    entry->ProductId = purchase.ProductId;
    entry->SpentLocalizedCurrency = purchase.LocalizedPrice;
    entry->CurrencyCode = purchase.CurrencyCode;
    entry->PurchaseTimestamp = timeProvider->GetNow();
    meta.UnvalidatedPurchases.push_back(std::move(entry));
    // One signal after both changes, so the sum and its list entry are reported together.
    Save();
}

void MetaSaveDataController::OnAdsWatchedCount(std::int32_t count) {
    if (!IsInitialized()) return;
    // While ad-free, the counted mark stays where it is: the rise is counted once ad-free ends.
    if (isAdFree && isAdFree->Value()) return;
    // Widened to 64 bits because the difference of two 32-bit counts may not fit in 32 bits.
    const std::int64_t rise = std::int64_t{count} - lastAddedAdsWatchedCount;
    // The count as it stands when followed (and any repeat of it) adds nothing and saves nothing.
    if (rise == 0) return;
    // Moves only when a rise is counted: with the mark at 3 and counts up to 8 ignored while
    // ad-free, a later 9 adds 6.
    lastAddedAdsWatchedCount = count;
    const std::int64_t total = SaveData()->TotalAdsWatchedCount + rise;
    // Holds the total at the 32-bit limits instead of letting it wrap: 2147483647 plus 1 stays
    // 2147483647.
    SaveData()->TotalAdsWatchedCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    Save();
}

MetaSaveDataController::~MetaSaveDataController() = default;

}  // namespace Qor::Falvenor::Saving
