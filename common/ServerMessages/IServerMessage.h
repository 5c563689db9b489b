#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventoryItem.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/kits/Cloud/CloudValue.h"

namespace Qor::ServerMessages {

// One message of the player's inbox, filled from its cloud document. Id must be the document's
// id: the inbox files the message under it and addresses the document by it. A message type has
// a constructor without arguments, and one object may be filled again and again.
class IServerMessage {
public:
    virtual ~IServerMessage() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::string& Type() const = 0;
    virtual Platform::DateTimeOffset DeliveryTime() const = 0;
    virtual Platform::DateTimeOffset AutoDeletionTime() const = 0;
    virtual void Parse(const std::string& id,
                       const Platform::Kits::Cloud::CloudFields& dictionary) = 0;
};

// A message the player reads.
class IReadableMessage : public virtual IServerMessage {
public:
    virtual bool IsRead() const = 0;
    virtual const std::string& Subject() const = 0;
    virtual const std::string& Body() const = 0;
};

// A message whose items the player claims into the inventory.
class IClaimableMessage : public virtual IServerMessage {
public:
    virtual bool IsClaimed() const = 0;
    virtual const std::vector<std::shared_ptr<const Items::IInventoryItem>>& ClaimableItems()
        const = 0;
};

enum class ClaimMessageBehavior { OnlyClaim = 0, ClaimAndDelete = 1 };

}  // namespace Qor::ServerMessages
