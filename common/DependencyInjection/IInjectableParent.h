#pragma once
#include <memory>
#include <vector>

#include "common/DependencyInjection/IInjectable.h"
#include "common/Initalizables/Object.h"

namespace Qor::DependencyInjection {

// An owner of injection points.
class IInjectableParent : public virtual Object {
public:
    // The owner's injection points, made afresh at each call, in the owner's order.
    virtual std::vector<std::shared_ptr<IInjectable<>>> GetInjectables() = 0;
};

}  // namespace Qor::DependencyInjection
