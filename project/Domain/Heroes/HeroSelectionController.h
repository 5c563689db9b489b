#pragma once
#include <memory>
#include <string>

#include "platform/core/OrderedMap.h"
#include "platform/rx/IReactiveProperty.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"

namespace Qor::Falvenor::Heroes {

// The heroes by id and the selected one.
//
// The constructor copies `heroes` (their order too) and sets `selectedHero` to the hero under
// `selectedHeroId`, or to the first hero when the id is empty or names no hero. Errors, nothing
// set: no heroes is an ArgumentException "At least one hero is needed." for "heroes", an empty
// hero an ArgumentException "Hero '<id>' is empty." for "heroes", a null `selectedHero` an
// ArgumentNullException "selectedHero".
//
// `selectedHero` is shared: in the game it is the selected-hero holder asset that scene
// components read (HeroControllerReactiveAsset::AsProperty()).
class HeroSelectionController final : public IHeroSelectionController {
public:
    HeroSelectionController(Platform::OrderedMap<std::string, HeroPtr> heroes,
                            std::shared_ptr<Platform::Rx::IReactiveProperty<HeroPtr>> selectedHero,
                            const std::string& selectedHeroId);

    const Platform::OrderedMap<std::string, HeroPtr>& Heroes() const override { return heroes; }
    Platform::Rx::IReadOnlyReactiveProperty<HeroPtr>& SelectedHero() override {
        return *selectedHero;
    }

private:
    Platform::OrderedMap<std::string, HeroPtr> heroes;
    std::shared_ptr<Platform::Rx::IReactiveProperty<HeroPtr>> selectedHero;
};

}  // namespace Qor::Falvenor::Heroes
