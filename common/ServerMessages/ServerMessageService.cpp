/*
 * Mirrors the signed-in player's message documents into per-type channels and writes reads, claims
 * and deletions back to the store. Registration fills two maps, type text to C++ type and C++ type
 * to channel, and incoming documents are routed through both. Each user id event resets the state,
 * then starts a listener and a one-time read side by side. An open collectionReference marks the
 * current inbox, and isModifying holds the ids whose read or claim is still under way, which
 * snapshots release.
 */
#include "common/ServerMessages/ServerMessageService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"

namespace Qor::ServerMessages {

using Platform::InvalidOperationException;
using Platform::Kits::Cloud::CloudFields;
using Platform::Kits::Cloud::CollectionReference;
using Platform::Kits::Cloud::DocumentChangeType;
using Platform::Kits::Cloud::QuerySnapshot;
using Platform::Tasks::Task;

ServerMessageService::ServerMessageService(std::shared_ptr<Items::IInventory> playerInventory,
                                           Platform::Kits::Cloud::DocumentStore documentStore,
                                           std::shared_ptr<SignIn::ISignInService> signInService)
    : playerInventory(std::move(playerInventory)),
      documentStore(std::move(documentStore)),
      signInService(std::move(signInService)) {
    // The parameters of the same names have been moved from by now, so the checks must go through
    // this->.
    if (!this->playerInventory) throw Platform::ArgumentNullException("playerInventory");
    if (!this->signInService) throw Platform::ArgumentNullException("signInService");
}

ServerMessageService::~ServerMessageService() { listenerRegistration.Stop(); }

ServerMessageChannel<void>& ServerMessageService::Channel(const std::type_info& type) {
    auto found = messageConverters.find(std::type_index(type));
    if (found == messageConverters.end())
        throw Platform::KeyNotFoundException(
            Platform::Format("The given key '{0}' was not present in the dictionary.",
                             Platform::DottedTypeName(type)));
    return *found->second;
}

// The duplicate check comes before either map changes, so a refused registration leaves both as
// they were. A type text used twice goes to the later message type: if A and then B register
// "gift", ChannelFor returns B's channel for it.
IServerMessageService& ServerMessageService::Register(
    std::type_index messageType, const std::string& typeName,
    std::shared_ptr<ServerMessageChannel<void>> channel, std::string type) {
    if (messageConverters.contains(messageType))
        throw InvalidOperationException("Message type " + typeName + " already registered.");
    messageConverters.emplace(messageType, std::move(channel));
    messageTypes.insert_or_assign(std::move(type), messageType);
    return *this;
}

void ServerMessageService::Initialize() {
    userNameChangeSubscription =
        signInService->UserId().Subscribe([this](const std::string& id) { OnUserId(id); });
}

// With the reference gone, DocumentOf throws and a FillMessages still waiting for its read drops
// the result.
void ServerMessageService::StopListening() {
    listenerRegistration.Stop();
    collectionReference.reset();
}

void ServerMessageService::OnUserId(const std::string& id) {
    // The old listener stops before the channels are emptied, so it cannot refill them with the
    // previous player's documents.
    StopListening();
    // The previous player's messages leave; the registrations stay for the next player.
    for (auto& [type, channel] : messageConverters) channel->Clear();
    // The stopped listener will echo no more changes, so locks left from the previous player would
    // otherwise stay.
    isModifying.clear();
    if (id.empty()) return;
    collectionReference =
        documentStore.Collection("server-messages").Document(id).Collection("user-server-messages");
    // The callback and the read hold the service weakly, so neither keeps it alive.
    std::weak_ptr<ServerMessageService> weak = weak_from_this();
    listenerRegistration = collectionReference->Listen([weak](const QuerySnapshot& snapshot) {
        if (auto self = weak.lock()) self->OnSnapshot(snapshot);
    });
    Platform::Tasks::Forget(FillMessages(weak, *collectionReference));
}

// Two lookups lead from the document's text to its channel; a missing or unregistered "type" gives
// null, which callers treat as a document to skip.
ServerMessageChannel<void>* ServerMessageService::ChannelFor(
    const Platform::Kits::Cloud::DocumentSnapshot& document) {
    auto type = document.GetText("type");
    if (!type) return nullptr;
    auto found = messageTypes.find(*type);
    if (found == messageTypes.end()) return nullptr;
    auto channel = messageConverters.find(found->second);
    return channel == messageConverters.end() ? nullptr : channel->second.get();
}

void ServerMessageService::OnSnapshot(const QuerySnapshot& snapshot) {
    for (const auto& change : snapshot.Changes) {
        const auto& document = change.Document;
        if (auto* channel = ChannelFor(document)) {
            switch (change.ChangeType) {
                case DocumentChangeType::Added:
                    channel->Add(document.Id(), document.ToDictionary());
                    break;
                case DocumentChangeType::Modified:
                    channel->Update(document.Id(), document.ToDictionary());
                    break;
                case DocumentChangeType::Removed:
                    channel->Delete(document.Id());
                    break;
                default:
                    throw Platform::ArgumentOutOfRangeException("ChangeType");
            }
        }
        // Any change to a document releases its lock, even when no channel takes the document.
        isModifying.erase(document.Id());
    }
}

// Both parameters are taken by value because the coroutine outlives the call that starts it.
Task<void> ServerMessageService::FillMessages(std::weak_ptr<ServerMessageService> self,
                                              CollectionReference collection) {
    auto read = collection.GetSnapshotAsync();
    auto documents = co_await read;
    // The service is locked only after the await, so a pending read does not extend its life.
    // Paths are compared, not logins: switching from player A to B and back to A before the read
    // ends still lets it through, as the inbox is the same.
    auto service = self.lock();
    // A read that ends after a change of player belongs to the previous player's inbox.
    if (!service || !service->collectionReference ||
        !(service->collectionReference->Path() == collection.Path()))
        co_return;
    for (const auto& document : documents.Documents)
        if (auto* channel = service->ChannelFor(document))
            channel->Update(document.Id(), document.ToDictionary());
}

Platform::Kits::Cloud::DocumentReference ServerMessageService::DocumentOf(
    const IServerMessage& message) const {
    if (!collectionReference) throw InvalidOperationException("No player's inbox is open.");
    return collectionReference->Document(message.Id());
}

void ServerMessageService::ReadMessage(const IReadableMessage& message) {
    if (message.IsRead())
        throw InvalidOperationException("Message " + message.Id() + " already read.");
    if (isModifying.contains(message.Id())) return;
    // DocumentOf throws when no inbox is open, so it runs before the id is locked; otherwise the
    // id would stay locked with no write sent.
    auto document = DocumentOf(message);
    isModifying.insert(message.Id());
    Platform::Tasks::Forget(document.UpdateAsync(CloudFields{{"isRead", true}}));
}

void ServerMessageService::ClaimMessage(const IClaimableMessage& message,
                                        ClaimMessageBehavior behavior) {
    if (message.IsClaimed())
        throw InvalidOperationException("Message " + message.Id() + " already claimed.");
    if (isModifying.contains(message.Id())) return;
    // Without this check, a value cast from outside the enum would fall through to the plain
    // update below.
    if (behavior != ClaimMessageBehavior::OnlyClaim &&
        behavior != ClaimMessageBehavior::ClaimAndDelete)
        throw Platform::ArgumentOutOfRangeException("behavior");
    auto document = DocumentOf(message);
    isModifying.insert(message.Id());
    auto write = behavior == ClaimMessageBehavior::ClaimAndDelete
                     ? document.DeleteAsync()
                     : document.UpdateAsync(CloudFields{{"isClaimed", true}});
    // The id and items are handed over by value, so the coroutine never touches the message after
    // the write, when its channel may have let go of it.
    Platform::Tasks::Forget(
        Claim(weak_from_this(), std::move(write), message.Id(), message.ClaimableItems()));
}

Task<void> ServerMessageService::Claim(
    std::weak_ptr<ServerMessageService> self, Task<void> write, std::string id,
    std::vector<std::shared_ptr<const Items::IInventoryItem>> items) {
    std::exception_ptr failure;
    try {
        co_await write;
    } catch (...) {
        // The failure is only kept here and handled below, once it is known that the service still
        // exists to unlock the id.
        failure = std::current_exception();
    }
    auto service = self.lock();
    if (!service) co_return;
    if (failure) {
        service->isModifying.erase(id);
        Platform::Log::Error("Claiming message " + id + " failed: " + Platform::MessageOf(failure));
        co_return;
    }
    // Reached only after a successful write. The id stays locked here, and the listener's echo in
    // OnSnapshot releases it.
    for (const auto& item : items) service->playerInventory->Add(item, "");
}

// This neither checks nor takes a lock, so a message with a read or claim under way can be deleted
// too.
void ServerMessageService::DeleteMessage(const IServerMessage& message) {
    Platform::Tasks::Forget(DocumentOf(message).DeleteAsync());
}

// The listener and the user id subscription end before the maps are emptied. Unlike a change of
// player, this drops the registrations as well.
void ServerMessageService::Dispose() {
    StopListening();
    userNameChangeSubscription.Dispose();
    messageConverters.clear();
    messageTypes.clear();
}

}  // namespace Qor::ServerMessages
