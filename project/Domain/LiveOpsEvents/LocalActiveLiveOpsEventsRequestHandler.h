#pragma once
#include "common/LiveOpsEvents/GetActiveLiveOpsEvents.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"

namespace Qor::Falvenor::LiveOpsEvents {

// The active-events request of a game without an events server: every run answers at once that
// no server event runs, so only the locally scheduled events take place.
class LocalActiveLiveOpsEventsRequestHandler final
    : public Qor::LiveOpsEvents::GetActiveLiveOpsEventsRequestHandler {
public:
    Qor::LiveOpsEvents::GetActiveLiveOpsEvents::RequestData& Request() override { return request; }
    Platform::Tasks::Task<Qor::LiveOpsEvents::GetActiveLiveOpsEvents::ResponseData> Run() override;

private:
    Qor::LiveOpsEvents::GetActiveLiveOpsEvents::RequestData request;
};

}  // namespace Qor::Falvenor::LiveOpsEvents
