#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::ServerInventory {

// Items granted by a server: the decorator keeps the amounts of the configured server item ids
// itself, reads them from the player's document ("server-inventories"/<user id>, field "items":
// a list of maps with "id" and "amount") once the user id and the document store are there, and
// follows every later change of that document. Changes the game makes to server items stay
// local; nothing is written back. Every other item goes to the decorated inventory.
//
// A document entry for an id that is not a server item is logged as an error and stored all the
// same; an entry without "id" or "amount" is skipped with an error log; an amount that is not a
// 32-bit whole number (a fraction goes to the nearest, a half to the even one) stops that
// snapshot's application at the entry with the conversion error. A snapshot raises no add or
// remove events and does not update holding flags.
//
// Snapshots arrive through the store's listener, which the cloud kit delivers on the main
// thread; everything runs on the main thread.
class ServerInventoryController final : public Items::IInventory,
                                        public IInitializable,
                                        public Platform::Rx::IDisposable {
public:
    using DocumentStoreProperty = Platform::Rx::IReadOnlyReactiveProperty<
        std::shared_ptr<Platform::Kits::Cloud::DocumentStore>>;
    using UserIdProperty = Platform::Rx::IReadOnlyReactiveProperty<std::string>;

    static constexpr std::string_view CollectionId = "server-inventories";

    // ArgumentNullException "decorated", "documentStore" or "userId" for a missing one. The two
    // properties must outlive the controller's start-up.
    ServerInventoryController(std::shared_ptr<Items::IInventory> decorated,
                              std::shared_ptr<DocumentStoreProperty> documentStore,
                              std::shared_ptr<UserIdProperty> userId,
                              std::set<std::string, std::less<>> serverItemIds);
    ~ServerInventoryController() override;
    ServerInventoryController(const ServerInventoryController&) = delete;
    ServerInventoryController& operator=(const ServerInventoryController&) = delete;

    // Starts the start-up on the current frame loop and returns at once.
    void Initialize() override;
    // Stops listening (and a start-up still waiting).
    void Dispose() override;

    // Applies one snapshot of the player's document.
    void ApplySnapshot(const Platform::Kits::Cloud::DocumentSnapshot& snapshot);

    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    void Add(ItemPointer item, std::string_view faucet) override;
    bool TryRemove(const Items::IInventoryItem& item, std::string_view sink) override;
    // Clears the decorated inventory and forgets every server amount; amount properties handed
    // out before keep their last value and are no longer updated.
    void Clear() override;
    std::vector<ItemPointer> Items() const override { return decorated->Items(); }
    ItemPointer GetItem(std::string_view uniqueId) const override;
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveAdd() override;
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveRemove() override;
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& GetItemAmount(
        std::string_view uniqueId) override;
    bool CanAfford(std::string_view uniqueId, const BigDouble& amount) const override;
    // For a server item: whether an amount is known for it, 0 included.
    bool Contains(std::string_view uniqueId) const override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& ContainsAsReactiveProperty(
        std::string_view uniqueId) override;

private:
    using AmountProperty = Platform::Rx::ReactiveProperty<BigDouble>;

    bool IsServerItem(std::string_view id) const { return serverItemIds.contains(id); }
    AmountProperty* FindAmount(std::string_view id) const;
    AmountProperty& AmountOf(const std::string& id, const BigDouble& initial);
    void UpdateContains(std::string_view id);
    static Platform::Tasks::Task<void> Start(ServerInventoryController* self,
                                             Platform::Tasks::CancellationToken token);

    std::shared_ptr<Items::IInventory> decorated;
    std::set<std::string, std::less<>> serverItemIds;
    std::shared_ptr<DocumentStoreProperty> documentStore;
    std::shared_ptr<UserIdProperty> userId;
    std::map<std::string, std::unique_ptr<AmountProperty>, std::less<>> serverItemAmounts;
    // Properties handed out before a Clear, kept alive for their holders.
    std::vector<std::unique_ptr<AmountProperty>> retiredAmounts;
    Platform::Rx::Subject<Items::InventoryItemEvent> addSubject;
    Platform::Rx::Subject<Items::InventoryItemEvent> removeSubject;
    std::optional<Platform::Kits::Cloud::ListenerRegistration> listenerRegistration;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>, std::less<>>
        containsReactiveProperties;
    std::optional<Platform::Tasks::CancellationSource> startCancellation;
};

}  // namespace Qor::ServerInventory
