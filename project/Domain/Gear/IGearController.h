#pragma once
#include <memory>
#include <vector>

#include "platform/rx/IDisposable.h"
#include "project/Domain/Gear/GearConfig.h"
#include "project/Domain/Gear/IGearStatChange.h"

namespace Qor::Falvenor::Gear {

// One rolled piece of gear. Disposing it gives it back to the factory that made it; a disposed
// piece has no Config and no StatChanges.
class IGearController : public Platform::Rx::IDisposable {
public:
    // The rolled gear type; empty once disposed.
    virtual const std::shared_ptr<GearConfig>& Config() const = 0;
    // The rolled stat changes, in the order of the configuration's; valid until the piece is
    // disposed.
    virtual const std::vector<std::shared_ptr<IGearStatChange>>& StatChanges() const = 0;

protected:
    IGearController() = default;
};

}  // namespace Qor::Falvenor::Gear
