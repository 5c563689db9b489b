#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Vector3.h"

namespace Qor::ReactiveAssets {

// A holder asset of a three-component float vector.
class Vector3ReactiveAsset : public ReactiveAsset<Platform::Vector3> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
