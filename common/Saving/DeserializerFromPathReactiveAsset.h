#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Saving/IDeserializerFromPath.h"

namespace Qor::Saving {

// The holder asset of the bound IDeserializerFromPath.
class DeserializerFromPathReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IDeserializerFromPath>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Saving
