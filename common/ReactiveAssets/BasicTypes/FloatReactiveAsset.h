#pragma once

#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ReactiveAssets {

// A holder asset of a 32-bit float.
class FloatReactiveAsset : public ReactiveAsset<float> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
