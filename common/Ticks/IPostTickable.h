#pragma once
#include "common/Initalizables/Object.h"

namespace Qor::Ticks {

// Per-frame work: PostTick is called after the main tick of its composite's members, when it is
// also an ITickable member of a CompositeTickable.
class IPostTickable : public virtual Object {
public:
    virtual void PostTick(float deltaTimeInSeconds) = 0;
};

}  // namespace Qor::Ticks
