#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/IPooledReactiveAssetReferenceComponentsManager.h"

namespace Qor::ReactiveAssets {

// The holder asset through which every pooled presenter list reaches the bound manager.
class PooledReactiveAssetReferenceComponentsManagerReactiveAsset final
    : public ReactiveAsset<std::shared_ptr<IPooledReactiveAssetReferenceComponentsManager>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
