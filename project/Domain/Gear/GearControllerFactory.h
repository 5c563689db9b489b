#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Bootstrap/ContainerFactory.h"
#include "project/Domain/Gear/GearController.h"
#include "project/Domain/Gear/IGearController.h"

namespace Qor::Falvenor::Gear {

// Rolls pieces of gear and pools them. Make it with std::make_shared and bind it into the
// container it reads.
//
// Create(gearTypeId, valueMultiplier): the GearConfig bound under the key `gearTypeId` and the
// container's Platform::Services::IRandom are looked up first (a missing one fails the look-up,
// "No value found for type {0} and key {1}", and no pooled piece is taken); then the most
// recently returned piece, or a new one, is spawned with them (GearController::Spawn), its return
// pushing it back onto this factory's pool.
//
// Lifetime: pooled pieces live with the factory; a piece disposed after the factory is gone is
// simply dropped.
class GearControllerFactory final : public Qor::Bootstrapping::ContainerFactory {
public:
    GearControllerFactory() = default;
    GearControllerFactory(const GearControllerFactory&) = delete;
    GearControllerFactory& operator=(const GearControllerFactory&) = delete;

    std::shared_ptr<IGearController> Create(std::string_view gearTypeId,
                                            const BigDouble& valueMultiplier);

    // Pieces waiting in the pool.
    std::size_t PooledCount() const noexcept { return gearPool->size(); }

private:
    using Pool = std::vector<std::shared_ptr<GearController>>;

    std::shared_ptr<Pool> gearPool = std::make_shared<Pool>();
};

}  // namespace Qor::Falvenor::Gear
