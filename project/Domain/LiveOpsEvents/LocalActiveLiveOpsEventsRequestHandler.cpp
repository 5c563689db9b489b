/*
 * The task is already complete when Run returns, holding a default-constructed response; the
 * request data is not consulted.
 */
#include "project/Domain/LiveOpsEvents/LocalActiveLiveOpsEventsRequestHandler.h"

namespace Qor::Falvenor::LiveOpsEvents {

Platform::Tasks::Task<Qor::LiveOpsEvents::GetActiveLiveOpsEvents::ResponseData>
LocalActiveLiveOpsEventsRequestHandler::Run() {
    return Platform::Tasks::FromResult(Qor::LiveOpsEvents::GetActiveLiveOpsEvents::ResponseData());
}

}  // namespace Qor::Falvenor::LiveOpsEvents
