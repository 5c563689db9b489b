#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/PopUpSceneController.h"

namespace Qor::SceneManagement {

// The holder asset of the pop-up controller.
class PopUpSceneControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<PopUpSceneController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SceneManagement
