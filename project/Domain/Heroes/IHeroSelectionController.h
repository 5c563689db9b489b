#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/Heroes/IHeroController.h"

namespace Qor::Falvenor::Heroes {

// The heroes by id and the one selected; the selected hero's id is the unit type of the player's
// unit.
class IHeroSelectionController : public virtual Object {
public:
    using HeroPtr = std::shared_ptr<IHeroController>;

    virtual const Platform::OrderedMap<std::string, HeroPtr>& Heroes() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<HeroPtr>& SelectedHero() = 0;

protected:
    IHeroSelectionController() = default;
};

}  // namespace Qor::Falvenor::Heroes
