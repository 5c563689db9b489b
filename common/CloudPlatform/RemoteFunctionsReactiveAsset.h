#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/kits/Cloud/LocalCloud.h"

namespace Qor::CloudHelpers {

// The holder asset of the cloud kit's remote-functions client, for the scenes and features that
// make remote function requests.
class RemoteFunctionsReactiveAsset : public ReactiveAssets::ReactiveAsset<
                                         std::shared_ptr<Platform::Kits::Cloud::IRemoteFunctions>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::CloudHelpers
