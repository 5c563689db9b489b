/*
 * Bundles the configuration, level controller and gear controller of one hero into a single object
 * without logic of its own: the constructor moves the three pointers in, and the getters hand out
 * references to them.
 */
#pragma once
#include <memory>
#include <utility>

#include "project/Domain/Heroes/IHeroController.h"

namespace Qor::Falvenor::Heroes {

// Holds the three parts of one hero as given.
class HeroController final : public IHeroController {
public:
    // Nothing is checked here: a null part is stored as it is and comes back as null from its
    // getter.
    HeroController(std::shared_ptr<HeroConfig> config, std::shared_ptr<IHeroLevelController> level,
                   std::shared_ptr<IHeroGearEquipmentController> gearEquipment)
        : config(std::move(config)),
          level(std::move(level)),
          gearEquipment(std::move(gearEquipment)) {}

    const std::shared_ptr<HeroConfig>& Config() const override { return config; }
    const std::shared_ptr<IHeroLevelController>& Level() const override { return level; }
    const std::shared_ptr<IHeroGearEquipmentController>& GearEquipment() const override {
        return gearEquipment;
    }

private:
    std::shared_ptr<HeroConfig> config;
    std::shared_ptr<IHeroLevelController> level;
    std::shared_ptr<IHeroGearEquipmentController> gearEquipment;
};

}  // namespace Qor::Falvenor::Heroes
