/*
 * Answers inventory calls for server items from its own table of reactive amounts and passes the
 * rest to the wrapped inventory. Initialize() launches Start(), which waits for a user and a
 * store, fetches the document once and then listens for changes; both paths end in
 * ApplySnapshot(), which writes the same table that Add() and TryRemove() change. Amount and
 * holding properties are handed out by reference, so they live on the heap and must outlast
 * changes to the maps. The start-up and the listener keep a raw pointer to the controller, which
 * is why Dispose() has to end them first.
 */
#include "common/ServerInventory/ServerInventoryController.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "common/CloudPlatform/DocumentStoreExtensions.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/rx/Operators.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::ServerInventory {

namespace Cloud = Platform::Kits::Cloud;
using Platform::Tasks::Task;

namespace {

// Lets a document hold an id as text or as a number: the integer 7 becomes "7". Other kinds of
// value, such as maps, give an empty text.
std::string TextOf(const Cloud::CloudValue& value) {
    if (value.IsText()) return value.AsText();
    if (value.IsInteger()) return std::to_string(value.AsInteger());
    if (value.IsDouble()) return Platform::Format("{0}", value.AsDouble());
    if (value.IsBool()) return value.AsBool() ? "True" : "False";
    return {};
}

// A whole number as a 32-bit integer: a fraction to the nearest, a half to the even one.
std::int32_t ToInt32(const Cloud::CloudValue& value) {
    double number = 0;
    if (value.IsInteger()) {
        // A huge integer may lose low digits as a double, but only far outside the 32-bit range,
        // where the check below rejects it anyway.
        number = static_cast<double>(value.AsInteger());
    } else if (value.IsDouble()) {
        // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        number = std::nearbyint(value.AsDouble());
    } else if (value.IsText()) {
        // Text is parsed straight to an integer and returned, so it passes through neither the
        // rounding nor the range check.
        std::int32_t parsed = 0;
        if (!Platform::TryParseInt32(value.AsText(), parsed))
            throw Platform::FormatException(Platform::Format(
                "The input string '{0}' was not in a correct format.", value.AsText()));
        return parsed;
    } else {
        throw Platform::InvalidCastException("The server amount is not a number.");
    }
    // Written as a negated "in range" so that NaN, which fails both comparisons, throws too. The
    // check follows the rounding: 2147483647.4 still fits, while 2147483647.5 has become
    // 2147483648 and is refused. Casting an out-of-range double would be undefined behaviour.
    if (!(number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()))
        throw Platform::OverflowException("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(number);
}

}  // namespace

ServerInventoryController::ServerInventoryController(
    std::shared_ptr<Items::IInventory> decorated,
    std::shared_ptr<DocumentStoreProperty> documentStore, std::shared_ptr<UserIdProperty> userId,
    std::set<std::string, std::less<>> serverItemIds)
    : decorated(Platform::NotNull(std::move(decorated), "decorated")),
      serverItemIds(std::move(serverItemIds)),
      documentStore(Platform::NotNull(std::move(documentStore), "documentStore")),
      userId(Platform::NotNull(std::move(userId), "userId")) {}

// Stops the callbacks that hold this object's address before its members are destroyed.
ServerInventoryController::~ServerInventoryController() { Dispose(); }

void ServerInventoryController::Initialize() {
    // An earlier start-up is cancelled before its source is replaced; afterwards nothing here
    // could reach it to stop it.
    if (startCancellation) startCancellation->Cancel();
    startCancellation.emplace();
    Platform::Tasks::Forget(Start(this, startCancellation->Token()));
}

Task<void> ServerInventoryController::Start(ServerInventoryController* self,
                                            Platform::Tasks::CancellationToken token) {
    // An empty user id counts as signed out. The condition reads the property anew on each check,
    // so a later sign-in ends the wait.
    std::function<bool()> signedOut = [self] { return self->userId->Value().empty(); };
    Task<void> signedIn = Platform::Tasks::WaitWhile(std::move(signedOut), token);
    co_await signedIn;
    std::function<bool()> noStore = [self] { return self->documentStore->Value() == nullptr; };
    Task<void> storeReady = Platform::Tasks::WaitWhile(std::move(noStore), token);
    co_await storeReady;

    // Copied, so the fetch and the listener address the same document even if the property changes
    // during the fetch.
    const std::string user = self->userId->Value();
    const Cloud::CollectionReference collection =
        self->documentStore->Value()->Collection(std::string(CollectionId));
    Task<Cloud::DocumentSnapshot> fetch =
        CloudHelpers::DocumentStoreExtensions::GetSnapshotAsyncExtended(collection.Document(user));
    const Cloud::DocumentSnapshot snapshot = co_await fetch;
    // The fetch does not take the token, so a cancellation during it shows only here. The test
    // must come before self is used again, as the controller may have been destroyed meanwhile.
    if (token.IsCancellationRequested()) co_return;
    self->ApplySnapshot(snapshot);
    self->listenerRegistration =
        collection.Document(user).Listen([self](const Cloud::QuerySnapshot& query) {
            for (const auto& change : query.Changes) {
                // A removed document leaves the last known amounts in place.
                if (change.ChangeType == Cloud::DocumentChangeType::Removed) continue;
                try {
                    self->ApplySnapshot(change.Document);
                } catch (...) {
                    // A bad entry stops this snapshot only; the listener goes on.
                    Platform::Log::Exception(std::current_exception());
                }
            }
        });
}

// Both members are emptied after use, so a second call does nothing and the destructor can call
// this after an explicit Dispose().
void ServerInventoryController::Dispose() {
    if (startCancellation) {
        startCancellation->Cancel();
        startCancellation.reset();
    }
    if (listenerRegistration) {
        listenerRegistration->Stop();
        listenerRegistration.reset();
    }
}

// Merges the document into the table: a missing document or list changes nothing, and ids absent
// from the list keep their amounts. Entries apply in order, so the last of two with the same id
// wins, and those before a failing one stay applied.
void ServerInventoryController::ApplySnapshot(const Cloud::DocumentSnapshot& snapshot) {
    if (!snapshot.Exists()) return;
    const Cloud::CloudValue* items = snapshot.ToDictionary().Find("items");
    if (items == nullptr || !items->IsArray()) return;
    std::size_t index = 0;
    for (const Cloud::CloudValue& entry : items->AsArray()) {
        // Counted before any entry is skipped, so the logged number is the zero-based place in the
        // document's own list.
        const std::size_t position = index++;
        if (!entry.IsMap()) continue;
        const Cloud::CloudValue* idValue = entry.AsMap().Find("id");
        const Cloud::CloudValue* amountValue = entry.AsMap().Find("amount");
        if (idValue == nullptr || amountValue == nullptr) {
            Platform::Log::Error(
                Platform::Format("Server inventory entry {0} has no \"{1}\" and is skipped.",
                                 position, idValue == nullptr ? "id" : "amount"));
            continue;
        }
        const std::string id = TextOf(*idValue);
        const std::int32_t amount = ToInt32(*amountValue);
        if (!IsServerItem(id))
            Platform::Log::Error(Platform::Format(
                "Item {0} is not a server item but was found in the server inventory.", id));
        // The initial value serves only a new property; Set() is what updates an existing one. The
        // server's figure replaces local changes: 10 reduced to 7 by the game returns to 10 when a
        // snapshot says 10.
        AmountOf(id, BigDouble(amount)).Set(BigDouble(amount));
    }
}

ServerInventoryController::AmountProperty* ServerInventoryController::FindAmount(
    std::string_view id) const {
    const auto found = serverItemAmounts.find(id);
    return found == serverItemAmounts.end() ? nullptr : found->second.get();
}

// The returned reference stays valid as the map grows, because the map holds pointers. `initial`
// is ignored when the id already has an amount.
ServerInventoryController::AmountProperty& ServerInventoryController::AmountOf(
    const std::string& id, const BigDouble& initial) {
    if (AmountProperty* existing = FindAmount(id)) return *existing;
    auto& slot = serverItemAmounts[id];
    slot = std::make_unique<AmountProperty>(initial);
    return *slot;
}

// Touches only flags somebody has asked for; a flag created later takes its value at that moment.
void ServerInventoryController::UpdateContains(std::string_view id) {
    const auto found = containsReactiveProperties.find(id);
    if (found != containsReactiveProperties.end()) found->second->Set(Contains(id));
}

void ServerInventoryController::Add(ItemPointer item, std::string_view faucet) {
    if (!item) throw Platform::ArgumentNullException("item");
    if (!IsServerItem(item->TypeId())) {
        decorated->Add(std::move(item), faucet);
        return;
    }
    const std::string& id = item->UniqueId();
    // Adding 3 to a held 5 gives 8; an id without an amount starts at the added one.
    if (AmountProperty* existing = FindAmount(id))
        existing->Set(existing->Value() + item->Amount());
    else
        AmountOf(id, item->Amount());
    // Done before the event, so its observers find amount and flag up to date, and before the item
    // is moved away, since id may refer to a string inside it.
    UpdateContains(id);
    addSubject.OnNext(Items::InventoryItemEvent{std::move(item), std::string(faucet)});
}

bool ServerInventoryController::TryRemove(const Items::IInventoryItem& item,
                                          std::string_view sink) {
    if (!IsServerItem(item.TypeId())) return decorated->TryRemove(item, sink);
    AmountProperty* amount = FindAmount(item.UniqueId());
    // All or nothing: with 5 held, removing 6 changes nothing and raises no event. Removing 5
    // leaves a known amount of 0, so the item still counts as contained.
    if (amount == nullptr || amount->Value() < item.Amount()) return false;
    amount->Set(amount->Value() - item.Amount());
    // The event shares ownership of its item, but the caller passed only a reference, so an
    // equivalent item is built.
    removeSubject.OnNext(Items::InventoryItemEvent{
        std::make_shared<const Items::InventoryItem>(item.UniqueId(), item.TypeId(), item.Amount()),
        std::string(sink)});
    UpdateContains(item.UniqueId());
    return true;
}

void ServerInventoryController::Clear() {
    decorated->Clear();
    // GetItemAmount() has given out references to these objects, so destroying them would leave
    // holders dangling. The next use of an id creates a new property, which holders must fetch
    // again.
    for (auto& [id, property] : serverItemAmounts) retiredAmounts.push_back(std::move(property));
    serverItemAmounts.clear();
}

Items::IReadOnlyInventory::ItemPointer ServerInventoryController::GetItem(
    std::string_view uniqueId) const {
    if (!IsServerItem(uniqueId)) return decorated->GetItem(uniqueId);
    // An unknown server item yields an item with amount 0 rather than null.
    const AmountProperty* amount = FindAmount(uniqueId);
    return std::make_shared<const Items::InventoryItem>(std::string(uniqueId),
                                                        amount ? amount->Value() : BigDouble(0));
}

Platform::Rx::Observable<Items::InventoryItemEvent> ServerInventoryController::ObserveAdd() {
    // Add() sends an item down just one of the two routes, so merging both streams does not report
    // it twice.
    return Platform::Rx::Merge(Platform::Rx::Observable<Items::InventoryItemEvent>(addSubject),
                               decorated->ObserveAdd());
}

Platform::Rx::Observable<Items::InventoryItemEvent> ServerInventoryController::ObserveRemove() {
    return Platform::Rx::Merge(Platform::Rx::Observable<Items::InventoryItemEvent>(removeSubject),
                               decorated->ObserveRemove());
}

Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& ServerInventoryController::GetItemAmount(
    std::string_view uniqueId) {
    if (!IsServerItem(uniqueId)) return decorated->GetItemAmount(uniqueId);
    // Creates the property at 0 when needed, so callers can subscribe before the first snapshot
    // arrives. That entry then counts as a known amount.
    return AmountOf(std::string(uniqueId), BigDouble(0));
}

bool ServerInventoryController::CanAfford(std::string_view uniqueId,
                                          const BigDouble& amount) const {
    if (!IsServerItem(uniqueId)) return decorated->CanAfford(uniqueId, amount);
    const AmountProperty* stored = FindAmount(uniqueId);
    // An unknown amount fails even for a price of 0, while a known 0 can pay it.
    return stored != nullptr && stored->Value() >= amount;
}

bool ServerInventoryController::Contains(std::string_view uniqueId) const {
    if (!IsServerItem(uniqueId)) return decorated->Contains(uniqueId);
    return FindAmount(uniqueId) != nullptr;
}

Platform::Rx::IReadOnlyReactiveProperty<bool>&
ServerInventoryController::ContainsAsReactiveProperty(std::string_view uniqueId) {
    if (!IsServerItem(uniqueId)) return decorated->ContainsAsReactiveProperty(uniqueId);
    // Created on first request and kept, so callers asking for the same id share one property.
    // Add() and TryRemove() refresh it through UpdateContains().
    auto found = containsReactiveProperties.find(uniqueId);
    if (found == containsReactiveProperties.end())
        found =
            containsReactiveProperties
                .emplace(std::string(uniqueId),
                         std::make_unique<Platform::Rx::ReactiveProperty<bool>>(Contains(uniqueId)))
                .first;
    return *found->second;
}

}  // namespace Qor::ServerInventory
