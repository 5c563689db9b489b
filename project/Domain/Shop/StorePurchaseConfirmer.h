#pragma once
#include <functional>
#include <memory>

#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/Initalizables/IInitializable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Shop/ShopSaveData.h"

namespace Qor::Falvenor::Shop {

// Finishes store transactions only once their rewards are in a saved game on the device.
//
// For each successful store purchase it records the transaction in the shop record
// (GrantedTransactions) and asks for a save: the save runs at the end of the frame, after the
// purchase's rewards were granted in that frame (the currency rewards are granted at once when the
// store answers). Once the save has completed, the transaction is confirmed to the store and its
// entry dropped (and another save asked for, to drop it on the device too). A save that fails
// confirms nothing: the store keeps the transaction.
//
// At the next start the store delivers every unconfirmed transaction again. One the shop record
// holds was granted and saved before the game stopped: it is confirmed at once and grants nothing.
// One it does not hold was never saved with its rewards: the manager logs it and the store keeps
// it.
class StorePurchaseConfirmer final : public IInitializable, public Platform::Rx::IDisposable {
public:
    using SaveGame = std::function<Platform::Tasks::Task<void>()>;

    // A null manager, record or save function is an ArgumentNullException.
    StorePurchaseConfirmer(std::shared_ptr<InAppPurchases::InAppPurchaseManager> manager,
                           std::shared_ptr<ShopSaveData> shopSaveData, SaveGame saveGame);
    ~StorePurchaseConfirmer() override;

    // Installs the recovery of earlier transactions and starts following the purchases.
    void Initialize() override;
    void Dispose() override;

private:
    struct State;
    static Platform::Tasks::Task<void> SaveThenConfirm(std::shared_ptr<State> state,
                                                       Platform::Kits::Store::Product product);

    std::shared_ptr<State> state;
    Platform::Rx::Disposable purchases;
};

}  // namespace Qor::Falvenor::Shop
