/*
 * Create throws before looking at the config argument, so the outcome depends on the type id
 * alone, which ends the message.
 */
#include "project/Domain/LiveOpsEvents/LiveOpsEventControllerFactory.h"

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::LiveOpsEvents {

std::shared_ptr<Qor::LiveOpsEvents::ILiveOpsEventController> LiveOpsEventControllerFactory::Create(
    std::string typeId, std::shared_ptr<Requests::ObjectDictionary>) {
    throw Platform::ArgumentException("Unknown event type: " + typeId);
}

}  // namespace Qor::Falvenor::LiveOpsEvents
