/*
 * Confirms a store purchase only after the saved game holding its rewards has been written. A
 * successful purchase is noted in GrantedTransactions, saved, confirmed with the manager, then
 * removed from the record and saved again. The recovery handler covers an interruption between
 * these steps: it recognises a noted transaction when the manager presents it.
 */
#include "project/Domain/Shop/StorePurchaseConfirmer.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"

namespace Qor::Falvenor::Shop {

using Platform::Kits::Store::Product;
using Platform::Tasks::Task;

// Callbacks hold this weakly, while a running SaveThenConfirm owns it, so a save can finish after
// the confirmer is gone.
struct StorePurchaseConfirmer::State {
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager;
    std::shared_ptr<ShopSaveData> record;
    SaveGame saveGame;
    bool disposed = false;
};

StorePurchaseConfirmer::StorePurchaseConfirmer(
    std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager,
    std::shared_ptr<ShopSaveData> shopSaveData, SaveGame saveGame)
    : state(std::make_shared<State>(
          State{std::move(manager), std::move(shopSaveData), std::move(saveGame), false})) {
    if (!state->manager) throw Platform::ArgumentNullException("manager");
    if (!state->record) throw Platform::ArgumentNullException("shopSaveData");
    if (!state->saveGame) throw Platform::ArgumentNullException("saveGame");
}

StorePurchaseConfirmer::~StorePurchaseConfirmer() { Dispose(); }

void StorePurchaseConfirmer::Initialize() {
    std::weak_ptr<State> weak = state;
    state->manager->SetRecoveryHandler([weak](const Product& product) {
        auto held = weak.lock();
        if (!held || product.TransactionId.empty()) return false;
        // Only a transaction noted in the record is claimed; for others false is returned.
        if (!held->record->GrantedTransactions.Remove(product.TransactionId)) return false;
        Platform::Log::Information("Confirmed the store transaction " + product.TransactionId +
                                   " of " + product.Id + ", granted before the last stop");
        return true;
    });
    // Calling Initialize again replaces the subscription, so a purchase is not handled twice.
    purchases.Dispose();
    purchases = state->manager->OnPurchaseSuccessful().Subscribe(
        [weak](const InAppPurchases::PurchaseSuccess& success) {
            auto held = weak.lock();
            if (!held || held->disposed || success.Product.TransactionId.empty()) return;
            // Noted before the save starts, so that the save can include it.
            held->record->GrantedTransactions[success.Product.TransactionId] = success.Product.Id;
            Platform::Tasks::Forget(SaveThenConfirm(held, success.Product));
        });
}

Task<void> StorePurchaseConfirmer::SaveThenConfirm(std::shared_ptr<State> state, Product product) {
    Task<void> save = state->saveGame();
    co_await save;
    // A failed save leaves by exception before this point, and disposal during the save returns
    // here; either way the purchase stays unconfirmed and its entry remains for recovery.
    if (state->disposed) co_return;
    state->manager->ConfirmPurchase(product);
    // Removed only after confirming; the second save then stores the removal.
    state->record->GrantedTransactions.Remove(product.TransactionId);
    Task<void> tidy = state->saveGame();
    co_await tidy;
}

void StorePurchaseConfirmer::Dispose() {
    purchases.Dispose();
    if (!state) return;
    // Stops a save in progress from going on to confirm.
    state->disposed = true;
    state->manager->SetRecoveryHandler(nullptr);
}

}  // namespace Qor::Falvenor::Shop
