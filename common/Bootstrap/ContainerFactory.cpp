/*
 * Locks the weak container reference anew for each look-up, so the returned pointer keeps the
 * container alive meanwhile.
 */
#include "common/Bootstrap/ContainerFactory.h"

#include "platform/core/Exceptions.h"

namespace Qor::Bootstrapping {

std::shared_ptr<IReadOnlyBootstrappingContainer> ContainerFactory::Container() const {
    auto locked = container.lock();
    if (!locked) throw Platform::InvalidOperationException("The factory has no container.");
    return locked;
}

}  // namespace Qor::Bootstrapping
