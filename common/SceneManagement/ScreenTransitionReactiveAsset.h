#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/IScreenTransition.h"

namespace Qor::SceneManagement {

// The holder asset of a screen transition.
class ScreenTransitionReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IScreenTransition>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SceneManagement
