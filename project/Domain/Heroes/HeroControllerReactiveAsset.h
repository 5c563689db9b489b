#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Heroes/IHeroController.h"

namespace Qor::Falvenor::Heroes {

// The holder asset of the selected hero, which the hero selection writes and scene components
// read.
class HeroControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IHeroController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Heroes
