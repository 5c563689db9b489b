/*
 * Gives access to the configuration, level and gear of one hero through a single pointer, which
 * the hero selection can hand around.
 */
#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "project/Domain/Gear/IHeroGearEquipmentController.h"
#include "project/Domain/Heroes/HeroConfig.h"
#include "project/Domain/Heroes/IHeroLevelController.h"

namespace Qor::Falvenor::Heroes {

// One hero: its configuration, its level and its gear.
class IHeroController : public virtual Object {
public:
    // The getters return references to shared pointers; copy the pointer to keep a part beyond the
    // hero's lifetime.
    virtual const std::shared_ptr<HeroConfig>& Config() const = 0;
    virtual const std::shared_ptr<IHeroLevelController>& Level() const = 0;
    virtual const std::shared_ptr<IHeroGearEquipmentController>& GearEquipment() const = 0;

protected:
    IHeroController() = default;
};

}  // namespace Qor::Falvenor::Heroes
