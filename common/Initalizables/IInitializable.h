#pragma once
#include "common/Initalizables/Object.h"

namespace Qor {

// An object with work for the second phase: it runs after every bound object's EarlyInitialize and
// before any LateInitialize, once per binding of the object, in binding order.
class IInitializable : public virtual Object {
public:
    virtual void Initialize() = 0;
};

}  // namespace Qor
