#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/RemoteConfigs/IReactiveRemoteConfigProvider.h"

namespace Qor::RemoteConfigs {

// The holder asset of the remote configuration provider.
class RemoteConfigProviderReactiveReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IReactiveRemoteConfigProvider>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::RemoteConfigs
