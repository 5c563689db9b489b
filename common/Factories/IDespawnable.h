#pragma once
#include "common/Initalizables/Object.h"
#include "platform/rx/Observable.h"

namespace Qor::Factories {

// An object that reports its own despawn: OnDespawn tells each handler the despawned T; a
// handler is added by subscribing and removed by disposing its handle.
template <class T>
class IDespawnable : public virtual Object {
public:
    virtual Platform::Rx::Observable<T> OnDespawn() = 0;
};

}  // namespace Qor::Factories
