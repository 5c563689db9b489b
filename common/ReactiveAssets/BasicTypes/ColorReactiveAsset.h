#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Color.h"

namespace Qor::ReactiveAssets {

// A holder asset of a colour.
class ColorReactiveAsset : public ReactiveAsset<Platform::Color> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
