#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::Saving {

// A feature's save-data controller as the game's save controller sees it: a stream with one
// signal per change of the controller's save record.
class ISaveDataController : public virtual Object {
public:
    virtual ~ISaveDataController() = default;

    // Signals synchronously, before the change's call returns. The handle refers to the
    // controller and does not keep it alive.
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnSaveDataChangedAsObservable() = 0;
};

}  // namespace Qor::Saving
