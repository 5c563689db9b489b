#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/IPageSceneController.h"

namespace Qor::SceneManagement {

// The holder asset of the page controller.
class PageSceneControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IPageSceneController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SceneManagement
