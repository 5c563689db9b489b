#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/InAppPurchases/PurchaseResultState.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/core/OrderedMap.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/Store.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Qor::InAppPurchases {

class InAppPurchase;
class ConsumableInAppPurchase;

struct PurchaseSuccess {
    Platform::Kits::Store::Product Product;
    bool IsRestored = false;
};

struct PurchaseError {
    Platform::Kits::Store::Product Product;
    Platform::Kits::Store::PurchaseFailureReason Reason =
        Platform::Kits::Store::PurchaseFailureReason::Unknown;
};

// The broker between the store and the game. It lists every registered product when it
// initialises the store, runs one store purchase at a time (a purchase asked for while another
// runs waits, tested once a frame at Update) and matches each answer to the waiting purchase by
// product id.
//
// Nothing throws into the store: a processed purchase with no waiting purchase goes to the
// recovery handler (a purchase paid in an earlier run); without one, or when the handler does not
// know it, it is logged and answered Pending so that the store keeps it. A failure with no
// waiting purchase is logged and otherwise ignored.
//
// A matched purchase raises OnPurchaseSuccessful, then completes the waiting purchase (whose
// awaiters grant the rewards), and is answered Pending: the transaction stays open until
// ConfirmPurchase, which the game calls once the rewards are in a saved game. A crash before
// that confirmation therefore loses nothing: the store delivers the purchase again at the next
// start, and the recovery handler matches it to the saved record.
class InAppPurchaseManager final : public Platform::Kits::Store::IStoreListener,
                                   public IInitializable,
                                   public std::enable_shared_from_this<InAppPurchaseManager> {
public:
    using PurchaseResultState = InAppPurchases::PurchaseResultState;
    using PurchaseResult = InAppPurchases::PurchaseResult;
    // Says whether an earlier run already granted this purchase (true: the transaction is
    // finished now); false keeps it Pending.
    using RecoveryHandler = std::function<bool(const Platform::Kits::Store::Product&)>;

    // A null store or crash reporter is an ArgumentNullException.
    InAppPurchaseManager(
        std::shared_ptr<Platform::Kits::Store::IStore> store,
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter);
    ~InAppPurchaseManager() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsInitialized() { return isInitialized; }

    // Records a product (products register themselves when made). After initialisation:
    // InvalidOperationException "Cannot register IAP after initialization"; a kind other than
    // the consumable: "Unknown IAP type {0}"; a second product of one id: ArgumentException
    // "An item with the same key has already been added. Key: {id}".
    void Register(InAppPurchase& inAppPurchase);
    void Unregister(InAppPurchase& inAppPurchase) noexcept;

    // One store purchase of the product's id. Before the store is initialised, or when the store
    // refuses to start it, Failed at once; the running flag and the pending entry are released.
    Platform::Tasks::Task<PurchaseResult> Purchase(ConsumableInAppPurchase& consumableProduct);
    Platform::Tasks::Task<PurchaseResult> Purchase(std::string productId);

    // "Not available" until the store is initialised (and for a product it does not know).
    std::string GetLocalizedPrice(std::string_view productId) const;
    std::string GetLocalizedPrice(const ConsumableInAppPurchase& consumableProduct) const;

    Platform::Rx::Observable<PurchaseSuccess> OnPurchaseSuccessful() {
        return onPurchaseSuccessful;
    }
    Platform::Rx::Observable<PurchaseError> OnPurchaseError() { return onPurchaseError; }

    // Finishes the store transaction of a purchase that was delivered as successful.
    void ConfirmPurchase(const Platform::Kits::Store::Product& product);
    void SetRecoveryHandler(RecoveryHandler handler) { recoveryHandler = std::move(handler); }

    bool IsPurchasing() const noexcept { return isPurchasing; }
    std::size_t PendingPurchaseCount() const noexcept { return pendingPurchases.Count(); }

    // --- the store's listener ---
    void OnInitialized(
        std::shared_ptr<Platform::Kits::Store::IStoreController> controller) override;
    void OnInitializeFailed(Platform::Kits::Store::InitializationFailureReason reason,
                            std::string message) override;
    Platform::Kits::Store::ProcessingResult ProcessPurchase(
        const Platform::Kits::Store::PurchaseEvent& purchaseEvent) override;
    void OnPurchaseFailed(
        const Platform::Kits::Store::Product& product,
        const Platform::Kits::Store::PurchaseFailureDescription& failure) override;

    // Lists the registered products and starts the store's initialisation.
    void Initialize() override;

private:
    static Platform::Tasks::Task<PurchaseResult> RunPurchase(
        std::shared_ptr<InAppPurchaseManager> self, std::string productId);
    void Settle(const std::string& productId, PurchaseResultState state);

    std::shared_ptr<Platform::Kits::Store::IStore> store;
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
    std::shared_ptr<Platform::Kits::Store::IStoreController> controller;
    Platform::OrderedMap<std::string, ConsumableInAppPurchase*> consumables;
    Platform::Rx::Subject<PurchaseSuccess> onPurchaseSuccessful;
    Platform::Rx::Subject<PurchaseError> onPurchaseError;
    Platform::Rx::ReactiveProperty<bool> isInitialized{false};
    bool isPurchasing = false;
    Platform::OrderedMap<std::string, Platform::Tasks::CompletionSource<PurchaseResult>>
        pendingPurchases;
    RecoveryHandler recoveryHandler;
};

}  // namespace Qor::InAppPurchases
