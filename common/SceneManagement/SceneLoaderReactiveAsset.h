#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ISceneLoader.h"

namespace Qor::SceneManagement {

// The holder asset of a scene's loader, filled by the binding of the loader under the scene's name.
class SceneLoaderReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISceneLoader>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::SceneManagement
