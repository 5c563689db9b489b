#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "common/ServerMessages/IServerMessage.h"
#include "common/ServerMessages/ServerMessageChannel.h"
#include "platform/core/TypeName.h"

namespace Qor::ServerMessages {

// The player's inbox of server messages, one observable dictionary per registered message type.
class IServerMessageService {
public:
    virtual ~IServerMessageService() = default;

    // The messages of type T; a KeyNotFoundException when T is not registered.
    template <class T>
    typename ServerMessageChannel<T>::Dictionary& GetMessages() {
        return static_cast<ServerMessageChannel<T>&>(Channel(typeid(T))).Messages();
    }

    // Registers T for the documents whose "type" is `type`; an InvalidOperationException "Message
    // type <T> already registered." when T has a channel. Returns the service for chaining.
    template <class T>
    IServerMessageService& RegisterMessageType(std::string type) {
        return Register(typeid(T), Platform::TypeName<T>(),
                        std::make_shared<ServerMessageChannel<T>>(), std::move(type));
    }

    virtual void ClaimMessage(const IClaimableMessage& message, ClaimMessageBehavior behavior) = 0;
    virtual void ReadMessage(const IReadableMessage& message) = 0;
    virtual void DeleteMessage(const IServerMessage& message) = 0;

protected:
    virtual ServerMessageChannel<void>& Channel(const std::type_info& type) = 0;
    virtual IServerMessageService& Register(std::type_index messageType,
                                            const std::string& typeName,
                                            std::shared_ptr<ServerMessageChannel<void>> channel,
                                            std::string type) = 0;
};

}  // namespace Qor::ServerMessages
