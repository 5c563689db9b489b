#pragma once
#include "common/Initalizables/Object.h"

namespace Qor {

// An object with work for the first of the three phases (early, normal, late): after a successful
// start-up the bootstrapping container calls EarlyInitialize once per binding of the object, in
// binding order.
class IEarlyInitializable : public virtual Object {
public:
    virtual void EarlyInitialize() = 0;
};

}  // namespace Qor
