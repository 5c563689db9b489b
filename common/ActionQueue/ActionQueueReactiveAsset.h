#pragma once
#include <memory>

#include "common/ActionQueue/IActionQueue.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ActionQueues {

// The holder asset of an action queue.
class ActionQueueReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IActionQueue>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ActionQueues
