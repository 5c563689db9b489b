/*
 * Supplies rolled gear, reusing disposed pieces before allocating new ones. Each piece is sent out
 * with a callback that brings it back to the shared pool when it is disposed.
 */
#include "project/Domain/Gear/GearControllerFactory.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/services/IRandom.h"

namespace Qor::Falvenor::Gear {

std::shared_ptr<IGearController> GearControllerFactory::Create(std::string_view gearTypeId,
                                                               const BigDouble& valueMultiplier) {
    // Both look-ups come before the pool is touched, so a failure here cannot lose a pooled piece.
    std::shared_ptr<GearConfig> config = Get<GearConfig>(Key(gearTypeId));
    const std::shared_ptr<Platform::Services::IRandom> random = Get<Platform::Services::IRandom>();
    if (!random) throw Platform::InvalidOperationException("The container holds no random source.");

    std::shared_ptr<GearController> gear;
    if (gearPool->empty()) {
        gear = std::make_shared<GearController>();
    } else {
        gear = std::move(gearPool->back());
        gearPool->pop_back();
    }
    // The callback holds the pool weakly, so a piece still in use does not keep the pool alive.
    gear->Spawn(
        std::move(config), valueMultiplier, *random,
        [home = std::weak_ptr<Pool>(gearPool)](const std::shared_ptr<GearController>& returned) {
            if (const auto pool = home.lock()) pool->push_back(returned);
        });
    return gear;
}

}  // namespace Qor::Falvenor::Gear
