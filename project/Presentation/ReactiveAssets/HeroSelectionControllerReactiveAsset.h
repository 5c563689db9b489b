#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"

namespace Qor::Falvenor::Heroes {

// The holder asset of the bound IHeroSelectionController (the heroes and the one selected).
class HeroSelectionControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IHeroSelectionController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Heroes
