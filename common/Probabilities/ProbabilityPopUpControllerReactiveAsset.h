#pragma once
#include <memory>

#include "common/Probabilities/IProbabilityPopUpController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Probabilities {

// The holder asset of the odds pop-up's model, through which the pop-up scene's presenter reaches
// the model a feature bound.
class ProbabilityPopUpControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IProbabilityPopUpController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Probabilities
