#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Saving/ISerializerToPath.h"

namespace Qor::Saving {

// The holder asset of the bound ISerializerToPath.
class SerializerToPathReactiveAsset
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISerializerToPath>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Saving
