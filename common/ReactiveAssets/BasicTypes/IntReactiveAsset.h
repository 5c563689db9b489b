#pragma once
#include <cstdint>

#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::ReactiveAssets {

// A holder asset of a 32-bit signed integer.
class IntReactiveAsset : public ReactiveAsset<std::int32_t> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
