#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Shop/OfferHighlights.h"

namespace Qor::Falvenor::Shop {

// The holder asset of the bound IOfferHighlightController, which the game page's offer bubbles
// read.
class OfferHighlightControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IOfferHighlightController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Shop
