#pragma once

#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ReactiveAssets {

// A holder asset of a flag.
class BoolReactiveAsset : public ReactiveAsset<bool> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
