#pragma once
#include "common/Initalizables/Object.h"

namespace Qor {

// An object with work for the third phase: it runs after every bound object's Initialize, once per
// binding of the object, in binding order.
class ILateInitializable : public virtual Object {
public:
    virtual void LateInitialize() = 0;
};

}  // namespace Qor
