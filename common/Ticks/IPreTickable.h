#pragma once
#include "common/Initalizables/Object.h"

namespace Qor::Ticks {

// Per-frame work: PreTick is called before the main tick of its composite's members, when it is
// also an ITickable member of a CompositeTickable.
class IPreTickable : public virtual Object {
public:
    virtual void PreTick(float deltaTimeInSeconds) = 0;
};

}  // namespace Qor::Ticks
