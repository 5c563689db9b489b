#pragma once
#include "common/Initalizables/Object.h"

namespace Qor::Ticks {

// Per-frame work: Tick is called once per frame, with the frame's time step in seconds.
class ITickable : public virtual Object {
public:
    virtual void Tick(float deltaTimeInSeconds) = 0;
};

}  // namespace Qor::Ticks
