/*
 * Turns the store's callbacks into awaitable purchases. RunPurchase stores a completion source
 * under the product id and asks the store controller to start; ProcessPurchase or OnPurchaseFailed
 * later finds that entry, and Settle completes it, which lets the coroutine go on. The controller
 * arrives with OnInitialized, and a purchase that finds none ends as Failed. Products must
 * register before Initialize, which lists those known at that moment. The busy flag and the
 * pending entries are shared by purchases and callbacks without a lock.
 */
#include "common/InAppPurchases/InAppPurchaseManager.h"

#include <utility>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/tasks/Waits.h"

namespace Qor::InAppPurchases {

using Platform::Format;
using Platform::Kits::Store::InitializationFailureReason;
using Platform::Kits::Store::ProcessingResult;
using Platform::Kits::Store::Product;
using Platform::Kits::Store::PurchaseFailureReason;
using Platform::Tasks::Task;

namespace {
constexpr std::string_view NotAvailable = "Not available";
}

InAppPurchaseManager::InAppPurchaseManager(
    std::shared_ptr<Platform::Kits::Store::IStore> store,
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter)
    : store(std::move(store)), crashReporter(std::move(crashReporter)) {
    if (!this->store) throw Platform::ArgumentNullException("store");
    if (!this->crashReporter) throw Platform::ArgumentNullException("crashReporter");
}

InAppPurchaseManager::~InAppPurchaseManager() = default;

void InAppPurchaseManager::Register(InAppPurchase& inAppPurchase) {
    if (isInitialized.Value())
        throw Platform::InvalidOperationException("Cannot register IAP after initialization");
    // The cast succeeds because products register at the end of their concrete constructor; called
    // from the base constructor, it would yield null and throw. The map keeps a raw pointer, so a
    // product must unregister before it dies.
    auto* consumable = dynamic_cast<ConsumableInAppPurchase*>(&inAppPurchase);
    if (!consumable)
        throw Platform::InvalidOperationException(
            Format("Unknown IAP type {0}", Platform::TypeNameOf(inAppPurchase)));
    consumables.Add(inAppPurchase.Id(), consumable);
}

void InAppPurchaseManager::Unregister(InAppPurchase& inAppPurchase) noexcept {
    ConsumableInAppPurchase** found = consumables.Find(inAppPurchase.Id());
    // This runs from the base destructor, so base addresses are compared. An entry held by a
    // different product under the same id stays.
    if (found && static_cast<InAppPurchase*>(*found) == &inAppPurchase)
        consumables.Remove(inAppPurchase.Id());
}

void InAppPurchaseManager::Initialize() {
    std::vector<Platform::Kits::Store::ProductDefinition> products;
    for (const auto& [id, product] : consumables)
        products.push_back({id, Platform::Kits::Store::ProductType::Consumable});
    // The manager owns the store, so the listener is passed weakly to avoid an ownership cycle.
    // The manager itself must be held by a shared_ptr.
    store->Initialize(std::move(products), weak_from_this());
}

void InAppPurchaseManager::OnInitialized(
    std::shared_ptr<Platform::Kits::Store::IStoreController> storeController) {
    // The controller is stored before the flag is published, because an observer of the flag may
    // ask for a price or start a purchase straight away.
    controller = std::move(storeController);
    isInitialized.Set(true);
}

void InAppPurchaseManager::OnInitializeFailed(InitializationFailureReason reason,
                                              std::string message) {
    // A network error is recognised by the message text, not by the reason, and leaves just a log
    // line. On both paths isInitialized stays false.
    if (message.find("BillingResponseCode: NetworkError") != std::string::npos) {
        crashReporter->Log("Iap initialization failed due to network error");
        return;
    }
    crashReporter->RecordException(std::make_exception_ptr(Platform::Exception(Format(
        "Iap initialization failed: {0} {1}", Platform::Kits::Store::NameOf(reason), message))));
}

std::string InAppPurchaseManager::GetLocalizedPrice(std::string_view productId) const {
    if (!isInitialized.Value() || !controller) return std::string(NotAvailable);
    const Product* product = controller->FindProduct(productId);
    if (!product) return std::string(NotAvailable);
    return product->LocalizedPriceString;
}

std::string InAppPurchaseManager::GetLocalizedPrice(
    const ConsumableInAppPurchase& consumableProduct) const {
    return GetLocalizedPrice(consumableProduct.Id());
}

Task<InAppPurchaseManager::PurchaseResult> InAppPurchaseManager::Purchase(
    ConsumableInAppPurchase& consumableProduct) {
    return Purchase(consumableProduct.Id());
}

Task<InAppPurchaseManager::PurchaseResult> InAppPurchaseManager::Purchase(std::string productId) {
    return RunPurchase(shared_from_this(), std::move(productId));
}

// Static, with parameters taken by value: the coroutine frame owns the manager pointer and the id,
// so both stay valid while it is suspended.
Task<InAppPurchaseManager::PurchaseResult> InAppPurchaseManager::RunPurchase(
    std::shared_ptr<InAppPurchaseManager> self, std::string productId) {
    if (self->isPurchasing) {
        // The condition adds no ownership of the manager, and a manager that is gone counts as not
        // busy, which ends the wait.
        std::weak_ptr<InAppPurchaseManager> weak = self;
        std::function<bool()> busy = [weak] {
            auto manager = weak.lock();
            return manager && manager->isPurchasing;
        };
        Task<void> turn = Platform::Tasks::WaitWhile(std::move(busy));
        co_await turn;
    }
    if (!self->controller) {
        // The store is not initialised: nothing is started and nothing stays held.
        Platform::Log::Error(
            Format("Purchase of {0} failed: the store is not initialized", productId));
        co_return PurchaseResult{PurchaseResultState::Failed};
    }
    // The flag and the entry are set before the store is called, since an answer arriving during
    // that call would otherwise find no waiting purchase.
    self->isPurchasing = true;
    Platform::Tasks::CompletionSource<PurchaseResult> answer;
    self->pendingPurchases.Add(productId, answer);
    try {
        self->controller->InitiatePurchase(productId);
    } catch (...) {
        // A purchase that fails to start releases the flag and its pending entry.
        self->pendingPurchases.Remove(productId);
        self->isPurchasing = false;
        // The exception travels on to the awaiter; ConsumableInAppPurchase::Run turns it into
        // Failed.
        throw;
    }
    Task<PurchaseResult> answered = answer.Task();
    PurchaseResult result = co_await answered;
    self->isPurchasing = false;
    co_return result;
}

ProcessingResult InAppPurchaseManager::ProcessPurchase(
    const Platform::Kits::Store::PurchaseEvent& purchaseEvent) {
    const Product& product = purchaseEvent.PurchasedProduct;
    // With one entry for "gems", the first delivery settles it and the count drops from 1 to 0. A
    // second delivery of "gems" finds no entry and goes to the recovery handler.
    if (!pendingPurchases.Find(product.Id)) {
        if (recoveryHandler && recoveryHandler(product)) return ProcessingResult::Complete;
        Platform::Log::Warning(Format(
            "A purchase of {0} (transaction {1}) arrived with no purchase waiting for it; the "
            "store keeps it",
            product.Id, product.TransactionId));
        return ProcessingResult::Pending;
    }
    onPurchaseSuccessful.OnNext(PurchaseSuccess{product, false});
    Settle(product.Id, PurchaseResultState::Success);
    return ProcessingResult::Pending;
}

void InAppPurchaseManager::ConfirmPurchase(const Product& product) {
    // Before initialisation there is no controller, so the call does nothing and the transaction
    // stays open.
    if (controller) controller->ConfirmPendingPurchase(product);
}

void InAppPurchaseManager::OnPurchaseFailed(
    const Product& product, const Platform::Kits::Store::PurchaseFailureDescription& failure) {
    const std::string message =
        Format("Purchase failed: {0}", Platform::Kits::Store::NameOf(failure.Reason));
    crashReporter->Log(message);
    // Cancelled and declined payments are ordinary outcomes: they reach the crash reporter's log
    // but are not logged as exceptions.
    if (failure.Reason != PurchaseFailureReason::UserCancelled &&
        failure.Reason != PurchaseFailureReason::PaymentDeclined)
        Platform::Log::Exception(std::make_exception_ptr(Platform::Exception(message)));
    onPurchaseError.OnNext(PurchaseError{product, failure.Reason});
    // Observers have already heard of the error at this point. Settle needs an existing entry, so
    // a failure nobody waits for stops here.
    if (!pendingPurchases.Find(product.Id)) return;
    Settle(product.Id, PurchaseResultState::Failed);
}

void InAppPurchaseManager::Settle(const std::string& productId, PurchaseResultState state) {
    // The source is copied out and its entry removed before completion, because completing may
    // resume the awaiter, which may buy the same product again.
    Platform::Tasks::CompletionSource<PurchaseResult> answer = pendingPurchases.At(productId);
    pendingPurchases.Remove(productId);
    answer.TrySetResult(PurchaseResult{state});
}

}  // namespace Qor::InAppPurchases
