/*
 * Carries a store product from registration to the result of a purchase. Construction registers it
 * with the manager, Initialize waits for the store before calling the readiness hook, and
 * PurchaseAsync runs the manager's purchase between loading and unloading the overlay. Purchase
 * starts the same path but drops the result.
 */
#include <utility>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/tasks/Forget.h"

namespace Qor::InAppPurchases {

using Platform::Tasks::Task;

InAppPurchase::InAppPurchase(std::string id,
                             std::shared_ptr<InAppPurchaseManager> inAppPurchaseManager)
    : inAppPurchaseManager(std::move(inAppPurchaseManager)), id(std::move(id)) {
    if (!this->inAppPurchaseManager) throw Platform::ArgumentNullException("inAppPurchaseManager");
}

void InAppPurchase::RegisterWithManager() {
    inAppPurchaseManager->Register(*this);
    // Set only after Register returns, so a product whose registration threw is not unregistered
    // by the destructor.
    registered = true;
}

InAppPurchase::~InAppPurchase() {
    initializationSubscription.Dispose();
    if (registered) inAppPurchaseManager->Unregister(*this);
}

std::string InAppPurchase::GetLocalizedPrice() const {
    return inAppPurchaseManager->GetLocalizedPrice(id);
}

namespace {
// Drops the purchase state, which gives Forget a task without a value.
Task<void> Unobserved(Task<PurchaseResultState> purchase) { co_await purchase; }
}  // namespace

void InAppPurchase::Purchase() { Platform::Tasks::Forget(Unobserved(PurchaseAsync())); }

void InAppPurchase::Initialize() {
    // A repeated call replaces the earlier wait, so two subscriptions never call the hook.
    initializationSubscription.Dispose();
    if (inAppPurchaseManager->IsInitialized().Value()) {
        OnInAppPurchaseManagerInitialized();
        return;
    }
    initializationSubscription =
        inAppPurchaseManager->IsInitialized().Subscribe([this](const bool& ready) {
            // The property may deliver its current false on subscribing, which must not count as
            // ready.
            if (!ready) return;
            initializationSubscription.Dispose();
            OnInAppPurchaseManagerInitialized();
        });
}

ConsumableInAppPurchase::ConsumableInAppPurchase(
    std::string id, std::shared_ptr<InAppPurchaseManager> inAppPurchaseManager,
    std::shared_ptr<SceneManagement::ISceneLoader> iapRequestOverlayLoader)
    : InAppPurchase(std::move(id), std::move(inAppPurchaseManager)),
      iapRequestOverlayLoader(std::move(iapRequestOverlayLoader)) {
    if (!this->iapRequestOverlayLoader)
        throw Platform::ArgumentNullException("iapRequestOverlayLoader");
    // Comes last, so a null overlay loader throws before the manager holds a pointer to this
    // object.
    RegisterWithManager();
}

Task<PurchaseResultState> ConsumableInAppPurchase::PurchaseAsync() {
    return Run(Manager(), iapRequestOverlayLoader, Id());
}

// Works on its own copies and not on the product, which may be destroyed while the purchase runs.
Task<PurchaseResultState> ConsumableInAppPurchase::Run(
    std::shared_ptr<InAppPurchaseManager> manager,
    std::shared_ptr<SceneManagement::ISceneLoader> overlay, std::string id) {
    overlay->Load();
    std::exception_ptr error;
    PurchaseResultState state = PurchaseResultState::Failed;
    try {
        Task<PurchaseResult> purchase = manager->Purchase(id);
        const PurchaseResult result = co_await purchase;
        state = result.State;
    } catch (...) {
        // The error is kept for later so that success and failure share the one Unload below.
        error = std::current_exception();
    }
    overlay->Unload();
    if (error) {
        // This text remains when the thrown object is not a std::exception.
        std::string text = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            text = caught.what();
        } catch (...) {
        }
        Platform::Log::Error(text);
        co_return PurchaseResultState::Failed;
    }
    co_return state;
}

}  // namespace Qor::InAppPurchases
