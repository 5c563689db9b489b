#pragma once
#include <memory>

#include "common/ActionSequences/IActionSequenceManager.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ActionSequences {

// The holder asset of the bound IActionSequenceManager.
class ActionSequenceManagerReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IActionSequenceManager>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ActionSequences
