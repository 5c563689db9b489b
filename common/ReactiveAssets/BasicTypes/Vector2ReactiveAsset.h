#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Vector2.h"

namespace Qor::ReactiveAssets {

// A holder asset of a two-component float vector.
class Vector2ReactiveAsset : public ReactiveAsset<Platform::Vector2> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
