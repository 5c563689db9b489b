#pragma once
#include <memory>
#include <string>

#include "common/Bootstrap/ContainerFactory.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"

namespace Qor::Falvenor::LiveOpsEvents {

// The game's factory of server-announced live-ops events. The game has no server event types:
// every Create is an ArgumentException "Unknown event type: " followed by the type id.
class LiveOpsEventControllerFactory final
    : public Qor::Bootstrapping::ContainerFactory,
      public Qor::LiveOpsEvents::ILiveOpsEventControllerFactory {
public:
    std::shared_ptr<Qor::LiveOpsEvents::ILiveOpsEventController> Create(
        std::string typeId, std::shared_ptr<Requests::ObjectDictionary> config) override;
};

}  // namespace Qor::Falvenor::LiveOpsEvents
