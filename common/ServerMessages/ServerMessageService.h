#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/ServerMessages/IServerMessageService.h"
#include "common/SignIn/ISignInService.h"
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::ServerMessages {

// The inbox of the signed-in player: listens to "server-messages"/{user id}/"user-server-
// messages", places each document into the channel of the type registered for its "type" text
// (documents of unregistered types are left out), and writes the player's actions back.
//
// Following the user id: each id (the current one at Initialize, then every change) stops the
// previous listener and empties every channel (its messages go to the pools); the registrations
// stay, so the new player's messages are placed at once. An empty id listens to nothing. A new
// listener's snapshots and a one-time read of the whole collection both update the channels, in
// whichever order they arrive.
//
// Actions lock a message's id until the listener echoes the change (or a claim fails): a second
// read or claim of a locked message does nothing.
//   ReadMessage: "Message <id> already read." (InvalidOperationException) for a read message;
//     else an update "isRead" = true, not awaited (its failure ends in the log; the id stays
//     locked).
//   ClaimMessage: "Message <id> already claimed." for a claimed message; a behaviour outside
//     ClaimMessageBehavior is an ArgumentOutOfRangeException "behavior" before anything happens;
//     else an update "isClaimed" = true (OnlyClaim) or the document's deletion (ClaimAndDelete).
//     The items go into the inventory (no source text) only once that write has succeeded; a
//     failed write grants nothing, is logged as an error, and unlocks the message for a retry.
//   DeleteMessage: the document's deletion, not awaited.
//
// Main thread only. Made with std::make_shared: running writes hold it weakly and do nothing once
// it is gone.
class ServerMessageService final : public IServerMessageService,
                                   public IInitializable,
                                   public Platform::Rx::IDisposable,
                                   public std::enable_shared_from_this<ServerMessageService> {
public:
    ServerMessageService(std::shared_ptr<Items::IInventory> playerInventory,
                         Platform::Kits::Cloud::DocumentStore documentStore,
                         std::shared_ptr<SignIn::ISignInService> signInService);
    ~ServerMessageService() override;

    void Initialize() override;
    void Dispose() override;

    void ClaimMessage(const IClaimableMessage& message, ClaimMessageBehavior behavior) override;
    void ReadMessage(const IReadableMessage& message) override;
    void DeleteMessage(const IServerMessage& message) override;

    bool IsModifying(const std::string& id) const { return isModifying.contains(id); }

protected:
    ServerMessageChannel<void>& Channel(const std::type_info& type) override;
    IServerMessageService& Register(std::type_index messageType, const std::string& typeName,
                                    std::shared_ptr<ServerMessageChannel<void>> channel,
                                    std::string type) override;

private:
    void OnUserId(const std::string& id);
    void OnSnapshot(const Platform::Kits::Cloud::QuerySnapshot& snapshot);
    ServerMessageChannel<void>* ChannelFor(const Platform::Kits::Cloud::DocumentSnapshot& document);
    void StopListening();
    Platform::Kits::Cloud::DocumentReference DocumentOf(const IServerMessage& message) const;
    static Platform::Tasks::Task<void> FillMessages(
        std::weak_ptr<ServerMessageService> self,
        Platform::Kits::Cloud::CollectionReference collection);
    static Platform::Tasks::Task<void> Claim(
        std::weak_ptr<ServerMessageService> self, Platform::Tasks::Task<void> write, std::string id,
        std::vector<std::shared_ptr<const Items::IInventoryItem>> items);

    std::shared_ptr<Items::IInventory> playerInventory;
    Platform::Kits::Cloud::DocumentStore documentStore;
    std::shared_ptr<SignIn::ISignInService> signInService;
    std::map<std::type_index, std::shared_ptr<ServerMessageChannel<void>>> messageConverters;
    std::map<std::string, std::type_index, std::less<>> messageTypes;
    std::set<std::string> isModifying;
    std::optional<Platform::Kits::Cloud::CollectionReference> collectionReference;
    Platform::Kits::Cloud::ListenerRegistration listenerRegistration;
    Platform::Rx::Disposable userNameChangeSubscription;
};

}  // namespace Qor::ServerMessages
