#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ScreenEffects/ICelebrationTextController.h"

namespace Qor::ScreenEffects {

// The holder asset of the ICelebrationTextController.
class CelebrationTextControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ICelebrationTextController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ScreenEffects
