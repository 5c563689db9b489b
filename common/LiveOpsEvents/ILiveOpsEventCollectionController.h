#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/Object.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::LiveOpsEvents {

// Every live-ops event by id: the local schedules and the events the server announced. Entries
// are only ever added; the add events tell observers of new server events.
class ILiveOpsEventCollectionController : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveDictionary<
        std::string, std::shared_ptr<ILiveOpsEventActiveController>>&
    EventActiveControllers() = 0;
};

}  // namespace Qor::LiveOpsEvents
